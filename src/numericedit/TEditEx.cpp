/*
 * Feeds Qt's key and input method events through the numeric text rules and puts the outcome back
 * into the line edit. The shown text may hold commas, which Text() strips while grouping is on.
 * Typed and committed characters meet the filter one at a time in TypeCharacter, and the text is
 * regrouped after them. The focus handlers share selectionWhileUnfocused_: leaving fills it, and
 * returning applies and clears it.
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
    // Set on the base class directly, since SetAlignment returns early for the value alignment_
    // already holds.
    QLineEdit::setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TEditEx::SetAlignment(TAlignment alignment)
{
    if (alignment == alignment_) return;
    alignment_ = alignment;
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (alignment == TAlignment::taRightJustify) horizontal = Qt::AlignRight;
    if (alignment == TAlignment::taCenter) horizontal = Qt::AlignHCenter;
    QLineEdit::setAlignment(horizontal | Qt::AlignVCenter);
}

void TEditEx::SetThousands(bool thousands)
{
    if (thousands == thousands_) return;
    // Set before the text changes, so that a slot on textChanged that reads Text() already gets
    // the value under the new setting.
    thousands_ = thousands;
    if (thousands_) {
        InsertSeparators();
    } else {
        RemoveSeparators();
    }
}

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
        // Only recorded here; the next focusInEvent applies it.
        selectionWhileUnfocused_ = Selection{0, static_cast<int>(text().size())};
    }
}

bool TEditEx::KeyFilterPasses(QChar c, const QString& value, int selectionStart)
{
    return numeric::KeyFilterPasses(c.unicode(), value.toStdString(),
                                    static_cast<std::size_t>(std::max(selectionStart, 0)));
}

QString TEditEx::GroupDigits(const QString& text)
{
    return QString::fromStdString(numeric::GroupDigits(text.toStdString()));
}

void TEditEx::InsertSeparators()
{
    const std::string shown = text().toStdString();
    if (!numeric::IsDigitRun(numeric::WithoutCommas(shown))) return;  // not a number this box can group: leave it be
    // Read before SetShownText, because setText moves the cursor to the end and clears the
    // selection. The text is ASCII by now, so Qt's positions match those of the numeric rules.
    const Selection selection = CurrentSelection();
    const numeric::Edit grouped = numeric::InsertSeparators(
        {shown, static_cast<std::size_t>(selection.start), static_cast<std::size_t>(selection.end)});
    SetShownText(QString::fromStdString(grouped.text));
    SetSelection(static_cast<int>(grouped.selectionStart), static_cast<int>(grouped.selectionEnd));
}

void TEditEx::RemoveSeparators()
{
    const numeric::Edit plain = numeric::RemoveSeparators(text().toStdString());
    SetShownText(QString::fromStdString(plain.text));
    // Needed even when there was no comma to remove: SetShownText then does nothing and the caret
    // would stay where it was.
    setCursorPosition(static_cast<int>(plain.selectionStart));
}

// A key is the character it types (Ctrl with a letter its control
// character, as Windows gives it), judged by the box's key filter; keys
// that type no character keep their usual editing meaning.
void TEditEx::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const numeric::Modifiers held{(event->modifiers() & Qt::ControlModifier) != 0,
                                  (event->modifiers() & Qt::AltModifier) != 0};
    // Stays 0 for a key that types no character, which then goes to QLineEdit unfiltered.
    char32_t c = 0;
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        c = U'\t';
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        c = U'\r';
    } else if (key == Qt::Key_Escape) {
        c = U'\x1b';
    } else if (key == Qt::Key_Backspace) {
        c = U'\b';
    } else if (held.control && key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Ctrl+C becomes 3, which RoleOf answers with Copy; Ctrl+V becomes 22 and is dropped.
        c = static_cast<char32_t>(key - Qt::Key_A + 1);
    } else if (!event->text().isEmpty() && key != Qt::Key_Delete) {
        c = event->text().at(0).unicode();
    }
    if (c == 0) {
        // Arrows, Home, Delete, Shift+Insert, Ctrl+Insert ...
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The value comes without commas but the position is that of the shown text. The filter only
    // asks whether the position is 0, and a grouped number does not begin with a comma, so both
    // views agree.
    switch (numeric::RoleOf(c, Text().toStdString(), static_cast<std::size_t>(std::max(CurrentSelection().start, 0)),
                            held)) {
    case numeric::KeyRole::Insert:
        // RoleOf judged only the first character; TypeCharacter judges each one against the text
        // as it then stands.
        for (const QChar typed : event->text()) TypeCharacter(typed);
        event->accept();
        break;
    case numeric::KeyRole::Backspace:
        QLineEdit::keyPressEvent(event);
        break;
    case numeric::KeyRole::Copy:
        copy();
        event->accept();
        break;
    case numeric::KeyRole::LeaveBox:
    case numeric::KeyRole::ForWindow:
        // Not a character for the box; the window may still take it.
        event->ignore();
        break;
    case numeric::KeyRole::Dropped:
        // Accepted although nothing was typed, so that the refused key does not travel on to the
        // parent widget.
        event->accept();
        break;
    }
    if (thousands_) InsertSeparators();
}

void TEditEx::inputMethodEvent(QInputMethodEvent* event)
{
    const QString committed = event->commitString();
    // While text is still being composed nothing is filtered or regrouped.
    if (committed.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Committed text is typed text: it goes through the filter like keys do.
    QInputMethodEvent preeditOnly(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&preeditOnly);
    // In an empty box a committed "--5" becomes "-5": the second "-" is refused because the value
    // already has one.
    for (const QChar c : committed) TypeCharacter(c);
    if (thousands_) InsertSeparators();
}

// The selection shows only while the box has the focus, and the box keeps
// it across focus changes: leaving hides it, coming back (also by Tab)
// brings back what the box had rather than selecting the whole text.
void TEditEx::focusInEvent(QFocusEvent* event)
{
    // QLineEdit selects the whole text when the reason is Tab, so it is given another one; the
    // real reason is read from the original event below.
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
    // Taken before the base class call, which can clear the selection. A popup such as the context
    // menu records nothing, and the selection stays in place meanwhile.
    if (event->reason() != Qt::PopupFocusReason) selectionWhileUnfocused_ = CurrentSelection();
    QLineEdit::focusOutEvent(event);
}

TEditEx::Selection TEditEx::CurrentSelection() const
{
    // Without a selection, selectionStart() gives -1, so the caret stands for both ends.
    if (!hasSelectedText()) return {cursorPosition(), cursorPosition()};
    const int start = selectionStart();
    return {start, start + static_cast<int>(selectedText().size())};
}

void TEditEx::SetSelection(int start, int end)
{
    const int length = static_cast<int>(text().size());
    start = std::clamp(start, 0, length);
    // An end before the start is raised to it, which leaves a caret there.
    end = std::clamp(end, start, length);
    if (start == end) {
        setCursorPosition(end);
    } else {
        setSelection(start, end - start);
    }
}

// Skips setText when nothing differs, because it would clear the undo history and move the cursor
// even for the same text.
void TEditEx::SetShownText(const QString& text)
{
    if (text != this->text()) setText(text);
}

void TEditEx::TypeCharacter(QChar c)
{
    if (isReadOnly()) return;
    if (!KeyFilterPasses(c, Text(), CurrentSelection().start)) return;
    if (c == u'\b' || c == u'\t') return;  // never typed as text here
    insert(QString(c));
}

QMenu* TEditEx::CreateContextMenu()
{
    QMenu* menu = createStandardContextMenu();
    // actions() returns a copy of the list, so removing an action from the menu does not disturb
    // the loop.
    for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr) {
            // Unicode control characters: not something a number takes.
            menu->removeAction(action);
            continue;
        }
        QString text = action->text();
        // Qt can put the shortcut in the text after a tab: "Copy\tCtrl+C" is cut to "Copy".
        if (const auto tab = text.indexOf(u'\t'); tab >= 0) text.truncate(tab);
        action->setText(text);
        action->setShortcut({});
    }
    return menu;
}

void TEditEx::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateContextMenu();
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
