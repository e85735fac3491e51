#pragma once

#include <QWidget>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "FormRecording.h"

class TForm1;

// Drives a real main window the way a person does, with Qt Test clicks and
// key presses only, and reads back everything the window shows.
class QtFormPlayer : public recording::Player {
public:
    QtFormPlayer();
    ~QtFormPlayer() override;

    void Reset() override;
    recording::Snapshot State() override;
    std::vector<recording::Warning> Perform(const recording::Action& action) override;

    // A random action among those a mouse user can take now: pick any item
    // of a list on screen (the current one too), click a tick box on
    // screen, type minutes into the box when it is on screen, search.
    recording::Action RandomAction(std::mt19937& random);

    TForm1& Form() { return *form_; }

    // The window's controls by name, in their order of creation.
    std::vector<std::pair<std::string, QWidget*>> Controls() const;
    QWidget* Control(const std::string& name) const;

private:
    // On screen where a mouse can reach it: shown, inside the client area
    // and not covered by a control in front of it.
    bool Reachable(QWidget* widget) const;

    std::unique_ptr<TForm1> form_;
    std::vector<recording::Warning> warnings_;
};
