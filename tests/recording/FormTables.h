#pragma once

// The window's layouts and searches as tables of actions and what the
// window then shows, run against any player: the form model, where the
// rules live, and each view that draws it.

#include <string>
#include <string_view>
#include <vector>

#include "FormRecording.h"

namespace form_tables {

// One state of the layout: the actions that lead there from a fresh window
// and what the window then shows. -1: not checked in that row.
struct LayoutRow {
    const char* label;
    std::vector<recording::Action> actions;
    int height;
    int buttons;
    int panel3;
    int chkSeikatu;
    int totalTimeRow;
    std::vector<const char*> shown;  // shown with every parent
    std::vector<const char*> hidden;
    const char* bandCaption;
    bool footerFollowsHeight = true;
};
const std::vector<LayoutRow>& LayoutRows();
const LayoutRow& Row(std::string_view label);

// A search the window can reach from a fresh window, and its result.
struct WindowSearch {
    const char* label;
    std::vector<recording::Action> actions;
    const char* code;
    const char* name;
    const char* units;
};
const std::vector<WindowSearch>& WindowSearches();

// What the player shows that the row does not say, empty when it agrees.
// `shown` tells whether a control is shown with every parent.
using ShownTest = bool (*)(recording::Player&, const std::string& control);
std::vector<std::string> LayoutProblems(recording::Player& player, const LayoutRow& row, ShownTest shown);

// A row's label as a test's name.
std::string TestName(std::string_view label);

}  // namespace form_tables
