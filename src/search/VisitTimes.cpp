/*
 * Reads a visit's start and end from text and works out what they decide: its length, the
 * time-of-day addition, and the band or total-time option. ReadClockTime tries a day fraction,
 * then a date with a time, then a time alone; ReadVisit combines two such readings with the kind
 * already chosen. Times that cannot be used come back as a TimeProblem, while a question only the
 * choices leave open is kept in `unanswered` beside the parts that are known. TimeVisit turns that
 * into a problem as well, and ApplyTimedVisit writes a visit into the conditions. The message
 * functions word each problem in Japanese or English.
 */
#include "search/VisitTimes.h"

#include <algorithm>
#include <vector>

#include "catalogue/BaseUnits.h"
#include "catalogue/ChoiceLists.h"
#include "search/TotalTimeOptions.h"
#include "search/WholeNumber.h"
#include "text/Quoting.h"
#include "text/Utf8.h"

namespace {

// Longer than one byte, so Narrowed replaces it by its size and not as a single char.
constexpr std::string_view IdeographicSpace = "\u3000";

// The text with full-width digits, letters and colon as ASCII, a full-width
// blank as a blank, and the blanks around it gone.
std::string Narrowed(std::string_view text)
{
    std::string out = utf8::NarrowedAscii(text);
    // The search resumes at the blank just written; as that blank cannot match again, the loop
    // ends.
    for (std::size_t at = out.find(IdeographicSpace); at != std::string::npos; at = out.find(IdeographicSpace, at))
        out.replace(at, IdeographicSpace.size(), " ");
    const std::size_t first = out.find_first_not_of(" \t");
    // Text that is empty or all blanks becomes empty, and the readers below then refuse it.
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(" \t") - first + 1);
}

// Compares plain chars, so the bytes of Japanese text are simply not digits, whatever the locale.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Up to `most` digits at `at` (at least `least`), and no more digits after them.
std::optional<std::int32_t> Number(std::string_view text, std::size_t& at, std::size_t least, std::size_t most)
{
    std::size_t n = 0;
    std::int32_t value = 0;
    // Callers ask for four digits at most, so `value` cannot overflow.
    while (at + n < text.size() && n < most && IsDigit(text[at + n])) {
        value = value * 10 + (text[at + n] - '0');
        ++n;
    }
    // A longer run of digits is refused, not split: "945" read with at most two digits fails
    // instead of giving 94. `at` stays put on failure, so the caller can try another form from the
    // same place.
    if (n < least || (at + n < text.size() && IsDigit(text[at + n]))) return std::nullopt;
    at += n;
    return value;
}

bool Take(std::string_view text, std::size_t& at, std::string_view word)
{
    // `at` must not lie past the end, or substr throws; it may equal the end, where no word
    // matches. Bytes are compared, so words of several bytes such as "時" work as well.
    if (text.substr(at, word.size()) != word) return false;
    at += word.size();
    return true;
}

void SkipBlanks(std::string_view text, std::size_t& at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
}

// "AM" or "PM" in any case at `at`: 0 none, 1 AM, 2 PM.
int TakeMeridiem(std::string_view text, std::size_t& at)
{
    if (at + 2 > text.size()) return 0;
    // Setting bit 0x20 makes an ASCII capital small, so "AM", "am" and "Am" read alike.
    const char first = static_cast<char>(text[at] | 0x20), second = static_cast<char>(text[at + 1] | 0x20);
    if (second != 'm' || (first != 'a' && first != 'p')) return 0;
    at += 2;
    return first == 'a' ? 1 : 2;
}

// A time of day alone: 9:45, 9:45:00, 9時45分, with 午前/午後 before it
// or AM/PM after it. Minutes after midnight; 24:00 as an end only.
std::optional<std::int32_t> TimeOfDay(std::string_view text, bool asEnd)
{
    std::size_t at = 0;
    // A marker in front is remembered, so that one at the end is looked for only when there was
    // none.
    int meridiem = Take(text, at, "午前") ? 1 : Take(text, at, "午後") ? 2 : 0;
    if (meridiem != 0) SkipBlanks(text, at);
    const std::optional<std::int32_t> hours = Number(text, at, 1, 2);
    if (!hours) return std::nullopt;
    std::optional<std::int32_t> minutes;
    if (Take(text, at, ":")) {
        // With a colon the minutes need two digits, so "9:5" is refused below; the 時 form also
        // takes one, as in "9時5分".
        minutes = Number(text, at, 2, 2);
        if (minutes && Take(text, at, ":")) {
            // Seconds must be valid but are then dropped: 9:45:59 is still 9:45.
            const std::optional<std::int32_t> seconds = Number(text, at, 2, 2);
            if (!seconds || *seconds > 59) return std::nullopt;
        }
    } else if (Take(text, at, "時")) {
        minutes = Number(text, at, 1, 2);
        if (minutes && !Take(text, at, "分")) return std::nullopt;
    }
    // Also catches an hour without minutes, such as "9" or "9時".
    if (!minutes || *minutes > 59) return std::nullopt;
    if (meridiem == 0) {
        SkipBlanks(text, at);
        meridiem = TakeMeridiem(text, at);
    }
    // Anything left over refuses the whole text, including a second marker as in "午前 9:45 AM".
    if (at != text.size()) return std::nullopt;
    if (meridiem != 0) {
        // 12 AM is midnight and 12 PM noon, as 0 AM and 0 PM are.
        if (*hours > 12) return std::nullopt;
        // The remainder turns hour 12 into 0 before the afternoon's 12 is added: 12:30 AM gives 30
        // and 12:30 PM gives 750.
        return (*hours % 12 + (meridiem == 2 ? 12 : 0)) * 60 + *minutes;
    }
    // Tested before the limit of 23 hours; 24:01, or 24:00 as a start, falls through to that
    // refusal.
    if (*hours == 24 && *minutes == 0 && asEnd) return VisitTimes::MinutesPerDay;
    if (*hours > 23) return std::nullopt;
    return *hours * 60 + *minutes;
}

// A spreadsheet's time cell in its Standard format: a fraction of a day
// from 0 up to 1, shown to the nearest minute.
std::optional<std::int32_t> DayFraction(std::string_view text, bool asEnd)
{
    // Only "0" or "0." with digits is taken here. "09:45" and "0:30" fail on their second
    // character and are left for the clock forms.
    if (text.empty() || text[0] != '0') return std::nullopt;
    if (text.size() == 1) return 0;
    if (text[1] != '.' || text.size() == 2) return std::nullopt;
    // Fifteen places are more than a minute needs; the rest must be digits too.
    std::int64_t numerator = 0, denominator = 1;
    for (std::size_t i = 2; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return std::nullopt;
        // Positions 2 to 16 are the fifteen places. They also keep the product below in range: 2 ×
        // 10^15 × 1440 is about 2.9 × 10^18, which fits in 64 bits, while one more place would
        // not.
        if (i < 17) {
            numerator = numerator * 10 + (text[i] - '0');
            denominator *= 10;
        }
    }
    // Doubling both sides and adding the denominator rounds to the nearest minute. For 0.40625
    // this is (117000000 + 100000) / 200000 = 585, which is 9:45.
    const std::int64_t minutes = (2 * numerator * VisitTimes::MinutesPerDay + denominator) / (2 * denominator);
    // A fraction just under 1 can round up to the full day: 0.99999 gives 1440, which is allowed
    // only as an end, like 24:00.
    if (minutes == VisitTimes::MinutesPerDay && !asEnd) return std::nullopt;
    return static_cast<std::int32_t>(minutes);
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d)
{
    // January and February count as the end of the year before, which puts the leap day last in
    // the counted year.
    y -= m <= 2;
    // Shifting a negative year by 399 makes the truncating division round down, so `yoe` stays
    // within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // The day within a year that starts on 1 March, from 0. April is month 1 there: (153 + 2) / 5
    // = 31, the length of March.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 is the distance from 0000-03-01 to 1970-01-01, so
    // that date gives 0.
    return era * 146097 + doe - 719468;
}

bool IsDate(std::int32_t y, std::int32_t m, std::int32_t d)
{
    // The month is checked before it indexes `days`.
    if (m < 1 || m > 12 || d < 1) return false;
    constexpr std::int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // By this rule 2000 is a leap year and 1900 is not.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Where the period of the time-of-day rule that holds `minute` (0..1439)
// ends, in minutes after that day's midnight (the next day's 06:00 for 深夜
// from 22:00).
std::int32_t PeriodEnd(std::int32_t minute)
{
    using namespace VisitTimes;
    // Past midnight the count runs on instead of starting again: 23:00 (1380) gives 1440 + 360 =
    // 1800, so ReadVisit can compare it with start plus length.
    if (minute >= LateNightFrom) return MinutesPerDay + EarlyMorningFrom;
    if (minute < EarlyMorningFrom) return EarlyMorningFrom;
    if (minute < DaytimeFrom) return DaytimeFrom;
    if (minute < EveningFrom) return EveningFrom;
    return LateNightFrom;
}

// The body-care band whose range holds `minutes`: 30-minute steps up to
// band 8, four hours or more.
std::int32_t BodyCareBandFor(std::int32_t minutes)
{
    // 29 minutes give band 0, 30 give band 1 and 90 give band 3; 300 would give 10 and is held at
    // 8.
    const std::int32_t band = minutes / 30;
    return band < ChoiceLists::BodyCareBandFromMinutes ? band : ChoiceLists::BodyCareBandFromMinutes;
}

}  // namespace

std::optional<ClockReading> ReadClockTime(std::string_view raw, bool asEnd)
{
    const std::string text = Narrowed(raw);
    // The fraction is tried first and carries no day, so a pair with such a time goes by the clock
    // alone.
    if (const std::optional<std::int32_t> fraction = DayFraction(text, asEnd)) return ClockReading{*fraction, {}};
    // A date before the time: 2027/01/15 9:00, 2027-01-15T09:00.
    std::size_t at = 0;
    // When there are not exactly four digits, `at` is still 0 and the text goes on to the plain
    // time reading.
    const std::optional<std::int32_t> year = Number(text, at, 4, 4);
    if (year && at < text.size() && (text[at] == '/' || text[at] == '-')) {
        const char separator = text[at++];
        const std::optional<std::int32_t> month = Number(text, at, 1, 2);
        // The second separator must equal the first, so "2027/01-15" is refused.
        if (!month || !Take(text, at, std::string_view(&separator, 1))) return std::nullopt;
        const std::optional<std::int32_t> day = Number(text, at, 1, 2);
        if (!day || !IsDate(*year, *month, *day)) return std::nullopt;
        if (at < text.size() && text[at] == 'T') {
            ++at;
        } else {
            const std::size_t before = at;
            SkipBlanks(text, at);
            // Without a "T" at least one blank must part the date from the time.
            if (at == before) return std::nullopt;
        }
        // TimeOfDay counts from the start of what it is given, so it gets only the part after the
        // date.
        const std::optional<std::int32_t> minute = TimeOfDay(std::string_view(text).substr(at), asEnd);
        if (!minute) return std::nullopt;
        // An end of 24:00 keeps its own date with minute 1440; ReadVisit's subtraction then lands
        // on the next midnight.
        return ClockReading{*minute, DaysFromCivil(*year, *month, *day)};
    }
    const std::optional<std::int32_t> minute = TimeOfDay(text, asEnd);
    if (!minute) return std::nullopt;
    return ClockReading{*minute, {}};
}

std::optional<std::int32_t> ParseClockTime(std::string_view text, bool asEnd)
{
    const std::optional<ClockReading> reading = ReadClockTime(text, asEnd);
    if (!reading) return std::nullopt;
    // Any date in the text is checked by the reading and then dropped.
    return reading->minute;
}

std::int32_t TimeOfDayAt(std::int32_t start)
{
    using namespace VisitTimes;
    // This period spans midnight, hence the "or". It must be tested first, because 03:00 would
    // also pass the "before daytime" test below.
    if (start >= LateNightFrom || start < EarlyMorningFrom) return ChoiceLists::Midnight;
    if (start < DaytimeFrom || start >= EveningFrom) return ChoiceLists::EarlyLate;
    return 0;
}

std::variant<TTimedVisit, TimeProblem> ReadVisit(const TSearchConditions& c, std::string_view startText,
                                                 std::string_view endText)
{
    using namespace VisitTimes;
    // 24:00 is refused as a start and accepted as an end.
    const std::optional<ClockReading> startRead = ReadClockTime(startText, false);
    if (!startRead) return TimeProblem::StartNotRead;
    const std::optional<ClockReading> endRead = ReadClockTime(endText, true);
    if (!endRead) return TimeProblem::EndNotRead;
    const std::int32_t start = startRead->minute, end = endRead->minute;
    TTimedVisit visit;
    visit.start = start;
    visit.end = end;
    // A date on only one side is ignored, and the pair is read as two plain times.
    if (startRead->day && endRead->day) {
        // Two dates say which day the end is on.
        const std::int64_t minutes = (*endRead->day - *startRead->day) * MinutesPerDay + end - start;
        // From 22:00 on one day to 1:00 on the next: 1440 + 60 - 1320 = 180 minutes.
        if (minutes < 0) return TimeProblem::EndBeforeStart;
        if (minutes == 0) return TimeProblem::SameTimes;
        if (minutes >= MinutesPerDay) return TimeProblem::DayOrLonger;
        visit.minutes = static_cast<std::int32_t>(minutes);
    } else {
        if (end == start) return TimeProblem::SameTimes;
        // An end before the start is on the next day.
        visit.minutes = end > start ? end - start : end + MinutesPerDay - start;
        // Only 0:00 to 24:00 gets here with a full day; an end before the start always gives less.
        if (visit.minutes >= MinutesPerDay) return TimeProblem::DayOrLonger;
    }

    visit.timeOfDay = TimeOfDayAt(start);
    // The addition follows the start alone; how much of the visit lies in that period only decides
    // the flag.
    if (visit.timeOfDay != 0) {
        const std::int32_t until = PeriodEnd(start);
        const std::int32_t inPeriod = std::min(start + visit.minutes, until) - start;
        // Set when less than half of the visit lies in the period it starts in. From 5:00 to 8:00
        // only the 60 minutes up to 6:00 count, and 2 × 60 is less than 180. The addition stays in
        // `timeOfDay` all the same.
        visit.checkTimeOfDay = 2 * inPeriod < visit.minutes;
    }

    // Comes after the time of day, so a visit without a kind still carries its length and
    // addition.
    if (const auto problem = KindProblem(c)) {
        visit.unanswered = problem;
        return visit;
    }
    switch (c.ServiceKind) {
    case ChoiceLists::BodyCare:
        if (c.ContinueLifeSupport) {
            // The times are the whole service's: they pick the total time.
            const std::int32_t bodyMinutes = ParseInteger(c.BodyCareMinutes).value_or(0);
            // Empty items mean no band, or band 8 with minutes that are missing or too few. With
            // that ruled out, a missing option below can only mean that the service is too short.
            if (TotalTimeItemsFor(c).empty()) {
                visit.unanswered = TimeProblem::NoBodyCareBand;
                break;
            }
            // In band 1 the items start at 1, 1.5 and 2 hours, so 90 minutes give 90 / 30 - 2 =
            // option 1.
            const std::optional<std::int32_t> option = TotalTimeOptionFor(c.BodyCareBand, bodyMinutes, visit.minutes);
            if (!option) {
                visit.unanswered = TimeProblem::TotalTooShort;
                break;
            }
            visit.totalTimeOption = *option;
        } else {
            // The limit concerns only band 8, the one band whose minutes are written into the box.
            if (BodyCareBandFor(visit.minutes) == ChoiceLists::BodyCareBandFromMinutes &&
                visit.minutes > UnitConstants::LargestMinutes) {
                visit.unanswered = TimeProblem::MinutesPastBox;
                break;
            }
            visit.bodyCareBand = BodyCareBandFor(visit.minutes);
            if (*visit.bodyCareBand == ChoiceLists::BodyCareBandFromMinutes)
                visit.bodyCareMinutes = std::to_string(visit.minutes);
        }
        break;
    case ChoiceLists::LifeSupport:
        // Under 30 minutes NoChoice is stored as a value, not left unset, so ApplyTimedVisit
        // clears a band chosen earlier. 30 to 59 minutes give band 0, and 60 or more give band 1.
        visit.lifeSupportBand = visit.minutes < 30 ? ChoiceLists::NoChoice : visit.minutes < 60 ? 0 : 1;
        break;
    default:
        break;  // a hospital ride: the times give no band
    }
    return visit;
}

std::optional<TimeProblem> KindProblem(const TSearchConditions& c)
{
    // NoChoice and any position outside the known kinds are both reported as NoKind.
    const bool known = c.ServiceKind == ChoiceLists::BodyCare || c.ServiceKind == ChoiceLists::LifeSupport ||
                       c.ServiceKind == ChoiceLists::HospitalRide;
    if (!known) return TimeProblem::NoKind;
    return std::nullopt;
}

std::variant<TTimedVisit, TimeProblem> TimeVisit(const TSearchConditions& conditions, std::string_view startText,
                                                 std::string_view endText)
{
    std::variant<TTimedVisit, TimeProblem> read = ReadVisit(conditions, startText, endText);
    // For callers that need a complete answer: an open question replaces the whole visit,
    // including the parts that could be read.
    if (const auto* visit = std::get_if<TTimedVisit>(&read); visit != nullptr && visit->unanswered)
        return *visit->unanswered;
    return read;
}

void ApplyTimedVisit(TSearchConditions& c, const TTimedVisit& visit)
{
    // Only what the times decided is overwritten. After body care with continuation that is the
    // total-time option, and the chosen band and minutes stay.
    if (visit.bodyCareBand) c.BodyCareBand = *visit.bodyCareBand;
    if (visit.bodyCareMinutes) c.BodyCareMinutes = *visit.bodyCareMinutes;
    if (visit.lifeSupportBand) c.LifeSupportBand = *visit.lifeSupportBand;
    if (visit.totalTimeOption) c.TotalTimeOption = *visit.totalTimeOption;
    // Written even when it is 0, so an addition left from earlier times does not survive.
    c.TimeOfDayAddition = visit.timeOfDay;
}

std::string ClockText(std::int32_t minutes)
{
    // The hour is not padded: 545 gives "9:05", and 1440 gives "24:00".
    const std::int32_t m = minutes % 60, h = minutes / 60;
    return std::to_string(h) + (m < 10 ? ":0" : ":") + std::to_string(m);
}

namespace {

// Each form a time may take, once: the lists to read are made from these.
struct ClockTimeForm {
    std::string_view example;
    bool typed;  // as a person types it, not only as a spreadsheet writes it
};
// The examples all name the same time, a quarter to ten: 0.40625 of a day is 585 minutes. Each
// should be a text that ReadClockTime accepts, since messages tell people to write it so.
constexpr ClockTimeForm Forms[] = {{"9:45", true},      {"09:45", true},          {"9:45:00", true},
                                   {"９：４５", true},  {"9時45分", true},        {"9:45 AM", false},
                                   {"午前 9:45", false}, {"2027/01/15 9:45", false}, {"0.40625", false}};
// Kept out of the list because it is read only as an end.
constexpr std::string_view EndOnly = "24:00";

std::string Joined(std::string_view separator, std::string_view last, bool typedOnly = false)
{
    // Filtered first, so that the loop below knows which form is really the last.
    std::vector<std::string_view> forms;
    for (const ClockTimeForm& form : Forms) {
        if (form.typed || !typedOnly) forms.push_back(form.example);
    }
    std::string list;
    for (std::size_t i = 0; i < forms.size(); ++i) {
        // `last` stands before the final form, as in "2027/01/15 9:45 or 0.40625"; when it is
        // empty the ordinary separator is used there too.
        if (i > 0) list += i + 1 == forms.size() && !last.empty() ? last : separator;
        list += forms[i];
    }
    return list;
}

// The texts open with a particle because TimeProblemMessage puts them straight after the quoted
// time. `withForms` changes only the two cases where a time was not read.
std::string Problem(TimeProblem problem, bool withForms)
{
    switch (problem) {
    case TimeProblem::StartNotRead:
    case TimeProblem::EndNotRead:
        return withForms ? "は時刻として読めません。" + ClockTimeForms() + " のように書いてください。"
                         : "は時刻として読めません。";
    case TimeProblem::SameTimes:
        return "は開始と終了が同じ時刻です。";
    case TimeProblem::EndBeforeStart:
        return "は終了が開始より前です。";
    case TimeProblem::DayOrLonger:
        return "は 24 時間以上です。";
    case TimeProblem::NoKind:
        return "からは、サービス内容が選ばれていないので決められません。";
    case TimeProblem::NoBodyCareBand:
        return "はサービス全体の時間です。引き続き生活援助のときは、身体介護中心時間も選んでください。";
    case TimeProblem::TotalTooShort:
        return "は、サービス提供全体時間のいちばん短い項目より短い時間です。";
    case TimeProblem::MinutesPastBox:
        return "は " + std::to_string(UnitConstants::LargestMinutes) + " 分を超えています。";
    }
    return {};
}

// These are predicates without a subject; TimeProblemMessageInEnglish puts the quoted time and a
// blank before them.
std::string ProblemInEnglish(TimeProblem problem)
{
    switch (problem) {
    case TimeProblem::StartNotRead:
    case TimeProblem::EndNotRead:
        return "is no time of day: write it as " + ClockTimeFormsInEnglish();
    case TimeProblem::SameTimes:
        return "starts and ends at the same time";
    case TimeProblem::EndBeforeStart:
        return "ends before it starts";
    case TimeProblem::DayOrLonger:
        return "lasts 24 hours or more";
    case TimeProblem::NoKind:
        return "needs a service kind first";
    case TimeProblem::NoBodyCareBand:
        return "is the whole service's time after body care: give the body-care band first";
    case TimeProblem::TotalTooShort:
        return "is shorter than the first total-time item of the body-care band";
    case TimeProblem::MinutesPastBox:
        return "is longer than the window's minutes box holds";
    }
    return {};
}

}  // namespace

std::string ClockTimeForms(bool typedOnly)
{
    return Joined("、", {}, typedOnly) + "（終わりは " + std::string(EndOnly) + " も可）";
}

std::string ClockTimeFormsInEnglish() { return Joined(", ", " or ") + " (" + std::string(EndOnly) + " as an end)"; }

std::string TimeProblemMessage(TimeProblem problem, std::string_view label, std::string_view text, bool withForms)
{
    // The text is shortened before it is quoted, so a long cell does not swamp the message.
    return std::string(label) + ": " + text::Enclosed("「", text::Shortened(text), "」") + Problem(problem, withForms);
}

std::string TimeProblemMessageInEnglish(TimeProblem problem, std::string_view label, std::string_view text)
{
    return std::string(label) + ": " + text::Enclosed("'", text::Shortened(text), "'") + " " + ProblemInEnglish(problem);
}

// The other problems belong to the start or to both times together.
bool TimeProblemIsTheEnds(TimeProblem problem) { return problem == TimeProblem::EndNotRead; }

// Gives the text for a message to quote: the side that could not be read, or both, as in
// "9:00～9:00", when the problem lies in the pair.
std::string TimeProblemQuotes(TimeProblem problem, std::string_view start, std::string_view end)
{
    if (problem == TimeProblem::EndNotRead) return std::string(end);
    if (problem == TimeProblem::StartNotRead) return std::string(start);
    return text::Enclosed(start, "～", end);
}

std::string TimeOfDayCheckText()
{
    return "開始時刻は加算の時間帯ですが、サービス提供時間の半分以上がその時間帯の外です。長時間のサービスでは"
           "加算を算定できないことがあります。確かめてください。";
}
