#include "ModelFormPlayer.h"

#include <stdexcept>

#include "form/NumericText.h"

using form::ControlId;
using form::ControlKind;
using recording::Escape;

namespace {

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

ControlId Named(const std::string& name)
{
    for (const form::ControlSpec& spec : form::Controls()) {
        if (spec.name == name) return spec.id;
    }
    throw std::runtime_error("no control named " + name);
}

}  // namespace

recording::Snapshot SnapshotOf(const form::FormState& state)
{
    recording::Snapshot s;
    s["H"] = std::to_string(state.height);
    for (const form::ControlSpec& spec : form::Controls()) {
        const std::string name(spec.name);
        const form::ControlPlace& place = state.Place(spec.id);
        s[name + ".g"] = Geometry(spec.rect.left, place.top, spec.rect.width, spec.rect.height);
        s[name + ".v"] = place.visible ? "1" : "0";
        switch (spec.kind) {
        case ControlKind::Label:
        case ControlKind::LabeledEdit:
        case ControlKind::NumericEdit: s[name + ".t"] = Escape(Shown(state.Text(spec.id))); break;
        case ControlKind::TickBox:
            s[name + ".t"] = Escape(spec.caption);
            s[name + ".c"] = state.Ticked(spec.id) ? "1" : "0";
            break;
        case ControlKind::ChoiceList: {
            s[name + ".i"] = std::to_string(state.Selection(spec.id));
            std::string joined;
            const auto items = state.Items(spec.id);
            for (std::size_t i = 0; i < items.size(); ++i) joined += (i > 0 ? "|" : "") + Escape(items[i]);
            s[name + ".items"] = items.empty() ? "\\e" : joined;
            break;
        }
        case ControlKind::Panel:
        case ControlKind::PictureButton: break;
        }
        if (spec.kind == ControlKind::LabeledEdit) {
            s[name + ".caption.g"] = Geometry(spec.rect.left,
                                              place.top - form::EditCaptionSpacing - spec.editCaptionHeight,
                                              spec.editCaptionWidth, spec.editCaptionHeight);
            s[name + ".caption.t"] = Escape(spec.editCaption);
        }
    }
    return s;
}

void ModelFormPlayer::Reset()
{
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
            warnings.push_back({model_.State().choices.ContinueLifeSupport, Shown(pending->text)});
            model_.Acknowledge();
        }
    };
    if (action.verb == "pick") {
        model_.Pick(Named(action.target), std::stoi(action.argument));
    } else if (action.verb == "click") {
        const ControlId tick = Named(action.target);
        model_.SetTick(tick, !model_.State().Ticked(tick));
    } else if (action.verb == "type") {
        // Click, End, Backspace until empty, then each key through the filter.
        form::numeric::Edit edit{model_.State().choices.BodyCareMinutes, 0, 0};
        edit.selectionStart = edit.selectionEnd = edit.text.size();
        while (!edit.text.empty()) edit = form::numeric::Type(edit, U'\b', 0);
        const auto maxLength = static_cast<std::size_t>(form::Control(ControlId::Edit1).maxLength);
        for (const char c : action.argument) edit = form::numeric::Type(edit, static_cast<unsigned char>(c), maxLength);
        model_.SetMinutesText(edit.text);
    } else if (action.verb == "search") {
        model_.btnSerchClick();
    } else {
        throw std::runtime_error("unknown action " + action.verb);
    }
    collect();
    return warnings;
}
