// Where a screen reader's text queries fall in a field's one line: every
// offset and boundary has an answer, and none runs on.

#include <gtest/gtest.h>

#include "window/ReaderAccess.h"

namespace {

using ReaderAccess::Around;
using ReaderAccess::Span;

// The text is UTF-8, but offset and expected count the UTF-16 units of the QString made from it. A
// new row must therefore be counted in the converted string, not in bytes: the first character of
// the last rows takes four bytes and two units.
struct Query {
    const char* text;
    int offset;
    QAccessible::TextBoundaryType boundary;
    Around where;
    Span expected;
};

// Differs from an empty span such as {3, 3}, which is an answer: the place exists and holds no
// text. No real span can start at -1, so the two cannot be confused.
constexpr Span None{-1, -1};

TEST(ReaderTextSpan, FallsWhereTheBoundaryDoes)
{
    // A word query also stops at punctuation, which forms a piece of its own. In the contact line
    // the last full stop is 22 to 23 and "org" is 23 to 26, so at offset 26 the word there is {23,
    // 26} and the one before it is {22, 23}.
    const Query queries[] = {
        // An empty field: the empty text at its start, nothing around it.
        {"", 0, QAccessible::CharBoundary, Around::At, {0, 0}},
        {"", 0, QAccessible::LineBoundary, Around::At, {0, 0}},
        {"", 0, QAccessible::WordBoundary, Around::Before, None},
        {"", 1, QAccessible::LineBoundary, Around::At, None},
        // The caret after the last digit: no character there yet, but the
        // word and the line are the whole count.
        {"584", 3, QAccessible::CharBoundary, Around::At, {3, 3}},
        {"584", 3, QAccessible::CharBoundary, Around::Before, {2, 3}},
        {"584", 3, QAccessible::CharBoundary, Around::After, None},
        {"584", 3, QAccessible::WordBoundary, Around::At, {0, 3}},
        {"584", 3, QAccessible::LineBoundary, Around::At, {0, 3}},
        {"584", 3, QAccessible::SentenceBoundary, Around::At, {0, 3}},
        {"584", 1, QAccessible::CharBoundary, Around::At, {1, 2}},
        {"584", 1, QAccessible::CharBoundary, Around::Before, {0, 1}},
        {"584", 1, QAccessible::CharBoundary, Around::After, {2, 3}},
        {"584", 0, QAccessible::LineBoundary, Around::Before, None},
        {"584", 0, QAccessible::LineBoundary, Around::After, None},
        {"584", -1, QAccessible::CharBoundary, Around::At, None},
        {"584", 4, QAccessible::LineBoundary, Around::At, None},
        // Words of the contact line, at its end too.
        {"mailto:contact@example.org", 26, QAccessible::WordBoundary, Around::At, {23, 26}},
        {"mailto:contact@example.org", 26, QAccessible::WordBoundary, Around::Before, {22, 23}},
        {"mailto:contact@example.org", 0, QAccessible::WordBoundary, Around::At, {0, 6}},
        {"mailto:contact@example.org", 0, QAccessible::WordBoundary, Around::After, {6, 7}},
        {"mailto:contact@example.org", 26, QAccessible::SentenceBoundary, Around::At, {0, 26}},
        {"mailto:contact@example.org", 26, QAccessible::ParagraphBoundary, Around::At, {0, 26}},
        {"mailto:contact@example.org", 13, QAccessible::NoBoundary, Around::At, {0, 26}},
        // A character outside the basic plane is one character, two units.
        {"𠮷野家", 0, QAccessible::CharBoundary, Around::At, {0, 2}},
        {"𠮷野家", 0, QAccessible::CharBoundary, Around::After, {2, 3}},
        {"𠮷野家", 3, QAccessible::CharBoundary, Around::Before, {2, 3}},
    };
    // The check in this loop does not end the test, so one run reports each row that differs.
    for (const Query& q : queries) {
        const Span got = ReaderAccess::TextSpan(QString::fromUtf8(q.text), q.offset, q.boundary, q.where);
        EXPECT_EQ(got, q.expected) << q.text << " offset " << q.offset << " boundary " << q.boundary << " where "
                                   << static_cast<int>(q.where) << ": got " << got.start << "," << got.end;
    }
}

// Checks properties where the table above checks exact answers, so texts can be added here without
// working out their spans. None is accepted at any offset; which queries must give a span is fixed
// by the table.
TEST(ReaderTextSpan, EveryOffsetOfEveryBoundaryLiesInTheText)
{
    // Chosen for mixed scripts with half-width marks, a digit group, runs of blanks at both ends,
    // and a text that is one surrogate pair.
    for (const char* text : {"身体介護3･2人･夜朝", "1,168", "mailto:contact@example.org", "  a  b  ", "𠮷"}) {
        const QString line = QString::fromUtf8(text);
        // Counted in UTF-16 units, so the last text has length 2 and the loop also asks at offset
        // 1, between the halves of its pair.
        const int length = static_cast<int>(line.size());
        // Runs up to length itself, because a caret can stand after the last character.
        for (int offset = 0; offset <= length; ++offset) {
            for (const auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                        QAccessible::SentenceBoundary, QAccessible::ParagraphBoundary,
                                        QAccessible::LineBoundary, QAccessible::NoBoundary}) {
                for (const Around where : {Around::Before, Around::At, Around::After}) {
                    const Span s = ReaderAccess::TextSpan(line, offset, boundary, where);
                    if (s == None) continue;
                    EXPECT_TRUE(0 <= s.start && s.start <= s.end && s.end <= length)
                        << text << " " << offset << " " << boundary << ": " << s.start << "," << s.end;
                    // Spans are half-open, so the offset must lie before the end, except at the
                    // end of the text: for "584" the word at 3 is {0, 3}. An empty span holds no
                    // character that could contain the offset and is left out.
                    if (where == Around::At && s.start != s.end) {
                        EXPECT_TRUE(s.start <= offset && (offset < s.end || offset == length)) << text << " " << offset;
                    }
                }
            }
        }
    }
}

}  // namespace
