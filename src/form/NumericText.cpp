/*
 * Works out what keys, committed text and pasted text do to a numeric box, as functions from one
 * Edit to the next with no state kept between calls. AnswerKey gives a key its role, has Type
 * change the text and reports the change as a replaced range; TypeCommitted feeds Type one
 * character at a time. Paste goes round the filter, so the grouping functions must leave alone a
 * text that is not a number.
 */
#include "form/NumericText.h"

#include <algorithm>

#include "text/Utf8.h"

namespace form::numeric {

namespace {

// Characters are counted, not bytes; every character this box keeps in a
// number is ASCII, but a pasted text may hold others.
using utf8::CharacterCount;

// Counts the bytes that start a character, so a cut falls between characters: in "a３b" the middle
// one takes three bytes and character 2 starts at byte 4. A count past the end gives the text's
// size.
std::size_t ByteOffset(std::string_view text, std::size_t characters)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (utf8::IsContinuation(text[i])) continue;
        if (seen == characters) return i;
        ++seen;
    }
    return text.size();
}

// The selection in characters, in order and within the text.
struct Span {
    std::size_t start, end;
};
// Takes the two ends in either order and past the text: 5 and 2 in four characters become 2 and 4.
// The erasing below subtracts start from end and relies on it.
Span SelectionOf(const Edit& edit)
{
    const std::size_t length = CharacterCount(edit.text);
    return {std::min({edit.selectionStart, edit.selectionEnd, length}),
            std::min(std::max(edit.selectionStart, edit.selectionEnd), length)};
}

}  // namespace

bool KeyFilterPasses(char32_t c, std::string_view value, std::size_t selectionStart)
{
    const bool hasMinus = value.find('-') != std::string_view::npos;
    // A digit in front of the "-" would leave the sign inside the number. The value is the one
    // before the selection is replaced, so a selected "-" still counts.
    if (c >= U'0' && c <= U'9') return !hasMinus || selectionStart > 0;
    if (c == U'-') return selectionStart == 0 && !hasMinus;
    return c == U'.' || c == U'\b' || c == U'\t';
}

KeyRole RoleOf(char32_t c, std::string_view value, std::size_t selectionStart, Modifiers modifiers)
{
    if (c == U'\r' || c == U'\n' || c == U'\x1b') return KeyRole::ForWindow;
    // Copying from the box changes nothing in it: the read-only fields and
    // the minutes box let the selection be copied from the keyboard.
    if (c == U'\x03') return KeyRole::Copy;
    // Stands before the filter, which would pass a digit or a Backspace without looking at Ctrl or
    // Alt, and after Ctrl+C, which would be dropped here.
    if ((modifiers.control || modifiers.alt) && c != U'\t') return KeyRole::Dropped;
    if (!KeyFilterPasses(c, value, selectionStart)) return KeyRole::Dropped;
    if (c == U'\b') return KeyRole::Backspace;
    if (c == U'\t') return KeyRole::LeaveBox;
    return KeyRole::Insert;
}

Edit Type(const Edit& edit, char32_t c, std::size_t maxLength)
{
    const auto [start, end] = SelectionOf(edit);
    const KeyRole role = RoleOf(c, edit.text, start);
    if (role == KeyRole::Backspace) {
        const std::size_t from = start < end ? start : (start > 0 ? start - 1 : 0);
        Edit out = edit;
        out.text.erase(ByteOffset(edit.text, from), ByteOffset(edit.text, end) - ByteOffset(edit.text, from));
        out.selectionStart = out.selectionEnd = from;
        return out;
    }
    if (role != KeyRole::Insert) return edit;
    Edit out = edit;
    out.text.erase(ByteOffset(edit.text, start), ByteOffset(edit.text, end) - ByteOffset(edit.text, start));
    // Counted after the selection is gone, so a full box still takes a character in place of a
    // selected one.
    if (maxLength != 0 && CharacterCount(out.text) >= maxLength) {
        // The box is full: the selection is gone and nothing is typed.
        out.selectionStart = out.selectionEnd = start;
        return out;
    }
    std::string typed;
    utf8::Append(typed, c);
    out.text.insert(ByteOffset(out.text, start), typed);
    out.selectionStart = out.selectionEnd = start + 1;
    return out;
}

namespace {

Edit Regrouped(const Edit& edit, bool thousands) { return thousands ? InsertSeparators(edit) : edit; }

}  // namespace

// The range and `typed` describe the change to the text as shown, while `after` is regrouped.
// Typing 5 at the end of "1,234" answers from 5 to 5 with "5", and `after` is "12,345" with the
// caret at 6.
KeyAnswer AnswerKey(const Edit& box, Key key, std::size_t maxLength, bool thousands, bool readOnly)
{
    char32_t c = key.character;
    // Ctrl with a letter is its control character, as Windows types it.
    if (key.held.control && ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'))) c &= 0x1F;
    KeyAnswer answer;
    answer.after = box;
    if (c == 0) {
        answer.action = KeyAction::BoxOwn;
        return answer;
    }
    switch (RoleOf(c, box.text, std::min(box.selectionStart, box.selectionEnd), key.held)) {
    case KeyRole::LeaveBox:
    case KeyRole::ForWindow:
        answer.action = KeyAction::ForWindow;
        return answer;
    case KeyRole::Copy:
        answer.action = KeyAction::Copy;
        return answer;
    case KeyRole::Dropped:
        return answer;
    case KeyRole::Insert:
    case KeyRole::Backspace:
        break;
    }
    if (readOnly) return answer;
    const Edit typed = Type(box, c, maxLength);
    const auto [start, end] = SelectionOf(box);
    answer.action = KeyAction::Replace;
    // What gave way runs from the new caret (less one for a Backspace)
    // to the old selection's end; what came in is what the caret passed.
    answer.from = c == U'\b' ? typed.selectionStart : start;
    answer.to = c == U'\b' ? std::max(end, typed.selectionStart) : end;
    answer.typed = typed.text.substr(ByteOffset(typed.text, answer.from),
                                     ByteOffset(typed.text, typed.selectionStart) - ByteOffset(typed.text, answer.from));
    answer.after = Regrouped(typed, thousands);
    return answer;
}

Edit TypeCommitted(const Edit& box, std::string_view utf8, std::size_t maxLength, bool thousands)
{
    Edit out = box;
    for (std::size_t i = 0; i < utf8.size();) {
        const utf8::Character one = utf8::DecodeOne(utf8.substr(i));
        // A byte that does not decode is stepped over alone and becomes U+FFFD, which the filter
        // refuses; without the 1 the loop would stand still.
        i += one.length == 0 ? 1 : one.length;
        char32_t c = one.length == 0 ? U'\uFFFD' : one.codePoint;
        if (c >= U'\uFF10' && c <= U'\uFF19') c = c - U'\uFF10' + U'0';
        if (c == U'\b' || c == U'\t') continue;  // never typed as text
        out = Type(out, c, maxLength);
    }
    return Regrouped(out, thousands);
}

Edit Paste(const Edit& edit, std::string_view utf8, std::size_t maxLength)
{
    const auto [start, end] = SelectionOf(edit);
    Edit out = edit;
    out.text.erase(ByteOffset(edit.text, start), ByteOffset(edit.text, end) - ByteOffset(edit.text, start));
    const std::size_t kept = CharacterCount(out.text);
    // What the selection held counts as free: eight characters with three selected under a limit
    // of ten leave room for five. At or over the limit the unsigned subtraction would wrap, hence
    // the 0.
    std::size_t room = maxLength == 0 ? CharacterCount(utf8) : (kept >= maxLength ? 0 : maxLength - kept);
    room = std::min(room, CharacterCount(utf8));
    out.text.insert(ByteOffset(out.text, start), utf8.substr(0, ByteOffset(utf8, room)));
    out.selectionStart = out.selectionEnd = start + room;
    return out;
}

// An empty text and a lone "-" pass too, so a number half typed still counts as one.
bool IsDigitRun(std::string_view text)
{
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    return std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

std::string WithoutCommas(std::string_view text)
{
    std::string out;
    std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char ch) { return ch != ','; });
    return out;
}

std::string GroupDigits(std::string_view text)
{
    if (!IsDigitRun(text)) return std::string(text);
    const bool negative = !text.empty() && text.front() == '-';
    std::string digits(negative ? text.substr(1) : text);
    // Goes from the right so that the places still to come do not shift: 1234567 gets a comma at
    // 4, then at 1. With the sign left in, "-123" would become "-,123".
    for (std::size_t n = digits.size(); n > 3;) {
        n -= 3;
        digits.insert(n, 1, ',');
    }
    return negative ? "-" + digits : digits;
}

Edit InsertSeparators(const Edit& shown)
{
    const std::string plain = WithoutCommas(shown.text);
    if (!IsDigitRun(plain)) return shown;  // not a number this box can group: leave it be
    const std::size_t length = shown.text.size();
    // Grouping counts from the right, so the distance from the end is what holds: the caret after
    // the 1 in "1234" is 3 from the end and lands after the comma in "1,234". Only ASCII gets this
    // far, so bytes serve as characters.
    const std::size_t fromEndStart = length - std::min(shown.selectionStart, length);
    const std::size_t fromEndEnd = length - std::min(shown.selectionEnd, length);
    Edit out;
    out.text = GroupDigits(plain);
    const std::size_t newLength = out.text.size();
    out.selectionStart = newLength - std::min(fromEndStart, newLength);
    out.selectionEnd = std::max(out.selectionStart, newLength - std::min(fromEndEnd, newLength));
    return out;
}

Edit RemoveSeparators(std::string_view shown)
{
    Edit out;
    out.text = WithoutCommas(shown);
    out.selectionStart = out.selectionEnd = CharacterCount(out.text);
    return out;
}

std::string ShownForValue(std::string_view value, bool thousands)
{
    if (!thousands) return std::string(value);
    // Commas in the value are dropped first, as reading would drop them.
    const std::string plain = WithoutCommas(value);
    return IsDigitRun(plain) ? GroupDigits(plain) : std::string(value);
}

}  // namespace form::numeric
