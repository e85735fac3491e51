/*
 * Checks the numeric edit box through real key events: which characters get in, how thousands
 * commas are put in and taken out, and where the caret and selection end up. Two views of the
 * content are compared throughout: text() is what the user sees, commas included, and Text() is
 * the value, without the commas that grouping adds. Typed characters meet a filter first and the
 * text is regrouped afterwards, while pasted text and SetText go round the filter. The last test
 * calls the filter directly, without a box.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWidget>

#include "numericedit/TEditEx.h"

namespace {

// Two boxes in a shown window, so focus moves and typed keys act as they
// would for a user.
class TEditExTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 100);
        // The window is the parent and deletes both boxes. Creating box before other also makes
        // Tab go from box to other, which the focus tests rely on.
        box = new TEditEx(&window);
        box->setGeometry(10, 10, 120, 24);
        other = new TEditEx(&window);
        other->setGeometry(10, 50, 120, 24);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
    }

    // One key press per character; characters without a key of their own
    // (full-width digits) arrive as typed text, as from a keyboard layout.
    void Type(const QString& keys)
    {
        for (const QChar c : keys) {
            if (c.unicode() < 0x80) {
                // The event is sent to box itself, whichever widget has the focus.
                QTest::keyClick(box, c.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(box, key, modifiers); }

    // Declared as a member, so each test gets a new window and no caret, selection or grouping
    // carries over.
    QWidget window;
    TEditEx* box = nullptr;
    TEditEx* other = nullptr;
};

// One typing run. The shown text may hold commas; the value is the same content as Text() reads
// it. The label is only a trace message, so blanks are fine.
struct TypingCase {
    const char* label;
    bool thousands;
    const char* keys;
    const char* shown;
    const char* value;
};

// With grouping on, 1234.5 keeps the comma it gained at 1234: once the point makes the text
// something other than a whole number, it is no longer regrouped. Text() still reads it as 1234.5.
TEST_F(TEditExTest, TypingThroughTheFilter)
{
    const TypingCase cases[] = {
        {"digits grouped", true, "1234567", "1,234,567", "1234567"},
        {"negative grouped", true, "-1234", "-1,234", "-1234"},
        {"three digits stay ungrouped", true, "123", "123", "123"},
        {"minus and three digits", true, "-123", "-123", "-123"},
        {"second minus dropped", true, "-1-2", "-12", "-12"},
        {"minus after a digit dropped", false, "1-2", "12", "12"},
        {"points anywhere", false, "1.2..3", "1.2..3", "1.2..3"},
        {"point with grouping keeps the text", true, "1234.5", "1,234.5", "1234.5"},
        {"letters and blanks dropped", false, "a1 b2c", "12", "12"},
        {"other punctuation dropped", true, "1,2+3", "123", "123"},
        {"full-width digits dropped", false, "１２3", "3", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Grouping goes off and the box is emptied first, so each case starts alike and the
        // setting is applied to an empty box.
        box->SetThousands(false);
        box->clear();
        box->SetThousands(c.thousands);
        box->setFocus();
        Type(QString::fromUtf8(c.keys));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(box->Text(), QString::fromUtf8(c.value));
    }
}

// A key press whose text is more than one character (a keyboard layout's
// or a dead key's) types each through the filter.
TEST_F(TEditExTest, AKeyOfSeveralCharactersTypesEachThroughTheFilter)
{
    box->SetThousands(true);
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QStringLiteral("12"), Qt::NoModifier);
    // The 3 and the 4 get in and the a between them is dropped: 12 becomes 1234 and is shown as
    // 1,234.
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QStringLiteral("3a4"), Qt::NoModifier);
    EXPECT_EQ(box->text(), QStringLiteral("1,234"));
    // Here the dropped character comes first, and the 5 behind it is lost too.
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QStringLiteral("x5"), Qt::NoModifier);
    EXPECT_EQ(box->text(), QStringLiteral("1,234")) << "a first character the filter drops drops the key";
}

TEST_F(TEditExTest, GroupsAfterEachDigitWithCaretAtTheEnd)
{
    box->SetThousands(true);
    const char* afterEach[] = {"1", "12", "123", "1,234", "12,345", "123,456", "1,234,567"};
    for (int i = 0; i < 7; ++i) {
        // The key codes of the digits are consecutive, so the loop types 1 to 7.
        Key(static_cast<Qt::Key>(Qt::Key_1 + i));
        EXPECT_EQ(box->text(), afterEach[i]);
        // A new comma makes the text longer by two for one key, as from 123 to 1,234, and the
        // caret must still end up behind the last digit.
        EXPECT_EQ(box->cursorPosition(), box->text().size());
    }
    EXPECT_EQ(box->Text(), "1234567");
}

// The caret is kept by its distance from the end. Typing 5 into 1,234 after the comma gives the
// digits 15234, shown as 15,234; three characters stay to the right of the caret, so it moves from
// 2 to 3.
TEST_F(TEditExTest, TypingIntoTheMiddleKeepsTheCaretBesideTheSameDigit)
{
    box->SetThousands(true);
    box->SetText("1234");
    box->setCursorPosition(2);  // right after the comma
    Type("5");
    EXPECT_EQ(box->text(), "15,234");
    EXPECT_EQ(box->cursorPosition(), 3);  // again right after the comma, before 234
}

TEST_F(TEditExTest, MinusAndDigitsAtTheFront)
{
    box->SetText("12");
    box->setCursorPosition(1);
    Type("-");
    EXPECT_EQ(box->text(), "12") << "minus not at the start";

    box->SetText("-5");
    box->setCursorPosition(0);
    // At position 0 both keys are refused: the minus because there is one already, the 3 because
    // it would land in front of it.
    Type("-3");
    EXPECT_EQ(box->text(), "-5") << "nothing goes in front of a minus";

    box->selectAll();
    // The filter looks at where the selection starts, not at what it would replace. The text
    // begins with a minus and the start is 0, so the digit is dropped and the selected text
    // survives.
    Type("3");
    EXPECT_EQ(box->text(), "-5") << "whole text selected still starts at 0";

    box->setCursorPosition(2);
    Type("3");
    EXPECT_EQ(box->text(), "-53");
}

TEST_F(TEditExTest, BackspaceDeletesAndRegroups)
{
    box->SetText("-5");
    // Backspace is not bound by the rule about the minus, so the sign can be deleted like any
    // other character.
    box->setCursorPosition(1);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "5");

    box->SetThousands(true);
    box->SetText("1234");
    // Moves the caret to the end without selecting. Deleting the 4 leaves 1,23, which regroups to
    // 123.
    box->end(false);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "123");
}

TEST_F(TEditExTest, DroppedCharacterStillRegroupsWithoutChange)
{
    box->SetThousands(true);
    box->SetText("1234");
    // Selects three characters of 1,234 from position 1, the comma included. A dropped key must
    // neither delete them nor lose the selection while the text is regrouped.
    box->setSelection(1, 3);
    Type("x");
    EXPECT_EQ(box->text(), "1,234");
    EXPECT_EQ(box->selectionStart(), 1);
    EXPECT_EQ(box->selectedText(), ",23");
}

TEST_F(TEditExTest, EnterEscapeAndControlKeysChangeNothing)
{
    // Known clipboard text makes a paste visible: if Ctrl+V worked, the box would read 12999.
    QApplication::clipboard()->setText("999");
    box->SetText("12");
    box->end(false);
    Key(Qt::Key_Return);
    Key(Qt::Key_Enter);
    Key(Qt::Key_Escape);
    Key(Qt::Key_V, Qt::ControlModifier);  // paste shortcut
    Key(Qt::Key_Z, Qt::ControlModifier);  // undo shortcut
    Key(Qt::Key_A, Qt::ControlModifier);  // select-all shortcut
    // Some platforms send the shortcut with no text at all.
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_V, QString(), Qt::ControlModifier);
    EXPECT_EQ(box->text(), "12");
    // Ctrl+A must not have selected anything, and Enter and Escape must not have moved the focus.
    EXPECT_FALSE(box->hasSelectedText());
    EXPECT_TRUE(box->hasFocus());

    // Pasted text is not typed text, so the filter does not see it.
    box->paste();
    EXPECT_EQ(box->text(), "12999");
}

// The keys carry their text explicitly, because a platform may deliver a shortcut with a printable
// character attached. The modifiers alone must be enough to refuse it.
TEST_F(TEditExTest, KeysWithCtrlOrAltTypeNothing)
{
    struct Case {
        const char* label;
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Alt+digit", Qt::Key_5, "5", Qt::AltModifier},
        {"Ctrl+digit", Qt::Key_5, "5", Qt::ControlModifier},
        {"Ctrl+.", Qt::Key_Period, ".", Qt::ControlModifier},
        {"Ctrl+-", Qt::Key_Minus, "-", Qt::ControlModifier},
        {"Ctrl+Backspace", Qt::Key_Backspace, "\b", Qt::ControlModifier},
        {"Ctrl+Backspace with no text", Qt::Key_Backspace, "", Qt::ControlModifier},
        {"Ctrl+Alt+digit", Qt::Key_5, "5", Qt::ControlModifier | Qt::AltModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Set again for each case, so a character that slips through in one, say 12.35 after
        // Ctrl+5, does not upset the next.
        box->SetText("12.3");
        box->end(false);
        QTest::sendKeyEvent(QTest::Click, box, c.key, QString::fromUtf8(c.text), c.modifiers);
        EXPECT_EQ(box->text(), "12.3");
    }
    // Shift keeps typing as usual; Ctrl+Left still moves the caret.
    box->SetText("12");
    box->end(false);
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_3, "3", Qt::ShiftModifier);
    EXPECT_EQ(box->text(), "123");
    // The whole number counts as one word, so a single step to the left goes from its end to 0.
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(box->cursorPosition(), 0);
}

TEST_F(TEditExTest, TabMovesFocusAndArrowsMoveTheCaret)
{
    box->SetText("123");
    box->end(false);
    Key(Qt::Key_Left);
    EXPECT_EQ(box->cursorPosition(), 2);
    Key(Qt::Key_Home);
    EXPECT_EQ(box->cursorPosition(), 0);
    Key(Qt::Key_Right);
    EXPECT_EQ(box->cursorPosition(), 1);
    EXPECT_TRUE(box->hasFocus());

    Key(Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(box->text(), "123");
    // Sent to the other box, which has the focus by now.
    QTest::keyClick(other, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(box->hasFocus());
    // The box finds the caret it had, not a fresh whole-text selection.
    EXPECT_FALSE(box->hasSelectedText());
    EXPECT_EQ(box->cursorPosition(), 1);
}

// Loaded asks for the text to be selected when the box next gets the focus. The request is used up
// by that first arrival; later ones find the caret where it was left.
TEST_F(TEditExTest, LoadedSelectsAllOnce)
{
    other->setFocus();
    box->SetText("456");
    box->Loaded();
    EXPECT_FALSE(box->hasSelectedText()) << "shown only with the focus";
    QTest::keyClick(other, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(box->selectedText(), "456");

    // Ends the selection and puts the caret somewhere recognisable before the box is left and
    // entered again.
    box->setCursorPosition(1);
    Key(Qt::Key_Tab);
    QTest::keyClick(other, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(box->hasFocus());
    EXPECT_FALSE(box->hasSelectedText());
    EXPECT_EQ(box->cursorPosition(), 1);
}

// Both ends of the selection are carried over as distances from the end of the text, counted in
// characters with the commas included. The selected digits can therefore change.
TEST_F(TEditExTest, SwitchingGroupingKeepsTheSelectionFromTheEnd)
{
    box->SetText("1234567");
    box->setSelection(1, 3);  // "234": 6 and 3 from the end
    box->SetThousands(true);
    EXPECT_EQ(box->text(), "1,234,567");
    // The new text has nine characters, so the distances 6 and 3 give positions 3 and 6, which
    // cover 34 and the comma after it.
    EXPECT_EQ(box->selectionStart(), 3);
    EXPECT_EQ(box->selectedText(), "34,");

    box->setCursorPosition(4);
    box->SetThousands(true);  // same value: nothing happens
    EXPECT_EQ(box->cursorPosition(), 4);

    // This selects a comma and 234, from 8 to 4 before the end. Without commas only seven
    // characters remain, so the start would fall at -1; the result is no selection and the caret
    // at the end.
    box->setSelection(1, 4);
    box->SetThousands(false);
    EXPECT_EQ(box->text(), "1234567");
    EXPECT_FALSE(box->hasSelectedText());
    EXPECT_EQ(box->cursorPosition(), 7);
}

// Writing regroups a whole number whatever commas it came with, and reading removes them. With
// grouping off neither happens, so a comma in 1,460 belongs to the value.
TEST_F(TEditExTest, TextValueView)
{
    struct Case {
        bool thousands;
        const char* written;
        const char* shown;
        const char* read;
    };
    const Case cases[] = {
        {true, "1000000", "1,000,000", "1000000"},
        {true, "-1000", "-1,000", "-1000"},
        {true, "", "", ""},
        {true, "1,2345", "12,345", "12345"},  // commas handed in are regrouped
        {true, "12.5", "12.5", "12.5"},       // not a whole number: left as written
        {true, "1-000", "1-000", "1-000"},
        {false, "1,460", "1,460", "1,460"},  // grouping off: text unchanged
    };
    for (const auto& c : cases) {
        box->SetThousands(c.thousands);
        box->SetText(c.written);
        EXPECT_EQ(box->text(), c.shown) << c.written;
        EXPECT_EQ(box->Text(), c.read) << c.written;
        // Turned off again so that the next case switches grouping on while the previous text is
        // still in the box.
        box->SetThousands(false);
    }
}

// A plain QLineEdit moves the caret to the end when its text is set, which would give 3 here.
// Writing an unchanged text must leave the caret alone.
TEST_F(TEditExTest, SettingTheSameTextKeepsTheCaret)
{
    box->SetText("123");
    box->setCursorPosition(1);
    box->SetText("123");
    EXPECT_EQ(box->cursorPosition(), 1);
}

// Left is the starting alignment. Text() style settings and Qt's own flags are compared side by
// side, so the mapping between them is covered for all three values used here.
TEST_F(TEditExTest, AlignmentChangesKeepTheText)
{
    box->SetText("42");
    EXPECT_EQ(box->Alignment(), TAlignment::taLeftJustify);
    EXPECT_TRUE(box->alignment() & Qt::AlignLeft);
    box->SetAlignment(TAlignment::taRightJustify);
    EXPECT_TRUE(box->alignment() & Qt::AlignRight);
    box->SetAlignment(TAlignment::taCenter);
    EXPECT_TRUE(box->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(box->text(), "42");
}

TEST_F(TEditExTest, MinutesBoxConfiguration)
{
    // The limit counts accepted characters, the sign and point among them. In -1.5 the first three
    // fill the box and the 5 finds no room, while in 2 4a0 the dropped blank and letter take none,
    // so 240 fits.
    box->setMaxLength(3);
    box->SetAlignment(TAlignment::taRightJustify);
    struct Case {
        const char* keys;
        const char* shown;
    };
    const Case cases[] = {
        {"12345", "123"}, {"-1.5", "-1."}, {"2.5", "2.5"}, {"-24", "-24"}, {"ab ", ""}, {"2 4a0", "240"},
    };
    for (const auto& c : cases) {
        box->clear();
        Type(c.keys);
        EXPECT_EQ(box->text(), c.shown) << c.keys;
    }
}

// The filter decides from the character, the present text and the start of the selection.
// Backspace and Tab pass, while Enter, Escape and other control characters do not. A typed comma
// is refused even though grouping shows commas, and full-width digits do not count as digits.
TEST(TEditExFilter, Table)
{
    struct Case {
        char16_t c;
        const char* value;
        int start;
        bool passes;
    };
    const Case cases[] = {
        {u'5', "", 0, true},     {u'5', "-1", 0, false},    {u'5', "-1", 1, true},  {u'-', "", 0, true},
        {u'-', "12", 0, true},   {u'-', "12", 1, false},    {u'-', "-1", 0, false}, {u'.', "-", 0, true},
        {u'\b', "-1", 0, true},  {u'\t', "", 0, true},      {u'\r', "", 0, false},  {u'\x1b', "", 0, false},
        {u'\x16', "", 0, false}, {u' ', "", 0, false},      {u'a', "", 0, false},   {u',', "", 0, false},
        {u'+', "", 0, false},    {u'\uFF11', "", 0, false},
    };
    for (const auto& c : cases) {
        // The character is printed as a number because several cases are control characters that
        // would not be readable in a message.
        EXPECT_EQ(TEditEx::KeyFilterPasses(QChar(c.c), c.value, c.start), c.passes)
            << "char " << int(c.c) << " value " << c.value << " start " << c.start;
    }
}

}  // namespace
