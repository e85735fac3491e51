/*
 * Drives the form model without a window and checks the state it leaves behind: visibility,
 * positions, height, list contents, the pending warning and the result text. The fixture shows the
 * form before its tests run; they then act through calls such as Pick, SetTick, SetMinutesText and
 * btnSerchClick, and read the outcome through S(). The tab-order test passes that same state on to
 * the focus functions. Two tests need no fixture: one checks the key arithmetic of an open list,
 * the other runs the search over the window's choices to find the largest unit count.
 */
#include <gtest/gtest.h>

#include "form/FormFocus.h"
#include "form/FormModel.h"

#include <algorithm>
#include <variant>

#include "catalogue/BaseUnits.h"
#include "catalogue/ChoiceLists.h"
#include "search/ServiceCodeSearch.h"
#include "search/WindowChoices.h"

namespace {

using form::ControlId;
using form::FormModel;

class FormModelTest : public ::testing::Test {
protected:
    void SetUp() override { model.FormShow(); }
    const form::FormState& S() const { return model.State(); }
    FormModel model;
};

TEST_F(FormModelTest, RefusedTickWaitsTickedUntilTheWarningIsClosed)
{
    // With kind 0 and band 8 the minutes come from the box. 239 is one short of the 240 the
    // warning asks for, so the tick raises it.
    model.Pick(ControlId::cmbService, 0);
    model.Pick(ControlId::cmbShintai, 8);
    model.SetMinutesText("239");
    model.SetTick(ControlId::chkSeikatu, true);
    ASSERT_TRUE(model.PendingWarning());
    EXPECT_EQ(model.PendingWarning()->text,
              "4時間以上サービスの身体介護中心提供時間には、\r\n240分以上を入力してください。");
    // A refusal has two stages: SetTick leaves the tick set while the warning is pending, and
    // Acknowledge takes it back. A view can therefore draw the box ticked behind the open warning.
    EXPECT_TRUE(S().Ticked(ControlId::chkSeikatu));
    EXPECT_THROW(model.btnSerchClick(), std::logic_error) << "nothing else runs while the warning is open";

    model.Acknowledge();
    EXPECT_FALSE(model.PendingWarning());
    EXPECT_FALSE(S().Ticked(ControlId::chkSeikatu));
    EXPECT_EQ(S().height, 500);
    // The typed minutes survive the refusal, so they can be corrected instead of typed again.
    EXPECT_EQ(S().choices.BodyCareMinutes, "239");
    EXPECT_FALSE(S().Place(ControlId::cmbServiceTime).visible);
}

TEST_F(FormModelTest, NoKindSetsOnlyTheHeight)
{
    // A kind has to be chosen first: the positions checked below are the ones kind 0 left, and
    // clearing the choice does not put them back.
    model.Pick(ControlId::cmbService, 0);
    model.Pick(ControlId::cmbService, -1);
    EXPECT_EQ(S().height, 240);
    EXPECT_EQ(S().Place(ControlId::Label8).top, 220) << "the footer stays where the kind put it";
    EXPECT_EQ(S().Place(ControlId::txtmail).top, 232);
    EXPECT_EQ(S().Place(ControlId::btnSerch).top, 180);
}

TEST_F(FormModelTest, TickWithNoBandEmptiesTheListAndMovesNothing)
{
    model.Pick(ControlId::cmbService, 0);
    // Band 3 is picked and cleared again so that the tick finds a kind but no band. The options
    // then end up empty without a warning, and the list itself stays on screen.
    model.Pick(ControlId::cmbShintai, 3);
    model.Pick(ControlId::cmbShintai, -1);
    model.SetTick(ControlId::chkSeikatu, true);
    EXPECT_FALSE(model.PendingWarning());
    EXPECT_TRUE(S().totalTimeItems.empty());
    EXPECT_EQ(S().height, 480);
    EXPECT_TRUE(S().Place(ControlId::cmbServiceTime).visible);
}

TEST_F(FormModelTest, SearchUsesTheRegionalThousandsSeparator)
{
    // The thousands separator comes first and the decimal one second, so 3157 units read "3.157"
    // and 17.5 in an option reads "17,5". They are given at construction, which is why this test
    // builds its own model and has to call FormShow itself.
    FormModel dotted({".", ","});
    dotted.FormShow();
    dotted.Pick(ControlId::cmbService, 0);
    dotted.Pick(ControlId::cmbShintai, 8);
    dotted.SetMinutesText("999");
    dotted.btnSerchClick();
    EXPECT_EQ(dotted.State().unitsText, "3.157");
    // 999 minutes is above the 240 a tick asks for at this band, so the options are filled and
    // front() has an item to read.
    dotted.SetTick(ControlId::chkSeikatu, true);
    EXPECT_NE(dotted.State().totalTimeItems.front().find("17,5"), std::string::npos)
        << "and the decimal separator in the total-time options";
}

TEST_F(FormModelTest, ChoicesOutOfRangeAreRefused)
{
    // Kinds run from 0 to 2, so 3 is the first index past the end. A label has no list at all,
    // which is told apart by a different exception type.
    EXPECT_THROW(model.Select(ControlId::cmbService, 3), std::out_of_range);
    EXPECT_THROW(model.Select(ControlId::cmbServiceTime, 0), std::out_of_range) << "the list is empty";
    EXPECT_THROW(model.Select(ControlId::Label1, 0), std::invalid_argument);
}

// Tab walks the controls on screen and wraps round at either end; from a
// control outside the order it starts at the first (the last, backwards).
TEST_F(FormModelTest, TabWrapsRoundTheControlsOnScreen)
{
    model.Pick(ControlId::cmbService, 1);  // life support: the band list joins
    using C = ControlId;
    const std::vector<C> order = {C::cmbService, C::txtCode, C::txtName, C::txtTanka, C::cmbSeikatu, C::txtmail};
    ASSERT_EQ(form::TabOrder(S()), order);
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(form::NextInTabOrder(S(), order[i], false), order[(i + 1) % order.size()]);
        // The size is added before 1 is taken away because the index is unsigned: from 0 this
        // gives (0 + 6 - 1) % 6 = 5, the last control, where 0 - 1 would wrap to a huge number.
        EXPECT_EQ(form::NextInTabOrder(S(), order[i], true), order[(i + order.size() - 1) % order.size()]);
    }
    EXPECT_EQ(form::NextInTabOrder(S(), C::Edit1, false), C::cmbService) << "Edit1 is hidden";
    EXPECT_EQ(form::NextInTabOrder(S(), std::nullopt, true), C::txtmail);
    // A form within a page lets the focus leave at either end.
    EXPECT_EQ(form::NextInTabOrder(S(), C::txtmail, false, false), std::nullopt);
    EXPECT_EQ(form::NextInTabOrder(S(), C::cmbService, true, false), std::nullopt);
    // Switching the wrap off matters at the ends alone; a step inside the order goes on as before.
    EXPECT_EQ(form::NextInTabOrder(S(), C::txtCode, true, false), C::cmbService);
}

// An open list moves its highlight by one, by a page of ten rows or to an
// end, and stops at the ends; opened with nothing chosen, Down takes the
// first item.
TEST(OpenList, KeysMoveTheHighlightWithinTheList)
{
    using K = form::ListKey;
    // A page moves the highlight by nine, one less than the rows shown: 0 goes to 9 and 20 goes
    // back to 11. Near an end it is clamped, so 4 goes up to 0, and 0 goes down to 8 in a list of
    // nine. An empty list keeps -1.
    const struct {
        int highlighted, count;
        K key;
        int expected;
    } cases[] = {
        {-1, 9, K::Down, 0},     {0, 9, K::Down, 1},      {8, 9, K::Down, 8},    {0, 9, K::Up, 0},
        {5, 9, K::Up, 4},        {3, 9, K::Home, 0},      {3, 9, K::End, 8},     {0, 9, K::PageDown, 8},
        {0, 30, K::PageDown, 9}, {20, 30, K::PageUp, 11}, {4, 30, K::PageUp, 0}, {-1, 0, K::Down, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(form::OpenListIndexAfterKey(c.highlighted, c.count, c.key, form::OpenListRows), c.expected)
            << "from " << c.highlighted << " of " << c.count << ", key " << static_cast<int>(c.key);
    }
}

}  // namespace

// No choice the window offers, with the most minutes its box holds, gives
// a larger unit count than the one the result field is made to hold.
TEST(FormDescriptionTest, TheLargestUnitCountIsTheLargestAnySearchGives)
{
    std::int64_t largest = 0;
    // The conditions are taken by value, so the minutes can be replaced here without changing the
    // choices being walked.
    for (TSearchConditions c : WindowChoices()) {
        if (c.BodyCareBand == ChoiceLists::BodyCareBandFromMinutes)
            c.BodyCareMinutes = std::to_string(UnitConstants::LargestMinutes);
        const TSearchOutcome outcome = SearchServiceCode(c);
        // An outcome that holds no result has no unit count and is passed over.
        if (const auto* result = std::get_if<TSearchResult>(&outcome))
            largest = std::max<std::int64_t>(largest, result->UnitCount);
    }
    // Equality is stricter than an upper bound: some choice must reach the constant, so a change
    // that lowers the largest count fails here as well.
    EXPECT_EQ(largest, form::LargestUnitCount);
    EXPECT_EQ(form::WidestWholeText(form::ControlId::txtTanka, ","), "12,262");
    EXPECT_EQ(form::WidestWholeText(form::ControlId::txtName, ","), "") << "a name keeps its end in view instead";
}
