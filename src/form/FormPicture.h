#pragma once

// What a view draws, computed once for every view: one picture of each
// control from the model's state and the window's description. A view
// builds its controls from the description, then only applies pictures;
// it decides nothing of its own.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "form/FormModel.h"

namespace form {

struct ControlPicture {
    ControlId id = ControlId::Label1;
    Rect rect{};  // on its parent, at 96 DPI, with the Top the rules give it now
    // Its own flag: a view nests controls in their parents, so a control
    // in a hidden panel may still be shown.
    bool shown = false;
    // Seen by the user: shown with every parent, inside the window and not
    // covered. What is not seen, a screen reader does not find either.
    bool seen = false;
    bool tabStop = false;  // takes the focus now (a click or Tab)
    // The first or last of the Tab order now: where Tab from before the form,
    // or Shift+Tab from after it, comes into a form that is part of a page.
    bool tabEntry = false;
    bool focused = false;
    // Where it stands among its parent's controls, back to front: labels
    // and picture buttons are drawn behind every other control.
    int layer = 0;
    bool drawnBehind = false;
    // What it shows: a label's or tick box's caption, an edit box's text,
    // a list's chosen item ("" for none).
    std::string text;
    std::vector<std::string> items;  // a list's
    int selection = -1;              // a list's chosen item
    bool ticked = false;             // a tick box's
    bool readOnly = false;
    // A read-only field shows a frame while it has the focus and selects
    // its whole text when Tab brings the focus to it.
    bool selectsAllOnTab = false;
    std::optional<Rect> caption;  // a labelled edit box's own caption, on the same parent
    // What a screen reader is told. The name: a label's own text, any other
    // control's caption, which an item chosen never replaces. The value: a
    // list's chosen item, a field's whole text. The label that names it on
    // screen, where one does.
    std::string readerName;
    std::string readerValue;
    std::optional<ControlId> labelledBy;
    bool operator==(const ControlPicture&) const = default;
};

struct FormPicture {
    int height = 0;        // the window's outer height, title bar and frame included
    int clientHeight = 0;  // its client area's
    std::array<ControlPicture, ControlCount> controls{};
    std::optional<ControlId> focus;
    std::optional<std::string> warning;  // waiting to be shown, its lines broken by "\r\n"
    bool resultsCurrent = false;  // the results shown were found for the choices as they are

    const ControlPicture& operator[](ControlId id) const { return controls[Index(id)]; }
    bool operator==(const FormPicture&) const = default;
};

FormPicture PictureOf(const FormModel& model);

// What a screen reader user hears once a search has drawn its result ("" when
// the search found nothing to tell): the code, the name and the unit count.
std::string SearchAnnouncement(const FormPicture& picture);

// The result as one spreadsheet line: code, name and unit count apart by
// tabs, the count as plain digits, so that a paste fills three cells of one
// row. "" before a search has found anything, and after the choices have
// changed until the next search: a line from the earlier choices would go
// onto a bill as this visit's.
std::string ResultLine(const FormPicture& picture);
// Whether the results fields show a result (current or not), for the copy's
// menu item and button; and why the line is not given when it is not.
bool ShowsResult(const FormPicture& picture);
std::string ResultLineRefusal(const FormPicture& picture);

// How a reader hears a list's empty item (no addition), which shows nothing.
inline constexpr std::string_view EmptyItemSpoken = "なし";

// What a reader hears once the result line is on the clipboard: what went there.
std::string CopiedAnnouncement(const FormPicture& picture);

namespace result_words {
inline constexpr std::string_view NothingYet = "まだ検索結果がありません。";
inline constexpr std::string_view Stale = "表示中の結果は、変更する前の条件のものです。もう一度検索してからコピーしてください。";
}  // namespace result_words

struct Point {
    int x, y;
    bool operator==(const Point&) const = default;
};

// The window's outer frame around a client area, with the nominal title
// bar and frame of the description (a view whose system draws no frame).
Rect OuterFrameOf(const Rect& client);

// Where the warning dialog's top-left corner goes, in screen pixels: the
// centre of the window's outer frame, less the offset (scaled to the view's
// `dpi`) on each axis. The dialog is first centred on
// the screen; an axis where the corner would be negative keeps that, and
// with `keepInside` so does one where the dialog would pass the screen's
// far edge (a browser's viewport, which cannot grow).
Point WarningTopLeft(const Rect& frame, const Rect& screen, int dialogWidth, int dialogHeight, int dpi = 96,
                     bool keepInside = false);

// A window taller than the screen's work area moves up as it grows, so
// that it stays inside; taller than the area itself, its top stays at the
// area's top. The top edge for a window of `height` whose top is now `top`.
int TopInside(int top, int height, int areaTop, int areaHeight);

// A window first shown: centred on the screen's work area.
Point CentredIn(const Rect& area, int width, int height);

}  // namespace form
