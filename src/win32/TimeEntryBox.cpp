/*
 * Runs a modal box where a start and an end time are typed, and gives back the search conditions
 * they lead to. Run keeps the Box in its own frame and passes its address to Proc, which stores it
 * in DWLP_USER for the messages that follow. Each edit goes into the form::TimeEntry, and Draw
 * then writes the entry's picture into the controls, so what is shown comes from the entry.
 */
#include "win32/TimeEntryBox.h"

#include <utility>

#include "form/CodeFinder.h"
#include "form/TimeEntry.h"
#include "win32/BoxParts.h"
#include "win32/WinLook.h"
#include "win32/Wide.h"
#include "win32/WindowText.h"

namespace win32::TimeEntryBox {

namespace {

namespace t = form::times;

Observer& CurrentObserver()
{
    static Observer observer;
    return observer;
}

// Lives in Run's frame, so it outlasts the dialog that points at it. The font is borrowed and is
// not deleted here; hwnd stays null until WM_INITDIALOG.
struct Box {
    form::TimeEntry entry;
    HFONT font;
    UINT dpi;
    HWND hwnd = nullptr;
};

void Add(Box& box, const wchar_t* cls, std::string_view text, DWORD style, const form::Rect& at, int id)
{
    BoxParts::Add(box.hwnd, box.font, box.dpi, cls, text, style, at, id);
}

void Build(Box& box)
{
    const t::BoxLayout& at = t::Layout();
    SetWindowTextW(box.hwnd, Wide(t::Title).c_str());
    BoxParts::Place(box.hwnd, at.width, at.height, box.dpi);

    // Only the forms text is used from this picture. Draw does not touch that control, so it keeps
    // what it gets here.
    const form::TimePicture p = box.entry.Picture();
    Add(box, L"STATIC", t::StartCaption, SS_LEFT, at.startCaption, -1);
    Add(box, L"EDIT", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, at.start, StartField);
    Add(box, L"STATIC", t::EndCaption, SS_LEFT, at.endCaption, -1);
    Add(box, L"EDIT", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, at.end, EndField);
    Add(box, L"STATIC", p.forms, SS_LEFT | SS_NOPREFIX, at.forms, -1);
    Add(box, L"STATIC", t::MinutesCaption, SS_LEFT, at.minutesCaption, -1);
    Add(box, L"EDIT", "", ES_READONLY | ES_AUTOHSCROLL, at.minutes, MinutesField);
    // Unlike the other captions this one has an identifier, because Draw rewrites it.
    Add(box, L"STATIC", t::BandCaption, SS_LEFT, at.bandCaption, BandCaption);
    Add(box, L"EDIT", "", ES_READONLY | ES_AUTOHSCROLL, at.band, BandField);
    Add(box, L"STATIC", t::AdditionCaption, SS_LEFT, at.additionCaption, -1);
    Add(box, L"EDIT", "", ES_READONLY | ES_AUTOHSCROLL, at.addition, AdditionField);
    Add(box, L"STATIC", "", SS_LEFT | SS_NOPREFIX, at.message, MessageText);
    Add(box, L"BUTTON", form::finder::Ok, WS_TABSTOP | BS_DEFPUSHBUTTON, at.ok, IDOK);
    Add(box, L"BUTTON", form::finder::Cancel, WS_TABSTOP | BS_PUSHBUTTON, at.cancel, IDCANCEL);
    // Makes Enter in an edit field arrive at Proc as IDOK.
    SendMessageW(box.hwnd, DM_SETDEFID, IDOK, 0);
}

// Writes nothing to the start and end fields: that would raise EN_CHANGE, which calls Draw again,
// and would disturb the typing.
void Draw(Box& box)
{
    const form::TimePicture p = box.entry.Picture();
    SetText(GetDlgItem(box.hwnd, MinutesField), Wide(p.minutes));
    // An entry without a band caption falls back to the fixed one; otherwise the full-width colon
    // is added here, so "X" is shown as "X：".
    SetText(GetDlgItem(box.hwnd, BandCaption), Wide(p.bandCaption.empty() ? std::string(t::BandCaption)
                                                                           : p.bandCaption + "："));
    SetText(GetDlgItem(box.hwnd, BandField), Wide(p.band));
    SetText(GetDlgItem(box.hwnd, AdditionField), Wide(p.addition));
    SetText(GetDlgItem(box.hwnd, MessageText), Wide(p.message));
    EnableWindow(GetDlgItem(box.hwnd, IDOK), p.canAccept);
}

INT_PTR CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* box = reinterpret_cast<Box*>(lParam);
        box->hwnd = hwnd;
        // Stored before anything is built, so that later messages find the box.
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        Build(*box);
        Draw(*box);
        SetFocus(GetDlgItem(hwnd, StartField));
        if (CurrentObserver()) CurrentObserver()(hwnd);
        return FALSE;  // the focus is set
    }
    auto* box = reinterpret_cast<Box*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    // Messages such as WM_SETFONT come before WM_INITDIALOG, while DWLP_USER is still zero.
    if (box == nullptr || message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    switch (id) {
    case StartField:
    case EndField:
        // EN_CHANGE comes after the control has taken the new text, so reading the window gives
        // the current entry.
        if (code == EN_CHANGE) {
            const std::string text = Narrow(TextOf(GetDlgItem(hwnd, id)));
            id == StartField ? box->entry.SetStart(text) : box->entry.SetEnd(text);
            Draw(*box);
        }
        return TRUE;
    case IDOK:
        // Enter with nothing to fill leaves the box open.
        if (box->entry.Chosen()) EndDialog(hwnd, IDOK);
        return TRUE;
    case IDCANCEL:
        EndDialog(hwnd, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

void SetObserver(Observer observer) { CurrentObserver() = std::move(observer); }

std::optional<TSearchConditions> Run(HWND owner, HFONT font, UINT dpi, const TSearchConditions& form,
                                     const form::RegionalSeparators& separators)
{
    Box box{form::TimeEntry(form, separators), font, dpi};
    const INT_PTR result = BoxParts::Run(owner, Proc, reinterpret_cast<LPARAM>(&box));
    // Cancel, or any result other than IDOK, discards what was typed.
    if (result != IDOK) return std::nullopt;
    return box.entry.Chosen();
}

}  // namespace win32::TimeEntryBox
