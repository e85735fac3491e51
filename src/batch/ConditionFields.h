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
    std::string_view column;  // batch column name
    std::string_view option;  // search command option
};

inline constexpr std::array<TConditionFieldInfo, 10> ConditionFields = {{
    {TConditionField::ServiceKind, "ServiceKind", "--kind"},
    {TConditionField::BodyCareBand, "BodyCareBand", "--band"},
    {TConditionField::BodyCareMinutes, "BodyCareMinutes", "--minutes"},
    {TConditionField::LifeSupportBand, "LifeSupportBand", "--life-band"},
    {TConditionField::ContinueLifeSupport, "ContinueLifeSupport", "--continue"},
    {TConditionField::TotalTimeOption, "TotalTimeOption", "--total-time"},
    {TConditionField::TwoCarers, "TwoCarers", "--two-carers"},
    {TConditionField::Grade3Carer, "Grade3Carer", "--grade3"},
    {TConditionField::TimeOfDayAddition, "TimeOfDayAddition", "--time-of-day"},
    {TConditionField::EstablishmentAddition, "EstablishmentAddition", "--establishment"},
}};

bool IsFlagField(TConditionField field);

// Sets `field` of `conditions` from `text` (UTF-8), taken exactly as it
// stands: a list takes a position (-1 up to its last) or an item's exact
// text, a flag true/false/1/0, the minutes any text; an empty text means
// nothing chosen. The total-time option's item texts depend on the band and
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
