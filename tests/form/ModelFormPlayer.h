#pragma once

#include "FormRecording.h"
#include "form/FormModel.h"

// Plays recorded actions on the form model alone, the way the window turns
// them into model calls, and reads the state back as the window shows it.
class ModelFormPlayer : public recording::Player {
public:
    void Reset() override;
    recording::Snapshot State() override;
    std::vector<recording::Warning> Perform(const recording::Action& action) override;

    form::FormModel& Model() { return model_; }

private:
    void PressKey(const std::string& key);
    form::FormModel model_;
};

// The state of a model in the recording's terms.
recording::Snapshot SnapshotOf(const form::FormState& state);
