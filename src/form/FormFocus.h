#pragma once

// The keyboard's way through the window: which controls can take the focus
// in a state, their Tab order, and the keys the window itself takes.

#include <optional>
#include <string>
#include <vector>

#include "form/FormState.h"

namespace form {

// Seen by the user: shown with every parent, inside the client area, and
// not covered by a control that stands in front of it.
bool IsSeen(const FormState& state, ControlId id);

// Takes the focus: a control with a Tab index that is seen.
bool CanTakeFocus(const FormState& state, ControlId id);

// Every control that can take the focus, in the window's Tab order (by Tab
// index within each parent, a panel's controls in the panel's place).
std::vector<ControlId> TabOrder(const FormState& state);

// The window's Tab order with every control that has a Tab index, seen or not.
const std::vector<ControlId>& FullTabOrder();

// Where Tab (or Shift+Tab, `backwards`) takes the focus from `from`: the
// next control that can take it in the Tab order. From a control outside
// the order, the first (the last, backwards). At either end it goes round
// to the other end, as inside a window, which is all there is; a form that
// is one part of something larger (a page) lets the focus leave it there
// (`wrap` false: nothing). Nothing too when no control can take it.
std::optional<ControlId> NextInTabOrder(const FormState& state, std::optional<ControlId> from, bool backwards,
                                        bool wrap = true);

// Whether a control selects its whole text when Tab brings the focus to
// it: the one-line edit boxes do, as a dialog's do, and so do the
// read-only result fields; the minutes box and the contact line, numeric
// boxes, keep the selection they had.
bool SelectsAllOnTabEntry(ControlId id);

// Where the focus goes when the control holding it can no longer take it:
// the nearest control before it in the Tab order that can, wrapping round.
std::optional<ControlId> FocusAfterHiding(const FormState& state, ControlId lost);

// Keys the window answers wherever the focus is.
enum class WindowKey { Enter, F5, Escape, Other };
enum class KeyCommand { None, Search };

// Enter searches, unless an open list takes it to pick its item; F5 too
// where the front end owns it (a browser keeps F5 for itself). Escape
// does nothing: no key closes the window by accident.
KeyCommand CommandFor(WindowKey key, bool listOpen, bool frontEndOwnsF5);

// A closed list moved by a key: Down takes the next item, Up the one
// before (from nothing chosen, Down takes the first); Home and End the
// first and last. Nothing when the list stays as it is: then no item is
// picked and no rule runs.
enum class ListKey { Up, Down, Home, End, PageUp, PageDown };
std::optional<int> ListIndexAfterKey(int current, int count, ListKey key);

// An open list's highlighted item moved by a key: one step, to either end,
// or a page of `rows` items, stopping at the first and the last (no
// wrapping). Opened with nothing chosen, the first item is highlighted.
int OpenListIndexAfterKey(int highlighted, int count, ListKey key, int rows);
inline constexpr int OpenListRows = 10;  // items an open list shows before it scrolls

// The tooltip of a picture button, naming the keys that do the same.
std::string ButtonToolTip(ControlId button, bool frontEndOwnsF5, bool frontEndClosesByAltF4);

}  // namespace form
