// The box that fills the form from a visit's clock times: what it shows for
// the kind in the form, and that Enter fills the form through its own rules
// to the code the times give.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeardView.h"
#include "form/FormPresenter.h"
#include "form/TimeEntry.h"

namespace {

using form::ControlId;
using form::TimeEntry;

// The form after the user picked these, as a user would.
form::FormPresenter& Picked(form::FormPresenter& presenter, std::vector<std::pair<ControlId, int>> picks)
{
    presenter.Start();
    // The picks run in the order given, so a list whose entries depend on the kind of service has
    // to come after cmbService.
    for (const auto& [list, index] : picks) presenter.Pick(list, index);
    return presenter;
}

TEST(TimeEntryTest, ShowsWhatTheTimesGiveForTheKindInTheForm)
{
    struct Case {
        const char* label;
        std::vector<std::pair<ControlId, int>> picks;
        const char* start;
        const char* end;
        const char* minutes;
        const char* bandCaption;
        const char* band;
        const char* addition;
        bool canAccept;
        const char* message;
    };
    // 18:30 to 19:40 is 70 minutes and falls into the range from 60 to under 90. The open range
    // shows its minutes as well, 305 for 8:00 to 13:05. Twenty minutes of life support has no
    // range to pick and can still be accepted, and so can the visit from 7:50, whose message only
    // asks the user to check. A missing end gives no message, as the user is not done yet. The
    // long text has 40 digits and an x: the quote keeps 40 characters and puts … for the rest.
    const Case cases[] = {
        {"body care", {{ControlId::cmbService, 0}}, "18:30", "19:40", "70 分", "身体介護中心時間",
         "１時間以上１時間半未満", "夜間早朝の場合", true, ""},
        {"four hours and more", {{ControlId::cmbService, 0}}, "8:00", "13:05", "305 分", "身体介護中心時間",
         "４時間以上（305 分）", "なし", true, ""},
        {"life support under its first range", {{ControlId::cmbService, 1}}, "9:00", "9:20", "20 分",
         "生活援助中心時間", "選べる区分がありません（３０分未満）", "なし", true, ""},
        {"a long visit that only starts in the hours", {{ControlId::cmbService, 0}}, "7:50", "8:50", "60 分",
         "身体介護中心時間", "１時間以上１時間半未満", "夜間早朝の場合", true,
         "開始時刻は加算の時間帯ですが、サービス提供時間の半分以上がその時間帯の外です。長時間のサービスでは加算を算定できないことがあります。確かめてください。"},
        {"no kind chosen", {}, "18:30", "19:40", "", "", "", "", false, "先にサービス内容を選んでください。"},
        {"one time only", {{ControlId::cmbService, 0}}, "18:30", "", "", "", "", "", false, ""},
        {"a time that is no time", {{ControlId::cmbService, 0}}, "18:30", "19時", "", "", "", "", false,
         "終了時刻: 「19時」は時刻として読めません。"},
        {"a start that is no time", {{ControlId::cmbService, 0}}, "18:3O", "19:40", "", "", "", "", false,
         "開始時刻: 「18:3O」は時刻として読めません。"},
        {"equal times", {{ControlId::cmbService, 0}}, "9:00", "09:00", "", "", "", "", false,
         "開始時刻: 「9:00～09:00」は開始と終了が同じ時刻です。"},
        {"a long text quoted as every message quotes one", {{ControlId::cmbService, 0}}, "9:00",
         "0123456789012345678901234567890123456789x", "", "", "", "", false,
         "終了時刻: 「0123456789012345678901234567890123456789…」は時刻として読めません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HeardView view;
        form::FormPresenter presenter(view);
        Picked(presenter, c.picks);
        // The entry reads the kind of service from the form's choices, so the picks have to be
        // made before it is built. Without a pick it can only ask for the kind.
        TimeEntry entry(presenter.Model().State().choices);
        entry.SetStart(c.start);
        entry.SetEnd(c.end);
        const form::TimePicture p = entry.Picture();
        // The box shows the times as they were typed, also when they cannot be read: "19時" stays
        // "19時".
        EXPECT_EQ(p.start, c.start);
        EXPECT_EQ(p.end, c.end);
        EXPECT_EQ(p.minutes, c.minutes);
        EXPECT_EQ(p.bandCaption, c.bandCaption);
        EXPECT_EQ(p.band, c.band);
        EXPECT_EQ(p.addition, c.addition);
        EXPECT_EQ(p.canAccept, c.canAccept);
        // Chosen holds a value exactly when the picture says the times can be accepted, so callers
        // must look at one of them before they dereference it.
        EXPECT_EQ(entry.Chosen().has_value(), c.canAccept);
        EXPECT_EQ(p.message, c.message);
    }
}

TEST(TimeEntryTest, EnterFillsTheFormAndSearches)
{
    HeardView view;
    form::FormPresenter presenter(view);
    Picked(presenter, {{ControlId::cmbService, 0}});
    presenter.SetTick(ControlId::chk2ninn, true);
    TimeEntry entry(presenter.Model().State().choices);
    entry.SetStart("18:30");
    entry.SetEnd("19:40");
    // The spoken text joins the parts of the picture into one sentence, each with its caption.
    EXPECT_EQ(entry.Spoken(), "サービス提供時間 70 分、身体介護中心時間 １時間以上１時間半未満、時間帯加算 夜間早朝の場合");
    // Fill runs the search too: the code is there without a separate call. The 70 minutes select
    // entry 2 of the body care list, and the start at 18:30 selects entry 1 of the addition list.
    presenter.Fill(*entry.Chosen());
    const form::FormPicture& form = presenter.Picture();
    EXPECT_EQ(form[ControlId::cmbShintai].selection, 2);
    EXPECT_EQ(form[ControlId::cmbTimeKasan].selection, 1);
    EXPECT_EQ(form[ControlId::txtCode].text, "111322") << "the two carers ticked before stay ticked";
    EXPECT_EQ(view.warnings, std::vector<std::string>{});

    // Body care followed by life support: the times are the whole service's.
    HeardView second;
    form::FormPresenter continued(second);
    Picked(continued, {{ControlId::cmbService, 0}, {ControlId::cmbShintai, 1}});
    continued.SetTick(ControlId::chkSeikatu, true);
    // Built only after the range and the tick, since both belong to the choices that decide which
    // list the times are for.
    TimeEntry whole(continued.Model().State().choices);
    whole.SetStart("9:00");
    whole.SetEnd("10:40");
    // With life support following, the range is that of the whole service and the caption changes
    // with it. 9:00 to 10:40 is 100 minutes, between 90 and 120.
    EXPECT_EQ(whole.Picture().bandCaption, "サービス提供全体時間");
    EXPECT_EQ(whole.Picture().band, "1.5時間以上2時間未満");
    continued.Fill(*whole.Chosen());
    EXPECT_EQ(continued.Picture()[ControlId::txtCode].text, "115211");
}

// A screen reader hears a problem when its kind changes, not again at each
// key while it stands; what the times give each time it changes.
TEST(TimeEntryTest, APatternOfKeysIsHeardOncePerChange)
{
    HeardView view;
    form::FormPresenter presenter(view);
    Picked(presenter, {{ControlId::cmbService, 0}});
    TimeEntry entry(presenter.Model().State().choices);
    entry.SetStart("9:00");
    std::vector<std::string> heard;
    // Begins with what is spoken while only the start is set, so that this state is not counted as
    // a change.
    std::string last = entry.Spoken();
    // The first four texts are all unreadable and are heard once, so the sentence goes on quoting
    // "1" while the user types up to "10:0". "10:00" gives 60 minutes, "10:00x" is a new problem
    // and "10:00xy" the same one. "9:00" equals the start, "9:0" is unreadable again and "9:05"
    // gives 5 minutes. Ten texts make six sentences.
    for (const char* typed : {"1", "10", "10:", "10:0", "10:00", "10:00x", "10:00xy", "9:00", "9:0", "9:05"}) {
        entry.SetEnd(typed);
        if (entry.Spoken() != last) heard.push_back(last = entry.Spoken());
    }
    const std::vector<std::string> expected = {
        "終了時刻: 「1」は時刻として読めません。",
        "サービス提供時間 60 分、身体介護中心時間 １時間以上１時間半未満、時間帯加算 なし",
        "終了時刻: 「10:00x」は時刻として読めません。",
        "開始時刻: 「9:00～9:00」は開始と終了が同じ時刻です。",
        "終了時刻: 「9:0」は時刻として読めません。",
        "サービス提供時間 5 分、身体介護中心時間 ３０分未満、時間帯加算 なし",
    };
    EXPECT_EQ(heard, expected);
    // The examples of how a time may be written are shown on the box and must not be read out with
    // each problem.
    for (const std::string& said : heard) EXPECT_EQ(said.find("9:45、"), std::string::npos) << "the forms are on the box";
}

TEST(TimeEntryTest, TheBoxLayoutKeepsEveryPartInsideAndApart)
{
    const form::times::BoxLayout& at = form::times::Layout();
    // Only the parts listed here are checked, so a part added to the layout has to be added here
    // as well.
    const std::vector<form::Rect> parts = {at.startCaption,   at.start,    at.endCaption,      at.end,
                                           at.forms,          at.minutesCaption, at.minutes, at.bandCaption,
                                           at.band,           at.additionCaption, at.addition, at.message,
                                           at.ok,             at.cancel};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const form::Rect& r = parts[i];
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.left + r.width, at.width) << i;
        EXPECT_LE(r.top + r.height, at.height) << i;
        // Comparing with the earlier parts only takes each pair once. Two parts are apart when one
        // ends where the other begins or before it, in either direction, so edges may touch.
        for (std::size_t j = 0; j < i; ++j) {
            const form::Rect& o = parts[j];
            const bool apart = r.left >= o.left + o.width || o.left >= r.left + r.width || r.top >= o.top + o.height ||
                               o.top >= r.top + r.height;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    }
}

}  // namespace
