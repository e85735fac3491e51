// The Win32 form: creating its controls and placing them, their fonts and tooltips.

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

}  // namespace win32
