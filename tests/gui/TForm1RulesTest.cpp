#include <QLabel>
#include <cctype>
#include <functional>
#include <map>
#include <stdexcept>
#include <string_view>

#include "FormDriver.h"
#include "window/WindowLook.h"

namespace {

// One row of the layout: the actions that lead there from a fresh window and
// what the window then shows. -1: not checked in that row.
struct LayoutRow {
    const char* label;
    std::function<void(FormTest&)> actions;
    int height;
    int buttons;
    int panel3;
    int chkSeikatu;
    int totalTimeRow;
    std::vector<const char*> seen;
    std::vector<const char*> unseen;
    const char* bandCaption;
    bool footerFollowsHeight = true;
};

class LayoutTest : public FormTest {
public:
    using FormTest::ChooseBand;
    using FormTest::ChooseKind;
    using FormTest::Click;
    using FormTest::TypeMinutes;
    TForm1& Form() { return *form; }

    QWidget* Named(const std::string& name)
    {
        const std::map<std::string, QWidget*> widgets = {
            {"Label2", form->Label2},
            {"cmbShintai", form->cmbShintai},
            {"cmbSeikatu", form->cmbSeikatu},
            {"Label3", form->Label3},
            {"Edit1", form->Edit1},
            {"Label7", form->Label7},
            {"chkSeikatu", form->chkSeikatu},
            {"Label6", form->Label6},
            {"cmbServiceTime", form->cmbServiceTime},
            {"Panel3", form->Panel3},
            {"chk2ninn", form->chk2ninn},
            {"chk3kyuu", form->chk3kyuu},
            {"cmbService", form->cmbService},
            {"btnSerch", form->btnSerch},
            {"Label8", form->Label8},
        };
        return widgets.at(name);
    }

    void ExpectLayout(const LayoutRow& row)
    {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(form->Height(), row.height);
        EXPECT_EQ(form->height(), row.height - WindowLook::FrameAllowance);
        EXPECT_EQ(form->btnSerch->y(), row.buttons);
        EXPECT_EQ(form->btnClose->y(), row.buttons);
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
        for (const char* name : row.seen) EXPECT_TRUE(Seen(Named(name))) << name << " should be seen";
        for (const char* name : row.unseen) EXPECT_FALSE(Seen(Named(name))) << name << " should not be seen";
        if (row.bandCaption != nullptr) {
            EXPECT_EQ(form->Label2->text(), QString::fromUtf8(row.bandCaption));
        }
    }
};

void Kind(FormTest& t, int k) { static_cast<LayoutTest&>(t).ChooseKind(k); }
void Band(FormTest& t, int b) { static_cast<LayoutTest&>(t).ChooseBand(b); }
void Tick(FormTest& t) { LayoutTest::Click(static_cast<LayoutTest&>(t).Form().chkSeikatu); }
void Minutes(FormTest& t, const char* m) { static_cast<LayoutTest&>(t).TypeMinutes(m); }

// clang-format off
const LayoutRow LayoutRows[] = {
    {"start", [](FormTest&) {}, 240, 140, 264, 208, 240, {"cmbService", "btnSerch", "Label8"},
     {"Label2", "cmbShintai", "cmbSeikatu", "Label3", "Edit1", "Label7", "chkSeikatu", "Label6", "cmbServiceTime"},
     nullptr},
    {"kind 0", [](FormTest& t) { Kind(t, 0); }, 280, 180, 286, -1, -1, {"Label2", "cmbShintai", "Panel3", "chk2ninn"},
     {"cmbSeikatu", "Label3", "Edit1", "Label7", "chkSeikatu", "Label6", "cmbServiceTime"}, "身体介護中心時間："},
    {"kind 1", [](FormTest& t) { Kind(t, 1); }, 280, 180, 182, -1, -1, {"Label2", "cmbSeikatu"},
     {"cmbShintai", "Panel3", "chk2ninn", "Label3", "Edit1", "Label7", "chkSeikatu", "Label6", "cmbServiceTime"},
     "サービス提供時間："},
    {"kind 2", [](FormTest& t) { Kind(t, 2); }, 388, 285, 120, -1, -1, {"Panel3", "chk3kyuu"},
     {"chk2ninn", "Label3", "Edit1", "Label7", "chkSeikatu", "Label6", "cmbServiceTime"}, nullptr},
    {"body-care band 8", [](FormTest& t) { Kind(t, 0), Band(t, 8); }, 500, 400, 240, 208, -1,
     {"Label3", "Edit1", "Label7", "chkSeikatu", "Panel3", "chk2ninn"}, {"Label6", "cmbServiceTime", "cmbSeikatu"},
     nullptr},
    {"body-care band 0", [](FormTest& t) { Kind(t, 0), Band(t, 0); }, 480, 370, 208, 178, -1,
     {"chkSeikatu", "Panel3"}, {"Label3", "Edit1", "Label7", "Label6", "cmbServiceTime"}, nullptr},
    {"body-care band 7", [](FormTest& t) { Kind(t, 0), Band(t, 7); }, 480, 370, 208, 178, -1,
     {"chkSeikatu", "Panel3"}, {"Label3", "Edit1", "Label7", "Label6", "cmbServiceTime"}, nullptr},
    {"life-support band 0", [](FormTest& t) { Kind(t, 1), FormTest::Choose(static_cast<LayoutTest&>(t).Form().cmbSeikatu, 0); },
     460, 345, 182, -1, -1, {"Panel3", "chk2ninn", "cmbSeikatu"}, {"cmbShintai", "chkSeikatu"}, nullptr},
    {"life-support band 1", [](FormTest& t) { Kind(t, 1), FormTest::Choose(static_cast<LayoutTest&>(t).Form().cmbSeikatu, 1); },
     460, 345, 182, -1, -1, {"Panel3"}, {"chkSeikatu"}, nullptr},
    {"continuation ticked, band 3", [](FormTest& t) { Kind(t, 0), Band(t, 3), Tick(t); }, 520, 420, 256, 178, 210,
     {"chkSeikatu", "Label6", "cmbServiceTime", "Panel3"}, {"Edit1"}, nullptr},
    {"continuation ticked, band 8", [](FormTest& t) { Kind(t, 0), Band(t, 8), Minutes(t, "300"), Tick(t); }, 550, 450,
     286, 208, 240, {"chkSeikatu", "Label6", "cmbServiceTime", "Edit1", "Panel3"}, {}, nullptr},
    {"continuation clear, band 8", [](FormTest& t) { Kind(t, 0), Band(t, 8), Minutes(t, "300"), Tick(t), Tick(t); },
     500, 400, 240, 208, 240, {"chkSeikatu", "Edit1"}, {"Label6", "cmbServiceTime"}, nullptr},
    {"continuation clear, band 3", [](FormTest& t) { Kind(t, 0), Band(t, 3), Tick(t), Tick(t); }, 480, 370, 208, 178,
     210, {"chkSeikatu"}, {"Label6", "cmbServiceTime"}, nullptr},
    // Rows no user action reaches (a list never reports "nothing chosen"),
    // run from code to pin the rules' own cases.
    {"no kind", [](FormTest& t) {
         Kind(t, 0);
         auto& form = static_cast<LayoutTest&>(t).Form();
         form.cmbService->setCurrentIndex(-1);
         form.cmbServiceChange();
     },
     // Only the height changes here; the footer stays where kind 0 put it.
     240, 180, 286, -1, -1, {"Label2", "cmbShintai"}, {}, nullptr, false},
    {"body-care band none", [](FormTest& t) {
         Kind(t, 0), Band(t, 8);
         auto& form = static_cast<LayoutTest&>(t).Form();
         form.cmbShintai->setCurrentIndex(-1);
         form.cmbShintaiChange();
     },
     480, 370, 208, 178, -1, {"chkSeikatu"}, {"Label3", "Edit1", "Label7"}, nullptr},
    {"continuation ticked, no band", [](FormTest& t) {
         Kind(t, 0), Band(t, 3);
         auto& form = static_cast<LayoutTest&>(t).Form();
         form.cmbShintai->setCurrentIndex(-1);
         form.chkSeikatu->setChecked(true);
     },
     480, 370, 208, 178, 240, {"Label6", "cmbServiceTime"}, {}, nullptr},
};
// clang-format on

const LayoutRow& Row(std::string_view label)
{
    for (const LayoutRow& row : LayoutRows) {
        if (row.label == label) return row;
    }
    throw std::invalid_argument("no layout row " + std::string(label));
}

std::string TestName(std::string_view label)
{
    std::string name;
    for (const char c : label) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class EachLayout : public LayoutTest, public ::testing::WithParamInterface<LayoutRow> {};

TEST_P(EachLayout, PlacesAndShowsTheControlsOfItsState)
{
    ASSERT_NO_FATAL_FAILURE(GetParam().actions(*this));
    ExpectLayout(GetParam());
    EXPECT_TRUE(warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, EachLayout, ::testing::ValuesIn(LayoutRows),
                         [](const auto& row) { return TestName(row.param.label); });

TEST_F(LayoutTest, NoBandLeavesTheTotalTimeListEmpty)
{
    Row("continuation ticked, no band").actions(*this);
    EXPECT_EQ(form->cmbServiceTime->count(), 0);
}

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
    ChooseKind(0);
    ExpectLayout(Row("kind 0"));
    EXPECT_EQ(form->cmbShintai->currentIndex(), -1);
    EXPECT_FALSE(form->chk2ninn->isChecked());
    EXPECT_EQ(form->Edit1->text(), "300") << "hidden, not emptied, until a band is chosen";
}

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

struct RefusedMinutes {
    const char* minutes;
    const char* warning;
};
const char* const NotANumber = "4時間以上サービスの身体介護中心提供時間に、\n数値を入力してください。";
const char* const TooFew = "4時間以上サービスの身体介護中心提供時間には、\n240分以上を入力してください。";

class RefusedTick : public LayoutTest, public ::testing::WithParamInterface<RefusedMinutes> {};

TEST_P(RefusedTick, WarnsThenEndsClearWithTheMinutesKept)
{
    const RefusedMinutes& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(ChooseKind(0));
    ASSERT_NO_FATAL_FAILURE(ChooseBand(8));
    TypeMinutes(c.minutes);
    ASSERT_NO_FATAL_FAILURE(Click(form->chkSeikatu));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, QString::fromUtf8(c.warning));
    EXPECT_TRUE(warnings[0].continuationTicked) << "ticked while the warning is open";
    EXPECT_FALSE(form->chkSeikatu->isChecked());
    ExpectLayout(Row("continuation clear, band 8"));
    EXPECT_EQ(form->Edit1->text(), QString::fromUtf8(c.minutes));
    EXPECT_EQ(form->cmbServiceTime->count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Minutes, RefusedTick,
                         ::testing::Values(RefusedMinutes{"", NotANumber}, RefusedMinutes{"2.5", NotANumber},
                                           RefusedMinutes{"-", NotANumber}, RefusedMinutes{"239", TooFew},
                                           RefusedMinutes{"-5", TooFew}, RefusedMinutes{"0", TooFew}),
                         [](const auto& row) {
                             return TestName(std::string("minutes_") +
                                             (*row.param.minutes == '\0' ? "empty" : row.param.minutes));
                         });

TEST_F(LayoutTest, AcceptedTickBuildsTheOptionsFromTheMinutes)
{
    ChooseKind(0);
    ChooseBand(8);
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
    ASSERT_EQ(Shown().code, "116711");
    ASSERT_EQ(Shown().name, "身体9生活1");
    const Result before = Shown();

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
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_FALSE(warnings[1].continuationTicked);
    ExpectLayout(Row("continuation clear, band 8"));
}

TEST_F(LayoutTest, PanelCoversTheBandRowForHospitalRides)
{
    ChooseKind(0);
    ChooseBand(3);
    ChooseKind(2);
    EXPECT_FALSE(form->cmbShintai->isHidden()) << "the band row keeps its state beneath the panel";
    EXPECT_EQ(form->cmbShintai->currentIndex(), -1);
    EXPECT_TRUE(form->Panel3->geometry().contains(form->cmbShintai->geometry()));
    const QObjectList stacking = form->children();
    EXPECT_GT(stacking.indexOf(form->Panel3), stacking.indexOf(form->cmbShintai)) << "the panel stands in front";
    EXPECT_GT(stacking.indexOf(form->Panel3), stacking.indexOf(form->cmbSeikatu));
    EXPECT_EQ(form->Label2->text(), "身体介護中心時間：");

    ChooseKind(1);
    EXPECT_TRUE(Seen(form->cmbSeikatu));
    EXPECT_FALSE(Seen(form->cmbShintai));
    ChooseKind(0);
    EXPECT_TRUE(Seen(form->cmbShintai));
    EXPECT_FALSE(Seen(form->cmbSeikatu));
}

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
    Choose(form->cmbServiceTime, 1);

    Click(form->chkSeikatu);
    ExpectLayout(Row("continuation clear, band 3"));
    EXPECT_EQ(form->cmbServiceTime->count(), 3) << "un-ticking keeps the items";
    EXPECT_EQ(form->cmbServiceTime->currentIndex(), 1) << "and the selection, hidden";

    Click(form->chkSeikatu);
    ExpectLayout(Row("continuation ticked, band 3"));
    EXPECT_EQ(form->cmbServiceTime->count(), 3);
    EXPECT_EQ(form->cmbServiceTime->currentIndex(), -1);
}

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

// Searches the window can reach, each from a fresh window.
struct WindowSearch {
    const char* label;
    std::function<void(LayoutTest&, TForm1&)> actions;
    const char* code;
    const char* name;
    const char* shown;
};

const WindowSearch WindowSearches[] = {
    {"band 0", [](LayoutTest& t, TForm1&) { t.ChooseKind(0), t.ChooseBand(0); }, "111111", "身体介護1", "254"},
    {"band 2, grade-3, midnight, establishment II",
     [](LayoutTest& t, TForm1& f) {
         t.ChooseKind(0), t.ChooseBand(2), LayoutTest::Click(f.chk3kyuu);
         FormTest::Choose(f.cmbTimeKasan, 2), FormTest::Choose(f.cmbJigyouKasan, 2);
     },
     "112561", "身体3･3級･深夜･事Ⅱ", "675"},
    {"band 6, grade-3",
     [](LayoutTest& t, TForm1& f) { t.ChooseKind(0), t.ChooseBand(6), LayoutTest::Click(f.chk3kyuu); }, "111731",
     "身体介護7･3級", "641"},
    {"band 8, 269", [](LayoutTest& t, TForm1&) { t.ChooseKind(0), t.ChooseBand(8), t.TypeMinutes("269"); }, "111911",
     "身体介護9", "1,082"},
    {"band 8, 270", [](LayoutTest& t, TForm1&) { t.ChooseKind(0), t.ChooseBand(8), t.TypeMinutes("270"); }, "111911",
     "身体介護9", "1,165"},
    {"band 8, 999", [](LayoutTest& t, TForm1&) { t.ChooseKind(0), t.ChooseBand(8), t.TypeMinutes("999"); }, "111911",
     "身体介護9", "3,157"},
    {"band 8, 870, grade-3",
     [](LayoutTest& t, TForm1& f) {
         t.ChooseKind(0), t.ChooseBand(8), t.TypeMinutes("870"), LayoutTest::Click(f.chk3kyuu);
     },
     "111931", "身体介護9･3級", "1,978"},
    {"band 8, $FF", [](LayoutTest& t, TForm1& f) { t.ChooseKind(0), t.ChooseBand(8), f.Edit1->SetText("$FF"); },
     "111911", "身体介護9", "1,082"},
    {"continuation option 2, establishment I",
     [](LayoutTest& t, TForm1& f) {
         t.ChooseKind(0), t.ChooseBand(1), LayoutTest::Click(f.chkSeikatu);
         FormTest::Choose(f.cmbServiceTime, 2), FormTest::Choose(f.cmbJigyouKasan, 1);
     },
     "112085", "身2生3･事Ⅰ", "781"},
    {"band 8, 300, continuation option 0, establishment II",
     [](LayoutTest& t, TForm1& f) {
         t.ChooseKind(0), t.ChooseBand(8), t.TypeMinutes("300"), LayoutTest::Click(f.chkSeikatu);
         FormTest::Choose(f.cmbServiceTime, 0), FormTest::Choose(f.cmbJigyouKasan, 2);
     },
     "112871", "身9生1･事Ⅱ", "1,464"},
    {"largest count",
     [](LayoutTest& t, TForm1& f) {
         t.ChooseKind(0), t.ChooseBand(8), t.TypeMinutes("999"), LayoutTest::Click(f.chkSeikatu);
         FormTest::Choose(f.cmbServiceTime, 2), LayoutTest::Click(f.chk2ninn);
         FormTest::Choose(f.cmbTimeKasan, 2), FormTest::Choose(f.cmbJigyouKasan, 1);
     },
     "112444", "身9生3･2人･深夜･事Ⅰ", "12,262"},
    {"life support 1, two carers, early/late",
     [](LayoutTest& t, TForm1& f) {
         t.ChooseKind(1), FormTest::Choose(f.cmbSeikatu, 1), LayoutTest::Click(f.chk2ninn);
         FormTest::Choose(f.cmbTimeKasan, 1);
     },
     "117322", "生活援助3･2人･夜朝", "728"},
    {"life support 1, grade-3, establishment I",
     [](LayoutTest& t, TForm1& f) {
         t.ChooseKind(1), FormTest::Choose(f.cmbSeikatu, 1), LayoutTest::Click(f.chk3kyuu);
         FormTest::Choose(f.cmbJigyouKasan, 1);
     },
     "118019", "生活3･3級･事Ⅰ", "245"},
    {"life support 0, establishment III",
     [](LayoutTest& t, TForm1& f) {
         t.ChooseKind(1), FormTest::Choose(f.cmbSeikatu, 0), FormTest::Choose(f.cmbJigyouKasan, 3);
     },
     "118049", "生活2･事Ⅲ", "252"},
    {"hospital ride, grade-3, establishment I",
     [](LayoutTest& t, TForm1& f) {
         t.ChooseKind(2), LayoutTest::Click(f.chk3kyuu), FormTest::Choose(f.cmbJigyouKasan, 1);
     },
     "118134", "通院等乗降介助･3級･事Ⅰ", "84"},
    {"hospital ride, establishment III",
     [](LayoutTest& t, TForm1& f) { t.ChooseKind(2), FormTest::Choose(f.cmbJigyouKasan, 3); }, "118171",
     "通院等乗降介助･事Ⅲ", "110"},
    {"time of day empty item",
     [](LayoutTest& t, TForm1& f) { t.ChooseKind(0), t.ChooseBand(0), FormTest::Choose(f.cmbTimeKasan, 0); }, "111111",
     "身体介護1", "254"},
};

class EachWindowSearch : public LayoutTest, public ::testing::WithParamInterface<WindowSearch> {};

TEST_P(EachWindowSearch, ShowsCodeNameAndUnits)
{
    const WindowSearch& s = GetParam();
    ASSERT_NO_FATAL_FAILURE(s.actions(*this, *form));
    Search();
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(Shown().code, s.code);
    EXPECT_EQ(Shown().name, s.name);
    EXPECT_EQ(Shown().units, s.shown);
}

INSTANTIATE_TEST_SUITE_P(Searches, EachWindowSearch, ::testing::ValuesIn(WindowSearches),
                         [](const auto& row) { return TestName(row.param.label); });

}  // namespace
