/*
 * Feeds hand-made and enumerated search conditions to SearchServiceCode, which answers with a
 * variant: either a result with code, composed name and unit count, or a warning. Two constant
 * tables pin down chosen results and refusals, one row per case. Sweeps over WindowChoices then
 * tie the composed names to rows of the built-in code table, and the rounding is held separately
 * to exact integer arithmetic. The tests check which alternative the variant holds before they
 * call std::get, as std::get throws on the wrong one. They share constant data only and need no
 * order among themselves.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "catalogue/ChoiceLists.h"
#include "search/ServiceCodeSearch.h"
#include "search/UnitFormat.h"
#include "search/WindowChoices.h"

namespace {

using C = TSearchConditions;
// Values of ServiceKind. They are positions counted from 0, so leaving the kind unset is not the
// same as choosing Body: the warning cases expect C{} to be refused.
constexpr std::int32_t Body = 0, Life = 1, Ride = 2;

// One search that must succeed, with what it must give. A case may still expect an empty code,
// since a name found in no row is a result and not a warning.
struct SearchCase {
    const char* label;
    // Designated initializers must follow the order in which TSearchConditions declares its
    // fields, so reordering that struct stops these tables from compiling. Fields left out keep
    // their defaults.
    TSearchConditions conditions;
    const char* code;
    const char* name;
    std::int32_t units;
    // The count as text, with a comma between thousands: 12262 becomes "12,262".
    const char* shown;
};

const SearchCase Searches[] = {
    {"body care band 0", C{.ServiceKind = Body, .BodyCareBand = 0}, "111111", "身体介護1", 254, "254"},
    {"road of one search", C{.ServiceKind = Body, .BodyCareBand = 2, .TwoCarers = true, .TimeOfDayAddition = 1},
     "111322", "身体介護3･2人･夜朝", 1460, "1,460"},
    {"grade-3, midnight, establishment II",
     C{.ServiceKind = Body, .BodyCareBand = 2, .Grade3Carer = true, .TimeOfDayAddition = 2, .EstablishmentAddition = 2},
     "112561", "身体3･3級･深夜･事Ⅱ", 675, "675"},
    {"band 6 grade-3", C{.ServiceKind = Body, .BodyCareBand = 6, .Grade3Carer = true}, "111731", "身体介護7･3級", 641,
     "641"},
    {"band 8, 240 min", C{.ServiceKind = Body, .BodyCareBand = 8, .BodyCareMinutes = "240"}, "111911", "身体介護9",
     1082, "1,082"},
    {"band 8, 269 min", C{.ServiceKind = Body, .BodyCareBand = 8, .BodyCareMinutes = "269"}, "111911", "身体介護9",
     1082, "1,082"},
    {"band 8, 270 min", C{.ServiceKind = Body, .BodyCareBand = 8, .BodyCareMinutes = "270"}, "111911", "身体介護9",
     1165, "1,165"},
    {"band 8, 999 min", C{.ServiceKind = Body, .BodyCareBand = 8, .BodyCareMinutes = "999"}, "111911", "身体介護9",
     3157, "3,157"},
    {"band 8, 870 min, grade-3: 1977.5 rounds up",
     C{.ServiceKind = Body, .BodyCareBand = 8, .BodyCareMinutes = "870", .Grade3Carer = true}, "111931",
     "身体介護9･3級", 1978, "1,978"},
    {"band 8, $FF min", C{.ServiceKind = Body, .BodyCareBand = 8, .BodyCareMinutes = "$FF"}, "111911", "身体介護9",
     1082, "1,082"},
    {"band 8, xF0 min", C{.ServiceKind = Body, .BodyCareBand = 8, .BodyCareMinutes = "xF0"}, "111911", "身体介護9",
     1082, "1,082"},
    {"continuation option 2",
     C{.ServiceKind = Body, .BodyCareBand = 1, .ContinueLifeSupport = true, .TotalTimeOption = 2}, "115311",
     "身体2生活3", 651, "651"},
    {"continuation option 2, establishment I",
     C{.ServiceKind = Body,
       .BodyCareBand = 1,
       .ContinueLifeSupport = true,
       .TotalTimeOption = 2,
       .EstablishmentAddition = 1},
     "112085", "身2生3･事Ⅰ", 781, "781"},
    {"band 8 300 min, continuation option 0, establishment II",
     C{.ServiceKind = Body,
       .BodyCareBand = 8,
       .BodyCareMinutes = "300",
       .ContinueLifeSupport = true,
       .TotalTimeOption = 0,
       .EstablishmentAddition = 2},
     "112871", "身9生1･事Ⅱ", 1464, "1,464"},
    {"life support band 1, two carers, early/late",
     C{.ServiceKind = Life, .LifeSupportBand = 1, .TwoCarers = true, .TimeOfDayAddition = 1}, "117322",
     "生活援助3･2人･夜朝", 728, "728"},
    {"life support band 1, grade-3, establishment I",
     C{.ServiceKind = Life, .LifeSupportBand = 1, .Grade3Carer = true, .EstablishmentAddition = 1}, "118019",
     "生活3･3級･事Ⅰ", 245, "245"},
    {"life support band 0, establishment III", C{.ServiceKind = Life, .LifeSupportBand = 0, .EstablishmentAddition = 3},
     "118049", "生活2･事Ⅲ", 252, "252"},
    {"hospital ride, grade-3, establishment I", C{.ServiceKind = Ride, .Grade3Carer = true, .EstablishmentAddition = 1},
     "118134", "通院等乗降介助･3級･事Ⅰ", 84, "84"},
    {"hospital ride, establishment III", C{.ServiceKind = Ride, .EstablishmentAddition = 3}, "118171",
     "通院等乗降介助･事Ⅲ", 110, "110"},
    {"largest count",
     C{.ServiceKind = Body,
       .BodyCareBand = 8,
       .BodyCareMinutes = "999",
       .ContinueLifeSupport = true,
       .TotalTimeOption = 2,
       .TwoCarers = true,
       .TimeOfDayAddition = 2,
       .EstablishmentAddition = 1},
     "112444", "身9生3･2人･深夜･事Ⅰ", 12262, "12,262"},
    {"hospital ride with two carers is in no row", C{.ServiceKind = Ride, .TwoCarers = true}, "", "通院等乗降介助･2人",
     200, "200"},
    // Fields the kind does not use are ignored.
    {"life support ignores the minutes", C{.ServiceKind = Life, .BodyCareMinutes = "100", .LifeSupportBand = 0},
     "117211", "生活援助2", 229, "229"},
    {"life support ignores body-care band and total time",
     C{.ServiceKind = Life, .BodyCareBand = 8, .LifeSupportBand = 0, .ContinueLifeSupport = true, .TotalTimeOption = 1},
     "117211", "生活援助2", 229, "229"},
    {"hospital ride with continuation and an option",
     C{.ServiceKind = Ride, .BodyCareBand = 3, .LifeSupportBand = 1, .ContinueLifeSupport = true, .TotalTimeOption = 0},
     "118111", "通院等乗降介助", 100, "100"},
    {"body care ignores the life-support band", C{.ServiceKind = Body, .BodyCareBand = 0, .LifeSupportBand = 1},
     "111111", "身体介護1", 254, "254"},
    {"minutes ignored outside band 8", C{.ServiceKind = Body, .BodyCareBand = 0, .BodyCareMinutes = "abc"}, "111111",
     "身体介護1", 254, "254"},
    {"total time ignored while continuation is clear", C{.ServiceKind = Body, .BodyCareBand = 0, .TotalTimeOption = 2},
     "111111", "身体介護1", 254, "254"},
    {"empty items give no addition",
     C{.ServiceKind = Body, .BodyCareBand = 0, .TimeOfDayAddition = 0, .EstablishmentAddition = 0}, "111111",
     "身体介護1", 254, "254"},
};

// Compares the four expected values for each case, the last by passing the count through
// FormatUnitCount.
TEST(SearchServiceCode, ComposesTheNameCountsUnitsAndFindsTheCode)
{
    for (const auto& w : Searches) {
        // Puts the label into any failure message, as the assertions below are the same lines for
        // all cases.
        SCOPED_TRACE(w.label);
        const TSearchOutcome outcome = SearchServiceCode(w.conditions);
        // A fatal check: if a warning came back there is no result to read, so the test ends here
        // and later cases are not run.
        ASSERT_TRUE(std::holds_alternative<TSearchResult>(outcome));
        const auto& result = std::get<TSearchResult>(outcome);
        EXPECT_EQ(result.CodeText, w.code);
        EXPECT_EQ(result.ServiceName, w.name);
        EXPECT_EQ(result.UnitCount, w.units);
        EXPECT_EQ(FormatUnitCount(result.UnitCount), w.shown);
    }
}

// One search that must be refused, with the message and the flag that go with it.
struct WarningCase {
    const char* label;
    TSearchConditions conditions;
    const char* message;
    // Expected ClearContinuation. It is true just where the minutes were readable but below 240,
    // and false for incomplete conditions.
    bool clear;
};

// Short names for the two messages, so that the rows below stay readable.
// WarningTextsBreakLineWithCrLf checks the wording itself.
const char* const Incomplete = SearchWarnings::IncompleteConditions;
const char* const TooFew = SearchWarnings::TooFewMinutes;

// The rows separate minutes that cannot be read from minutes that are too few. "2.5", a lone minus
// and full-width digits are no number and give Incomplete, while " 24" and "-24" are read as 24
// and -24 and give TooFew. The order of the checks shows too: 100 minutes alone would be TooFew,
// but with continuation set and no option chosen the answer is Incomplete, and the flag stays
// false.
const WarningCase Warnings[] = {
    {"nothing chosen", C{}, Incomplete, false},
    {"body care without band", C{.ServiceKind = Body}, Incomplete, false},
    {"life support without band", C{.ServiceKind = Life}, Incomplete, false},
    {"life support with only a body-care band", C{.ServiceKind = Life, .BodyCareBand = 0}, Incomplete, false},
    {"continuation without option, body care", C{.ServiceKind = Body, .BodyCareBand = 0, .ContinueLifeSupport = true},
     Incomplete, false},
    {"continuation without option, life support",
     C{.ServiceKind = Life, .LifeSupportBand = 0, .ContinueLifeSupport = true}, Incomplete, false},
    {"continuation without option, hospital ride", C{.ServiceKind = Ride, .ContinueLifeSupport = true}, Incomplete,
     false},
    {"band 8, empty minutes", C{.ServiceKind = Body, .BodyCareBand = 8}, Incomplete, false},
    {"band 8, minus alone", C{.ServiceKind = Body, .BodyCareBand = 8, .BodyCareMinutes = "-"}, Incomplete, false},
    {"band 8, 2.5", C{.ServiceKind = Body, .BodyCareBand = 8, .BodyCareMinutes = "2.5"}, Incomplete, false},
    {"band 8, full-width 240", C{.ServiceKind = Body, .BodyCareBand = 8, .BodyCareMinutes = "２４０"}, Incomplete,
     false},
    {"band 8, 239", C{.ServiceKind = Body, .BodyCareBand = 8, .BodyCareMinutes = "239"}, TooFew, true},
    {"band 8, space 24", C{.ServiceKind = Body, .BodyCareBand = 8, .BodyCareMinutes = " 24"}, TooFew, true},
    {"band 8, -24", C{.ServiceKind = Body, .BodyCareBand = 8, .BodyCareMinutes = "-24"}, TooFew, true},
    {"band 8, 239 with continuation and option",
     C{.ServiceKind = Body,
       .BodyCareBand = 8,
       .BodyCareMinutes = "239",
       .ContinueLifeSupport = true,
       .TotalTimeOption = 0},
     TooFew, true},
    // An earlier failing check wins.
    {"continuation check before minutes",
     C{.ServiceKind = Body, .BodyCareBand = 8, .BodyCareMinutes = "100", .ContinueLifeSupport = true}, Incomplete,
     false},
    {"kind check before everything", C{.BodyCareBand = 8, .BodyCareMinutes = "100"}, Incomplete, false},
    // Positions no list has, which only a hand-made record can hold.
    {"kind 3", C{.ServiceKind = 3, .BodyCareBand = 0}, Incomplete, false},
    {"kind -2", C{.ServiceKind = -2}, Incomplete, false},
    {"band 9", C{.ServiceKind = Body, .BodyCareBand = 9}, Incomplete, false},
    {"life-support band 2", C{.ServiceKind = Life, .LifeSupportBand = 2}, Incomplete, false},
    {"total-time option 3",
     C{.ServiceKind = Body, .BodyCareBand = 0, .ContinueLifeSupport = true, .TotalTimeOption = 3}, Incomplete, false},
    {"time of day 5", C{.ServiceKind = Body, .BodyCareBand = 0, .TimeOfDayAddition = 5}, Incomplete, false},
    {"time of day -7", C{.ServiceKind = Ride, .TimeOfDayAddition = -7}, Incomplete, false},
    {"establishment 4", C{.ServiceKind = Life, .LifeSupportBand = 1, .EstablishmentAddition = 4}, Incomplete, false},
    // Minutes no box of three characters can hold: a count past 32 bits is refused, not wrapped.
    {"band 8, 2147483647 min, all additions",
     C{.ServiceKind = Body,
       .BodyCareBand = 8,
       .BodyCareMinutes = "2147483647",
       .TwoCarers = true,
       .TimeOfDayAddition = 2,
       .EstablishmentAddition = 1},
     Incomplete, false},
};

// Message and flag are checked together, because a check run out of order can change both.
TEST(SearchServiceCode, WarningsInValidationOrder)
{
    for (const auto& w : Warnings) {
        SCOPED_TRACE(w.label);
        const TSearchOutcome outcome = SearchServiceCode(w.conditions);
        ASSERT_TRUE(std::holds_alternative<TSearchWarning>(outcome));
        EXPECT_EQ(std::get<TSearchWarning>(outcome).MessageText, w.message);
        EXPECT_EQ(std::get<TSearchWarning>(outcome).ClearContinuation, w.clear);
    }
}

TEST(SearchServiceCode, LongMinutesWithinRangeStillCount)
{
    // More than three characters of minutes come only from a hand-made
    // record; the formula still holds while the count fits.
    const struct {
        // Text as typed, so "0x7FFF" also covers the hexadecimal form, read as 32767.
        const char* minutes;
        // Same formula as for short minutes. 9999 is 9759 past 240, which holds 325 full steps of
        // 30, so 1082 + 325 * 83 = 28057.
        std::int32_t units;
    } cases[] = {{"9999", 28057}, {"1000000", 2767057}, {"0x7FFF", 91054}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        const auto outcome = SearchServiceCode(C{.ServiceKind = Body, .BodyCareBand = 8, .BodyCareMinutes = c.minutes});
        ASSERT_TRUE(std::holds_alternative<TSearchResult>(outcome));
        EXPECT_EQ(std::get<TSearchResult>(outcome).UnitCount, c.units);
    }
}

// The two warnings as the dialog shows them: two lines each, broken by CR LF.
TEST(SearchServiceCode, WarningTextsBreakLineWithCrLf)
{
    // With no kind chosen the first check already fails, which makes this the shortest way to the
    // incomplete message.
    const auto incomplete = SearchServiceCode(C{});
    ASSERT_TRUE(std::holds_alternative<TSearchWarning>(incomplete));
    EXPECT_EQ(std::get<TSearchWarning>(incomplete).MessageText,
              "サービスコードが取得出来ませんでした。\r\n検索条件を見直してください。");
    // 239 is the largest whole number of minutes still refused; 240 succeeds in the table of
    // searches.
    const auto tooFew = SearchServiceCode(C{.ServiceKind = Body, .BodyCareBand = 8, .BodyCareMinutes = "239"});
    ASSERT_TRUE(std::holds_alternative<TSearchWarning>(tooFew));
    EXPECT_EQ(std::get<TSearchWarning>(tooFew).MessageText,
              "4時間以上サービスの身体介護中心提供時間には、\r\n240分以上を入力してください。");
    EXPECT_TRUE(std::get<TSearchWarning>(tooFew).ClearContinuation);
}

// Rational p/q rounded to nearest, halves up, for positive u.
std::int64_t ExactRound(std::int64_t u, std::int64_t p, std::int64_t q) { return (2 * u * p + q) / (2 * q); }

TEST(RoundUnits, MatchesExactRationalRounding)
{
    // A factor together with the same value as a fraction p/q, so that the expected count needs no
    // floating point.
    struct Factor {
        TUnitFactor factor;
        std::int64_t p, q;
    };
    const Factor factors[] = {
        {TUnitFactor::Grade3, 7, 10},  {TUnitFactor::TwoCarers, 2, 1},      {TUnitFactor::EarlyLate, 125, 100},
        {TUnitFactor::Midnight, 3, 2}, {TUnitFactor::EstablishmentI, 6, 5}, {TUnitFactor::EstablishmentII, 11, 10},
    };
    for (const auto& f : factors) {
        // Goes beyond 12262, the largest count in the table of searches. A mismatch ends the test
        // at once, which avoids thousands of failures from one wrong factor.
        for (std::int64_t u = 1; u <= 20000; ++u) {
            ASSERT_EQ(RoundUnits(u, f.factor), ExactRound(u, f.p, f.q)) << "u " << u << " factor " << f.p << "/" << f.q;
        }
    }
    // An exact half: 2825 * 7 / 10 is 1977.5 and must go up. Multiplying by 0.7 as a double lands
    // just below the half and would round to 1977. It is also the count behind the 870-minute
    // grade-3 case.
    EXPECT_EQ(RoundUnits(2825, TUnitFactor::Grade3), 1978);
}

// Hands each of the window's choices to visit by const reference; a visitor that wants to vary one
// has to copy it.
template <typename F> void ForEachWindowChoice(F&& visit)
{
    for (const TSearchConditions& c : WindowChoices()) visit(c);
}

TEST(SearchServiceCode, EveryWindowNameIsInTheTableAndAdditionsAreNeverComposed)
{
    const auto& table = TServiceCodeTable::Builtin();
    // A set, so that two choices leading to the same row count once.
    std::set<int> rows;
    // An ASSERT inside the lambda leaves only that call, so the remaining choices are still
    // visited after a failure.
    ForEachWindowChoice([&](const C& c) {
        const auto outcome = SearchServiceCode(c);
        ASSERT_TRUE(std::holds_alternative<TSearchResult>(outcome));
        const auto& result = std::get<TSearchResult>(outcome);
        const int row = table.IndexOfName(result.ServiceName);
        // IndexOfName gives -1 for an unknown name, which must not go on to CodeAt or into the
        // set.
        ASSERT_NE(row, -1) << result.ServiceName;
        EXPECT_EQ(result.CodeText, table.CodeAt(row));
        rows.insert(row);
    });
    // The total matches the combinations. Two carers, grade-3, three times of day and four
    // establishment settings make 48. Body care has 9 bands with 4 continuation states, 1728 in
    // all; life support has 2 bands, 96; hospital ride goes without two carers, 24.
    EXPECT_EQ(rows.size(), 1848u);

    // Names with their fixed row positions; inserting or moving rows in the table means changing
    // these numbers.
    const std::pair<const char*, int> additionOnly[] = {
        {"緊急時訪問介護加算", 1404},           {"訪問介護初回加算", 1405},
        {"特別地域訪問介護加算", 1754},         {"訪問介護小規模事業所加算", 1827},
        {"訪問介護中山間地域等提供加算", 1828},
    };
    for (const auto& [name, row] : additionOnly) {
        // Proves first that the name really is at that row. Without this, a wrong row number could
        // pass the next check simply by not being in the set.
        EXPECT_EQ(table.IndexOfName(name), row) << name;
        EXPECT_EQ(rows.count(row), 0u) << name;
    }
}

TEST(SearchServiceCode, RideWithTwoCarersIsNeverInTheTable)
{
    // All 24 combinations of the other additions. Each must still be a result, with an empty code,
    // and not a warning.
    for (int grade3 = 0; grade3 <= 1; ++grade3)
        for (int time = 0; time <= 2; ++time)
            for (int est = 0; est <= 3; ++est) {
                const auto outcome = SearchServiceCode(C{.ServiceKind = Ride,
                                                         .TwoCarers = true,
                                                         .Grade3Carer = grade3 == 1,
                                                         .TimeOfDayAddition = time,
                                                         .EstablishmentAddition = est});
                ASSERT_TRUE(std::holds_alternative<TSearchResult>(outcome));
                EXPECT_EQ(std::get<TSearchResult>(outcome).CodeText, "")
                    << std::get<TSearchResult>(outcome).ServiceName;
            }
}

TEST(SearchServiceCode, NoneAndEmptyItemGiveTheSameOutcome)
{
    ForEachWindowChoice([](const C& c) {
        // With both additions chosen there is no empty item to swap for -1, so nothing would be
        // compared.
        if (c.TimeOfDayAddition != 0 && c.EstablishmentAddition != 0) return;
        C none = c;
        // 0 is the empty item of the list and -1 stands for no choice. If both fields are 0, both
        // are changed before the one comparison, which covers the whole outcome.
        if (none.TimeOfDayAddition == 0) none.TimeOfDayAddition = -1;
        if (none.EstablishmentAddition == 0) none.EstablishmentAddition = -1;
        EXPECT_EQ(SearchServiceCode(c), SearchServiceCode(none));
    });
}

}  // namespace
