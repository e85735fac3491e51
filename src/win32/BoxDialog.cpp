#include "win32/BoxDialog.h"

#include <commctrl.h>
#include <shellapi.h>

#include <array>
#include <string>

#include "win32/WinLook.h"
#include "win32/Wide.h"
#include "win32/WindowText.h"

namespace win32 {

namespace {

constexpr DWORD BoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD BoxExStyle = WS_EX_DLGMODALFRAME;
constexpr UINT_PTR PollTimer = 1;
// How often a box whose model runs something is drawn again.
constexpr UINT PollMilliseconds = 50;
// A drop-down list's place holds its open list too.
constexpr int OpenListHeight = 80;
constexpr int ItemPadding = 2;

std::array<BoxDialog::Observer, 3>& Observers()
{
    static std::array<BoxDialog::Observer, 3> observers;
    return observers;
}

struct WinControl {
    const wchar_t* cls;
    DWORD style;
    DWORD exStyle = 0;
};

WinControl ControlFor(const form::BoxPart& part)
{
    using K = form::PartKind;
    switch (part.kind) {
    case K::Caption:
        return {L"STATIC", SS_LEFT};
    case K::Text:
        return {L"STATIC", SS_LEFT | SS_NOPREFIX};
    case K::Edit:
        return {L"EDIT", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL};
    case K::Field:
        return {L"EDIT", ES_READONLY | ES_AUTOHSCROLL};
    case K::List:
        // An item longer than the list is wide wraps, its end (what tells
        // items apart) in view: the list draws its items itself.
        return {L"LISTBOX", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                                LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS};
    case K::Choice:
        return {L"COMBOBOX", WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL};
    case K::Progress:
        return {PROGRESS_CLASSW, 0};
    case K::Report:
        return {L"EDIT", WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, WS_EX_CLIENTEDGE};
    case K::Button:
        return {L"BUTTON", static_cast<DWORD>(WS_TABSTOP | (part.role == form::PartRole::Accept ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON))};
    }
    return {L"STATIC", SS_LEFT};
}

// A multi-line edit box breaks lines at CR LF.
std::wstring WithCrLf(const std::string& text)
{
    std::string crlf;
    for (const char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return Wide(crlf);
}

std::wstring ItemText(HWND list, UINT index)
{
    const auto length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace

BoxDialog::BoxDialog(form::BoxModel& model, HFONT font, UINT dpi)
    : model_(model)
    , box_(model.Description())
    , font_(font)
    , dpi_(dpi)
{
}

bool BoxDialog::Run(HWND owner) { return RunModal(owner, BoxStyle, BoxExStyle) == IDOK; }

void BoxDialog::SetObserver(form::BoxId box, Observer observer)
{
    Observers().at(static_cast<std::size_t>(box)) = std::move(observer);
}

int BoxDialog::IdOf(std::size_t part) const
{
    switch (box_.parts[part].role) {
    case form::PartRole::Accept:
        return IDOK;
    case form::PartRole::Reject:
        return IDCANCEL;
    case form::PartRole::Plain:
        break;
    }
    return PartId(part);
}

std::optional<std::size_t> BoxDialog::PartOf(int id) const
{
    for (std::size_t i = 0; i < box_.parts.size(); ++i)
        if (IdOf(i) == id) return i;
    return std::nullopt;
}

std::optional<std::size_t> BoxDialog::PartWithRole(form::PartRole role) const
{
    for (std::size_t i = 0; i < box_.parts.size(); ++i)
        if (box_.parts[i].role == role) return i;
    return std::nullopt;
}

void BoxDialog::Build()
{
    SetWindowTextW(hwnd_, Wide(box_.title).c_str());
    // Sized for the client area at the owner's DPI, centred over the owner.
    RECT outer{0, 0, WinLook::Scale(box_.width, dpi_), WinLook::Scale(box_.height, dpi_)};
    AdjustWindowRectExForDpi(&outer, BoxStyle, FALSE, BoxExStyle, dpi_);
    const int w = outer.right - outer.left, h = outer.bottom - outer.top;
    RECT owner{};
    GetWindowRect(GetWindow(hwnd_, GW_OWNER), &owner);
    SetWindowPos(hwnd_, nullptr, (owner.left + owner.right - w) / 2, (owner.top + owner.bottom - h) / 2, w, h,
                 SWP_NOZORDER | SWP_NOACTIVATE);

    for (std::size_t i = 0; i < box_.parts.size(); ++i) {
        const form::BoxPart& part = box_.parts[i];
        const WinControl c = ControlFor(part);
        form::Rect at = part.rect;
        if (part.kind == form::PartKind::Choice) at.height += OpenListHeight;
        const RECT r = WinLook::Scale(at, dpi_);
        HWND control = CreateWindowExW(c.exStyle, c.cls, Wide(part.text).c_str(), WS_CHILD | WS_VISIBLE | c.style,
                                       r.left, r.top, r.right - r.left, r.bottom - r.top, hwnd_,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdOf(i))), nullptr, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        if (part.kind == form::PartKind::Edit && part.maxLength > 0)
            SendMessageW(control, EM_LIMITTEXT, static_cast<WPARAM>(part.maxLength), 0);
        if (part.kind == form::PartKind::Progress) SendMessageW(control, PBM_SETRANGE32, 0, 1000);
        for (const std::string_view item : part.items)
            SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    }
    if (PartWithRole(form::PartRole::Accept)) SendMessageW(hwnd_, DM_SETDEFID, IDOK, 0);
}

void BoxDialog::Draw()
{
    using K = form::PartKind;
    const form::BoxState state = model_.State();
    drawing_ = true;
    for (std::size_t i = 0; i < box_.parts.size(); ++i) {
        const form::PartState& p = state.parts[i];
        HWND control = Control(i);
        switch (box_.parts[i].kind) {
        case K::Caption:
        case K::Text:
        case K::Field:
        case K::Button:
            SetText(control, Wide(p.text));
            break;
        case K::Edit:
            if (TextOf(control) != Wide(p.text)) {
                SetWindowTextW(control, Wide(p.text).c_str());
                SendMessageW(control, EM_SETSEL, p.text.size(), static_cast<LPARAM>(p.text.size()));
            }
            break;
        case K::Report:
            SetText(control, WithCrLf(p.text));
            break;
        case K::List:
            if (shown_.parts.empty() || shown_.parts[i].items != p.items) {
                SendMessageW(control, LB_RESETCONTENT, 0, 0);
                for (const std::string& item : p.items)
                    SendMessageW(control, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
            }
            SendMessageW(control, LB_SETCURSEL, static_cast<WPARAM>(p.selection), 0);
            break;
        case K::Choice:
            if (SendMessageW(control, CB_GETCURSEL, 0, 0) != p.selection)
                SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(p.selection), 0);
            break;
        case K::Progress:
            SendMessageW(control, PBM_SETPOS, static_cast<WPARAM>(p.value), 0);
            break;
        }
        EnableWindow(control, p.enabled);
    }
    drawing_ = false;
    if (!shown_.parts.empty() && state.focusMove != shown_.focusMove) SetFocus(Control(state.focus));
    shown_ = state;
}

void BoxDialog::Asked()
{
    Draw();
    const bool running = model_.Running();
    if (running && !polling_) SetTimer(hwnd_, PollTimer, PollMilliseconds, nullptr);
    if (!running && polling_) KillTimer(hwnd_, PollTimer);
    polling_ = running;
}

void BoxDialog::Answer(form::BoxAnswer answer)
{
    switch (answer) {
    case form::BoxAnswer::Stay:
        Asked();
        return;
    case form::BoxAnswer::Accept:
    case form::BoxAnswer::Close:
        KillTimer(hwnd_, PollTimer);
        polling_ = false;
        EndDialog(hwnd_, answer == form::BoxAnswer::Accept ? IDOK : IDCANCEL);
        return;
    case form::BoxAnswer::OpenFile:
        ShellExecuteW(hwnd_, L"open", Wide(model_.FileToOpen()).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        return;
    case form::BoxAnswer::OpenFolder: {
        const std::wstring select = L"/select,\"" + Wide(model_.FileToOpen()) + L"\"";
        ShellExecuteW(hwnd_, L"open", L"explorer.exe", select.c_str(), nullptr, SW_SHOWNORMAL);
        return;
    }
    }
}

bool BoxDialog::Command(int id, int code)
{
    using K = form::PartKind;
    const auto part = PartOf(id);
    if (!part) return false;
    HWND control = Control(*part);
    switch (box_.parts[*part].kind) {
    case K::Edit:
        if (code == EN_CHANGE && !drawing_) {
            model_.Typed(*part, Narrow(TextOf(control)));
            Asked();
        }
        return true;
    case K::List:
        if (code == LBN_SELCHANGE && !drawing_)
            model_.Picked(*part, static_cast<int>(SendMessageW(control, LB_GETCURSEL, 0, 0)));
        if (code == LBN_DBLCLK) {
            if (const auto accept = PartWithRole(form::PartRole::Accept)) Answer(model_.Pressed(*accept));
        }
        return true;
    case K::Choice:
        if (code == CBN_SELCHANGE && !drawing_) {
            model_.Picked(*part, static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0)));
            Asked();
        }
        return true;
    case K::Button:
        // Enter and Escape come as the OK and the Cancel button clicked.
        if (code == BN_CLICKED) Answer(model_.Pressed(*part));
        return true;
    default:
        return false;
    }
}

// How tall a list's item is with its text wrapped to the list's width.
void BoxDialog::MeasureItem(std::size_t part, MEASUREITEMSTRUCT& item) const
{
    HWND list = Control(part);
    RECT r;
    GetClientRect(list, &r);
    r.left += ItemPadding;
    r.right -= ItemPadding;
    const std::wstring text = ItemText(list, item.itemID);
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, font_);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    item.itemHeight = static_cast<UINT>(r.bottom - r.top + 2 * ItemPadding);
}

void BoxDialog::DrawItem(const DRAWITEMSTRUCT& item) const
{
    if (item.itemID == static_cast<UINT>(-1)) return;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    SetBkMode(item.hDC, TRANSPARENT);
    HGDIOBJ old = SelectObject(item.hDC, font_);
    RECT r = item.rcItem;
    InflateRect(&r, -ItemPadding, -ItemPadding);
    const std::wstring text = ItemText(item.hwndItem, item.itemID);
    DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &r, DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(item.hDC, old);
    if ((item.itemState & ODS_FOCUS) != 0) DrawFocusRect(item.hDC, &item.rcItem);
}

INT_PTR BoxDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        Build();
        Draw();
        SetFocus(Control(shown_.focus));
        model_.Opened();
        Asked();
        if (const Observer& observer = Observers().at(static_cast<std::size_t>(box_.id))) observer(hwnd_);
        return FALSE;  // the focus is set
    }
    case WM_MEASUREITEM: {
        const auto part = PartOf(static_cast<int>(wParam));
        if (!part || box_.parts[*part].kind != form::PartKind::List) return FALSE;
        MeasureItem(*part, *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto part = PartOf(static_cast<int>(wParam));
        if (!part || box_.parts[*part].kind != form::PartKind::List) return FALSE;
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    case WM_TIMER:
        if (wParam != PollTimer) return FALSE;
        model_.Poll();
        Asked();
        return TRUE;
    case WM_CLOSE:
        // The close box closes it, whatever runs stopped first.
        model_.Closing();
        Answer(form::BoxAnswer::Close);
        return TRUE;
    case WM_COMMAND:
        return Command(LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

}  // namespace win32
