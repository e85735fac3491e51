/*
 * Asks for a code in a small dialog and hands back the set of search conditions the user settles
 * on. The finder holds the state and the widgets mirror it: an edit goes to the finder, and Draw
 * then copies the finder's new picture into the widgets. A row picked in the list goes to the
 * finder without a redraw. Run reads the answer from the finder once the dialog has closed, while
 * the box still exists.
 */
#include "window/CodeFinderDialog.h"

#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "form/CodeFinder.h"
#include "window/BoxParts.h"
#include "window/ReaderAccess.h"
#include "window/WindowLook.h"

using WindowLook::FromUtf8;

namespace CodeFinderDialog {

namespace {

using BoxParts::ToQt;

class Box : public QDialog {
public:
    Box(QWidget* owner, const form::RegionalSeparators& separators)
        : QDialog(owner, BoxParts::Flags)
        , finder_(separators)
    {
        // Marked before the children exist: ReaderAccess looks for the mark when it makes a
        // field's interface, and Qt keeps an interface once made.
        ReaderAccess::Adopt(this);
        namespace f = form::finder;
        const f::BoxLayout& at = f::Layout();
        setWindowTitle(FromUtf8(f::Title));
        setFont(WindowLook::Font(form::Window.font));
        setFixedSize(at.width, at.height);

        const auto caption = [this](std::string_view text, const form::Rect& rect, QWidget* buddy) {
            BoxParts::Caption(this, text, rect, buddy);
        };
        code_ = new QLineEdit(this);
        code_->setGeometry(ToQt(at.code));
        code_->setMaxLength(f::CodeDigits * 3);  // room for full-width digits before they are turned
        caption(f::CodeCaption, at.codeCaption, code_);
        name_ = new QLineEdit(this);
        units_ = new QLineEdit(this);
        // Both fields must exist before this loop, which copies their pointers; the comparison
        // with name_ picks the matching caption rectangle.
        for (auto [field, rect, text] : {std::tuple{name_, at.name, f::NameCaption}, {units_, at.units, f::UnitsCaption}}) {
            field->setReadOnly(true);
            field->setFrame(false);
            field->setGeometry(ToQt(rect));
            caption(text, field == name_ ? at.nameCaption : at.unitsCaption, field);
        }
        choices_ = new QListWidget(this);
        choices_->setGeometry(ToQt(at.choices));
        // A set is longer than the box is wide: it wraps, its end (the
        // additions that tell sets apart) in view.
        choices_->setWordWrap(true);
        choices_->setTextElideMode(Qt::ElideNone);
        choices_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        choices_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        choices_->setResizeMode(QListView::Adjust);
        caption(f::ChoicesCaption, at.choicesCaption, choices_);
        message_ = new QLabel(this);
        message_->setGeometry(ToQt(at.message));
        ok_ = new QPushButton(FromUtf8(f::Ok), this);
        ok_->setGeometry(ToQt(at.ok));
        ok_->setDefault(true);
        auto* cancel = new QPushButton(FromUtf8(f::Cancel), this);
        cancel->setGeometry(ToQt(at.cancel));
        notice_ = ReaderAccess::CreateNotice(this);
        setTabOrder(code_, choices_);
        setTabOrder(choices_, ok_);
        setTabOrder(ok_, cancel);
        name_->setFocusPolicy(Qt::NoFocus);
        units_->setFocusPolicy(Qt::NoFocus);

        // textEdited comes from the user's edits and not from setText, so Draw can correct the
        // field without coming back here.
        connect(code_, &QLineEdit::textEdited, this, [this](const QString& text) {
            finder_.SetText(text.toStdString());
            Draw(true);
        });
        // Refilling the list changes its current row too: without the guard, clear() would pass -1
        // to the finder as if the user had picked it.
        connect(choices_, &QListWidget::currentRowChanged, this, [this](int row) {
            if (!drawing_) finder_.Select(row);
        });
        // With the focus, the set picked becomes the list's current item.
        choices_->installEventFilter(this);
        connect(choices_, &QListWidget::itemActivated, this, [this] { accept(); });
        // accept is virtual, so this reaches the override below and its check.
        connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        // The first drawing is silent, but notice_ must exist already, since Draw withdraws it
        // either way.
        Draw(false);
        code_->setFocus();
    }

    void accept() override
    {
        // With no set to give, the box stays open, so an accepted box has one for Run to return.
        if (finder_.Chosen()) QDialog::accept();
    }

    std::optional<TSearchConditions> Chosen() const { return finder_.Chosen(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sees the event before the list has handled it, hence the queued call. The
        // focus may have moved on by the time that runs, so it is checked again there.
        if (watched == choices_ && event->type() == QEvent::FocusIn) {
            // Once the list has the focus: the reader hears the list, then its set.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    const int selection = finder_.Picture().selection;
                    // This runs outside Draw, so the change of row reaches the finder as a Select
                    // of the row it already holds.
                    if (choices_->hasFocus() && selection >= 0 && choices_->currentRow() != selection)
                        choices_->setCurrentRow(selection);
                },
                Qt::QueuedConnection);
        }
        return QDialog::eventFilter(watched, event);
    }

private:
    void Draw(bool speak)
    {
        const form::FinderPicture p = finder_.Picture();
        drawing_ = true;
        // Written only where the finder's code differs from the field: setText moves the caret to
        // the end, which would disturb typing in the middle.
        if (code_->text() != FromUtf8(p.code)) code_->setText(FromUtf8(p.code));
        name_->setText(FromUtf8(p.name));
        name_->setCursorPosition(0);
        units_->setText(FromUtf8(p.units));
        QStringList items;
        for (const std::string& c : p.choices) items << FromUtf8(c);
        QStringList shown;
        for (int i = 0; i < choices_->count(); ++i) shown << choices_->item(i)->text();
        // A list with the same sets is left alone, so an edit that changes nothing here keeps its
        // current item and scroll position.
        if (shown != items) {
            choices_->clear();
            choices_->addItems(items);
        }
        // The set picked is shown selected; it becomes the list's current
        // item only with the focus there, for Qt tells a reader the focus
        // moved to an item that becomes current, and typing stays in the
        // code field.
        if (choices_->hasFocus()) {
            if (choices_->currentRow() != p.selection) choices_->setCurrentRow(p.selection);
        } else if (p.selection >= 0) {
            choices_->selectionModel()->select(choices_->model()->index(p.selection, 0),
                                               QItemSelectionModel::ClearAndSelect);
        }
        message_->setText(FromUtf8(p.message));
        ok_->setEnabled(p.canAccept);
        drawing_ = false;
        // The old notice goes even when nothing new is said, so it does not outlast the result it
        // told of.
        ReaderAccess::Withdraw(notice_);
        if (const std::string said = finder_.Spoken(); speak && !said.empty())
            ReaderAccess::Announce(notice_, FromUtf8(said));
    }

    form::CodeFinder finder_;
    QLineEdit* code_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* units_ = nullptr;
    QListWidget* choices_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* ok_ = nullptr;
    QWidget* notice_ = nullptr;
    bool drawing_ = false;
};

}  // namespace

std::optional<TSearchConditions> Run(QWidget* owner, const form::RegionalSeparators& separators)
{
    Box box(owner, separators);
    if (BoxParts::RunOver(box, owner) != QDialog::Accepted) return std::nullopt;
    return box.Chosen();
}

}  // namespace CodeFinderDialog
