#include <gtest/gtest.h>

#include "form/FormModel.h"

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
    model.Pick(ControlId::cmbService, 0);
    model.Pick(ControlId::cmbShintai, 8);
    model.SetMinutesText("239");
    model.SetTick(ControlId::chkSeikatu, true);
    ASSERT_TRUE(model.PendingWarning());
    EXPECT_EQ(model.PendingWarning()->text,
              "4時間以上サービスの身体介護中心提供時間には、\r\n240分以上を入力してください。");
    EXPECT_TRUE(S().Ticked(ControlId::chkSeikatu));
    EXPECT_THROW(model.btnSerchClick(), std::logic_error) << "nothing else runs while the warning is open";

    model.Acknowledge();
    EXPECT_FALSE(model.PendingWarning());
    EXPECT_FALSE(S().Ticked(ControlId::chkSeikatu));
    EXPECT_EQ(S().height, 500);
    EXPECT_EQ(S().choices.BodyCareMinutes, "239");
    EXPECT_FALSE(S().Place(ControlId::cmbServiceTime).visible);
}

TEST_F(FormModelTest, NoKindSetsOnlyTheHeight)
{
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
    FormModel dotted({".", ","});
    dotted.FormShow();
    dotted.Pick(ControlId::cmbService, 0);
    dotted.Pick(ControlId::cmbShintai, 8);
    dotted.SetMinutesText("999");
    dotted.btnSerchClick();
    EXPECT_EQ(dotted.State().unitsText, "3.157");
    dotted.SetTick(ControlId::chkSeikatu, true);
    EXPECT_NE(dotted.State().totalTimeItems.front().find("17,5"), std::string::npos)
        << "and the decimal separator in the total-time options";
}

TEST_F(FormModelTest, ChoicesOutOfRangeAreRefused)
{
    EXPECT_THROW(model.Select(ControlId::cmbService, 3), std::out_of_range);
    EXPECT_THROW(model.Select(ControlId::cmbServiceTime, 0), std::out_of_range) << "the list is empty";
    EXPECT_THROW(model.Select(ControlId::Label1, 0), std::invalid_argument);
}

}  // namespace
