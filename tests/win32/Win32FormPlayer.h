#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "FormRecording.h"
#include "win32/TForm1.h"

// Drives the real Win32 window the way a person does, by the messages
// Windows sends for a person's clicks and keys, through the window's own
// message loop, and reads back everything the window shows.
class Win32FormPlayer : public recording::Player {
public:
    Win32FormPlayer();
    ~Win32FormPlayer() override;

    void Reset() override;
    recording::Snapshot State() override;
    std::vector<recording::Warning> Perform(const recording::Action& action) override;
    // A label is sized to its text: where the system's font draws it wider
    // or taller than recorded, it matches when it stands where recorded and
    // is at least as large.
    recording::Snapshot Comparable(const recording::Snapshot& expected, recording::Snapshot actual) override;

    win32::TForm1& Form() { return *form_; }
    HWND Control(const std::string& name) const;

    // The messages waiting for the window, handled as its loop would.
    void Pump();
    // A click of the left button at a point of `control`'s client area.
    void Click(HWND control, POINT at);
    void ClickCentre(HWND control);
    // A key pressed on the control with the focus, with Shift held or not.
    void Key(WPARAM key, bool shift = false);
    void Character(wchar_t c);
    // Waits, pumping, until the window is active with a control focused.
    void SettleActive();

private:
    std::unique_ptr<win32::TForm1> form_;
    std::vector<recording::Warning> warnings_;
};
