// The Win32 form: drawing the model's picture, the colours, the lists' items.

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

// Draws a picture as it is: items, choices, ticks, texts, places, the
// height, visibility and the focus.
void TForm1::Draw(const form::FormPicture& picture)
{
    // Contents go in first, then places, then visibility and focus, as each later step reads what
    // an earlier one left. Lists and ticks are read back from the control and written where they
    // differ, so a redraw with nothing new leaves them alone.
    for (const form::ControlPicture& p : picture.controls) {
        HWND control = Control(p.id);
        switch (form::Control(p.id).kind) {
        case ControlKind::ChoiceList: {
            // A different count settles it at once: three items in the control against four in the
            // picture make same false, and the loop reads no text. With equal counts the loop
            // stops at the first item that differs.
            bool same = SendMessageW(control, CB_GETCOUNT, 0, 0) == static_cast<LRESULT>(p.items.size());
            for (std::size_t i = 0; same && i < p.items.size(); ++i) {
                const auto length = SendMessageW(control, CB_GETLBTEXTLEN, i, 0);
                // CB_GETLBTEXTLEN leaves out the closing null that CB_GETLBTEXT writes, so the
                // buffer has one character more. The resize below drops it again, or no text would
                // equal the picture's.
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
            // Refilling the list clears its choice, so this comes after it and puts the choice
            // back. A list with none chosen answers CB_ERR, which is -1, and so matches a picture
            // selection of -1. CB_SETCURSEL sends no CBN_SELCHANGE, so drawing is not taken for
            // the user's pick.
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
    // Must follow the texts, since SizedToText measures the text a label holds now, and come
    // before ShowWholeOrItsEnd, which compares a field's text with the width it has been given.
    Place(picture);
    for (const form::ControlPicture& p : picture.controls) {
        HWND control = Control(p.id);
        if (form::IsResultField(p.id)) ShowWholeOrItsEnd(control);
        // Asks for the control's own style bit. IsWindowVisible would also be false for a control
        // inside a hidden panel, and such a control would then be shown anew at each draw.
        if (((GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0) != p.shown)
            ShowWindow(control, p.shown ? SW_SHOWNA : SW_HIDE);
        if (HWND caption = Caption(p.id)) ShowWindow(caption, p.shown ? SW_SHOWNA : SW_HIDE);
    }
    // Focus moves last, when the control to receive it has been shown, and not before the form
    // itself is up.
    if (shown_ && picture.focus && GetFocus() != Control(*picture.focus)) SetFocus(Control(*picture.focus));
}

// Labels and tick boxes on their parent's colour in their font's colour;
// the edit boxes on their own background.
LRESULT TForm1::OnColour(HDC dc, HWND control)
{
    // A labelled box's caption is a separate static made without an identifier, so IdOf finds none
    // for it. The loop then looks for the box it belongs to, whose editCaptionFont gives the
    // colour.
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
    // A control's own background counts unless it is a caption, a tick box or drawn behind. Those
    // take the colour of the nearest ancestor that has one: in a panel without a colour inside a
    // coloured panel, the outer panel's. With none up the chain, the window's stays.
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
    // The brush fills the area round the text and the DC's background colour fills behind the
    // letters, so both must come from the same colour. The system does not free this brush; it has
    // to outlive the painting.
    return reinterpret_cast<LRESULT>(look_->Brush(background));
}

// A list's items in the list font on white; the chosen item of a list with
// the focus in the selection colours, a dotted frame when none is chosen.
void TForm1::DrawListItem(const DRAWITEMSTRUCT& item)
{
    HDC dc = item.hDC;
    const auto id = IdOf(item.hwndItem);
    if (!id) return;
    // The same routine paints the rows of the open list and the closed box's field. In the open
    // list a selected row is highlighted whatever has the focus; in the field the list itself must
    // have it.
    const bool field = (item.itemState & ODS_COMBOBOXEDIT) != 0;
    const bool focused = field && GetFocus() == item.hwndItem;
    // itemID is unsigned, so "no item" arrives as -1 converted to UINT. Asking the list for the
    // text of that index would return an error instead of a length.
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
        // The DC belongs to the system, which expects its own font back in it when this returns.
        SelectObject(dc, old);
    } else if (focused) {
        // DrawFocusRect inverts pixels, so it needs the freshly filled background: a second call
        // over the same frame would erase it.
        DrawFocusRect(dc, &r);
    }
}

}  // namespace win32
