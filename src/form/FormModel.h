#pragma once

// The main window's rules over its state, with no widgets: a front end
// forwards each user action here and then draws the state.
//
// A rule that warns stops at the warning and keeps the state of that
// moment (a refused continuation tick still shows ticked); the front end
// shows the warning and, once the user has closed it, calls Acknowledge,
// which finishes the rule.

#include <optional>
#include <string>

#include "form/FormLayouts.h"
#include "form/FormState.h"

namespace form {

struct FormWarning {
    std::string text;  // lines broken by "\r\n"
    bool operator==(const FormWarning&) const = default;
};

class FormModel {
public:
    explicit FormModel(RegionalSeparators separators = {});

    const FormState& State() const { return state_; }
    // The user's separators the results are grouped by.
    const RegionalSeparators& Separators() const { return separators_; }
    // The user changed the regional settings: the unit count shown and the
    // total-time items are written with the new separators.
    void SetSeparators(RegionalSeparators separators);
    // The warning waiting to be closed, if any; no other action is taken
    // until it is acknowledged.
    const std::optional<FormWarning>& PendingWarning() const { return pending_; }

    // The user's choices that run no rule of their own.
    void Select(ControlId list, int index);
    void SetTick(ControlId tick, bool ticked);  // for the continuation box this runs its rule
    void SetMinutesText(std::string text);

    // A list's item picked by the user, the same one again included: the
    // selection, then the list's change rule if it has one.
    void Pick(ControlId list, int index);

    // The handlers, each acting on the state as it stands.
    void FormShow();
    void cmbServiceChange();
    void cmbShintaiChange();
    void cmbSeikatuChange();
    void chkSeikatuClick();
    void btnSerchClick();

    // Finishes the rule that raised the pending warning.
    void Acknowledge();

    // The focus moved to `id` (a click, Tab); refused for a control the
    // user cannot see. A rule that hides the focused control moves the
    // focus to the nearest control before it in the Tab order.
    void Focus(ControlId id);

private:
    struct FocusKeeper;
    enum class AfterWarning { Nothing, RefusedTick, ClearContinuation };

    void ApplyLayout(LayoutId id);
    void Show(ControlId id, bool visible) { state_.Place(id).visible = visible; }
    void ClearContinuation();
    void ContinuationStageTwo();
    void Warn(std::string text, AfterWarning after);
    void RequireNoWarning() const;
    void KeepFocusSeen();

    RegionalSeparators separators_;
    FormState state_;
    std::optional<FormWarning> pending_;
    AfterWarning after_ = AfterWarning::Nothing;
    int ruleDepth_ = 0;
};

}  // namespace form
