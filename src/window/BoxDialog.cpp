/*
 * Turns a form::BoxModel into a Qt dialog and keeps the two in step. Build makes one widget for
 * each part, and parts_ has the same order as box_.parts, so one index serves the description, the
 * state and the widgets. Typing, choices and timer ticks go to the model and then through Asked,
 * which draws the model's new state; presses go through Answer, which may also end the dialog.
 * While Draw runs, drawing_ keeps its own changes to lists and choices from going back to the
 * model as picks.
 */
#include "window/BoxDialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

#include "window/ReaderAccess.h"
#include "window/WindowLook.h"

using WindowLook::FromUtf8;
using WindowLook::ToQt;

namespace {

constexpr Qt::WindowFlags BoxFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// How often a box whose model runs something is drawn again.
constexpr int PollMilliseconds = 50;

// The parts that join the tab order. A Report is read-only but included; a Field is not, and Build
// gives it no focus policy.
bool TakesFocus(form::PartKind kind)
{
    using K = form::PartKind;
    return kind == K::Edit || kind == K::List || kind == K::Choice || kind == K::Report || kind == K::Button;
}

// The first part with the role, or nothing when the box has none.
std::optional<std::size_t> PartWithRole(const form::BoxDescription& box, form::PartRole role)
{
    for (std::size_t i = 0; i < box.parts.size(); ++i)
        if (box.parts[i].role == role) return i;
    return std::nullopt;
}

}  // namespace

// The model is held by reference, and box_ refers to what its Description gives, so both must
// outlive the dialog. Build comes first because Draw needs a widget for each part.
BoxDialog::BoxDialog(QWidget* owner, form::BoxModel& model)
    : QDialog(owner, BoxFlags)
    , model_(model)
    , box_(model.Description())
{
    ReaderAccess::Adopt(this);
    setWindowTitle(FromUtf8(box_.title));
    setFont(WindowLook::Font(form::Window.font));
    setFixedSize(box_.width, box_.height);
    Build();
    // Silent: the state the box starts with is recorded in shown_ but not announced.
    Draw(false);
    parts_[shown_.focus]->setFocus();
    // Runs only while the model has work going: Asked starts and stops it.
    connect(&timer_, &QTimer::timeout, this, [this] {
        model_.Poll();
        Asked();
    });
    // Told last, when the widgets are there to show whatever the model starts; Asked then draws
    // that and begins polling if needed.
    model_.Opened();
    Asked();
}

int BoxDialog::Run(QWidget* owner, form::BoxModel& model)
{
    BoxDialog box(owner, model);
    box.setWindowModality(Qt::ApplicationModal);
    if (owner != nullptr) {
        const QRect frame = owner->frameGeometry();
        // The constructor has already fixed the size, so half of it can be taken off the centre: a
        // centre of (500, 400) and a box of 300 by 200 give (350, 300).
        box.move(frame.center() - QPoint(box.width() / 2, box.height() / 2));
    }
    return box.exec();
}

void BoxDialog::Build()
{
    using K = form::PartKind;
    for (std::size_t i = 0; i < box_.parts.size(); ++i) {
        const form::BoxPart& part = box_.parts[i];
        QWidget* widget = nullptr;
        switch (part.kind) {
        case K::Caption:
            widget = new QLabel(FromUtf8(part.text), this);
            break;
        case K::Text: {
            auto* label = new QLabel(this);
            if (part.wraps) {
                label->setWordWrap(true);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            }
            if (part.quiet) ReaderAccess::Quiet(label);
            widget = label;
            break;
        }
        case K::Edit: {
            auto* edit = new QLineEdit(this);
            if (part.maxLength > 0) edit->setMaxLength(part.maxLength);
            // textEdited is sent for the user's typing only, so the setText in Draw does not come
            // back here as input.
            connect(edit, &QLineEdit::textEdited, this, [this, i](const QString& text) {
                model_.Typed(i, text.toStdString());
                Asked();
            });
            widget = edit;
            break;
        }
        case K::Field: {
            auto* field = new QLineEdit(this);
            field->setReadOnly(true);
            field->setFrame(false);
            field->setFocusPolicy(Qt::NoFocus);
            widget = field;
            break;
        }
        case K::List: {
            auto* list = new QListWidget(this);
            // An item longer than the list is wide wraps, its end (what
            // tells items apart) in view.
            list->setWordWrap(true);
            list->setTextElideMode(Qt::ElideNone);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
            list->setResizeMode(QListView::Adjust);
            // Refilling the list in Draw changes the current row as well; drawing_ keeps such
            // changes from reaching the model.
            connect(list, &QListWidget::currentRowChanged, this, [this, i](int row) {
                if (!drawing_) model_.Picked(i, row);
            });
            // With the focus, the item picked becomes the list's current item.
            list->installEventFilter(this);
            // Activating an item, by a double click or Enter, counts as pressing the accept
            // button. A box without one does nothing.
            connect(list, &QListWidget::itemActivated, this, [this] {
                if (const auto accept = PartWithRole(box_, form::PartRole::Accept)) Answer(model_.Pressed(*accept));
            });
            widget = list;
            break;
        }
        case K::Choice: {
            auto* choice = new QComboBox(this);
            // Filled before the signal is connected: the first item added becomes the current one
            // and would otherwise reach the model as a pick.
            for (const std::string_view item : part.items) choice->addItem(FromUtf8(item));
            connect(choice, &QComboBox::currentIndexChanged, this, [this, i](int index) {
                if (drawing_) return;
                model_.Picked(i, index);
                Asked();
            });
            widget = choice;
            break;
        }
        case K::Progress: {
            auto* bar = new QProgressBar(this);
            // The model gives progress in thousandths: a value of 250 fills a quarter of the bar.
            bar->setRange(0, 1000);
            bar->setTextVisible(false);
            widget = bar;
            break;
        }
        case K::Report: {
            auto* report = new QPlainTextEdit(this);
            report->setReadOnly(true);
            widget = report;
            break;
        }
        case K::Button: {
            auto* button = new QPushButton(FromUtf8(part.text), this);
            if (part.role == form::PartRole::Accept) button->setDefault(true);
            connect(button, &QPushButton::clicked, this, [this, i] { Answer(model_.Pressed(i)); });
            widget = button;
            break;
        }
        }
        // A new PartKind needs its own case above, or widget is still null here.
        widget->setGeometry(ToQt(part.rect));
        parts_.push_back(widget);
    }
    // A second pass, because a caption may name a part that comes after it, which has no widget
    // until the first pass ends.
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < box_.parts.size(); ++i) {
        const form::BoxPart& part = box_.parts[i];
        if (part.kind == K::Caption)
            static_cast<QLabel*>(parts_[i])->setBuddy(parts_[form::PartIndex(box_, part.names)]);
        if (const std::string name = form::AccessibleNameOf(box_, i); !name.empty())
            parts_[i]->setAccessibleName(FromUtf8(name));
        if (!TakesFocus(part.kind)) continue;
        // Links each focusable part to the one before it: with an edit, a field and a button, the
        // edit leads straight to the button.
        if (previous != nullptr) setTabOrder(previous, parts_[i]);
        previous = parts_[i];
    }
    notice_ = ReaderAccess::CreateNotice(this);
}

// Brings the widgets to the model's current state, whose parts must match the description's in
// number and order. Most values are compared before they are set, since setting them again has
// side effects such as a moved cursor. With `speak` false, a new utterance is noted but not
// announced.
void BoxDialog::Draw(bool speak)
{
    using K = form::PartKind;
    const form::BoxState state = model_.State();
    drawing_ = true;
    for (std::size_t i = 0; i < box_.parts.size(); ++i) {
        const form::PartState& p = state.parts[i];
        const QString text = FromUtf8(p.text);
        QWidget* widget = parts_[i];
        switch (box_.parts[i].kind) {
        case K::Caption:
        case K::Text:
            static_cast<QLabel*>(widget)->setText(text);
            break;
        case K::Edit: {
            auto* edit = static_cast<QLineEdit*>(widget);
            // setText moves the cursor to the end, which would disturb someone typing in the
            // middle of the text.
            if (edit->text() != text) edit->setText(text);
            break;
        }
        case K::Field: {
            auto* field = static_cast<QLineEdit*>(widget);
            if (field->text() != text) {
                field->setText(text);
                // Shows the beginning of a text that is longer than the field.
                field->setCursorPosition(0);
            }
            break;
        }
        case K::List: {
            auto* list = static_cast<QListWidget*>(widget);
            QStringList items;
            for (const std::string& item : p.items) items << FromUtf8(item);
            QStringList listed;
            for (int row = 0; row < list->count(); ++row) listed << list->item(row)->text();
            // Any difference refills the whole list, which loses its selection; the lines below
            // set it again.
            if (listed != items) {
                list->clear();
                list->addItems(items);
            }
            // The item picked is shown selected; it becomes the list's
            // current item only with the focus there, for Qt tells a
            // reader the focus moved to an item that becomes current, and
            // typing stays where it is.
            if (list->hasFocus()) {
                if (list->currentRow() != p.selection) list->setCurrentRow(p.selection);
            } else if (p.selection >= 0) {
                list->selectionModel()->select(list->model()->index(p.selection, 0),
                                               QItemSelectionModel::ClearAndSelect);
            }
            break;
        }
        case K::Choice: {
            auto* choice = static_cast<QComboBox*>(widget);
            if (choice->currentIndex() != p.selection) choice->setCurrentIndex(p.selection);
            break;
        }
        case K::Progress:
            static_cast<QProgressBar*>(widget)->setValue(p.value);
            break;
        case K::Report: {
            auto* report = static_cast<QPlainTextEdit*>(widget);
            // Setting the text again would throw away the reader's cursor and scroll position at
            // each poll.
            if (report->toPlainText() != text) report->setPlainText(text);
            break;
        }
        case K::Button:
            static_cast<QPushButton*>(widget)->setText(text);
            break;
        }
        widget->setEnabled(p.enabled);
        // Set only when it changes: each setting tells a reader of a new name.
        const std::string name = p.accessibleName.empty() ? form::AccessibleNameOf(box_, i) : p.accessibleName;
        if (!name.empty() && widget->accessibleName() != FromUtf8(name)) widget->setAccessibleName(FromUtf8(name));
    }
    drawing_ = false;
    // The part that describes the box: heard once, as it opens.
    if (!box_.describedBy.empty()) {
        const QString description = FromUtf8(state.parts[form::PartIndex(box_, box_.describedBy)].text);
        if (accessibleDescription() != description) setAccessibleDescription(description);
    }
    // The change of focusMove counts, not the value of focus. If the user clicks into another part
    // while the model still names part 2, the focus stays with the user until focusMove changes.
    if (state.focusMove != shown_.focusMove) parts_[state.focus]->setFocus();
    // Compared by utterance and not by text, so the same sentence can be announced twice. The old
    // notice is withdrawn even when nothing new is said.
    if (state.utterance != shown_.utterance) {
        ReaderAccess::Withdraw(notice_);
        if (speak && !state.spoken.empty()) ReaderAccess::Announce(notice_, FromUtf8(state.spoken));
    }
    // Kept for the next comparison; eventFilter and showEvent read it too, so it must be replaced
    // only after the checks above.
    shown_ = state;
}

void BoxDialog::Asked()
{
    Draw(true);
    if (!model_.Running()) {
        timer_.stop();
    } else if (!timer_.isActive()) {
        // Not started again while active: that would restart the interval, and steady typing could
        // hold off the next poll.
        timer_.start(PollMilliseconds);
    }
}

// Carries out what the model answered to a press. Opening a file or folder leaves the box open and
// does not redraw it.
void BoxDialog::Answer(form::BoxAnswer answer)
{
    switch (answer) {
    case form::BoxAnswer::Stay:
        Asked();
        break;
    case form::BoxAnswer::Accept:
        timer_.stop();
        QDialog::accept();
        break;
    case form::BoxAnswer::Close:
        timer_.stop();
        // The base class's version by name: this class's reject() would press the reject button
        // again and come back here.
        QDialog::reject();
        break;
    case form::BoxAnswer::OpenFile:
        QDesktopServices::openUrl(QUrl::fromLocalFile(FromUtf8(model_.FileToOpen())));
        break;
    case form::BoxAnswer::OpenFolder:
        // The path of the folder that holds the file: "data/march.csv" gives "data".
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(FromUtf8(model_.FileToOpen())).path()));
        break;
    }
}

// The model decides, so the box can stay open if it answers Stay. Without a reject button the
// dialog simply closes.
void BoxDialog::reject()
{
    const auto cancel = PartWithRole(box_, form::PartRole::Reject);
    if (!cancel) {
        QDialog::reject();
        return;
    }
    Answer(model_.Pressed(*cancel));
}

bool BoxDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            if (parts_[i] != watched || box_.parts[i].kind != form::PartKind::List) continue;
            // Once the list has the focus: the reader hears the list, then its item.
            QMetaObject::invokeMethod(
                this,
                [this, i] {
                    auto* list = static_cast<QListWidget*>(parts_[i]);
                    const int selection = shown_.parts[i].selection;
                    if (list->hasFocus() && selection >= 0 && list->currentRow() != selection)
                        list->setCurrentRow(selection);
                },
                Qt::QueuedConnection);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void BoxDialog::closeEvent(QCloseEvent* event)
{
    // The close box: whatever runs stops first.
    model_.Closing();
    // QDialog calls reject() from here, so the reject button is pressed as well; if the box is
    // still visible afterwards, the close is ignored.
    QDialog::closeEvent(event);
}

void BoxDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The constructor set the focus before the window was visible; it is given again now that it
    // is shown.
    parts_[shown_.focus]->setFocus();
}
