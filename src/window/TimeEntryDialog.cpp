/*
 * Runs a box in which a start and an end time are typed, and hands back the search conditions
 * chosen with them. The state lives in one form::TimeEntry, and the widgets only show it. Each
 * edit by the user goes into the entry, and Draw then copies the entry's new picture into the
 * result fields, the message and the OK button. The box can be accepted only while the entry has a
 * choice to give, and Run reads that choice before the box is destroyed.
 */
#include "window/TimeEntryDialog.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "form/CodeFinder.h"
#include "form/TimeEntry.h"
#include "window/BoxParts.h"
#include "window/ReaderAccess.h"
#include "window/WindowLook.h"

using WindowLook::FromUtf8;

namespace TimeEntryDialog {

namespace {

using BoxParts::ToQt;

class Box : public QDialog {
public:
    Box(QWidget* owner, const TSearchConditions& form, const form::RegionalSeparators& separators)
        : QDialog(owner, BoxParts::Flags)
        , entry_(form, separators)
    {
        ReaderAccess::Adopt(this);
        namespace t = form::times;
        const t::BoxLayout& at = t::Layout();
        setWindowTitle(FromUtf8(t::Title));
        setFont(WindowLook::Font(form::Window.font));
        setFixedSize(at.width, at.height);

        const auto caption = [this](std::string_view text, const form::Rect& rect, QWidget* buddy) {
            BoxParts::Caption(this, text, rect, buddy);
        };
        start_ = new QLineEdit(this);
        start_->setGeometry(ToQt(at.start));
        caption(t::StartCaption, at.startCaption, start_);
        end_ = new QLineEdit(this);
        end_->setGeometry(ToQt(at.end));
        caption(t::EndCaption, at.endCaption, end_);
        auto* forms = new QLabel(this);
        forms->setGeometry(ToQt(at.forms));
        // Read once, before any edit: Draw does not refresh this label.
        forms->setText(FromUtf8(entry_.Picture().forms));
        forms->setWordWrap(true);
        forms->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The forms are the box's description, heard once as it opens.
        setAccessibleDescription(forms->text());
        minutes_ = new QLineEdit(this);
        // Draw rewrites this text with each picture, so no fixed caption is given here; the buddy
        // is set further down, once band_ exists.
        bandCaption_ = new QLabel(this);
        bandCaption_->setGeometry(ToQt(at.bandCaption));
        band_ = new QLineEdit(this);
        addition_ = new QLineEdit(this);
        // The results sit in read-only edits that refuse the focus, so Tab passes them by.
        for (auto [field, rect] : {std::pair{minutes_, at.minutes}, {band_, at.band}, {addition_, at.addition}}) {
            field->setReadOnly(true);
            field->setFrame(false);
            field->setGeometry(ToQt(rect));
            field->setFocusPolicy(Qt::NoFocus);
        }
        caption(t::MinutesCaption, at.minutesCaption, minutes_);
        caption(t::AdditionCaption, at.additionCaption, addition_);
        bandCaption_->setBuddy(band_);
        message_ = new QLabel(this);
        message_->setGeometry(ToQt(at.message));
        message_->setWordWrap(true);
        message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // It changes at each key; the notice speaks for it, once a change.
        ReaderAccess::Quiet(message_);
        ok_ = new QPushButton(FromUtf8(form::finder::Ok), this);
        ok_->setGeometry(ToQt(at.ok));
        ok_->setDefault(true);
        auto* cancel = new QPushButton(FromUtf8(form::finder::Cancel), this);
        cancel->setGeometry(ToQt(at.cancel));
        notice_ = ReaderAccess::CreateNotice(this);
        setTabOrder(start_, end_);
        setTabOrder(end_, ok_);
        setTabOrder(ok_, cancel);

        // textEdited fires for the user's edits but not for setText. The entry has to take the new
        // text before Draw, which reads everything back from it.
        connect(start_, &QLineEdit::textEdited, this, [this](const QString& text) {
            entry_.SetStart(text.toStdString());
            Draw(true);
        });
        connect(end_, &QLineEdit::textEdited, this, [this](const QString& text) {
            entry_.SetEnd(text.toStdString());
            Draw(true);
        });
        connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        // Fills the fields without speaking. What the entry would say now is kept in lastSaid_, so
        // the first key announces only a text that differs from it.
        Draw(false);
        start_->setFocus();
    }

    // Guards the closing itself, not just the button: while Chosen() is empty the call does
    // nothing and the box stays open.
    void accept() override
    {
        if (entry_.Chosen()) QDialog::accept();
    }

    std::optional<TSearchConditions> Chosen() const { return entry_.Chosen(); }

private:
    void Draw(bool speak)
    {
        const form::TimePicture p = entry_.Picture();
        minutes_->setText(FromUtf8(p.minutes));
        // The visible caption ends in a colon, the accessible name does not: "X" is shown as "X："
        // and named "X".
        bandCaption_->setText(FromUtf8(p.bandCaption.empty() ? form::times::BandCaption
                                                             : p.bandCaption + "："));
        // Set only when it changes: each setting tells a reader of a new name.
        const QString bandName = FromUtf8(p.bandCaption.empty() ? "時間区分" : p.bandCaption);
        if (band_->accessibleName() != bandName) band_->setAccessibleName(bandName);
        band_->setText(FromUtf8(p.band));
        // setText leaves the cursor at the end, which would scroll a text wider than the field;
        // position 0 shows its beginning.
        band_->setCursorPosition(0);
        addition_->setText(FromUtf8(p.addition));
        message_->setText(FromUtf8(p.message));
        ok_->setEnabled(p.canAccept);
        // What the times give is heard once both are valid; a problem
        // only when it changes, not at every key.
        const std::string said = entry_.Spoken();
        // An unchanged text skips the rest, so only speech may come after this return.
        if (said == lastSaid_) return;
        // The old notice goes even when the new text is empty, so that words no longer true do not
        // linger.
        ReaderAccess::Withdraw(notice_);
        if (speak && !said.empty()) ReaderAccess::Announce(notice_, FromUtf8(said));
        lastSaid_ = said;
    }

    form::TimeEntry entry_;
    QLineEdit* start_ = nullptr;
    QLineEdit* end_ = nullptr;
    QLineEdit* minutes_ = nullptr;
    QLabel* bandCaption_ = nullptr;
    QLineEdit* band_ = nullptr;
    QLineEdit* addition_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* ok_ = nullptr;
    QWidget* notice_ = nullptr;
    std::string lastSaid_;
};

}  // namespace

std::optional<TSearchConditions> Run(QWidget* owner, const TSearchConditions& form,
                                     const form::RegionalSeparators& separators)
{
    Box box(owner, form, separators);
    // Cancel and any other ending but acceptance give nullopt.
    if (BoxParts::RunOver(box, owner) != QDialog::Accepted) return std::nullopt;
    return box.Chosen();
}

}  // namespace TimeEntryDialog
