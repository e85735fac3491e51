#pragma once

// A visit given by its clock times: the minutes between them, the band of
// the window's lists that holds them and the time-of-day addition of its
// start. An addition to the window's search, from the public care-fee
// rules for home-visit care: the time-of-day addition goes by the hour the
// visit starts in, and is not claimed for a long visit of which only a
// small part falls in those hours.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "catalogue/SearchConditions.h"

namespace VisitTimes {
inline constexpr std::int32_t MinutesPerDay = 24 * 60;
// 夜間早朝: 06:00 to 07:59 and 18:00 to 21:59; 深夜: 22:00 to 05:59.
inline constexpr std::int32_t EarlyMorningFrom = 6 * 60, DaytimeFrom = 8 * 60, EveningFrom = 18 * 60,
                              LateNightFrom = 22 * 60;
}  // namespace VisitTimes

// A time of day as offices and their spreadsheets write it: 9:45, 09:45,
// 9:45:00, ９：４５, 9時45分 (24:00 as an end only); 9:45 AM, 09:45:00 PM,
// 9:45AM, 午前 9:45, 午後9時45分 (12 AM midnight, 12 PM noon); a date
// before it (2027/01/15 9:45, 2027-01-15 09:45:00, 2027-01-15T09:45); a
// fraction of a day from 0 up to 1 (0.40625), to the nearest minute.
// Blanks around it, full-width ones too, are no part of it; the seconds
// are dropped. In minutes after midnight, with the date's day where one
// is written; none for any other text.
struct ClockReading {
    std::int32_t minute = 0;
    std::optional<std::int64_t> day;  // days since 1970-01-01
};
std::optional<ClockReading> ReadClockTime(std::string_view text, bool asEnd);
std::optional<std::int32_t> ParseClockTime(std::string_view text, bool asEnd);

// The forms ParseClockTime takes, as a list to read, in Japanese and in
// English; `typedOnly`: those a person types, not a spreadsheet's own.
std::string ClockTimeForms(bool typedOnly = false);
std::string ClockTimeFormsInEnglish();

// The time-of-day addition for a visit that starts at `start` (minutes
// after midnight): 0 none, ChoiceLists::EarlyLate or ChoiceLists::Midnight.
std::int32_t TimeOfDayAt(std::int32_t start);

enum class TimeProblem {
    StartNotRead,    // the start is no time
    EndNotRead,      // the end is no time
    SameTimes,       // the end equals the start: no visit
    EndBeforeStart,  // both dated, the end before the start
    DayOrLonger,     // 00:00 to 24:00: a day or more
    NoKind,          // no service kind chosen: no list to pick from
    NoBodyCareBand,  // the total time of body care followed by life support needs the body-care band
    TotalTooShort,   // shorter than the first total-time item of that band
    MinutesPastBox,  // four hours or more, more minutes than the box holds
};

// What no times can give, whatever they are: NoKind where no service kind is
// chosen (the kind decides which list the times pick from).
std::optional<TimeProblem> KindProblem(const TSearchConditions& conditions);

// What the times set in the window's conditions, for the kind chosen.
struct TTimedVisit {
    std::int32_t start = 0, end = 0;  // minutes after midnight; end may be the next day's (below start)
    std::int32_t minutes = 0;
    std::optional<std::int32_t> bodyCareBand;     // body care without continuation
    std::optional<std::string> bodyCareMinutes;   // with band 8
    std::optional<std::int32_t> lifeSupportBand;  // life support; -1: fewer minutes than its first range
    std::optional<std::int32_t> totalTimeOption;  // body care followed by life support
    std::int32_t timeOfDay = 0;                   // 0: none
    // The start's hours hold less than half of the visit: the addition
    // may not apply to a long visit that only starts in them.
    bool checkTimeOfDay = false;
    // What the times cannot give for the kind chosen (no kind, no body-care
    // band for the total time, a total shorter than its first item, more
    // minutes than the box holds): the fields it concerns are left as they were.
    std::optional<TimeProblem> unanswered;
};

// The visit of `startText` to `endText` for the kind, continuation, band
// and minutes already in `conditions`: when both carry a date, it lasts
// from one to the other; otherwise an end before the start is on the next
// day. The band and the minutes matter only for the total time after body
// care.
std::variant<TTimedVisit, TimeProblem> TimeVisit(const TSearchConditions& conditions, std::string_view startText,
                                                 std::string_view endText);
// The same, but a visit whose times are good comes back with what they
// cannot give for the kind in `unanswered`, and the rest they give.
std::variant<TTimedVisit, TimeProblem> ReadVisit(const TSearchConditions& conditions, std::string_view startText,
                                                 std::string_view endText);

// `conditions` with what the visit sets.
void ApplyTimedVisit(TSearchConditions& conditions, const TTimedVisit& visit);

// A problem with a visit's times, the one wording that the box, the batch
// and the command line show: `label` names the field, column or option
// it concerns, `text` is what was written there (cut after 40 characters,
// as every quoted text is), and the forms a time takes follow a time that
// cannot be read where `withForms`.
//   終了時刻: 「9:00x」は時刻として読めません。…
std::string TimeProblemMessage(TimeProblem problem, std::string_view label, std::string_view text,
                               bool withForms = true);
std::string TimeProblemMessageInEnglish(TimeProblem problem, std::string_view label, std::string_view text);
// The field a problem is about: the start, or the end for an end that
// cannot be read; and the text it quotes (one time, or both).
bool TimeProblemIsTheEnds(TimeProblem problem);
std::string TimeProblemQuotes(TimeProblem problem, std::string_view start, std::string_view end);
std::string ClockText(std::int32_t minutesAfterMidnight);  // "18:30", "24:00"
std::string TimeOfDayCheckText();  // the note to check
