#pragma once

// The numeric edit box's text rules, for any front end: the key filter,
// grouping by thousands with the caret kept beside the same digit, and
// what typing a character does to the text and the selection. Positions
// count characters; the texts these rules group are ASCII.

#include <string>
#include <string_view>

namespace form::numeric {

// What a typed character means to the box.
enum class KeyRole {
    Insert,     // passes the filter and is typed
    Backspace,  // deletes as usual
    LeaveBox,   // Tab: the window moves the focus on
    ForWindow,  // Enter and Escape: never typed; the window may take them
    Copy,       // Ctrl+C: copies the selection and changes nothing, so it passes
    Dropped,    // refused by the filter
};

// Whether the filter lets `c` into a box whose value is `value` with the
// selection (or caret) starting at `selectionStart`: a digit unless there
// is a "-" in front of the caret, a "-" only first and once, "." always,
// Backspace and Tab always; nothing else.
bool KeyFilterPasses(char32_t c, std::string_view value, std::size_t selectionStart);

// With Ctrl or Alt held a key types no character into the box (Ctrl+digit,
// Alt+digit, Ctrl+Backspace ... are dropped like any control character);
// only Tab, Enter and Escape keep their meaning.
struct Modifiers {
    bool control = false;
    bool alt = false;
};
KeyRole RoleOf(char32_t c, std::string_view value, std::size_t selectionStart, Modifiers modifiers = {});

struct Edit {
    std::string text;
    std::size_t selectionStart = 0;
    std::size_t selectionEnd = 0;  // equal to the start: a caret
    bool operator==(const Edit&) const = default;
};

// Text put in from the clipboard (Shift+Insert, Ctrl+V where the box takes
// it, the menu): not filtered, it replaces the selection, and as much of it
// as the box has room for (`maxLength` characters, whatever their width;
// 0: no limit) goes in, the caret after it.
Edit Paste(const Edit& edit, std::string_view utf8, std::size_t maxLength);

// Typing `c` (one character, given as UTF-8) into the box as a person does:
// the filter, then the selection replaced, within `maxLength` characters
// (0: no limit), the caret after what was typed. Backspace deletes the
// selection or the character before the caret. A refused character
// leaves the edit as it was.
Edit Type(const Edit& edit, char32_t c, std::size_t maxLength);

// A key as the box got it. `character` is what it types: Tab "\t",
// Enter "\r", Escape "\x1b", Backspace "\b", Ctrl with a letter as the
// letter or as its control character (Windows gives the latter); 0 for a
// key that types nothing (the arrows, Home, End, Delete ...).
struct Key {
    char32_t character = 0;
    Modifiers held;
};

enum class KeyAction {
    Replace,    // characters [from, to) give way to `typed`, the caret after it
    BoxOwn,     // the box's own editing (the caret keys, Delete): the control does it
    ForWindow,  // Tab, Enter, Escape: not the box's; the window may take them
    Copy,       // the selection copied, nothing changed
    Dropped,    // nothing happens
};

struct KeyAnswer {
    KeyAction action = KeyAction::Dropped;
    std::size_t from = 0;
    std::size_t to = 0;
    std::string typed;
    Edit after;  // the box once the answer is applied (regrouped when grouping is on)
    bool operator==(const KeyAnswer&) const = default;
};

// What a key does in a numeric box holding `box` (as shown: grouped when
// `thousands`): the key filter, the modifiers, the limit of `maxLength`
// characters (0: none). A read-only box only copies and leaves the caret
// keys and the window's keys be.
KeyAnswer AnswerKey(const Edit& box, Key key, std::size_t maxLength, bool thousands = false, bool readOnly = false);

// Text an input method committed, typed character by character through the
// filter; its full-width digits count as the ASCII ones (an input method
// may be on where the box cannot switch it off).
Edit TypeCommitted(const Edit& box, std::string_view utf8, std::size_t maxLength, bool thousands = false);

bool IsDigitRun(std::string_view text);
std::string WithoutCommas(std::string_view text);

// A run of digits with an optional leading "-", grouped by three from the
// right; any other text is returned as it was.
std::string GroupDigits(std::string_view text);

// Regroups the shown text, keeping the selection's distances from the end
// of the text; a text that is not a number is left as it is.
Edit InsertSeparators(const Edit& shown);

// Every comma removed, the caret at the end with nothing selected.
Edit RemoveSeparators(std::string_view shown);

// Text written to a box with grouping on.
std::string ShownForValue(std::string_view value, bool thousands);

}  // namespace form::numeric
