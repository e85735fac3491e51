// The Win32 form: the window's own keys, before the dialog manager's.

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

// The keys the window answers before the control with the focus: Tab,
// Enter, F5, Escape, and the keys that move a list. True when taken.
bool TForm1::TakeKey(const MSG& message)
{
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    if (message.hwnd != hwnd_ && !IsChild(hwnd_, message.hwnd)) return false;
    const bool control = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    // A key with Alt comes as a system key, which says so itself.
    const bool alt = message.message == WM_SYSKEYDOWN ? (message.lParam & (LPARAM{1} << 29)) != 0
                                                      : GetKeyState(VK_MENU) < 0;
    HWND focused = GetFocus();
    const auto focusedId = IdOf(focused);
    const bool onList = focusedId && form::Control(*focusedId).kind == ControlKind::ChoiceList;
    const bool dropped = onList && SendMessageW(focused, CB_GETDROPPEDSTATE, 0, 0) != 0;

    switch (message.wParam) {
    case VK_F4:
        // Alt+F4 closes the window from any control; a drop-down list
        // would keep it for itself, so the window takes it first.
        if (!alt || control) break;
        if (dropped) SendMessageW(focused, CB_SHOWDROPDOWN, FALSE, 0);
        PostMessageW(hwnd_, WM_CLOSE, 0, 0);
        return true;
    case 'F':
        if (!control || alt || shift) break;
        FindByCode();
        return true;
    case 'T':
        if (!control || alt || shift) break;
        EnterTimes();
        return true;
    case 'O':
        if (!control || alt || shift) break;
        OpenMonthFile();
        return true;
    case 'C':
        if (!control || alt || !shift) break;  // Ctrl+C alone copies the field's selection
        CopyResult();
        return true;
    case VK_TAB:
        if (control || alt) return false;
        if (dropped) SendMessageW(focused, CB_SHOWDROPDOWN, FALSE, 0);
        if (const auto next = presenter_.Tab(shift)) {
            if (presenter_.Picture()[*next].selectsAllOnTab) SendMessageW(Control(*next), EM_SETSEL, 0, -1);
        }
        return true;
    case VK_RETURN:
    case VK_F5:
    case VK_ESCAPE: {
        const form::WindowKey key = message.wParam == VK_RETURN ? form::WindowKey::Enter
                                    : message.wParam == VK_F5   ? form::WindowKey::F5
                                                                : form::WindowKey::Escape;
        if (presenter_.Key(key, dropped, true)) return true;
        return !dropped;  // an open list keeps Enter and Escape; elsewhere they do nothing
    }
    default:
        break;
    }

    const auto key = ListKeyOf(message.wParam);
    if (!onList || !key || alt) return false;
    const int count = static_cast<int>(SendMessageW(focused, CB_GETCOUNT, 0, 0));
    if (dropped) {
        const int current = static_cast<int>(SendMessageW(focused, CB_GETCURSEL, 0, 0));
        SendMessageW(focused, CB_SETCURSEL,
                     static_cast<WPARAM>(form::OpenListIndexAfterKey(current, count, *key, form::OpenListRows)), 0);
        return true;
    }
    if (const auto next = form::ListIndexAfterKey(presenter_.Picture()[*focusedId].selection, count, *key))
        presenter_.Pick(*focusedId, *next);
    return true;
}

bool TForm1::TakeMessage(MSG& message)
{
    if (TakeKey(message)) return true;
    return IsDialogMessageW(hwnd_, &message) != 0;
}

}  // namespace win32
