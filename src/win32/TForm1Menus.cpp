// The Win32 form: the result fields' menu, the boxes it opens, and the
// result line on the clipboard.

#include "win32/TForm1.h"

#include <commctrl.h>
#include <shellapi.h>
#include <imm.h>
#include <uxtheme.h>
#include <windowsx.h>

#include <algorithm>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

#include "form/CodeFinder.h"
#include "form/TimeEntry.h"
#include "form/FormFocus.h"
#include "win32/CodeFinderBox.h"
#include "win32/TimeEntryBox.h"
#include "win32/MonthFileBox.h"
#include "monthfile/MonthFile.h"
#include "win32/TEditEx.h"
#include "win32/TPictureButton.h"
#include "win32/WarningBox.h"
#include "win32/Wide.h"
#include "win32/WindowText.h"
#include "win32/TForm1Parts.h"

namespace win32 {

using namespace form1;

// A result field's right-click menu (a click, Shift+F10 or the menu key)
// is the window's own.
LRESULT CALLBACK TForm1::ResultFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR data)
{
    // The subclass has to come off before the window is gone. The message then still passes on
    // through the next line, so the edit control does its own cleanup.
    if (message == WM_NCDESTROY) RemoveWindowSubclass(field, ResultFieldProc, ResultFieldSubclass);
    if (message != WM_CONTEXTMENU) return DefSubclassProc(field, message, wParam, lParam);
    auto* form = reinterpret_cast<TForm1*>(data);
    // These macros keep the sign: on a monitor left of the primary one x may be -100, which LOWORD
    // would turn into 65436.
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (at.x == -1 && at.y == -1) {  // from the keyboard: below the field's left end
        RECT r;
        GetWindowRect(field, &r);
        at = {r.left, r.bottom};
    }
    // An edit control by default hides its selection while it lacks the focus, so the field takes
    // it before the menu offers to copy that selection.
    SetFocus(field);
    HMENU menu = form->ResultMenu(field);
    // TPM_RETURNCMD gives the chosen command back here, and TPM_NONOTIFY keeps the window from
    // hearing of it as well. A menu dismissed without a choice gives 0, which falls to the default
    // case.
    const UINT command = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, form->hwnd_, nullptr));
    DestroyMenu(menu);
    switch (command) {
    case MenuCopy:
        SendMessageW(field, WM_COPY, 0, 0);
        break;
    case MenuSelectAll:
        SendMessageW(field, EM_SETSEL, 0, -1);
        break;
    case MenuFind:
        form->FindByCode();
        break;
    case MenuTimes:
        form->EnterTimes();
        break;
    case MenuMonthFile:
        form->OpenMonthFile();
        break;
    case MenuTemplate:
        MonthFileBox::SaveTemplate(form->hwnd_);
        break;
    case MenuCopyLine:
        form->CopyResult();
        break;
    default:
        break;
    }
    return 0;
}

// Builds a new menu for the field's state at this moment; the caller owns it and must destroy it.
HMENU TForm1::ResultMenu(HWND field) const
{
    namespace f = form::finder;
    DWORD start = 0, end = 0;
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const bool found = form::ShowsResult(presenter_.Picture());
    // The menu is created once, when the lambda is made, and each call appends to that same handle
    // and returns it. That is how the handle gets out to the variable below.
    const auto item = [menu = CreatePopupMenu()](UINT command, bool enabled, const std::wstring& text) {
        AppendMenuW(menu, MF_STRING | (enabled ? UINT{MF_ENABLED} : UINT{MF_GRAYED}), command, text.c_str());
        return menu;
    };
    item(MenuCopy, start != end, L"コピー(&C)");
    HMENU menu = item(MenuSelectAll, GetWindowTextLengthW(field) > 0, L"すべて選択(&A)");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    // The keys' column starts right after the longest item's text (Wine
    // leaves no gap at all): a full-width blank keeps them apart.
    const auto withKeys = [](std::string_view text, std::string_view keys) {
        // The tab starts the right-hand column, where the menu shows the keys.
        return Wide(std::string(text) + "\u3000\t" + std::string(keys));
    };
    item(MenuFind, true, withKeys(f::FindItem, f::FindKeys));
    item(MenuTimes, true, withKeys(form::times::Item, form::times::Keys));
    item(MenuMonthFile, true, withKeys(form::month::OpenItem, form::month::OpenKeys));
    item(MenuTemplate, true, Wide(form::month::TemplateItem));
    // Enabled as soon as a result shows, even one that CopyResult will refuse because the choices
    // have changed since.
    item(MenuCopyLine, found, withKeys(f::CopyItem, f::CopyKeys));
    return menu;
}

void TForm1::FindByCode()
{
    // Reached by Ctrl+F as well as from the menu, so the check for a pending warning stands here
    // and not at the callers. A box closed without a choice leaves the form as it was.
    if (presenter_.Model().PendingWarning()) return;
    const auto chosen = CodeFinderBox::Run(hwnd_, look_->Font(form::Window.font), Dpi(), presenter_.Model().Separators());
    if (chosen) presenter_.Fill(*chosen);
}

void TForm1::OpenMonthFile(const std::wstring& path)
{
    if (presenter_.Model().PendingWarning()) return;
    const HFONT font = look_->Font(form::Window.font);
    // An empty path means that no file is named yet, so the user is asked to choose one first.
    if (path.empty()) {
        MonthFileBox::ChooseAndRun(hwnd_, font, Dpi());
    } else {
        MonthFileBox::Run(hwnd_, font, Dpi(), path);
    }
}

void TForm1::OpenMonthFileLater(const std::wstring& path)
{
    // The posted message carries no path, so it is kept in the member until then. There is one
    // place for it: a second call before the message is handled replaces the first path.
    laterFile_ = path;
    PostMessageW(hwnd_, RunLaterFile, 0, 0);
}

void TForm1::EnterTimes()
{
    if (presenter_.Model().PendingWarning()) return;
    // The box starts from the choices now in the form, and its answer goes back through Fill, as
    // that of FindByCode does.
    const auto chosen = TimeEntryBox::Run(hwnd_, look_->Font(form::Window.font), Dpi(),
                                          presenter_.Model().State().choices, presenter_.Model().Separators());
    if (chosen) presenter_.Fill(*chosen);
}

void TForm1::CopyResult()
{
    const std::wstring line = Wide(form::ResultLine(presenter_.Picture()));
    if (line.empty() && form::ShowsResult(presenter_.Picture())) {
        // Found for the choices before they changed: nothing is copied,
        // and the user is told why.
        WarningBox::Show(hwnd_, Wide(form::ResultLineRefusal(presenter_.Picture())), Dpi());
        return;
    }
    // An empty line is tested first, so the clipboard is not opened for nothing. Opening fails
    // while another program holds it; in both cases there is nothing to close on this way out.
    if (line.empty() || !OpenClipboard(hwnd_)) {
        MessageBeep(MB_OK);
        return;
    }
    // Emptying makes this window the clipboard's owner, which must happen before data is set.
    EmptyClipboard();
    // The size is in bytes and includes the closing null: a line of 10 characters takes 22 bytes.
    // The clipboard requires movable memory, hence the lock round the copy.
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (line.size() + 1) * sizeof(wchar_t))) {
        std::copy_n(line.c_str(), line.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
        GlobalUnlock(memory);
        // Once the clipboard accepts the memory, the system owns it and it must not be freed here;
        // if it refuses, the memory is still ours.
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
    }
    CloseClipboard();
}

}  // namespace win32
