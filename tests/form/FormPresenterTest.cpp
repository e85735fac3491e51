// What every view is told for a screen reader: names, values, labels and
// the search's announcement, from the pictures and the presenter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeardView.h"
#include "form/FormPresenter.h"

namespace {

using form::ControlId;

// Starts the presenter over a recording view before each test. Expectations then read either the
// pictures the presenter holds or the warnings and announcements the view was given.
class ReaderTest : public ::testing::Test {
protected:
    ReaderTest() { presenter.Start(); }

    const form::ControlPicture& Picture(ControlId id) const { return presenter.Picture()[id]; }

    // Declared before the presenter, which is constructed from it. Members are built in this order
    // and destroyed in reverse, so the view is there for the presenter's whole life.
    HeardView view;
    form::FormPresenter presenter{view, form::RegionalSeparators{",", "."}};
};

TEST_F(ReaderTest, AListIsNamedByItsCaptionWhateverItemIsChosen)
{
    EXPECT_EQ(Picture(ControlId::cmbService).readerName, "サービス内容");
    // With nothing chosen the value is empty while the name is already there, so the list can
    // still be identified.
    EXPECT_EQ(Picture(ControlId::cmbService).readerValue, "");
    presenter.Pick(ControlId::cmbService, 0);
    presenter.Pick(ControlId::cmbShintai, 2);
    EXPECT_EQ(Picture(ControlId::cmbService).readerName, "サービス内容");
    EXPECT_EQ(Picture(ControlId::cmbService).readerValue, "イ．身体介護が中心");
    // The name has no colon, although the label shown beside this list, Label2, ends in one.
    EXPECT_EQ(Picture(ControlId::cmbShintai).readerName, "身体介護中心時間");
    EXPECT_EQ(Picture(ControlId::cmbShintai).readerValue, "１時間以上１時間半未満");
}

TEST_F(ReaderTest, ALabelIsReadAsItShowsItsOwnTextTheCopyrightLineToo)
{
    EXPECT_EQ(Picture(ControlId::Label8).readerName, std::string(form::RightsNotice()));
    presenter.Pick(ControlId::cmbService, 0);
    // Label2 serves two lists, so its text follows the kind: kind 0 and kind 1 each give it their
    // own wording.
    EXPECT_EQ(Picture(ControlId::Label2).readerName, "身体介護中心時間：");
    presenter.Pick(ControlId::cmbService, 1);
    EXPECT_EQ(Picture(ControlId::Label2).readerName, "サービス提供時間：");
}

TEST_F(ReaderTest, EachListAndBoxIsLabelledByTheLabelBesideIt)
{
    // cmbShintai and cmbSeikatu share Label2. The pairs are checked right after Start with nothing
    // chosen, so they hold without regard to which of the two lists is in use.
    const std::pair<ControlId, ControlId> labelled[] = {
        {ControlId::cmbService, ControlId::Label1},     {ControlId::cmbShintai, ControlId::Label2},
        {ControlId::cmbSeikatu, ControlId::Label2},     {ControlId::Edit1, ControlId::Label3},
        {ControlId::cmbServiceTime, ControlId::Label6}, {ControlId::cmbTimeKasan, ControlId::Label5},
        {ControlId::cmbJigyouKasan, ControlId::Label4}, {ControlId::txtTanka, ControlId::Label9},
    };
    for (const auto& [control, label] : labelled) {
        EXPECT_EQ(Picture(control).labelledBy, label) << form::Control(control).name;
    }
    EXPECT_EQ(Picture(ControlId::chk3kyuu).labelledBy, std::nullopt) << "a tick box's caption is its own";
}

TEST_F(ReaderTest, AFieldsValueIsItsWholeText)
{
    presenter.Pick(ControlId::cmbService, 0);
    presenter.Pick(ControlId::cmbShintai, 2);
    // Picking fills in the conditions; the code, name and units checked below are the outcome of
    // this search.
    presenter.Search();
    EXPECT_EQ(Picture(ControlId::txtCode).readerValue, "111311");
    EXPECT_EQ(Picture(ControlId::txtName).readerValue, "身体介護3");
    EXPECT_EQ(Picture(ControlId::txtTanka).readerValue, "584");
    EXPECT_EQ(Picture(ControlId::txtTanka).readerName, "単位数");
}

TEST_F(ReaderTest, EverySearchIsAnnouncedOnceDrawnTheSameResultAgainToo)
{
    presenter.Pick(ControlId::cmbService, 0);
    presenter.Pick(ControlId::cmbShintai, 2);
    EXPECT_TRUE(view.heard.empty()) << "only a search is announced";
    presenter.Search();
    // Enter is a second way to search. The choices have not changed, so the same sentence has to
    // be heard twice and not be dropped as a repeat.
    presenter.Key(form::WindowKey::Enter, false, true);
    const std::string said = "検索結果：サービスコード 111311、サービス名称 身体介護3、単位数 584";
    EXPECT_EQ(view.heard, (std::vector<std::string>{said, said}));
}

TEST_F(ReaderTest, ASearchThatWarnsIsHeardThroughItsWarningAlone)
{
    presenter.Search();  // nothing chosen
    EXPECT_EQ(view.warnings.size(), 1u);
    EXPECT_TRUE(view.heard.empty());
    // A result found earlier and still shown is not announced again by a
    // search that warns.
    presenter.Pick(ControlId::cmbService, 0);
    presenter.Pick(ControlId::cmbShintai, 2);
    presenter.Search();
    // Kind 1 has had no choice made in its own list, so this search warns. The warnings go from
    // one to two, while the announcements stay at the one from the search before.
    presenter.Pick(ControlId::cmbService, 1);
    presenter.Search();
    EXPECT_EQ(view.warnings.size(), 2u);
    EXPECT_EQ(view.heard.size(), 1u);
}

}  // namespace
