/*
 * Checks how the main window arranges, resets and reports as its lists, tick boxes and minutes box
 * are used. The table tests give each row its own player, perform the row's actions and compare
 * the result with the row; the other tests work on the fixture's form and use the same table
 * through ExpectLayout. Order counts throughout: a service kind is chosen first, then a time band,
 * then the minutes or the continuation box, because each choice may reset what depends on it.
 * Warnings are collected along the way, and a search result stays until another search succeeds.
 */
#include <QLabel>
#include <cctype>
#include <functional>
#include <map>
#include <stdexcept>
#include <string_view>

#include "FormDriver.h"
#include "FormTables.h"
#include "QtFormPlayer.h"
#include "window/WindowLook.h"

namespace {

using form_tables::LayoutRow;
using form_tables::Row;

class LayoutTest : public FormTest {
public:
    // Compares the fixture's window with one table row, so a test can check a state it reached by
    // another path than the row's own actions. Positions that a row leaves negative, and a null
    // caption, are not compared.
    void ExpectLayout(const LayoutRow& row)
    {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(form->Height(), row.height);
        // Height() counts the window frame and Qt's height() does not; the two must differ by
        // exactly the allowance.
        EXPECT_EQ(form->height(), row.height - WindowLook::FrameAllowance);
        EXPECT_EQ(form->btnSerch->y(), row.buttons);
        EXPECT_EQ(form->btnClose->y(), row.buttons);
        // The footer sits at fixed distances from the outer height: with a height of 400 the label
        // is at 340 and the mail line at 352. Rows without this flag leave the footer unchecked.
        if (row.footerFollowsHeight) {
            EXPECT_EQ(form->Label8->y(), row.height - 60);
            EXPECT_EQ(form->txtmail->y(), row.height - 48);
        }
        if (row.panel3 >= 0) {
            EXPECT_EQ(form->Panel3->y(), row.panel3);
        }
        if (row.chkSeikatu >= 0) {
            EXPECT_EQ(form->chkSeikatu->y(), row.chkSeikatu);
        }
        if (row.totalTimeRow >= 0) {
            EXPECT_EQ(form->cmbServiceTime->y(), row.totalTimeRow);
            EXPECT_EQ(form->Label6->y(), row.totalTimeRow);
        }
        // Looks controls up by their Qt object name, so the names in the table must match those.
        const auto named = [this](const char* name) { return form->findChild<QWidget*>(QString::fromUtf8(name)); };
        for (const char* name : row.shown) EXPECT_TRUE(Seen(named(name))) << name << " should be seen";
        for (const char* name : row.hidden) EXPECT_FALSE(Seen(named(name))) << name << " should not be seen";
        if (row.bandCaption != nullptr) {
            EXPECT_EQ(form->Label2->text(), QString::fromUtf8(row.bandCaption));
        }
    }
};

// Shown as the user would see it: the control and every parent shown.
bool ShownInWindow(recording::Player& player, const std::string& name)
{
    // Valid because the tests here pass a QtFormPlayer; the table code knows only the base class.
    auto& qt = static_cast<QtFormPlayer&>(player);
    // The first part asks about the control and its parents below the form, the second about the
    // form itself. A control covered by another still counts as shown.
    return qt.Control(name)->isVisibleTo(&qt.Form()) && qt.Form().isVisible();
}

class EachLayout : public ::testing::TestWithParam<LayoutRow> {};

// The table of layouts, also run against the form model (tests/form).
TEST_P(EachLayout, PlacesAndShowsTheControlsOfItsState)
{
    QtFormPlayer player;
    player.Reset();
    std::vector<recording::Warning> warnings;
    // Warnings are gathered over all the steps, so one raised early and followed by a normal state
    // still fails the test.
    for (const recording::Action& action : GetParam().actions) {
        const auto raised = player.Perform(action);
        warnings.insert(warnings.end(), raised.begin(), raised.end());
    }
    // Compared with an empty list rather than by its size, so that a failure prints the problems
    // themselves.
    EXPECT_EQ(form_tables::LayoutProblems(player, GetParam(), ShownInWindow), std::vector<std::string>{});
    EXPECT_TRUE(warnings.empty());
}

// gtest allows only letters, digits and underscores in these names and needs them unique, so the
// labels go through TestName and must stay distinct.
INSTANTIATE_TEST_SUITE_P(Layouts, EachLayout, ::testing::ValuesIn(form_tables::LayoutRows()),
                         [](const auto& row) { return form_tables::TestName(row.param.label); });

TEST_F(LayoutTest, NoBandLeavesTheTotalTimeListEmpty)
{
    ChooseKind(0);
    ChooseBand(3);
    // Done in code, as a user can pick another item but cannot take the choice away. The tick then
    // finds no band to build options from.
    form->cmbShintai->setCurrentIndex(-1);
    form->chkSeikatu->setChecked(true);
    EXPECT_EQ(form->cmbServiceTime->count(), 0);
}

// Fills each dependent control first, so that a reset shows as a change and not as a value that
// was never set.
TEST_F(LayoutTest, KindChangeResetsEveryDependentChoice)
{
    ChooseKind(0);
    ChooseBand(3);
    Click(form->chkSeikatu);
    Choose(form->cmbServiceTime, 1);
    Click(form->chk2ninn);
    Click(form->chk3kyuu);
    Choose(form->cmbTimeKasan, 2);
    Choose(form->cmbJigyouKasan, 3);
    Search();
    const Result before = Shown();
    // Makes sure there is a real result, or the later comparison could pass with two empty fields.
    ASSERT_EQ(before.code, "113092");

    ChooseKind(1);  // while the continuation box is ticked
    ExpectLayout(Row("kind 1"));
    for (QComboBox* list :
         {form->cmbShintai, form->cmbSeikatu, form->cmbServiceTime, form->cmbTimeKasan, form->cmbJigyouKasan})
        EXPECT_EQ(list->currentIndex(), -1);
    for (QCheckBox* tick : {form->chkSeikatu, form->chk2ninn, form->chk3kyuu}) EXPECT_FALSE(tick->isChecked());
    EXPECT_EQ(form->cmbServiceTime->count(), 3) << "items stay in the hidden list";
    EXPECT_EQ(Shown().code, before.code) << "no rule clears the result";
    EXPECT_EQ(Shown().units, before.units);
}

TEST_F(LayoutTest, SameKindAgainRunsTheWholeRule)
{
    ChooseKind(0);
    ChooseBand(8);
    TypeMinutes("300");
    Click(form->chk2ninn);
    // The index does not change here, so a rule tied to index changes would not run. Picking the
    // current item must reset the form just as a new choice does.
    ChooseKind(0);
    ExpectLayout(Row("kind 0"));
    EXPECT_EQ(form->cmbShintai->currentIndex(), -1);
    EXPECT_FALSE(form->chk2ninn->isChecked());
    EXPECT_EQ(form->Edit1->text(), "300") << "hidden, not emptied, until a band is chosen";
}

// Goes from a ticked band 3 straight to band 8. The form must pass through the un-ticking and
// still end in the layout of a freshly chosen band 8, with the additions cleared too.
TEST_F(LayoutTest, BandChosenWhileTickedEndsClearAndVisible)
{
    ChooseKind(0);
    ChooseBand(3);
    Click(form->chkSeikatu);
    Choose(form->cmbServiceTime, 2);
    Click(form->chk3kyuu);
    Choose(form->cmbTimeKasan, 1);
    Choose(form->cmbJigyouKasan, 2);
    ChooseBand(8);
    ExpectLayout(Row("body-care band 8"));
    EXPECT_FALSE(form->chkSeikatu->isChecked());
    EXPECT_FALSE(form->chk3kyuu->isChecked());
    EXPECT_EQ(form->cmbServiceTime->currentIndex(), -1);
    EXPECT_EQ(form->cmbTimeKasan->currentIndex(), -1);
    EXPECT_EQ(form->cmbJigyouKasan->currentIndex(), -1);
}

// The minutes as typed and the warning they must raise, both in UTF-8.
struct RefusedMinutes {
    const char* minutes;
    const char* warning;
};
// For input that is not a whole number: empty, a lone minus, or 2.5.
const char* const NotANumber = "4時間以上サービスの身体介護中心提供時間に、\n数値を入力してください。";
// For whole numbers below 240. A negative number such as -5 is still a number and gets this text,
// not the one above.
const char* const TooFew = "4時間以上サービスの身体介護中心提供時間には、\n240分以上を入力してください。";

// LayoutTest already brings gtest's Test base, so only the parameter interface is added;
// TestWithParam would bring a second Test.
class RefusedTick : public LayoutTest, public ::testing::WithParamInterface<RefusedMinutes> {};

TEST_P(RefusedTick, WarnsThenEndsClearWithTheMinutesKept)
{
    const RefusedMinutes& c = GetParam();
    // A fatal failure inside a helper ends only the helper. The wrapper ends the test as well,
    // before later steps run on a form in the wrong state.
    ASSERT_NO_FATAL_FAILURE(ChooseKind(0));
    ASSERT_NO_FATAL_FAILURE(ChooseBand(8));
    TypeMinutes(c.minutes);
    ASSERT_NO_FATAL_FAILURE(Click(form->chkSeikatu));
    // Must stop the test when it fails, since the next lines read the first warning.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, QString::fromUtf8(c.warning));
    EXPECT_TRUE(warnings[0].continuationTicked) << "ticked while the warning is open";
    EXPECT_FALSE(form->chkSeikatu->isChecked());
    ExpectLayout(Row("continuation clear, band 8"));
    EXPECT_EQ(form->Edit1->text(), QString::fromUtf8(c.minutes));
    // The minutes are refused before the options are built, so the list was never filled.
    EXPECT_EQ(form->cmbServiceTime->count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Minutes, RefusedTick,
                         ::testing::Values(RefusedMinutes{"", NotANumber}, RefusedMinutes{"2.5", NotANumber},
                                           RefusedMinutes{"-", NotANumber}, RefusedMinutes{"239", TooFew},
                                           RefusedMinutes{"-5", TooFew}, RefusedMinutes{"0", TooFew}),
                         [](const auto& row) {
                             // The empty input has no characters to make a name from, so it gets a
                             // word of its own.
                             return form_tables::TestName(std::string("minutes_") +
                                             (*row.param.minutes == '\0' ? "empty" : row.param.minutes));
                         });

TEST_F(LayoutTest, AcceptedTickBuildsTheOptionsFromTheMinutes)
{
    ChooseKind(0);
    ChooseBand(8);
    // The lowest value accepted; 239 is refused above. It is 4 hours, and the first option starts
    // half an hour later at 4.5, while the third is open from 5.5.
    TypeMinutes("240");
    Click(form->chkSeikatu);
    EXPECT_TRUE(warnings.empty());
    ExpectLayout(Row("continuation ticked, band 8"));
    ASSERT_EQ(form->cmbServiceTime->count(), 3);
    EXPECT_EQ(form->cmbServiceTime->itemText(0), "4.5時間以上5時間未満");
    EXPECT_EQ(form->cmbServiceTime->itemText(2), "5.5時間以上");
    EXPECT_EQ(form->cmbServiceTime->currentIndex(), -1);
}

TEST_F(LayoutTest, SearchWithTooFewMinutesClearsTheTickedBox)
{
    ChooseKind(0);
    ChooseBand(8);
    TypeMinutes("300");
    Click(form->chkSeikatu);
    Choose(form->cmbServiceTime, 0);
    Search();
    // Fixes the result of the accepted search, so that the refused one below can be shown to leave
    // it alone.
    ASSERT_EQ(Shown().code, "116711");
    ASSERT_EQ(Shown().name, "身体9生活1");
    const Result before = Shown();

    // Changes the minutes while the box stays ticked, which the check made at the tick cannot
    // catch; the search has to check them again.
    TypeMinutes("200");
    Search();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, "4時間以上サービスの身体介護中心提供時間には、\n240分以上を入力してください。");
    EXPECT_TRUE(warnings[0].continuationTicked) << "the box is cleared after the dialog";
    EXPECT_FALSE(form->chkSeikatu->isChecked());
    ExpectLayout(Row("continuation clear, band 8"));
    EXPECT_EQ(form->Edit1->text(), "200");
    EXPECT_EQ(Shown().code, before.code);
    EXPECT_EQ(Shown().units, before.units);

    // The same while the box is clear: the warning, and nothing moves.
    Search();
    // The list keeps the earlier warning, so the new one is at index 1.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_FALSE(warnings[1].continuationTicked);
    ExpectLayout(Row("continuation clear, band 8"));
}

// For kind 2 the band row is not hidden but covered. Three things together make that work: the row
// is still there, the panel's area contains it, and the panel stands in front.
TEST_F(LayoutTest, PanelCoversTheBandRowForHospitalRides)
{
    ChooseKind(0);
    ChooseBand(3);
    ChooseKind(2);
    // isHidden reads the control's own flag and knows nothing of the panel over it, unlike the
    // Seen checks below.
    EXPECT_FALSE(form->cmbShintai->isHidden()) << "the band row keeps its state beneath the panel";
    EXPECT_EQ(form->cmbShintai->currentIndex(), -1);
    EXPECT_TRUE(form->Panel3->geometry().contains(form->cmbShintai->geometry()));
    // Qt keeps sibling widgets in stacking order in this list, so a higher index is nearer the
    // front. The geometry alone would not tell which one covers the other.
    const QObjectList stacking = form->children();
    EXPECT_GT(stacking.indexOf(form->Panel3), stacking.indexOf(form->cmbShintai)) << "the panel stands in front";
    EXPECT_GT(stacking.indexOf(form->Panel3), stacking.indexOf(form->cmbSeikatu));
    EXPECT_EQ(form->Label2->text(), "身体介護中心時間：");

    // Leaving kind 2 must uncover the row and show the one band list that belongs to the kind,
    // whichever was used before.
    ChooseKind(1);
    EXPECT_TRUE(Seen(form->cmbSeikatu));
    EXPECT_FALSE(Seen(form->cmbShintai));
    ChooseKind(0);
    EXPECT_TRUE(Seen(form->cmbShintai));
    EXPECT_FALSE(Seen(form->cmbSeikatu));
}

// A change of kind hides the minutes box but keeps its text, and returning does not bring it back.
// Only the next band choice deals with the old minutes, and band 2 empties them.
TEST_F(LayoutTest, MinutesStayHiddenUntilABandIsChosen)
{
    ChooseKind(0);
    ChooseBand(8);
    TypeMinutes("300");
    ChooseKind(1);
    ChooseKind(0);
    EXPECT_FALSE(Seen(form->Edit1));
    EXPECT_EQ(form->Edit1->text(), "300");
    ChooseBand(2);
    EXPECT_EQ(form->Edit1->text(), "");
}

TEST_F(LayoutTest, RetickRebuildsTheItemsAndForgetsTheOption)
{
    ChooseKind(0);
    ChooseBand(3);
    Click(form->chkSeikatu);
    ASSERT_EQ(form->cmbServiceTime->count(), 3);
    EXPECT_EQ(form->cmbServiceTime->itemText(0), "2時間以上2.5時間未満");
    EXPECT_EQ(form->cmbServiceTime->currentIndex(), -1);
    // Picks an option, so that the kept selection and the later reset can be told apart.
    Choose(form->cmbServiceTime, 1);

    Click(form->chkSeikatu);
    ExpectLayout(Row("continuation clear, band 3"));
    EXPECT_EQ(form->cmbServiceTime->count(), 3) << "un-ticking keeps the items";
    EXPECT_EQ(form->cmbServiceTime->currentIndex(), 1) << "and the selection, hidden";

    Click(form->chkSeikatu);
    ExpectLayout(Row("continuation ticked, band 3"));
    // Three again, not six: the list is emptied before it is filled.
    EXPECT_EQ(form->cmbServiceTime->count(), 3);
    EXPECT_EQ(form->cmbServiceTime->currentIndex(), -1);
}

// Unlike a body-care band, a change of band here leaves the two tick boxes and both addition lists
// as they were. A reset shared by both band lists would break this.
TEST_F(LayoutTest, LifeSupportBandChangeKeepsTheAdditions)
{
    ChooseKind(1);
    Choose(form->cmbSeikatu, 0);
    Click(form->chk2ninn);
    Click(form->chk3kyuu);
    Choose(form->cmbTimeKasan, 1);
    Choose(form->cmbJigyouKasan, 2);
    Choose(form->cmbSeikatu, 1);
    EXPECT_TRUE(form->chk2ninn->isChecked());
    EXPECT_TRUE(form->chk3kyuu->isChecked());
    EXPECT_EQ(form->cmbTimeKasan->currentIndex(), 1);
    EXPECT_EQ(form->cmbJigyouKasan->currentIndex(), 2);
}

// The table of searches, also run against the form model (tests/form).
class EachWindowSearch : public ::testing::TestWithParam<form_tables::WindowSearch> {};

// Each row runs in a fresh window, so no result from another row can be taken for its own.
TEST_P(EachWindowSearch, ShowsCodeNameAndUnits)
{
    const form_tables::WindowSearch& s = GetParam();
    QtFormPlayer player;
    player.Reset();
    std::vector<recording::Warning> warnings;
    for (const recording::Action& action : s.actions) {
        const auto raised = player.Perform(action);
        warnings.insert(warnings.end(), raised.begin(), raised.end());
    }
    // The rows list only the choices; the search is added here, and its warnings count too.
    const auto raised = player.Perform({"search", "", ""});
    warnings.insert(warnings.end(), raised.begin(), raised.end());
    EXPECT_TRUE(warnings.empty());
    const recording::Snapshot shown = player.State();
    // Snapshots hold escaped text, so the expected value goes through the same Escape before it is
    // compared.
    EXPECT_EQ(shown.at("txtCode.t"), recording::Escape(s.code));
    EXPECT_EQ(shown.at("txtName.t"), recording::Escape(s.name));
    EXPECT_EQ(shown.at("txtTanka.t"), recording::Escape(s.units));
}

// As with the layouts, the label becomes the test name, and a failure names the search.
INSTANTIATE_TEST_SUITE_P(Searches, EachWindowSearch, ::testing::ValuesIn(form_tables::WindowSearches()),
                         [](const auto& row) { return form_tables::TestName(row.param.label); });

}  // namespace

namespace {

// The unit field holds the largest count whole; a name too wide for its
// field keeps its end in view and gives the whole name as its tooltip.
TEST(ResultFields, ShowTheLargestCountWholeAndTheEndOfTheLongestName)
{
    QtFormPlayer player;
    player.Reset();
    // Takes the actions from the search table, so this test and the table cannot drift apart on
    // how the largest count is reached.
    for (const form_tables::WindowSearch& search : form_tables::WindowSearches()) {
        if (search.label == std::string("largest count")) {
            for (const recording::Action& action : search.actions) player.Perform(action);
        }
    }
    player.Perform({"search", "", ""});
    TForm1& form = player.Form();
    // Also stops the test if no row has that label, because the loop would then have performed
    // nothing.
    ASSERT_EQ(form.txtTanka->text(), "12,262");
    // Measured with the field's own font against the room inside it, so it holds for whichever
    // font the platform supplies.
    EXPECT_LE(QFontMetrics(form.txtTanka->font()).horizontalAdvance(form.txtTanka->text()),
              WindowLook::TextRoom(form.txtTanka));
    // Sets a floor, so the count cannot be made to fit by shrinking the font without limit.
    EXPECT_GE(form.txtTanka->font().pixelSize(), 12) << "still readable";

    player.Reset();
    for (const recording::Action& action : std::vector<recording::Action>{
             {"pick", "cmbService", "2"}, {"click", "chk3kyuu", ""}, {"pick", "cmbTimeKasan", "1"},
             {"pick", "cmbJigyouKasan", "3"}, {"search", "", ""}})
        player.Perform(action);
    TLabeledEdit* name = player.Form().txtName;
    ASSERT_EQ(name->text(), "通院等乗降介助･3級･夜朝･事Ⅲ");
    // Whether the name fits depends on the fonts of the machine, so both outcomes are allowed,
    // each with its own rule. A caret at the end keeps the last part in view, and the tooltip
    // gives the whole name.
    if (QFontMetrics(name->font()).horizontalAdvance(name->text()) > WindowLook::TextRoom(name)) {
        EXPECT_EQ(name->cursorPosition(), name->text().size()) << "the end in view";
        EXPECT_EQ(name->toolTip(), name->text());
    } else {
        // A name that fits needs no tooltip, and one left from an earlier, longer name would be
        // wrong.
        EXPECT_TRUE(name->toolTip().isEmpty());
    }
    // The accessible name stays the caption of the field, even when the tooltip carries the value.
    EXPECT_EQ(name->accessibleName(), "サービス名称");
}

}  // namespace
