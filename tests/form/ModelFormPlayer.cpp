/*
 * Turns recorded actions into calls on a form model and flattens the model's state into named
 * strings that can be compared with a recording. Perform applies one action and then acknowledges
 * any pending warnings in turn, so the model is free for the next action when it returns. Keys go
 * through PressKey and act on the focused control, so the focus left by earlier actions decides
 * what a key does. Reset has to come first, since it shows the form. An unknown verb, or a key the
 * focused control has no use for, throws std::runtime_error.
 */
#include "ModelFormPlayer.h"

#include <stdexcept>

#include "form/FormFocus.h"
#include "form/NumericText.h"

#include <algorithm>

using form::ControlId;
using form::ControlKind;
using recording::Escape;

namespace {

// Takes out the "\r" of each "\r\n", so "a\r\nb" becomes "a\nb"; a "\r" with no "\n" after it
// stays.
std::string Shown(std::string text)
{
    // The window breaks lines at "\n" alone.
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
    return text;
}

std::string Geometry(int left, int top, int width, int height)
{
    return std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(width) + "," +
           std::to_string(height);
}

}  // namespace

recording::Snapshot SnapshotOf(const form::FormState& state)
{
    recording::Snapshot s;
    s["H"] = std::to_string(state.height);
    s["focus"] = state.focus ? std::string(form::Control(*state.focus).name) : "none";
    for (const form::ControlDescription& spec : form::Controls()) {
        const std::string name(spec.name);
        const form::ControlPlace& place = state.Place(spec.id);
        // The top comes from the state because layouts move controls up and down; left, width and
        // height are fixed in the description.
        s[name + ".g"] = Geometry(spec.rect.left, place.top, spec.rect.width, spec.rect.height);
        // This is the control's own flag: one inside a hidden panel can still read "1".
        s[name + ".v"] = place.visible ? "1" : "0";
        switch (spec.kind) {
        case ControlKind::Label:
        case ControlKind::LabeledEdit:
        case ControlKind::NumericEdit:
            s[name + ".t"] = Escape(Shown(state.Text(spec.id)));
            break;
        case ControlKind::TickBox:
            s[name + ".t"] = Escape(spec.caption);
            s[name + ".c"] = state.Ticked(spec.id) ? "1" : "0";
            break;
        case ControlKind::ChoiceList: {
            s[name + ".i"] = std::to_string(state.Selection(spec.id));
            std::string joined;
            const auto items = state.Items(spec.id);
            for (std::size_t i = 0; i < items.size(); ++i) joined += (i > 0 ? "|" : "") + Escape(items[i]);
            // An empty list gets a marker of its own instead of an empty string.
            s[name + ".items"] = items.empty() ? "\\e" : joined;
            break;
        }
        case ControlKind::Panel:
        case ControlKind::PictureButton:
            break;
        }
        if (spec.kind == ControlKind::LabeledEdit) {
            // The caption stands above its box, so its top is worked out upwards: with a spacing
            // of 3 and a caption 12 high, a box at 100 would have its caption at 85. It moves with
            // the box because the box's current top is used.
            s[name + ".caption.g"] =
                Geometry(spec.rect.left, place.top - form::EditCaptionSpacing - spec.editCaptionHeight,
                         spec.editCaptionWidth, spec.editCaptionHeight);
            s[name + ".caption.t"] = Escape(spec.editCaption);
        }
    }
    return s;
}

void ModelFormPlayer::PressKey(const std::string& key)
{
    const form::FormState& state = model_.State();
    if (!state.focus) throw std::runtime_error("no control has the focus");
    // Copied out because state refers to the live model, whose focus can change during the calls
    // below.
    const ControlId focused = *state.focus;
    const form::ControlKind kind = form::Control(focused).kind;
    if (key == "Tab" || key == "Backtab") {
        if (const auto next = form::NextInTabOrder(state, focused, key == "Backtab")) model_.Focus(*next);
    } else if (key == "Enter") {
        // Enter asks the window's own key rule what to do, so a change to that rule reaches the
        // replay too.
        if (form::CommandFor(form::WindowKey::Enter, false, true) == form::KeyCommand::Search) model_.btnSerchClick();
    } else if ((key == "Down" || key == "Up") && kind == form::ControlKind::ChoiceList) {
        const int count = static_cast<int>(state.Items(focused).size());
        const auto next = form::ListIndexAfterKey(state.Selection(focused), count,
                                                  key == "Down" ? form::ListKey::Down : form::ListKey::Up);
        // Without a new index there is no Pick, so the rules of a choice do not run for a key that
        // moves nothing.
        if (next) model_.Pick(focused, *next);
    } else if (key == "Space" && kind == form::ControlKind::TickBox) {
        model_.SetTick(focused, !state.Ticked(focused));
    } else {
        throw std::runtime_error("no such key for this control: " + key);
    }
}

void ModelFormPlayer::Reset()
{
    // Assigned in place: the choices, focus and any warning of an earlier run are gone, while a
    // reference obtained from Model() stays valid.
    model_ = form::FormModel();
    model_.FormShow();
}

recording::Snapshot ModelFormPlayer::State() { return SnapshotOf(model_.State()); }

std::vector<recording::Warning> ModelFormPlayer::Perform(const recording::Action& action)
{
    std::vector<recording::Warning> warnings;
    const auto collect = [&] {
        // The window shows the warning over the state of that moment, then
        // the rule finishes once it is closed.
        while (const auto& pending = model_.PendingWarning()) {
            // The flag and the text are taken before Acknowledge, because closing the warning lets
            // the rule finish and change the choices. The loop then looks again in case another
            // warning is pending.
            warnings.push_back({model_.State().choices.ContinueLifeSupport, Shown(pending->text)});
            model_.Acknowledge();
        }
    };
    if (action.verb == "pick") {
        model_.Focus(form::ControlNamed(action.target));
        model_.Pick(form::ControlNamed(action.target), std::stoi(action.argument));
    } else if (action.verb == "click") {
        const ControlId tick = form::ControlNamed(action.target);
        model_.Focus(tick);
        model_.SetTick(tick, !model_.State().Ticked(tick));
    } else if (action.verb == "key") {
        PressKey(action.target);
    } else if (action.verb == "type") {
        model_.Focus(ControlId::Edit1);
        // Click, End, Backspace until empty, then each key through the filter.
        form::numeric::Edit edit{model_.State().choices.BodyCareMinutes, 0, 0};
        // The caret must be at the end: a backspace at the start deletes nothing, so the loop
        // below would not finish with the caret there.
        edit.selectionStart = edit.selectionEnd = edit.text.size();
        while (!edit.text.empty()) edit = form::numeric::Type(edit, U'\b', 0);
        const auto maxLength = static_cast<std::size_t>(form::Control(ControlId::Edit1).maxLength);
        // Characters go in one byte at a time, which suits ASCII input. The cast keeps a byte
        // above 127 from turning into a huge character value where char is signed. Characters the
        // filter drops, or that no longer fit, leave the text as it was.
        for (const char c : action.argument) edit = form::numeric::Type(edit, static_cast<unsigned char>(c), maxLength);
        // The model is told once, with the finished text, and not after each key.
        model_.SetMinutesText(edit.text);
    } else if (action.verb == "select") {
        // A selection set from code: no rule runs.
        model_.Select(form::ControlNamed(action.target), std::stoi(action.argument));
    } else if (action.verb == "paste") {
        // Text from the clipboard or from code, past the key filter.
        model_.SetMinutesText(action.argument);
    } else if (action.verb == "search") {
        model_.btnSerchClick();
    } else {
        throw std::runtime_error("unknown action " + action.verb);
    }
    collect();
    return warnings;
}
