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

namespace win32 {

namespace {

using form::ControlId;
using form::ControlKind;

constexpr wchar_t FormClass[] = L"IppatsumaruForm1";
constexpr wchar_t PanelClass[] = L"IppatsumaruPanel";
constexpr DWORD FormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD FormExStyle = WS_EX_CONTROLPARENT;
constexpr int FirstControlId = 100;
// A panel asks the window to paint its background: wParam the DC, lParam the panel.
constexpr UINT PanelErase = WM_APP + 1;
constexpr UINT RunLaterFile = WM_APP + 2;  // the file the command line gave, once the loop runs

// One of the user's regional settings; `fallback` where it is missing or empty.
std::string UserLocaleText(LCTYPE what, const char* fallback)
{
    wchar_t text[16] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, what, text, 16);
    if (length <= 1) return fallback;
    return Narrow(std::wstring_view(text, static_cast<std::size_t>(length - 1)));
}

// The thousands separator of the unit count and the decimal separator of
// the total-time texts, as the user has set them.
form::RegionalSeparators UserSeparators()
{
    return {UserLocaleText(LOCALE_STHOUSAND, ","), UserLocaleText(LOCALE_SDECIMAL, ".")};
}
constexpr UINT_PTR ResultFieldSubclass = 2;

int CommandId(ControlId id) { return FirstControlId + static_cast<int>(form::Index(id)); }

std::optional<ControlId> IdOfCommand(int command)
{
    const int index = command - FirstControlId;
    if (index < 0 || index >= static_cast<int>(form::ControlCount)) return std::nullopt;
    return static_cast<ControlId>(index);
}

std::optional<form::ListKey> ListKeyOf(WPARAM key)
{
    switch (key) {
    case VK_UP:
        return form::ListKey::Up;
    case VK_DOWN:
        return form::ListKey::Down;
    case VK_HOME:
        return form::ListKey::Home;
    case VK_END:
        return form::ListKey::End;
    case VK_PRIOR:
        return form::ListKey::PageUp;
    case VK_NEXT:
        return form::ListKey::PageDown;
    default:
        return std::nullopt;
    }
}

// The work area of the monitor a window is on: where a window is centred
// and what it stays inside.
form::Rect WorkArea(HWND window)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& a = monitor.rcWork;
    return {a.left, a.top, a.right - a.left, a.bottom - a.top};
}

}  // namespace

TForm1::TForm1(HINSTANCE instance)
    : instance_(instance)
    , presenter_(*this, UserSeparators())
{
    static const bool registered = [instance] {
        WNDCLASSEXW form{};
        form.cbSize = sizeof form;
        form.lpfnWndProc = &TForm1::WindowProc;
        form.hInstance = instance;
        form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        form.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        form.lpszClassName = FormClass;
        WNDCLASSEXW panel = form;
        panel.lpfnWndProc = &TForm1::PanelProc;
        panel.hIcon = nullptr;
        panel.lpszClassName = PanelClass;
        RegisterClassExW(&form);
        RegisterClassExW(&panel);
        TPictureButton::Register(instance);
        return true;
    }();
    (void)registered;
    // The window's procedure binds this object as the window is made (WM_NCCREATE).
    CreateWindowExW(FormExStyle, FormClass, Wide(form::Window.caption).c_str(), FormStyle, CW_USEDEFAULT,
                    CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, this);
    // Without a desktop to stand on (no display yet) there is no window to
    // build on: every control would be a null handle.
    if (!hwnd_) throw std::runtime_error("the window could not be made (error " + std::to_string(GetLastError()) + ")");
    DragAcceptFiles(hwnd_, TRUE);
    look_ = std::make_unique<WinLook::Resources>(GetDpiForWindow(hwnd_));
    CreateControls();
    ApplyFonts();
    presenter_.Redraw();
}

TForm1::~TForm1()
{
    if (IsWindow(hwnd_)) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

std::optional<ControlId> TForm1::IdOf(HWND control) const
{
    if (control == nullptr || control == hwnd_) return std::nullopt;
    const auto id = IdOfCommand(GetDlgCtrlID(control));
    if (!id || Control(*id) != control) return std::nullopt;
    return id;
}

HWND TForm1::CreateControl(const form::ControlDescription& spec, HWND parent)
{
    const std::wstring caption = Wide(spec.caption);
    const HMENU id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(CommandId(spec.id)));
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (spec.visibleAtStart ? WS_VISIBLE : 0);
    DWORD exStyle = 0;
    const wchar_t* className = nullptr;
    switch (spec.kind) {
    case ControlKind::Label:
        className = WC_STATICW;
        style |= SS_NOPREFIX | (spec.wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP);
        break;
    case ControlKind::Panel:
        className = PanelClass;
        style |= WS_CLIPCHILDREN;
        exStyle |= WS_EX_CONTROLPARENT;
        break;
    case ControlKind::ChoiceList:
        className = WC_COMBOBOXW;
        style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_GROUP;
        break;
    case ControlKind::TickBox:
        className = WC_BUTTONW;
        style |= BS_AUTOCHECKBOX | BS_NOTIFY | WS_GROUP;
        break;
    case ControlKind::PictureButton: {
        HWND button = TPictureButton::Create(parent, CommandId(spec.id), spec.id, look_.get());
        if (spec.visibleAtStart) ShowWindow(button, SW_SHOWNA);
        return button;
    }
    case ControlKind::LabeledEdit:
    case ControlKind::NumericEdit:
        className = WC_EDITW;
        style |= ES_AUTOHSCROLL | WS_GROUP | (spec.readOnly ? ES_READONLY : 0);
        if (spec.kind == ControlKind::NumericEdit) {
            style |=
                TEditEx::Styles(spec.alignment == form::Alignment::Right, spec.alignment == form::Alignment::Centre);
        }
        if (spec.border == form::Border::Sunken) exStyle |= WS_EX_CLIENTEDGE;
        if (spec.border == form::Border::Flat) style |= WS_BORDER;
        break;
    }
    HWND control =
        CreateWindowExW(exStyle, className, caption.c_str(), style, 0, 0, 0, 0, parent, id, instance_, nullptr);
    switch (spec.kind) {
    case ControlKind::ChoiceList:
        for (const std::string_view item : spec.items)
            SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
        SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SendMessageW(control, CB_SETMINVISIBLE, form::OpenListRows, 0);
        break;
    case ControlKind::TickBox:
        // The classic look, which draws the caption in the colour it is given.
        SetWindowTheme(control, L"", L"");
        break;
    case ControlKind::LabeledEdit:
    case ControlKind::NumericEdit:
        if (spec.maxLength > 0) SendMessageW(control, EM_SETLIMITTEXT, static_cast<WPARAM>(spec.maxLength), 0);
        if (spec.inputMethodOff) ImmAssociateContext(control, nullptr);
        if (spec.kind == ControlKind::NumericEdit) TEditEx::Attach(control);
        break;
    default:
        break;
    }
    return control;
}

void TForm1::CreateControls()
{
    for (const form::ControlDescription& spec : form::Controls()) {
        HWND parent = spec.parent ? Control(*spec.parent) : hwnd_;
        controls_[form::Index(spec.id)] = CreateControl(spec, parent);
        if (spec.kind == ControlKind::LabeledEdit) {
            captions_[form::Index(spec.id)] = CreateWindowExW(
                0, WC_STATICW, Wide(spec.editCaption).c_str(),
                WS_CHILD | WS_CLIPSIBLINGS | SS_NOPREFIX | SS_LEFTNOWORDWRAP | (spec.visibleAtStart ? WS_VISIBLE : 0),
                0, 0, 0, 0, parent, nullptr, instance_, nullptr);
        }
    }
    // Each control in its layer among its parent's, back to front (each put
    // on top in turn); a labelled box's own caption stands behind everything.
    std::vector<const form::ControlPicture*> byLayer;
    for (const form::ControlPicture& p : presenter_.Picture().controls) byLayer.push_back(&p);
    std::stable_sort(byLayer.begin(), byLayer.end(), [](const auto* a, const auto* b) { return a->layer < b->layer; });
    for (const form::ControlPicture* p : byLayer)
        SetWindowPos(Control(p->id), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (HWND caption : captions_) {
        if (caption != nullptr)
            SetWindowPos(caption, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // The result fields' tooltip: the whole of a text too wide to show.
    toolTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0,
                               0, 0, hwnd_, nullptr, instance_, nullptr);
    for (const form::ControlDescription& spec : form::Controls()) {
        if (!form::IsResultField(spec.id)) continue;
        SetWindowSubclass(Control(spec.id), ResultFieldProc, ResultFieldSubclass, reinterpret_cast<DWORD_PTR>(this));
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = hwnd_;
        tool.uId = reinterpret_cast<UINT_PTR>(Control(spec.id));
        tool.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    // The picture buttons' tooltips tell their keys, as the model words them
    // (this window takes F5 and Alt+F4 itself).
    for (const ControlId button : {ControlId::btnSerch, ControlId::btnClose}) {
        const std::wstring text = Wide(form::ButtonToolTip(button, true, true));
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = hwnd_;
        tool.uId = reinterpret_cast<UINT_PTR>(Control(button));
        tool.lpszText = const_cast<wchar_t*>(text.c_str());
        SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

std::wstring TForm1::ToolTipOf(HWND control) const
{
    wchar_t text[512] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text;
    SendMessageW(toolTip_, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    return text;
}

// A result field shows its whole text where it fits; where it is too wide
// (a long name in a wider face than the one named), its end, which tells a
// name's variants apart, stays in view and the whole text is its tooltip.
void TForm1::ShowWholeOrItsEnd(HWND field)
{
    const std::wstring text = TextOf(field);
    RECT room;
    SendMessageW(field, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
    HDC dc = GetDC(field);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(field, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(field, dc);
    const bool fits = size.cx <= room.right - room.left;
    if (!fits && GetFocus() != field) SendMessageW(field, EM_SETSEL, text.size(), static_cast<LPARAM>(text.size()));
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(field);
    const std::wstring tip = fits ? std::wstring() : text;
    tool.lpszText = const_cast<wchar_t*>(tip.c_str());
    SendMessageW(toolTip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TForm1::ApplyFonts()
{
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(look_->Font(form::Window.font)), FALSE);
    for (const form::ControlDescription& spec : form::Controls()) {
        if (spec.kind == ControlKind::PictureButton) {
            TPictureButton::SetLook(Control(spec.id), look_.get());
            continue;
        }
        if (const std::string widest = form::WidestWholeText(spec.id, ","); !widest.empty()) {
            // A field that must show its widest text whole: thin margins,
            // and a smaller font where the face the system has draws wider.
            // The box measures a line a pixel wider than the text's extent
            // and breaks a line that fills it (seen under Wine: 「12,2」 over
            // 「62」): no margins, and two pixels of the room kept free.
            const int margin = 0;
            const int room = WinLook::Scale(spec.rect.width, Dpi()) - 2 - 2;
            HWND field = Control(spec.id);
            SendMessageW(field, WM_SETFONT,
                         reinterpret_cast<WPARAM>(look_->FontFitting(form::Font(spec.font), Wide(widest), room)), TRUE);
            SendMessageW(field, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
        } else {
            SendMessageW(Control(spec.id), WM_SETFONT, reinterpret_cast<WPARAM>(look_->Font(spec.font)), TRUE);
        }
        if (HWND caption = Caption(spec.id))
            SendMessageW(caption, WM_SETFONT, reinterpret_cast<WPARAM>(look_->Font(spec.editCaptionFont)), TRUE);
        if (spec.kind == ControlKind::ChoiceList) {
            // Every item is 18 pixels high; the closed list as high as the
            // description says, whatever frame the system draws round it.
            HWND list = Control(spec.id);
            const int item = WinLook::Scale(form::ListItemHeight, Dpi());
            SendMessageW(list, CB_SETITEMHEIGHT, 0, item);
            SendMessageW(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), item);
            RECT closed;
            GetWindowRect(list, &closed);
            const int frame = closed.bottom - closed.top - item;
            SendMessageW(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                         WinLook::Scale(spec.rect.height, Dpi()) - frame);
        }
    }
}

// Every control where the picture has it, at the window's DPI.
void TForm1::Place(const form::FormPicture& picture)
{
    const UINT dpi = Dpi();
    for (const form::ControlPicture& p : picture.controls) {
        const form::ControlDescription& spec = form::Control(p.id);
        const RECT scaled = WinLook::Scale(p.rect, dpi);
        int height = scaled.bottom - scaled.top;
        if (spec.kind == ControlKind::ChoiceList) {
            // A drop-down list's height is that of the box with its list open.
            height += WinLook::Scale(form::ListItemHeight * form::OpenListRows + 2, dpi);
        }
        RECT place{scaled.left, scaled.top, scaled.right, scaled.top + height};
        if (spec.kind == ControlKind::Label) place = SizedToText(Control(p.id), place, spec.wordWrap);
        MoveIfMoved(Control(p.id), place);
        if (HWND caption = Caption(p.id)) MoveIfMoved(caption, SizedToText(caption, WinLook::Scale(*p.caption, dpi), false));
    }
    if (picture.clientHeight != placedHeight_ || placedDpi_ != dpi) SetClientHeight(picture.clientHeight);
    placedDpi_ = dpi;
}

// A label is sized to its text: at least as the description has it (its
// size in the fonts it was drawn for), larger where the system's font draws
// the text wider or taller, so that nothing is cut off.
RECT TForm1::SizedToText(HWND label, RECT place, bool wordWrap) const
{
    const std::wstring text = TextOf(label);
    HDC dc = GetDC(label);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    RECT need{0, 0, wordWrap ? place.right - place.left : 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &need,
              DT_CALCRECT | DT_NOPREFIX | (wordWrap ? DT_WORDBREAK : 0));
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    place.right = std::max(place.right, place.left + need.right);
    place.bottom = std::max(place.bottom, place.top + need.bottom);
    return place;
}

// Moving a window costs the system a round trip even to where it is.
void TForm1::MoveIfMoved(HWND window, const RECT& to)
{
    RECT& placed = placed_[window];
    if (EqualRect(&placed, &to)) return;
    placed = to;
    MoveWindow(window, to.left, to.top, to.right - to.left, to.bottom - to.top, TRUE);
}

// The client area as the picture has it; the system's frame is added
// around it, whatever its size. Grown past the screen's lower edge, the
// window moves up, so that it stays on the screen.
void TForm1::SetClientHeight(int clientHeight)
{
    placedHeight_ = clientHeight;
    const UINT dpi = Dpi();
    RECT outer{0, 0, WinLook::Scale(form::Window.clientWidth, dpi), WinLook::Scale(clientHeight, dpi)};
    AdjustWindowRectExForDpi(&outer, FormStyle, FALSE, FormExStyle, dpi);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    RECT now;
    GetWindowRect(hwnd_, &now);
    const form::Rect area = WorkArea(hwnd_);
    const int top = shown_ ? form::TopInside(now.top, height, area.top, area.height) : now.top;
    SetWindowPos(hwnd_, nullptr, now.left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Draws a picture as it is: items, choices, ticks, texts, places, the
// height, visibility and the focus.
void TForm1::Draw(const form::FormPicture& picture)
{
    for (const form::ControlPicture& p : picture.controls) {
        HWND control = Control(p.id);
        switch (form::Control(p.id).kind) {
        case ControlKind::ChoiceList: {
            bool same = SendMessageW(control, CB_GETCOUNT, 0, 0) == static_cast<LRESULT>(p.items.size());
            for (std::size_t i = 0; same && i < p.items.size(); ++i) {
                const auto length = SendMessageW(control, CB_GETLBTEXTLEN, i, 0);
                std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
                SendMessageW(control, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
                text.resize(static_cast<std::size_t>(length));
                same = text == Wide(p.items[i]);
            }
            if (!same) {
                SendMessageW(control, CB_RESETCONTENT, 0, 0);
                for (const std::string& item : p.items)
                    SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
            }
            if (SendMessageW(control, CB_GETCURSEL, 0, 0) != p.selection)
                SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(p.selection), 0);
            break;
        }
        case ControlKind::TickBox: {
            const WPARAM tick = p.ticked ? BST_CHECKED : BST_UNCHECKED;
            if (static_cast<WPARAM>(SendMessageW(control, BM_GETCHECK, 0, 0)) != tick)
                SendMessageW(control, BM_SETCHECK, tick, 0);
            break;
        }
        case ControlKind::Label:
        case ControlKind::LabeledEdit:
        case ControlKind::NumericEdit:
            SetText(control, Wide(p.text));
            break;
        case ControlKind::Panel:
        case ControlKind::PictureButton:
            break;
        }
    }
    Place(picture);
    for (const form::ControlPicture& p : picture.controls) {
        HWND control = Control(p.id);
        if (form::IsResultField(p.id)) ShowWholeOrItsEnd(control);
        if (((GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0) != p.shown)
            ShowWindow(control, p.shown ? SW_SHOWNA : SW_HIDE);
        if (HWND caption = Caption(p.id)) ShowWindow(caption, p.shown ? SW_SHOWNA : SW_HIDE);
    }
    if (shown_ && picture.focus && GetFocus() != Control(*picture.focus)) SetFocus(Control(*picture.focus));
}

bool TForm1::ShowWarning(const std::string& text)
{
    WarningBox::Show(hwnd_, Wide(text), Dpi());
    return true;
}

void TForm1::Show(int showCommand)
{
    shown_ = true;
    presenter_.Start();
    // Centred on its screen, with the height the show rule has just set.
    RECT r;
    GetWindowRect(hwnd_, &r);
    const form::Point at = form::CentredIn(WorkArea(hwnd_), r.right - r.left, r.bottom - r.top);
    SetWindowPos(hwnd_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(hwnd_, showCommand);
    UpdateWindow(hwnd_);
    if (const auto focus = presenter_.Picture().focus) SetFocus(Control(*focus));
}

// What the user did to a control, told to the presenter as it is: the
// model knows which picks and ticks run a rule.
void TForm1::OnCommand(int id, int code, HWND control)
{
    const auto which = IdOfCommand(id);
    if (!which) return;
    const form::ControlDescription& spec = form::Control(*which);
    switch (spec.kind) {
    case ControlKind::ChoiceList: {
        if (code == CBN_SETFOCUS) presenter_.Focus(*which);
        // A pick: the item taken from the open list (the same one again
        // too), or a change of the closed list by the wheel.
        const bool dropped = SendMessageW(control, CB_GETDROPPEDSTATE, 0, 0) != 0;
        if (code == CBN_SELENDOK || (code == CBN_SELCHANGE && !dropped))
            presenter_.Pick(*which, static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0)));
        if (code == CBN_SELENDCANCEL) {
            // Nothing picked (the list also says so whenever it loses the
            // focus): it shows the picture's item again.
            const int selection = presenter_.Picture()[*which].selection;
            if (SendMessageW(control, CB_GETCURSEL, 0, 0) != selection)
                SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
        }
        return;
    }
    case ControlKind::TickBox:
        if (code == BN_SETFOCUS) presenter_.Focus(*which);
        if (code == BN_CLICKED) presenter_.SetTick(*which, SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED);
        return;
    case ControlKind::PictureButton:
        if (code == BN_CLICKED && spec.role == form::ControlRole::Search) presenter_.Search();
        if (code == BN_CLICKED && spec.role == form::ControlRole::Close) DestroyWindow(hwnd_);
        return;
    case ControlKind::LabeledEdit:
    case ControlKind::NumericEdit:
        if (code == EN_SETFOCUS) presenter_.Focus(*which);
        if (code == EN_CHANGE) presenter_.SetText(*which, Narrow(TextOf(control)));
        return;
    case ControlKind::Label:
    case ControlKind::Panel:
        return;
    }
}

// Labels and tick boxes on their parent's colour in their font's colour;
// the edit boxes on their own background.
LRESULT TForm1::OnColour(HDC dc, HWND control)
{
    const auto id = IdOf(control);
    std::optional<ControlId> owner = id;
    if (!owner) {
        for (const form::ControlDescription& spec : form::Controls()) {
            if (Caption(spec.id) == control) owner = spec.id;
        }
    }
    if (!owner) return reinterpret_cast<LRESULT>(look_->Brush(form::Window.background));
    const form::ControlDescription& spec = form::Control(*owner);
    const bool caption = !id;
    const form::FontId font = caption ? spec.editCaptionFont : spec.font;
    form::ColourId background = form::Window.background;
    if (!caption && spec.background && !form::DrawnBehind(spec.id) && spec.kind != ControlKind::TickBox) {
        background = *spec.background;
    } else {
        for (auto parent = spec.parent; parent; parent = form::Control(*parent).parent) {
            if (const auto colour = form::Control(*parent).background) {
                background = *colour;
                break;
            }
        }
    }
    SetTextColor(dc, WinLook::Colour(form::Font(font).colour));
    SetBkColor(dc, WinLook::Colour(background));
    SetBkMode(dc, OPAQUE);
    return reinterpret_cast<LRESULT>(look_->Brush(background));
}

// A list's items in the list font on white; the chosen item of a list with
// the focus in the selection colours, a dotted frame when none is chosen.
void TForm1::DrawListItem(const DRAWITEMSTRUCT& item)
{
    HDC dc = item.hDC;
    const auto id = IdOf(item.hwndItem);
    if (!id) return;
    const bool field = (item.itemState & ODS_COMBOBOXEDIT) != 0;
    const bool focused = field && GetFocus() == item.hwndItem;
    const bool chosen = item.itemID != static_cast<UINT>(-1);
    const bool selected = chosen && (item.itemState & ODS_SELECTED) != 0 && (!field || focused);
    RECT r = item.rcItem;
    const form::ColourId background = selected ? form::FocusedList.background : form::ColourId::ListBackground;
    FillRect(dc, &r, look_->Brush(background));
    if (chosen) {
        const auto length = SendMessageW(item.hwndItem, CB_GETLBTEXTLEN, item.itemID, 0);
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        SendMessageW(item.hwndItem, CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length));
        HGDIOBJ old = SelectObject(dc, look_->Font(form::Control(*id).font));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, selected ? WinLook::Colour(form::FocusedList.text)
                                  : WinLook::Colour(form::Font(form::Control(*id).font).colour));
        RECT text_r = r;
        text_r.left += WinLook::Scale(2, Dpi());
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &text_r,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, old);
    } else if (focused) {
        DrawFocusRect(dc, &r);
    }
}

void TForm1::OnDpiChanged(UINT dpi, const RECT& suggested)
{
    look_ = std::make_unique<WinLook::Resources>(dpi);
    ApplyFonts();
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Place(presenter_.Picture());
    InvalidateRect(hwnd_, nullptr, TRUE);
}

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

LRESULT CALLBACK TForm1::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (form == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    return form->Handle(message, wParam, lParam);
}

// A result field's right-click menu (a click, Shift+F10 or the menu key)
// is the window's own.
LRESULT CALLBACK TForm1::ResultFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR data)
{
    if (message == WM_NCDESTROY) RemoveWindowSubclass(field, ResultFieldProc, ResultFieldSubclass);
    if (message != WM_CONTEXTMENU) return DefSubclassProc(field, message, wParam, lParam);
    auto* form = reinterpret_cast<TForm1*>(data);
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (at.x == -1 && at.y == -1) {  // from the keyboard: below the field's left end
        RECT r;
        GetWindowRect(field, &r);
        at = {r.left, r.bottom};
    }
    SetFocus(field);
    HMENU menu = form->ResultMenu(field);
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

HMENU TForm1::ResultMenu(HWND field) const
{
    namespace f = form::finder;
    DWORD start = 0, end = 0;
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const bool found = form::ShowsResult(presenter_.Picture());
    const auto item = [menu = CreatePopupMenu()](UINT command, bool enabled, const std::wstring& text) {
        AppendMenuW(menu, MF_STRING | (enabled ? UINT{MF_ENABLED} : UINT{MF_GRAYED}), command, text.c_str());
        return menu;
    };
    item(MenuCopy, start != end, L"コピー(&C)");
    HMENU menu = item(MenuSelectAll, GetWindowTextLengthW(field) > 0, L"すべて選択(&A)");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    item(MenuFind, true, Wide(std::string(f::FindItem) + "\t" + std::string(f::FindKeys)));
    item(MenuTimes, true, Wide(std::string(form::times::Item) + "\t" + std::string(form::times::Keys)));
    item(MenuMonthFile, true,
         Wide(std::string(monthfile::words::OpenItem) + "\t" + std::string(monthfile::words::OpenKeys)));
    item(MenuTemplate, true, Wide(monthfile::words::TemplateItem));
    item(MenuCopyLine, found, Wide(std::string(f::CopyItem) + "\t" + std::string(f::CopyKeys)));
    return menu;
}

void TForm1::FindByCode()
{
    if (presenter_.Model().PendingWarning()) return;
    const auto chosen = CodeFinderBox::Run(hwnd_, look_->Font(form::Window.font), Dpi(), presenter_.Model().Separators());
    if (chosen) presenter_.Fill(*chosen);
}

void TForm1::OpenMonthFile(const std::wstring& path)
{
    if (presenter_.Model().PendingWarning()) return;
    const HFONT font = look_->Font(form::Window.font);
    if (path.empty()) {
        MonthFileBox::ChooseAndRun(hwnd_, font, Dpi());
    } else {
        MonthFileBox::Run(hwnd_, font, Dpi(), path);
    }
}

void TForm1::OpenMonthFileLater(const std::wstring& path)
{
    laterFile_ = path;
    PostMessageW(hwnd_, RunLaterFile, 0, 0);
}

void TForm1::EnterTimes()
{
    if (presenter_.Model().PendingWarning()) return;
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
    if (line.empty() || !OpenClipboard(hwnd_)) {
        MessageBeep(MB_OK);
        return;
    }
    EmptyClipboard();
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (line.size() + 1) * sizeof(wchar_t))) {
        std::copy_n(line.c_str(), line.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
        GlobalUnlock(memory);
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
    }
    CloseClipboard();
}

// A panel's children report to the window; the window paints the panel.
LRESULT CALLBACK TForm1::PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND root = GetAncestor(hwnd, GA_ROOT);
    switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
        return SendMessageW(root, message, wParam, lParam);
    case WM_ERASEBKGND:
        return SendMessageW(root, PanelErase, wParam, reinterpret_cast<LPARAM>(hwnd));
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

LRESULT TForm1::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        return OnColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_CTLCOLORLISTBOX:
        return reinterpret_cast<LRESULT>(look_->Brush(form::ColourId::ListBackground));
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        measure->itemHeight = static_cast<UINT>(WinLook::Scale(form::ListItemHeight, Dpi()));
        return TRUE;
    }
    case WM_DRAWITEM:
        DrawListItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(hwnd_, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, look_->Brush(form::Window.background));
        return 1;
    }
    case PanelErase: {
        const auto id = IdOf(reinterpret_cast<HWND>(lParam));
        RECT r;
        GetClientRect(reinterpret_cast<HWND>(lParam), &r);
        const form::ColourId colour =
            id ? form::Control(*id).background.value_or(form::Window.background) : form::Window.background;
        FillRect(reinterpret_cast<HDC>(wParam), &r, look_->Brush(colour));
        return 1;
    }
    case WM_DPICHANGED:
        OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_SETTINGCHANGE:
        // The regional settings changed while the window is open.
        if (lParam != 0 && std::wstring_view(reinterpret_cast<const wchar_t*>(lParam)) == L"intl")
            presenter_.SetSeparators(UserSeparators());
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    case WM_DROPFILES: {
        // One file dropped on the window is run as one chosen.
        auto* drop = reinterpret_cast<HDROP>(wParam);
        std::wstring path;
        if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
            path.resize(DragQueryFileW(drop, 0, nullptr, 0) + 1);
            path.resize(DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
        }
        DragFinish(drop);
        if (!path.empty()) OpenMonthFileLater(path);
        return 0;
    }
    case RunLaterFile: {
        const std::wstring path = std::exchange(laterFile_, std::wstring());
        if (!path.empty()) OpenMonthFile(path);
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd_);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

int RunMessageLoop(TForm1& form)
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (form.TakeMessage(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace win32
