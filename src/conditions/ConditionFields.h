#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/SearchConditions.h"
#include "conditions/Problems.h"

// The ten fields of a search and a visit's clock times, as columns of a
// batch file and as options of the search command, with the texts a user
// may give for each.
enum class TConditionField {
    ServiceKind,
    BodyCareBand,
    BodyCareMinutes,
    LifeSupportBand,
    ContinueLifeSupport,
    TotalTimeOption,
    TwoCarers,
    Grade3Carer,
    TimeOfDayAddition,
    EstablishmentAddition,
    StartTime,
    EndTime,
};

struct TConditionFieldInfo {
    TConditionField field;
    std::string_view column;    // batch column name
    std::string_view option;    // search command option
    std::string_view japanese;  // the same column in the window's words
};

inline constexpr std::array<TConditionFieldInfo, 12> ConditionFields = {{
    {TConditionField::ServiceKind, "ServiceKind", "--kind", "サービス内容"},
    {TConditionField::BodyCareBand, "BodyCareBand", "--band", "身体介護中心時間"},
    {TConditionField::BodyCareMinutes, "BodyCareMinutes", "--minutes", "身体介護中心提供時間"},
    {TConditionField::LifeSupportBand, "LifeSupportBand", "--life-band", "生活援助中心時間"},
    {TConditionField::ContinueLifeSupport, "ContinueLifeSupport", "--continue", "引き続き生活援助"},
    {TConditionField::TotalTimeOption, "TotalTimeOption", "--total-time", "サービス提供全体時間"},
    {TConditionField::TwoCarers, "TwoCarers", "--two-carers", "２人の介護員等"},
    {TConditionField::Grade3Carer, "Grade3Carer", "--grade3", "３級介護訪問員"},
    {TConditionField::TimeOfDayAddition, "TimeOfDayAddition", "--time-of-day", "時間帯加算"},
    {TConditionField::EstablishmentAddition, "EstablishmentAddition", "--establishment", "事業所加算"},
    {TConditionField::StartTime, "StartTime", "--start", "開始時刻"},
    {TConditionField::EndTime, "EndTime", "--end", "終了時刻"},
}};

bool IsFlagField(TConditionField field);

// How many lines from the top may hold the header, the first line to name
// a condition column: a sheet's title and blank lines may stand above it.
inline constexpr std::size_t HeaderSearchLines = 20;

// The marks a tick cell may hold, as offices write them: ticked, and not
// ticked (an empty cell is not ticked either). Letters in any case.
inline constexpr std::array<std::string_view, 12> TickedMarks = {"○", "〇", "◯", "●",  "✓",    "✔",
                                                                  "レ", "有", "あり", "はい", "true", "1"};
inline constexpr std::array<std::string_view, 6> UntickedMarks = {"×", "無", "なし", "いいえ", "false", "0"};


// What a record's cells or the options give beyond the conditions
// themselves, kept while the fields are set: a total-time item's text
// (its items depend on the band and minutes), the clock times, and which
// fields were given and how the user calls each (views of names that
// outlive the search: a header's or an option's).
struct TConditionTexts {
    std::string totalTime;
    std::string start, end;
    std::array<bool, ConditionFields.size()> given{};
    std::array<std::string_view, ConditionFields.size()> labels{};
};

// Sets `field` of `conditions` from `text` (UTF-8), taken exactly as it
// stands: a list takes a position (-1 up to its last) or an item's exact
// text, a flag 1/0 or one of the marks above, the minutes any text the
// window's box could hold (three characters); an empty text means nothing
// chosen. A total-time text and the times wait in `texts` for
// FinishConditions. A failure names `label`.
std::optional<BatchMessage> SetConditionField(TSearchConditions& conditions, TConditionField field,
                                              std::string_view text, std::string_view label,
                                              TConditionTexts& texts);

// What the clock times said beside the conditions.
struct TTimesOutcome {
    bool used = false;  // both times were given
    std::int32_t start = 0, end = 0, minutes = 0;
    // Fields given that differ from what the times give: they were kept,
    // with the times' own value beside them.
    struct Differing {
        TConditionField field;
        std::string label;
        std::string timesGive;  // in the window's words
    };
    std::vector<Differing> differing;
    bool checkTimeOfDay = false;  // the start's hours hold less than half of the visit
    // What the times could not give, answered by a field given instead
    // (a total shorter than the first item, more minutes than the box holds).
    std::optional<TimeProblem> unanswered;
};

// Once every field is set: the total-time text resolved, then the visit's
// clock times, where given, set what they give for each field not given
// (a field given keeps its value and is told in `times`). What the times
// cannot give is answered by a field given for it, with a word in `times`;
// with none it is the search's to warn of as the window would (no kind,
// no body-care band, no total-time item) or an error (more minutes than
// the box holds).
std::optional<BatchMessage> FinishConditions(TSearchConditions& conditions, const TConditionTexts& texts,
                                             TTimesOutcome& times);
