/*
 * Makes a QLineEdit behave as a number box: the rules in form::numeric decide what a key or
 * input-method text does, and the code here translates between Qt's events and those rules' plain
 * strings and offsets. CurrentEdit takes a snapshot of text and selection for them, and the answer
 * goes back either through the line edit's insert or through SetShownText followed by
 * SetSelection. That order matters, because setting a new text moves the cursor and drops the
 * selection. A selection saved on leaving the box carries it across focus changes.
 */
#include "numericedit/TEditEx.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>

#include "form/NumericText.h"

namespace numeric = form::numeric;

namespace {

QString WithoutCommas(const QString& text)
{
    return QString::fromStdString(numeric::WithoutCommas(text.toStdString()));
}

}  // namespace

TEditEx::TEditEx(QWidget* parent)
    : QLineEdit(parent)
{
    QLineEdit::setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TEditEx::SetAlignment(TAlignment alignment)
{
    if (alignment == alignment_) return;
    alignment_ = alignment;
    // Left stays the answer for every alignment not named below. The vertical flag is added again
    // at the end because setAlignment replaces both directions at once.
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (alignment == TAlignment::taRightJustify) horizontal = Qt::AlignRight;
    if (alignment == TAlignment::taCenter) horizontal = Qt::AlignHCenter;
    QLineEdit::setAlignment(horizontal | Qt::AlignVCenter);
}

void TEditEx::SetThousands(bool thousands)
{
    if (thousands == thousands_) return;
    thousands_ = thousands;
    if (thousands_) {
        InsertSeparators();
    } else {
        RemoveSeparators();
    }
}

// Commas are stripped only in thousands mode; with the mode off, a comma in the box is returned as
// part of the text.
QString TEditEx::Text() const { return thousands_ ? WithoutCommas(text()) : text(); }

void TEditEx::SetText(const QString& value)
{
    SetShownText(QString::fromStdString(numeric::ShownForValue(value.toStdString(), thousands_)));
}

void TEditEx::Loaded()
{
    if (hasFocus()) {
        selectAll();
    } else {
        // Without the focus the whole text is only noted as the selection to bring back: five
        // characters give {0, 5}, which focusInEvent applies. If the text gets shorter before
        // then, SetSelection clamps the range.
        selectionWhileUnfocused_ = Selection{0, static_cast<int>(text().size())};
    }
}

bool TEditEx::KeyFilterPasses(QChar c, const QString& value, int selectionStart)
{
    // A negative start counts as 0, since the cast to size_t would otherwise turn it into a huge
    // offset.
    return numeric::KeyFilterPasses(c.unicode(), value.toStdString(),
                                    static_cast<std::size_t>(std::max(selectionStart, 0)));
}

QString TEditEx::GroupDigits(const QString& text)
{
    return QString::fromStdString(numeric::GroupDigits(text.toStdString()));
}

// keyPressEvent calls this after keys in thousands mode, so it must cope with text that is already
// grouped: commas are taken out before the digit test, and SetShownText leaves an unchanged text
// alone.
void TEditEx::InsertSeparators()
{
    const std::string shown = text().toStdString();
    if (!numeric::IsDigitRun(numeric::WithoutCommas(shown))) return;  // not a number this box can group: leave it be
    const Selection selection = CurrentSelection();
    const numeric::Edit grouped = numeric::InsertSeparators(
        {shown, static_cast<std::size_t>(selection.start), static_cast<std::size_t>(selection.end)});
    SetShownText(QString::fromStdString(grouped.text));
    SetSelection(static_cast<int>(grouped.selectionStart), static_cast<int>(grouped.selectionEnd));
}

void TEditEx::RemoveSeparators()
{
    // Only the text is handed over, so a selection is not kept: the box ends with a bare cursor at
    // the position that comes back.
    const numeric::Edit plain = numeric::RemoveSeparators(text().toStdString());
    SetShownText(QString::fromStdString(plain.text));
    setCursorPosition(static_cast<int>(plain.selectionStart));
}

// The key as the character it types (keys that type none as 0), handed
// to the box's rules; the answer is applied here and nothing else.
void TEditEx::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    numeric::Key typed;
    typed.held = {(event->modifiers() & Qt::ControlModifier) != 0, (event->modifiers() & Qt::AltModifier) != 0};
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        typed.character = U'\t';
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        typed.character = U'\r';
    } else if (key == Qt::Key_Escape) {
        typed.character = U'\x1b';
    } else if (key == Qt::Key_Backspace) {
        typed.character = U'\b';
    } else if (typed.held.control && key >= Qt::Key_A && key <= Qt::Key_Z) {
        // With Ctrl held the event's text may be a control character, so the letter is worked out
        // from the key code: for Ctrl+C, Key_C - Key_A is 2, and U'a' + 2 is U'c'.
        typed.character = U'a' + static_cast<char32_t>(key - Qt::Key_A);
    } else if (!event->text().isEmpty() && key != Qt::Key_Delete) {
        typed.character = event->text().at(0).unicode();
    }
    // Reads the box afresh on each call, so a later character of the same key is judged against
    // the text and cursor the earlier one left.
    const auto answerFor = [&](numeric::Key pressed) {
        return numeric::AnswerKey(CurrentEdit(), pressed, static_cast<std::size_t>(std::max(maxLength(), 0)), thousands_,
                                  isReadOnly());
    };
    // Through the line edit's own insert, so that its undo has it.
    const auto replace = [&](const numeric::KeyAnswer& answer) {
        SetSelection(static_cast<int>(answer.from), static_cast<int>(answer.to));
        insert(QString::fromStdString(answer.typed));
    };
    const numeric::KeyAnswer answer = answerFor(typed);
    switch (answer.action) {
    case numeric::KeyAction::Replace:
        replace(answer);
        // A key that types more than one character: each in turn.
        if (typed.character != U'\b') {
            for (qsizetype i = 1; i < event->text().size(); ++i) {
                const numeric::KeyAnswer next = answerFor({event->text().at(i).unicode(), typed.held});
                if (next.action == numeric::KeyAction::Replace) replace(next);
            }
        }
        event->accept();
        break;
    case numeric::KeyAction::BoxOwn:
        QLineEdit::keyPressEvent(event);
        break;
    case numeric::KeyAction::Copy:
        copy();
        event->accept();
        break;
    case numeric::KeyAction::ForWindow:
        event->ignore();
        break;
    case numeric::KeyAction::Dropped:
        event->accept();
        break;
    }
    // Runs whatever the answer was, because a key left to QLineEdit can change the text too.
    if (thousands_) InsertSeparators();
}

void TEditEx::inputMethodEvent(QInputMethodEvent* event)
{
    const QString committed = event->commitString();
    if (committed.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Committed text is typed text: it goes through the filter like keys do.
    QInputMethodEvent preeditOnly(event->preeditString(), event->attributes());
    // The line edit gets the event without its commit string, so it updates the composition but
    // cannot insert the committed text around the filter.
    QLineEdit::inputMethodEvent(&preeditOnly);
    if (isReadOnly()) return;
    const numeric::Edit after = numeric::TypeCommitted(CurrentEdit(), committed.toStdString(),
                                                       static_cast<std::size_t>(std::max(maxLength(), 0)), thousands_);
    SetShownText(QString::fromStdString(after.text));
    SetSelection(static_cast<int>(after.selectionStart), static_cast<int>(after.selectionEnd));
}

// The selection shows only while the box has the focus, and the box keeps
// it across focus changes: leaving hides it, coming back (also by Tab)
// brings back what the box had rather than selecting the whole text.
void TEditEx::focusInEvent(QFocusEvent* event)
{
    // QLineEdit selects the whole text when Tab brings the focus; a neutral reason prevents that
    // and leaves the choice to the code below.
    QFocusEvent noSelectAll(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&noSelectAll);
    const bool byTab = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (selectsAllOnTab_ && byTab) {
        selectionWhileUnfocused_.reset();
        selectAll();
    } else if (selectionWhileUnfocused_) {
        SetSelection(selectionWhileUnfocused_->start, selectionWhileUnfocused_->end);
        selectionWhileUnfocused_.reset();
    }
}

void TEditEx::focusOutEvent(QFocusEvent* event)
{
    // Saved before the base call, which can clear the selection. For a popup, such as the context
    // menu, QLineEdit keeps its own selection, so nothing is saved.
    if (event->reason() != Qt::PopupFocusReason) selectionWhileUnfocused_ = CurrentSelection();
    QLineEdit::focusOutEvent(event);
}

TEditEx::Selection TEditEx::CurrentSelection() const
{
    // selectionStart() is -1 when nothing is selected, so a bare cursor is given as an empty
    // range, such as {3, 3}.
    if (!hasSelectedText()) return {cursorPosition(), cursorPosition()};
    const int start = selectionStart();
    return {start, start + static_cast<int>(selectedText().size())};
}

void TEditEx::SetSelection(int start, int end)
{
    const int length = static_cast<int>(text().size());
    start = std::clamp(start, 0, length);
    // The end is clamped against the start already corrected, so a reversed range collapses: in a
    // text of 6, (4, 2) becomes a cursor at 4.
    end = std::clamp(end, start, length);
    if (start == end) {
        setCursorPosition(end);
    } else {
        setSelection(start, end - start);
    }
}

void TEditEx::SetShownText(const QString& text)
{
    // setText clears the undo history and the selection even for an identical text, so it is
    // called only for a real change.
    if (text != this->text()) setText(text);
}

numeric::Edit TEditEx::CurrentEdit() const
{
    const Selection selection = CurrentSelection();
    return {text().toStdString(), static_cast<std::size_t>(std::max(selection.start, 0)),
            static_cast<std::size_t>(std::max(selection.end, 0))};
}

QMenu* TEditEx::CreateContextMenu()
{
    QMenu* menu = createStandardContextMenu();
    // actions() returns its list by value, so removing an action from the menu does not disturb
    // the loop.
    for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr) {
            // Unicode control characters: not something a number takes.
            menu->removeAction(action);
            continue;
        }
        QString text = action->text();
        // Qt can put the shortcut in the label after a tab: "&Undo\tCtrl+Z" is cut at index 5 and
        // leaves "&Undo".
        if (const auto tab = text.indexOf(u'\t'); tab >= 0) text.truncate(tab);
        action->setText(text);
        action->setShortcut({});
    }
    return menu;
}

void TEditEx::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateContextMenu();
    // popup() returns while the menu is still open, so the menu deletes itself on closing instead
    // of being deleted here.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
