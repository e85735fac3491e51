#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "batch/BatchMessages.h"
#include "catalogue/SearchConditions.h"

// The ten fields of a search, as columns of a batch file and as options of
// the search command, with the texts a user may give for each.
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
};

struct TConditionFieldInfo {
    TConditionField field;
    std::string_view column;    // batch column name
    std::string_view option;    // search command option
    std::string_view japanese;  // the same column in the window's words
};

inline constexpr std::array<TConditionFieldInfo, 10> ConditionFields = {{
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
}};

bool IsFlagField(TConditionField field);

// The marks a tick cell may hold, as offices write them: ticked, and not
// ticked (an empty cell is not ticked either). Letters in any case.
inline constexpr std::array<std::string_view, 12> TickedMarks = {"○", "〇", "◯", "●",  "✓",    "✔",
                                                                  "レ", "有", "あり", "はい", "true", "1"};
inline constexpr std::array<std::string_view, 6> UntickedMarks = {"×", "無", "なし", "いいえ", "false", "0"};


// Sets `field` of `conditions` from `text` (UTF-8), taken exactly as it
// stands: a list takes a position (-1 up to its last) or an item's exact
// text, a flag 1/0 or one of the marks above, the minutes any text the
// window's box could hold (three characters); an empty text means nothing
// chosen. The total-time option's item texts depend on the band and
// minutes, so a text for it is kept in `totalTimeText` and resolved by
// ResolveTotalTimeText once every field is set. A failure names `label`.
std::optional<BatchMessage> SetConditionField(TSearchConditions& conditions, TConditionField field,
                                              std::string_view text, std::string_view label,
                                              std::string& totalTimeText);

// A text for the total-time option names an item of the list the window
// would build for the band and minutes; with band 8 and minutes the window
// refuses, it stands for any position, so the search gives its warning.
std::optional<BatchMessage> ResolveTotalTimeText(TSearchConditions& conditions, std::string_view totalTimeText,
                                                 std::string_view label);
