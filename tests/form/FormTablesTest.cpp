// The window's layouts and searches, proven where their rules live: the
// same tables the views run (tests/gui), against the form model alone.

#include <gtest/gtest.h>

#include "FormTables.h"
#include "ModelFormPlayer.h"

namespace {

// Shown with every parent, by the model's own flags.
bool ShownInModel(recording::Player& player, const std::string& name)
{
    // The table check hands over a plain recording::Player, and static_cast verifies nothing, so
    // this function may be passed along only with a ModelFormPlayer.
    const form::FormState& state = static_cast<ModelFormPlayer&>(player).Model().State();
    // Climbs from the control through its parents until one has none. A control whose own flag is
    // set still counts as hidden when a panel around it is hidden.
    for (std::optional<form::ControlId> c = form::ControlNamed(name); c; c = form::Control(*c).parent) {
        if (!state.Place(*c).visible) return false;
    }
    return true;
}

// Joins the warnings of all the actions in the order they were raised. Perform has already
// acknowledged them, so a warning does not stop the actions after it.
std::vector<recording::Warning> PerformAll(ModelFormPlayer& player, const std::vector<recording::Action>& actions)
{
    std::vector<recording::Warning> warnings;
    for (const recording::Action& action : actions) {
        const auto raised = player.Perform(action);
        warnings.insert(warnings.end(), raised.begin(), raised.end());
    }
    return warnings;
}

class ModelLayout : public ::testing::TestWithParam<form_tables::LayoutRow> {};

TEST_P(ModelLayout, PlacesAndShowsTheControlsOfItsState)
{
    ModelFormPlayer player;
    // Reset is what calls FormShow; a newly constructed player holds a model that has not been
    // shown yet.
    player.Reset();
    EXPECT_TRUE(PerformAll(player, GetParam().actions).empty());
    // Compared with an empty list, so that a failure prints the problems themselves and not just
    // that there were some.
    EXPECT_EQ(form_tables::LayoutProblems(player, GetParam(), ShownInModel), std::vector<std::string>{});
}

// googletest accepts only unique parameter names without spaces or punctuation, so the label goes
// through TestName first.
INSTANTIATE_TEST_SUITE_P(Layouts, ModelLayout, ::testing::ValuesIn(form_tables::LayoutRows()),
                         [](const auto& row) { return form_tables::TestName(row.param.label); });

class ModelSearch : public ::testing::TestWithParam<form_tables::WindowSearch> {};

TEST_P(ModelSearch, ShowsCodeNameAndUnits)
{
    const form_tables::WindowSearch& s = GetParam();
    ModelFormPlayer player;
    player.Reset();
    // The parameter is const and shared, so the search is appended to a copy. Its target and
    // argument stay empty because Perform does not read them for this verb.
    auto actions = s.actions;
    actions.push_back({"search", "", ""});
    EXPECT_TRUE(PerformAll(player, actions).empty());
    const form::FormState& state = player.Model().State();
    EXPECT_EQ(state.codeText, s.code);
    EXPECT_EQ(state.nameText, s.name);
    EXPECT_EQ(state.unitsText, s.units);
}

INSTANTIATE_TEST_SUITE_P(Searches, ModelSearch, ::testing::ValuesIn(form_tables::WindowSearches()),
                         [](const auto& row) { return form_tables::TestName(row.param.label); });

}  // namespace
