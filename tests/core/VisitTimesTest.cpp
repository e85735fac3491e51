// A visit given by its clock times: the minutes, the band of the window's
// lists and the time-of-day addition its start falls in.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "catalogue/ChoiceLists.h"
#include "search/VisitTimes.h"

namespace {

// Both readings of a text are minutes after midnight, so 9:45 is 9 * 60 + 45 = 585. An end may
// also be 1440, the close of the day, which a start may not: 24:00 and a fraction that rounds up
// to a whole day give a value only in the third column.
TEST(ClockTimes, TheFormsOfficesWrite)
{
    struct Case {
        const char* text;
        // Empty where the text must be refused, which is not the same as 0: midnight itself is a
        // valid start.
        std::optional<std::int32_t> start;  // as a start
        std::optional<std::int32_t> end;    // as an end
    };
    // Seconds are read but dropped, so 9:45:59 is still 585, while 9:45:60 spoils the whole text.
    // On the 12-hour clock 12 stands for 0: 12:30 AM is 30 and 12:00 PM is 720. A date must exist,
    // so 29 February passes in 2028 and not in 2027, yet it adds nothing to the minutes. A
    // fraction is multiplied by 1440 and rounded: 0.0003472 gives 0.49997 and so 0, 0.0003473
    // gives 0.50011 and so 1.
    const Case cases[] = {
        {"9:45", 585, 585},        {"09:45", 585, 585},   {"9:45:00", 585, 585}, {"9:45:59", 585, 585},
        {"９：４５", 585, 585},    {"9時45分", 585, 585}, {"９時４５分", 585, 585}, {" 9:45 ", 585, 585},
        {"0:00", 0, 0},            {"23:59", 1439, 1439}, {"24:00", std::nullopt, 1440},
        {"24:01", std::nullopt, std::nullopt}, {"25:00", std::nullopt, std::nullopt},
        {"9:60", std::nullopt, std::nullopt},  {"9:5", std::nullopt, std::nullopt},
        {"945", std::nullopt, std::nullopt},   {"9.45", std::nullopt, std::nullopt},
        {"9:45:60", std::nullopt, std::nullopt}, {"9時45", std::nullopt, std::nullopt},
        {"9時", std::nullopt, std::nullopt},    {"", std::nullopt, std::nullopt},
        {"-1:00", std::nullopt, std::nullopt},  {"123:00", std::nullopt, std::nullopt},
        {"\xff", std::nullopt, std::nullopt},
        // As spreadsheets write them: 12-hour, 午前/午後, blanks of any width.
        {"9:45 AM", 585, 585},     {"09:45:00 PM", 1305, 1305}, {"9:45AM", 585, 585}, {"9:45pm", 1305, 1305},
        {"12:00 AM", 0, 0},        {"12:30 AM", 30, 30},        {"12:00 PM", 720, 720}, {"0:15 PM", 735, 735},
        {"13:00 PM", std::nullopt, std::nullopt}, {"9 AM", std::nullopt, std::nullopt},
        {"9:45 A", std::nullopt, std::nullopt},   {"AM 9:45", std::nullopt, std::nullopt},
        {"午前 9:45", 585, 585},   {"午後2:00", 840, 840},      {"午前9時05分", 545, 545}, {"午後 12:00", 720, 720},
        {"午前　9:45", 585, 585},  {"午前 9:45 PM", std::nullopt, std::nullopt}, {"午後13:00", std::nullopt, std::nullopt},
        {"　9:45　", 585, 585},    {"\t9:45", 585, 585},
        {"12:00 AM", 0, 0},        {"24:00 PM", std::nullopt, std::nullopt},
        // A date before the time.
        {"2027/01/15 09:00", 540, 540}, {"2027-01-15 09:00:00", 540, 540}, {"2027/1/5 9:00", 540, 540},
        {"1899/12/30 09:00", 540, 540}, {"2027-01-15T09:00", 540, 540},    {"2027/01/15  午後 2:00", 840, 840},
        {"2027/01/15 24:00", std::nullopt, 1440}, {"2027/02/29 9:00", std::nullopt, std::nullopt},
        {"2028/02/29 9:00", 540, 540},  {"2027/13/01 9:00", std::nullopt, std::nullopt},
        {"2027/01/15", std::nullopt, std::nullopt}, {"2027/01-15 9:00", std::nullopt, std::nullopt},
        {"2027/01/159:00", std::nullopt, std::nullopt}, {"27/01/15 9:00", std::nullopt, std::nullopt},
        // A fraction of a day, to the nearest minute.
        {"0.375", 540, 540},       {"0", 0, 0},               {"0.40625", 585, 585}, {"0.0003472", 0, 0},
        {"0.0003473", 1, 1},       {"0.99999", std::nullopt, 1440}, {"0.999", 1439, 1439},
        {"0.3750000000000000001", 540, 540}, {"1", std::nullopt, std::nullopt}, {"1.0", std::nullopt, std::nullopt},
        {"0.", std::nullopt, std::nullopt}, {".5", std::nullopt, std::nullopt}, {"0.5x", std::nullopt, std::nullopt},
        {"-0.5", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The flag says whether the text is read as an end. Each text goes through both ways, so a
        // form accepted for one and refused for the other by mistake shows up.
        EXPECT_EQ(ParseClockTime(c.text, false), c.start);
        EXPECT_EQ(ParseClockTime(c.text, true), c.end);
    }
}

// Two dates say which day a visit ends on: no next-day rule, and an end
// before its start, or a day or more after it, is no visit.
TEST(ClockTimes, DatedTimesLastFromOneToTheOther)
{
    // A kind has to be set before timing: TimeVisit answers NoKind when it is -1, and these cases
    // would then never reach the rule about dates.
    TSearchConditions body;
    body.ServiceKind = ChoiceLists::BodyCare;
    // Each case fills either minutes or problem. From 22:00 on the 15th to 01:00 on the 16th is
    // 120 minutes up to midnight and 60 after it, 180 in all; the pair over the end of January
    // shows that the day count crosses months. In the last case 0.041666 of a day is 59.999
    // minutes, which rounds to 1:00 and gives 180 again.
    const struct {
        const char* start;
        const char* end;
        std::optional<std::int32_t> minutes;
        std::optional<TimeProblem> problem;
    } cases[] = {
        {"2027/01/15 22:00", "2027/01/16 01:00", 180, {}},
        {"2027/01/15 09:00", "2027/01/15 10:10", 70, {}},
        {"2027/01/31 23:30", "2027/02/01 0:30", 60, {}},
        {"2027/01/15 10:00", "2027/01/15 09:00", {}, TimeProblem::EndBeforeStart},
        {"2027/01/15 09:00", "2027/01/16 09:00", {}, TimeProblem::DayOrLonger},
        {"2027/01/15 09:00", "2027/01/15 09:00", {}, TimeProblem::SameTimes},
        {"1899/12/30 09:00", "1899/12/30 09:45", 45, {}},
        // One dated, the other not: the times of day, as ever.
        {"2027/01/15 22:00", "1:00", 180, {}},
        {"22:00", "0.041666", 180, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " to " + c.end);
        // The answer is a variant holding either the timed visit or the reason there is none, so
        // each branch below first asserts which one it got; std::get on the other would throw.
        const auto timed = TimeVisit(body, c.start, c.end);
        if (c.problem) {
            ASSERT_TRUE(std::holds_alternative<TimeProblem>(timed));
            EXPECT_EQ(std::get<TimeProblem>(timed), *c.problem);
        } else {
            ASSERT_TRUE(std::holds_alternative<TTimedVisit>(timed));
            EXPECT_EQ(std::get<TTimedVisit>(timed).minutes, *c.minutes);
        }
    }
}

// The bounds belong to the hours they open: 6:00 is already early and 8:00 already daytime. Each
// change of hours is tested on its last minute before and its first minute after, so a comparison
// off by one minute fails.
TEST(ClockTimes, TheAdditionGoesByTheStartsHour)
{
    // An addition of 0 means none applies. The hours of Midnight run over the end of the day, from
    // 22:00 to 5:59, so both 22:00 and 00:00 have to give it.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"05:59", ChoiceLists::Midnight},  {"06:00", ChoiceLists::EarlyLate}, {"07:59", ChoiceLists::EarlyLate},
        {"08:00", 0},                      {"17:59", 0},                      {"18:00", ChoiceLists::EarlyLate},
        {"21:59", ChoiceLists::EarlyLate}, {"22:00", ChoiceLists::Midnight},  {"00:00", ChoiceLists::Midnight},
    };
    for (const auto& [text, addition] : cases) {
        SCOPED_TRACE(text);
        // The parsed value is dereferenced unchecked, so a case added here must be a text that can
        // be read as a start.
        EXPECT_EQ(TimeOfDayAt(*ParseClockTime(text, false)), addition);
    }
}

// Builds the conditions as they stand before the times are entered. A band of -1 means none is
// chosen, which matters only with the continuation, where the body care already given has to be
// known; the minutes go with band 8, which has no upper limit of its own.
TSearchConditions Kind(std::int32_t kind, bool continuation = false, std::int32_t band = -1, std::string minutes = {})
{
    TSearchConditions c;
    c.ServiceKind = kind;
    c.ContinueLifeSupport = continuation;
    c.BodyCareBand = band;
    c.BodyCareMinutes = std::move(minutes);
    return c;
}

TEST(ClockTimes, BandsFromTheWindowsLists)
{
    constexpr std::int32_t Body = ChoiceLists::BodyCare, Life = ChoiceLists::LifeSupport,
                           Ride = ChoiceLists::HospitalRide;
    struct Case {
        const char* label;
        TSearchConditions conditions;
        const char* start;
        const char* end;
        std::int32_t minutes;
        // Which of these is filled depends on the conditions: the body-care band for body care
        // alone, the life-support band for life support, the total-time item when the continuation
        // is on, and none for a hospital ride. Empty means the list is left out of the answer,
        // while a life-support band of -1 is an answer: the visit is shorter than the first range.
        std::optional<std::int32_t> band, lifeBand, totalTime;
        // Filled only with band 8, where the list no longer tells the length and the minutes have
        // to be written out.
        std::optional<std::string> boxMinutes;
        std::int32_t timeOfDay;
        // True when the start brings an addition but less than half of the visit lies in that
        // addition's hours.
        bool check;
    };
    // Body-care bands go up by half hours and stop at 8: 70 minutes is band 2, 239 is band 7, and
    // both 240 and 420 are band 8. For the check, 7:50 to 8:50 has 10 of its 60 minutes before
    // 8:00 and is marked, while 7:00 to 9:00 has exactly 60 of 120 and is not.
    const Case cases[] = {
        {"29 minutes", Kind(Body), "10:00", "10:29", 29, 0, {}, {}, {}, 0, false},
        {"30 minutes", Kind(Body), "10:00", "10:30", 30, 1, {}, {}, {}, 0, false},
        {"18:30 to 19:40", Kind(Body), "18:30", "19:40", 70, 2, {}, {}, {}, ChoiceLists::EarlyLate, false},
        {"239 minutes", Kind(Body), "9:00", "12:59", 239, 7, {}, {}, {}, 0, false},
        {"240 minutes: the minutes in the box", Kind(Body), "9:00", "13:00", 240, 8, {}, {}, "240", 0, false},
        {"across midnight", Kind(Body), "23:30", "0:30", 60, 2, {}, {}, {}, ChoiceLists::Midnight, false},
        {"to 24:00", Kind(Body), "23:00", "24:00", 60, 2, {}, {}, {}, ChoiceLists::Midnight, false},
        {"life support under its first range", Kind(Life), "9:00", "9:29", 29, {}, -1, {}, {}, 0, false},
        {"life support, 30 minutes", Kind(Life), "9:00", "9:30", 30, {}, 0, {}, {}, 0, false},
        {"life support, 59 minutes", Kind(Life), "9:00", "9:59", 59, {}, 0, {}, {}, 0, false},
        {"life support, an hour", Kind(Life), "9:00", "10:00", 60, {}, 1, {}, {}, 0, false},
        {"hospital ride: no band", Kind(Ride), "6:10", "6:40", 30, {}, {}, {}, {}, ChoiceLists::EarlyLate, false},
        {"the whole service after body care of band 1", Kind(Body, true, 1), "9:00", "10:40", 100, {}, {}, 1, {}, 0,
         false},
        {"its first item", Kind(Body, true, 1), "9:00", "10:00", 60, {}, {}, 0, {}, 0, false},
        {"its last item and on", Kind(Body, true, 1), "9:00", "14:00", 300, {}, {}, 2, {}, 0, false},
        {"after four hours of body care", Kind(Body, true, 8, "300"), "8:00", "14:00", 360, {}, {}, 1, {}, 0, false},
        {"07:50 to 08:50: the start's hours hold little", Kind(Body), "7:50", "8:50", 60, 2, {}, {}, {},
         ChoiceLists::EarlyLate, true},
        {"21:00 to 24:00", Kind(Body), "21:00", "24:00", 180, 6, {}, {}, {}, ChoiceLists::EarlyLate, true},
        {"half in its hours is enough", Kind(Body), "7:00", "9:00", 120, 4, {}, {}, {}, ChoiceLists::EarlyLate, false},
        {"深夜 across midnight, all in its hours", Kind(Body), "22:30", "5:30", 420, 8, {}, {}, "420",
         ChoiceLists::Midnight, false},
        {"a daytime start has no addition to check", Kind(Body), "17:00", "20:00", 180, 6, {}, {}, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto timed = TimeVisit(c.conditions, c.start, c.end);
        // The message is built only if the assertion fails. That matters, because std::get for the
        // problem would throw on a visit that was timed properly.
        ASSERT_TRUE(std::holds_alternative<TTimedVisit>(timed)) << TimeProblemMessage(std::get<TimeProblem>(timed), "", "");
        const TTimedVisit& v = std::get<TTimedVisit>(timed);
        EXPECT_EQ(v.minutes, c.minutes);
        // Optionals are compared whole, so a band given where none is expected fails just as a
        // wrong band does.
        EXPECT_EQ(v.bodyCareBand, c.band);
        EXPECT_EQ(v.lifeSupportBand, c.lifeBand);
        EXPECT_EQ(v.totalTimeOption, c.totalTime);
        EXPECT_EQ(v.bodyCareMinutes, c.boxMinutes);
        EXPECT_EQ(v.timeOfDay, c.timeOfDay);
        EXPECT_EQ(v.checkTimeOfDay, c.check);
    }
}

TEST(ClockTimes, VisitsTheRuleRefuses)
{
    // Equal times are compared as minutes, not as text: 9:00 and 09:00 are both 540. The two
    // longest cases sit on either side of a limit: 0:00 to 24:00 is 1440 minutes and counts as a
    // whole day, while 0:00 to 23:59 is 1439 and fails only on what the minutes box can hold. An
    // hour in total is too short after band 2, though the table above accepts it after band 1.
    const std::tuple<const char*, TSearchConditions, const char*, const char*, TimeProblem> cases[] = {
        {"a start that is no time", Kind(0), "9:5", "10:00", TimeProblem::StartNotRead},
        {"an end that is no time", Kind(0), "9:00", "十時", TimeProblem::EndNotRead},
        {"24:00 as a start", Kind(0), "24:00", "1:00", TimeProblem::StartNotRead},
        {"equal times", Kind(0), "9:00", "09:00", TimeProblem::SameTimes},
        {"a whole day", Kind(0), "0:00", "24:00", TimeProblem::DayOrLonger},
        {"no kind", Kind(-1), "9:00", "10:00", TimeProblem::NoKind},
        {"the total time without a body-care band", Kind(0, true), "9:00", "10:00", TimeProblem::NoBodyCareBand},
        {"a total shorter than the first item", Kind(0, true, 2), "9:00", "10:00", TimeProblem::TotalTooShort},
        {"more minutes than the box holds", Kind(0), "0:00", "23:59", TimeProblem::MinutesPastBox},
    };
    for (const auto& [label, conditions, start, end, problem] : cases) {
        SCOPED_TRACE(label);
        const auto timed = TimeVisit(conditions, start, end);
        ASSERT_TRUE(std::holds_alternative<TimeProblem>(timed));
        EXPECT_EQ(std::get<TimeProblem>(timed), problem);
        // The user sees the message rather than the enum value, so a problem listed here without
        // words would be a refusal with no reason given.
        EXPECT_FALSE(TimeProblemMessage(problem, "", "").empty());
    }
}

}  // namespace
