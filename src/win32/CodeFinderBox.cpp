#include "win32/CodeFinderBox.h"

#include <utility>

#include "form/CodeFinder.h"
#include "win32/BoxParts.h"
#include "win32/WinLook.h"
#include "win32/Wide.h"
#include "win32/WindowText.h"

namespace win32::CodeFinderBox {

namespace {

namespace f = form::finder;

// A local static is built on first use, so an observer can be set at any point of start-up.
Observer& CurrentObserver()
{
    static Observer observer;
    return observer;
}

struct Box {
    form::CodeFinder finder;
    // Borrowed from Run's caller and not deleted here, so it must outlive the dialog.
    HFONT font;
    UINT dpi;
    HWND hwnd = nullptr;
    // True while Draw writes to the controls, so that the EN_CHANGE this causes is not taken for
    // typing.
    bool drawing = false;
};

HWND Add(Box& box, const wchar_t* cls, std::string_view text, DWORD style, const form::Rect& at, int id)
{
    return BoxParts::Add(box.hwnd, box.font, box.dpi, cls, text, style, at, id);
}

void Build(Box& box)
{
    const f::BoxLayout& at = f::Layout();
    SetWindowTextW(box.hwnd, Wide(f::Title).c_str());
    BoxParts::Place(box.hwnd, at.width, at.height, box.dpi);

    Add(box, L"STATIC", f::CodeCaption, SS_LEFT, at.codeCaption, -1);
    Add(box, L"EDIT", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, at.code, CodeField);
    SendMessageW(GetDlgItem(box.hwnd, CodeField), EM_LIMITTEXT, f::CodeDigits * 3, 0);
    Add(box, L"STATIC", f::NameCaption, SS_LEFT, at.nameCaption, -1);
    Add(box, L"EDIT", "", ES_READONLY | ES_AUTOHSCROLL, at.name, NameField);
    Add(box, L"STATIC", f::UnitsCaption, SS_LEFT, at.unitsCaption, -1);
    Add(box, L"EDIT", "", ES_READONLY | ES_AUTOHSCROLL, at.units, UnitsField);
    Add(box, L"STATIC", f::ChoicesCaption, SS_LEFT, at.choicesCaption, -1);
    // A set is longer than the box is wide: each item wraps, its end (the
    // additions that tell sets apart) in view.
    Add(box, L"LISTBOX", "",
        WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE |
            LBS_HASSTRINGS,
        at.choices, ChoicesList);
    Add(box, L"STATIC", "", SS_LEFT | SS_NOPREFIX, at.message, MessageText);
    Add(box, L"BUTTON", f::Ok, WS_TABSTOP | BS_DEFPUSHBUTTON, at.ok, IDOK);
    Add(box, L"BUTTON", f::Cancel, WS_TABSTOP | BS_PUSHBUTTON, at.cancel, IDCANCEL);
    SendMessageW(box.hwnd, DM_SETDEFID, IDOK, 0);
}

void Draw(Box& box)
{
    const form::FinderPicture p = box.finder.Picture();
    box.drawing = true;
    HWND code = GetDlgItem(box.hwnd, CodeField);
    // Rewriting an unchanged text would move the caret at each keystroke. When the text does
    // change, the caret is put at its end.
    if (TextOf(code) != Wide(p.code)) {
        SetWindowTextW(code, Wide(p.code).c_str());
        SendMessageW(code, EM_SETSEL, p.code.size(), static_cast<LPARAM>(p.code.size()));
    }
    SetText(GetDlgItem(box.hwnd, NameField), Wide(p.name));
    SetText(GetDlgItem(box.hwnd, UnitsField), Wide(p.units));
    HWND list = GetDlgItem(box.hwnd, ChoicesList);
    // Emptying the list drops its selection, so LB_SETCURSEL has to follow the refill; -1 leaves
    // nothing selected.
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& set : p.choices)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(set).c_str()));
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(p.selection), 0);
    SetText(GetDlgItem(box.hwnd, MessageText), Wide(p.message));
    EnableWindow(GetDlgItem(box.hwnd, IDOK), p.canAccept);
    box.drawing = false;
}

std::wstring ItemText(HWND list, UINT index)
{
    // An error is negative, so a bad index and an empty item both give an empty string. A length
    // of 5 needs a buffer of 6 for the null, which is cut off again.
    const auto length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Measuring and drawing must use the same padding, or the wrapped text would not fit. A text 30
// pixels tall makes an item of 34.
constexpr int ItemPadding = 2;

// How tall an item is with its text wrapped to the list's width.
void MeasureItem(const Box& box, MEASUREITEMSTRUCT& item)
{
    HWND list = GetDlgItem(box.hwnd, ChoicesList);
    RECT r;
    GetClientRect(list, &r);
    r.left += ItemPadding;
    r.right -= ItemPadding;
    const std::wstring text = ItemText(list, item.itemID);
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, box.font);
    // DT_CALCRECT draws nothing; it extends r downwards to hold the wrapped lines. The box's font
    // must be selected first, as a fresh DC has another.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    item.itemHeight = static_cast<UINT>(r.bottom - r.top + 2 * ItemPadding);
}

void DrawItem(const Box& box, const DRAWITEMSTRUCT& item)
{
    // An empty list asks for its focus to be drawn with this id; there is no item to read.
    if (item.itemID == static_cast<UINT>(-1)) return;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    SetBkMode(item.hDC, TRANSPARENT);
    HGDIOBJ old = SelectObject(item.hDC, box.font);
    RECT r = item.rcItem;
    InflateRect(&r, -ItemPadding, -ItemPadding);
    const std::wstring text = ItemText(item.hwndItem, item.itemID);
    DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &r, DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(item.hDC, old);
    // Drawn by XOR, so it relies on the fresh fill above.
    if ((item.itemState & ODS_FOCUS) != 0) DrawFocusRect(item.hDC, &item.rcItem);
}

INT_PTR CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* box = reinterpret_cast<Box*>(lParam);
        box->hwnd = hwnd;
        // Stored before Build and Draw, because filling the list sends WM_MEASUREITEM back here
        // and that needs the Box.
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        Build(*box);
        Draw(*box);
        SetFocus(GetDlgItem(hwnd, CodeField));
        if (CurrentObserver()) CurrentObserver()(hwnd);
        return FALSE;  // the focus is set
    }
    auto* box = reinterpret_cast<Box*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    // Some messages arrive before WM_INITDIALOG, when no Box is stored yet.
    if (box == nullptr) return FALSE;
    if (message == WM_MEASUREITEM && wParam == ChoicesList) {
        MeasureItem(*box, *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return TRUE;
    }
    if (message == WM_DRAWITEM && wParam == ChoicesList) {
        DrawItem(*box, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    switch (id) {
    case CodeField:
        if (code == EN_CHANGE && !box->drawing) {
            box->finder.SetText(Narrow(TextOf(GetDlgItem(hwnd, CodeField))));
            Draw(*box);
        }
        return TRUE;
    case ChoicesList:
        if (code == LBN_SELCHANGE && !box->drawing)
            box->finder.Select(static_cast<int>(SendMessageW(GetDlgItem(hwnd, ChoicesList), LB_GETCURSEL, 0, 0)));
        if (code == LBN_DBLCLK && box->finder.Chosen()) EndDialog(hwnd, IDOK);
        return TRUE;
    case IDOK:
        // Enter with nothing to fill leaves the box open.
        if (box->finder.Chosen()) EndDialog(hwnd, IDOK);
        return TRUE;
    case IDCANCEL:
        // Escape and the caption's close button arrive here as well.
        EndDialog(hwnd, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

// An empty observer turns the call off, since Proc tests it first.
void SetObserver(Observer observer) { CurrentObserver() = std::move(observer); }

std::optional<TSearchConditions> Run(HWND owner, HFONT font, UINT dpi, const form::RegionalSeparators& separators)
{
    Box box{form::CodeFinder(separators), font, dpi};
    const INT_PTR result = BoxParts::Run(owner, Proc, reinterpret_cast<LPARAM>(&box));
    if (result != IDOK) return std::nullopt;
    return box.finder.Chosen();
}

}  // namespace win32::CodeFinderBox
