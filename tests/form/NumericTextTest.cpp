/*
 * Checks what a numeric text box does with a key, a paste or committed text, and how a number is
 * shown with thousands separators. The tests share no state: a table row hands over a text with
 * its selection and compares what comes back. The first tests sort single characters into roles,
 * the next ones apply them to a box under a length limit, and the grouping tests move between
 * plain and separated digits. The AnswerKey table then checks the whole decision at once: the
 * action, the range replaced and the finished box. Offsets and limits count characters, not UTF-8
 * bytes.
 */
#include <gtest/gtest.h>

#include "form/NumericText.h"

namespace form::numeric {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of Edit.
// A failed comparison then shows the text and the half-open selection, such as "1,234" [5, 5),
// where an empty range is a plain caret.
void PrintTo(const Edit& e, std::ostream* out)
{
    *out << '"' << e.text << "\" [" << e.selectionStart << ", " << e.selectionEnd << ")";
}
}  // namespace form::numeric

namespace {

using namespace form::numeric;

// One character offered to a box that already holds value. The filter is given only the start of
// the selection, not its end.
struct FilterCase {
    char32_t c;
    const char* value;
    std::size_t selectionStart;
    KeyRole role;
};

TEST(NumericKeyFilter, EachCharacterByTextAndCaret)
{
    // The place matters for the sign: at 0 of "-12" a digit would stand before the minus and is
    // dropped, at 1 it is inserted. A minus goes in at 0 of "12", but not at 1 and not before
    // another minus. A point is inserted even into "1.2", so text that passed the filter need not
    // be a number.
    const FilterCase cases[] = {
        {U'5', "", 0, KeyRole::Insert},        {U'5', "12", 1, KeyRole::Insert},    {U'5', "-12", 0, KeyRole::Dropped},
        {U'5', "-12", 1, KeyRole::Insert},     {U'-', "", 0, KeyRole::Insert},      {U'-', "12", 0, KeyRole::Insert},
        {U'-', "12", 1, KeyRole::Dropped},     {U'-', "-12", 0, KeyRole::Dropped},  {U'.', "1.2", 0, KeyRole::Insert},
        {U'\b', "", 0, KeyRole::Backspace},    {U'\t', "1", 1, KeyRole::LeaveBox},  {U'\r', "1", 1, KeyRole::ForWindow},
        {U'\x1b', "1", 1, KeyRole::ForWindow}, {U'a', "", 0, KeyRole::Dropped},     {U' ', "", 0, KeyRole::Dropped},
        {U',', "1", 1, KeyRole::Dropped},      {U'\x03', "1", 1, KeyRole::Copy}, {U'\x16', "1", 1, KeyRole::Dropped},
        {U'１', "", 0, KeyRole::Dropped},
    };
    for (const FilterCase& c : cases) {
        // The character is printed as its code, since a tab or an escape would not be readable in
        // a failure message.
        SCOPED_TRACE(std::string("char ") + std::to_string(static_cast<unsigned>(c.c)) + " into \"" + c.value +
                     "\" at " + std::to_string(c.selectionStart));
        EXPECT_EQ(RoleOf(c.c, c.value, c.selectionStart), c.role);
        // The yes-or-no filter has to agree with the role. Tab passes although it inserts nothing,
        // while Enter, Escape and the copy character do not pass although their role is not
        // Dropped.
        EXPECT_EQ(KeyFilterPasses(c.c, c.value, c.selectionStart),
                  c.role == KeyRole::Insert || c.role == KeyRole::Backspace || c.role == KeyRole::LeaveBox);
    }
}

// Pasted text is no typed text: the filter does not see it, and the box's
// length counts characters, whatever their width.
TEST(NumericPaste, InsertsWhatFitsByCharacters)
{
    struct Case {
        const char* label;
        Edit before;
        const char* pasted;
        Edit after;
    };
    // All rows run with a limit of 3. Behind "1" there is room for two more, so ２３４ is cut to ２３.
    // A selection gives up its room first, so 240 replaces all of 999. A full-width digit takes
    // three bytes in UTF-8, so a limit counted in bytes would stop the first row after one digit.
    const Case cases[] = {
        {"three full-width digits", {"", 0, 0}, "２４０", {"２４０", 3, 3}},
        {"three kana", {"", 0, 0}, "あいう", {"あいう", 3, 3}},
        {"two of them", {"", 0, 0}, "２４", {"２４", 2, 2}},
        {"more than fits", {"1", 1, 1}, "２３４", {"1２３", 3, 3}},
        {"over a selection", {"999", 0, 3}, "240", {"240", 3, 3}},
        {"into a full box", {"240", 3, 3}, "5", {"240", 3, 3}},
        {"letters too", {"", 0, 0}, "$FF", {"$FF", 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Paste(c.before, c.pasted, 3), c.after);
    }
    // A limit of 0 means no limit, not a box that takes nothing.
    EXPECT_EQ(Paste({"", 0, 0}, "１２３４", 0), (Edit{"１２３４", 4, 4})) << "no limit";
}

TEST(NumericKeyFilter, CtrlOrAltDropEveryCharacterButTabEnterAndEscape)
{
    const Modifiers ctrl{true, false}, alt{false, true};
    for (const char32_t c : {U'5', U'.', U'-', U'\b', U'a'}) {
        EXPECT_EQ(RoleOf(c, "12", 2, ctrl), KeyRole::Dropped) << static_cast<unsigned>(c);
        EXPECT_EQ(RoleOf(c, "12", 2, alt), KeyRole::Dropped) << static_cast<unsigned>(c);
    }
    EXPECT_EQ(RoleOf(U'\t', "12", 2, ctrl), KeyRole::LeaveBox);
    EXPECT_EQ(RoleOf(U'\r', "12", 2, alt), KeyRole::ForWindow);
    // The counterpart to the drops above: the same digit at the same caret goes in without a
    // modifier, so it was the modifier that dropped it.
    EXPECT_EQ(RoleOf(U'5', "12", 2, {}), KeyRole::Insert);
}

// One typed character with the box before and after it. A caret is a selection whose start equals
// its end, and a maxLength of 0 lifts the limit.
struct TypeCase {
    const char* label;
    Edit before;
    char32_t c;
    std::size_t maxLength;
    Edit after;
};

TEST(NumericTyping, SelectionCaretAndLimit)
{
    // The selection is taken out before the limit is tested, so 9 over all of a full "123" leaves
    // "9". A refused character deletes nothing: x over the selected "12" leaves both text and
    // selection. Backspace takes the selection if there is one, else the one character before the
    // caret, and at 0 it does nothing.
    const TypeCase cases[] = {
        {"appends at the caret", {"12", 2, 2}, U'3', 3, {"123", 3, 3}},
        {"inserts in the middle", {"13", 1, 1}, U'2', 3, {"123", 2, 2}},
        {"full box refuses", {"123", 3, 3}, U'4', 3, {"123", 3, 3}},
        {"replaces the selection even when full", {"123", 0, 3}, U'9', 3, {"9", 1, 1}},
        {"no limit", {"1234", 4, 4}, U'5', 0, {"12345", 5, 5}},
        {"dropped leaves the selection", {"12", 0, 2}, U'x', 3, {"12", 0, 2}},
        {"digit in front of a minus dropped, also over the whole text", {"-1", 0, 2}, U'5', 3, {"-1", 0, 2}},
        {"backspace deletes before the caret", {"123", 2, 2}, U'\b', 3, {"13", 1, 1}},
        {"backspace deletes the selection", {"123", 1, 3}, U'\b', 3, {"1", 1, 1}},
        {"backspace at the start does nothing", {"12", 0, 0}, U'\b', 3, {"12", 0, 0}},
        {"enter changes nothing", {"12", 2, 2}, U'\r', 3, {"12", 2, 2}},
        {"pasted text counts characters", {"分1", 2, 2}, U'2', 3, {"分12", 3, 3}},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Type(c.before, c.c, c.maxLength), c.after);
    }
}

TEST(NumericGrouping, ByThreeFromTheRight)
{
    // Only a whole number with an optional leading minus is grouped. The minus is no digit, so
    // "-123" stays whole while "-1234" becomes "-1,234". Text with a point, an inner minus or
    // letters comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"1", "1"},          {"123", "123"},       {"1234", "1,234"}, {"1234567", "1,234,567"},
        {"-123", "-123"}, {"-1234", "-1,234"}, {"1234.5", "1234.5"}, {"12-3", "12-3"},  {"abc", "abc"},
    };
    for (const auto& [text, grouped] : cases) EXPECT_EQ(GroupDigits(text), grouped) << text;
}

TEST(NumericGrouping, RegroupingKeepsTheCaretBesideTheSameDigit)
{
    // "1,234" with the caret after the comma, then 5 typed there: "1,5234".
    EXPECT_EQ(InsertSeparators({"1,5234", 3, 3}), (Edit{"15,234", 3, 3}));
    EXPECT_EQ(InsertSeparators({"1234", 4, 4}), (Edit{"1,234", 5, 5}));
    // The start is 4 characters from the end of "1234" and stays so in "1,234", which puts it at 5
    // - 4 = 1. The end stays at distance 0 and so moves to 5.
    EXPECT_EQ(InsertSeparators({"1234", 0, 4}), (Edit{"1,234", 1, 5})) << "distances from the end are kept";
    EXPECT_EQ(InsertSeparators({"12.5", 1, 1}), (Edit{"12.5", 1, 1})) << "not a number: left as it is";
    EXPECT_EQ(RemoveSeparators("1,234,567"), (Edit{"1234567", 7, 7}));
    EXPECT_EQ(ShownForValue("1000000", true), "1,000,000");
    // A value that already has its separators is not grouped a second time.
    EXPECT_EQ(ShownForValue("1,000", true), "1,000");
    EXPECT_EQ(ShownForValue("1000000", false), "1000000");
    EXPECT_EQ(ShownForValue("12.5", true), "12.5");
}

// Plain fields only: an aggregate of strings in a table trips a false
// uninitialised warning in one cross compiler.
struct KeyCase {
    const char* label;
    const char* text;
    std::size_t start, end;
    char32_t character;
    Modifiers held;
    bool thousands, readOnly;
    KeyAction action;
    // The range of the old box that typed takes the place of, counted before any regrouping.
    std::size_t from, to;
    const char* typed;
    const char* afterText;  // nullptr: the box as it was
    std::size_t afterStart, afterEnd;
};

// Every front end hands its key here and applies what comes back, so each
// decision a view used to make itself is one row.
TEST(NumericKeyAnswer, EachKeyByBoxAndModifiers)
{
    const Modifiers none{}, ctrl{true, false}, alt{false, true};
    using enum KeyAction;
    // A backspace at 2 of "12" answers with the range 1 to 2 and an empty text. A full box still
    // answers Replace, but with an empty range and nothing typed. With grouping, typed stays the
    // bare key and only the finished box is regrouped: removing the 2 from "1,234" leaves "1,34"
    // with the caret two from the end, which becomes "134" with the caret at 1. Read-only drops
    // digits and backspace, but copying and caret keys go on working.
    const KeyCase cases[] = {
        {"a digit at the caret", "12", 2, 2, U'3', none, false, false, Replace, 2, 2, "3", "123", 3, 3},
        {"a digit over the selection", "123", 0, 2, U'9', none, false, false, Replace, 0, 2, "9", "93", 1, 1},
        {"a full box types nothing", "123", 3, 3, U'4', none, false, false, Replace, 3, 3, "", "123", 3, 3},
        {"backspace before the caret", "12", 2, 2, U'\b', none, false, false, Replace, 1, 2, "", "1", 1, 1},
        {"backspace over the selection", "123", 1, 3, U'\b', none, false, false, Replace, 1, 3, "", "1", 1, 1},
        {"backspace at the start", "12", 0, 0, U'\b', none, false, false, Replace, 0, 0, "", "12", 0, 0},
        {"a letter is dropped", "12", 2, 2, U'x', none, false, false, Dropped, 0, 0, "", nullptr, 0, 0},
        {"a full-width digit typed as a key", "12", 2, 2, U'\uFF15', none, false, false, Dropped, 0, 0, "", nullptr, 0, 0},
        {"a digit in front of a minus", "-1", 0, 0, U'5', none, false, false, Dropped, 0, 0, "", nullptr, 0, 0},
        {"Ctrl+C as the letter copies", "12", 0, 2, U'c', ctrl, false, false, Copy, 0, 0, "", nullptr, 0, 0},
        {"Ctrl+C as Windows gives it", "12", 0, 2, U'\x03', ctrl, false, false, Copy, 0, 0, "", nullptr, 0, 0},
        {"Ctrl+V is dropped", "12", 2, 2, U'V', ctrl, false, false, Dropped, 0, 0, "", nullptr, 0, 0},
        {"Ctrl+X as Windows gives it", "12", 0, 2, U'\x18', ctrl, false, false, Dropped, 0, 0, "", nullptr, 0, 0},
        {"Ctrl+digit", "12", 2, 2, U'5', ctrl, false, false, Dropped, 0, 0, "", nullptr, 0, 0},
        {"Ctrl+Backspace", "12", 2, 2, U'\b', ctrl, false, false, Dropped, 0, 0, "", nullptr, 0, 0},
        {"Alt+digit", "12", 2, 2, U'5', alt, false, false, Dropped, 0, 0, "", nullptr, 0, 0},
        {"Tab", "12", 2, 2, U'\t', none, false, false, ForWindow, 0, 0, "", nullptr, 0, 0},
        {"Ctrl+Tab", "12", 2, 2, U'\t', ctrl, false, false, ForWindow, 0, 0, "", nullptr, 0, 0},
        {"Enter", "12", 2, 2, U'\r', none, false, false, ForWindow, 0, 0, "", nullptr, 0, 0},
        {"Escape with Alt", "12", 2, 2, U'\x1b', alt, false, false, ForWindow, 0, 0, "", nullptr, 0, 0},
        {"a caret key", "12", 2, 2, 0, none, false, false, BoxOwn, 0, 0, "", nullptr, 0, 0},
        {"read-only: a digit", "12", 2, 2, U'3', none, false, true, Dropped, 0, 0, "", nullptr, 0, 0},
        {"read-only: backspace", "12", 2, 2, U'\b', none, false, true, Dropped, 0, 0, "", nullptr, 0, 0},
        {"read-only: Ctrl+C", "12", 0, 2, U'C', ctrl, false, true, Copy, 0, 0, "", nullptr, 0, 0},
        {"read-only: a caret key", "12", 2, 2, 0, none, false, true, BoxOwn, 0, 0, "", nullptr, 0, 0},
        {"grouping: the fourth digit", "999", 3, 3, U'9', none, true, false, Replace, 3, 3, "9", "9,999", 5, 5},
        {"grouping: backspace across a group", "1,234", 3, 3, U'\b', none, true, false, Replace, 2, 3, "", "134", 1, 1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.label);
        const Edit box{c.text, c.start, c.end};
        // Rows with grouping run without a limit, because "9,999" alone is longer than the 3
        // characters the other rows allow.
        const KeyAnswer answer = AnswerKey(box, {c.character, c.held}, c.thousands ? 0 : 3, c.thousands, c.readOnly);
        EXPECT_EQ(answer.action, c.action);
        EXPECT_EQ(answer.from, c.from);
        EXPECT_EQ(answer.to, c.to);
        EXPECT_EQ(answer.typed, c.typed);
        // The answer carries a complete box for every action. When nothing is replaced, it must be
        // the old text with the old selection.
        const Edit after = c.afterText ? Edit{c.afterText, c.afterStart, c.afterEnd} : box;
        EXPECT_EQ(answer.after, after);
    }
}

TEST(NumericKeyAnswer, CommittedTextThroughTheFilterWithFullWidthDigits)
{
    // Full-width digits arrive as ASCII here, unlike in a paste, and the limit of 3 cuts １２３４ to
    // 123. In the last row \xE3\x81 begins a three-byte character that never ends. The literal is
    // split before the 5 because the hex escape would otherwise take the 5 as one more of its
    // digits.
    const std::tuple<const char*, Edit, const char*, Edit> cases[] = {
        {"full-width digits as ASCII", {"", 0, 0}, "１２０", {"120", 3, 3}},
        {"mixed widths", {"1", 1, 1}, "２3", {"123", 3, 3}},
        {"letters and the full-width minus dropped", {"", 0, 0}, "a－１ｂ", {"1", 1, 1}},
        {"over the selection, within the limit", {"999", 0, 3}, "１２３４", {"123", 3, 3}},
        {"a broken sequence is dropped", {"", 0, 0}, "\xE3\x81" "5", {"5", 1, 1}},
    };
    for (const auto& [label, box, committed, after] : cases) {
        SCOPED_TRACE(label);
        EXPECT_EQ(TypeCommitted(box, committed, 3), after);
    }
    // Two digits behind "99" make 9999, which is grouped to "9,999" with the caret still at the
    // end, now 5. The limit of 0 leaves room for the separator.
    EXPECT_EQ(TypeCommitted({"99", 2, 2}, "９９", 0, true), (Edit{"9,999", 5, 5})) << "regrouped when grouping";
}

}  // namespace
