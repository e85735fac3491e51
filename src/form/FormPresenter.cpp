#include "form/FormPresenter.h"

#include <utility>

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
