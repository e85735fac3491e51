#include "form/FormPresenter.h"

#include <utility>

#include "catalogue/ChoiceLists.h"

namespace form {

FormPresenter::FormPresenter(FormView& view, RegionalSeparators separators)
    : model_(std::move(separators))
    , view_(view)
    , picture_(PictureOf(model_))
{
}

void FormPresenter::Draw()
{
    picture_ = PictureOf(model_);
    drawing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{drawing_};
    view_.Draw(picture_);
}

// Draws the state; shows each warning a rule raised, and once the user has
// closed it lets the model finish the rule, and draws again.
void FormPresenter::Settle()
{
    Draw();
    while (model_.PendingWarning() && !warningShown_) {
        warningShown_ = true;
        if (!view_.ShowWarning(model_.PendingWarning()->text)) return;  // the view tells when it is closed
        warningShown_ = false;
        model_.Acknowledge();
        Draw();
    }
}

void FormPresenter::WarningClosed()
{
    if (!warningShown_) return;
    warningShown_ = false;
    model_.Acknowledge();
    Settle();
}

void FormPresenter::Redraw() { Draw(); }

void FormPresenter::SetSeparators(RegionalSeparators separators)
{
    model_.SetSeparators(std::move(separators));
    Draw();
}

void FormPresenter::Start()
{
    model_.FormShow();
    Settle();
}

void FormPresenter::Pick(ControlId list, int index)
{
    if (drawing_ || model_.PendingWarning()) return;
    model_.Pick(list, index);
    Settle();
}

void FormPresenter::Select(ControlId list, int index)
{
    if (drawing_ || model_.PendingWarning()) return;
    model_.Select(list, index);
    Draw();
}

void FormPresenter::SetTick(ControlId tick, bool ticked)
{
    if (drawing_ || model_.PendingWarning()) return;
    model_.SetTick(tick, ticked);
    Settle();
}

void FormPresenter::SetText(ControlId edit, std::string text)
{
    if (drawing_ || model_.PendingWarning() || form::Control(edit).role != ControlRole::Minutes) return;
    model_.SetMinutesText(std::move(text));
    Draw();
}

void FormPresenter::Focus(ControlId id)
{
    if (drawing_ || model_.PendingWarning()) return;
    model_.Focus(id);
    Draw();
}

void FormPresenter::Search()
{
    if (drawing_ || model_.PendingWarning()) return;
    model_.btnSerchClick();
    // A search that warns is heard through its warning.
    const bool warned = model_.PendingWarning().has_value();
    Settle();
    if (warned) return;
    if (const std::string said = SearchAnnouncement(picture_); !said.empty()) view_.Announce(said);
}

void FormPresenter::Fill(const TSearchConditions& c)
{
    if (drawing_ || model_.PendingWarning()) return;
    using ChoiceLists::BodyCare;
    // A user's actions in the window's order: the kind clears what hangs on
    // it, the band clears the minutes, the minutes come before the
    // continuation tick that checks them (the one rule here that may warn).
    model_.Pick(ControlId::cmbService, c.ServiceKind);
    if (c.ServiceKind == BodyCare) model_.Pick(ControlId::cmbShintai, c.BodyCareBand);
    if (c.ServiceKind == BodyCare && c.BodyCareBand == ChoiceLists::BodyCareBandFromMinutes)
        model_.SetMinutesText(c.BodyCareMinutes);
    if (c.ServiceKind == ChoiceLists::LifeSupport) model_.Pick(ControlId::cmbSeikatu, c.LifeSupportBand);
    model_.SetTick(ControlId::chkSeikatu, c.ContinueLifeSupport);
    if (model_.PendingWarning()) return Settle();
    if (c.ContinueLifeSupport) model_.Pick(ControlId::cmbServiceTime, c.TotalTimeOption);
    model_.SetTick(ControlId::chk2ninn, c.TwoCarers);
    model_.SetTick(ControlId::chk3kyuu, c.Grade3Carer);
    model_.Pick(ControlId::cmbTimeKasan, c.TimeOfDayAddition);
    model_.Pick(ControlId::cmbJigyouKasan, c.EstablishmentAddition);
    Search();
}

std::optional<ControlId> FormPresenter::Tab(bool backwards, bool wrap)
{
    if (drawing_ || model_.PendingWarning()) return std::nullopt;
    const auto next = NextInTabOrder(model_.State(), model_.State().focus, backwards, wrap);
    if (next) {
        model_.Focus(*next);
        Draw();
    }
    return next;
}

bool FormPresenter::Key(WindowKey key, bool listOpen, bool frontEndOwnsF5)
{
    if (CommandFor(key, listOpen, frontEndOwnsF5) != KeyCommand::Search) return false;
    Search();
    return true;
}

}  // namespace form
