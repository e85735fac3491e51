#include "search/VisitTimes.h"

#include <algorithm>

#include "catalogue/BaseUnits.h"
#include "catalogue/ChoiceLists.h"
#include "search/TotalTimeOptions.h"
#include "search/WholeNumber.h"
#include "text/Quoting.h"
#include "text/Utf8.h"

namespace {

// The text with full-width digits and colon as ASCII, blanks around it gone.
std::string Narrowed(std::string_view text)
{
    const std::string out = utf8::NarrowedAscii(text);
    const std::size_t first = out.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(" \t") - first + 1);
}

// One or two digits (`digits` 0: one or two; 2: exactly two) at `at`.
std::optional<std::int32_t> Number(std::string_view text, std::size_t& at, int digits)
{
    std::size_t n = 0;
    std::int32_t value = 0;
    while (at + n < text.size() && n < 2 && text[at + n] >= '0' && text[at + n] <= '9') {
        value = value * 10 + (text[at + n] - '0');
        ++n;
    }
    if (n == 0 || (digits == 2 && n != 2)) return std::nullopt;
    if (at + n < text.size() && text[at + n] >= '0' && text[at + n] <= '9') return std::nullopt;
    at += n;
    return value;
}

bool Take(std::string_view text, std::size_t& at, std::string_view word)
{
    if (text.substr(at, word.size()) != word) return false;
    at += word.size();
    return true;
}

// Where the period of the time-of-day rule that holds `minute` (0..1439)
// ends, in minutes after that day's midnight (the next day's 06:00 for 深夜
// from 22:00).
std::int32_t PeriodEnd(std::int32_t minute)
{
    using namespace VisitTimes;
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
    const std::int32_t band = minutes / 30;
    return band < ChoiceLists::BodyCareBandFromMinutes ? band : ChoiceLists::BodyCareBandFromMinutes;
}

}  // namespace

std::optional<std::int32_t> ParseClockTime(std::string_view raw, bool asEnd)
{
    const std::string text = Narrowed(raw);
    std::size_t at = 0;
    const std::optional<std::int32_t> hours = Number(text, at, 0);
    if (!hours) return std::nullopt;
    std::optional<std::int32_t> minutes;
    if (Take(text, at, ":")) {
        minutes = Number(text, at, 2);
        if (minutes && Take(text, at, ":")) {
            const std::optional<std::int32_t> seconds = Number(text, at, 2);
            if (!seconds || *seconds > 59) return std::nullopt;
        }
    } else if (Take(text, at, "時")) {
        minutes = Number(text, at, 0);
        if (minutes && !Take(text, at, "分")) return std::nullopt;
    }
    if (!minutes || at != text.size() || *minutes > 59) return std::nullopt;
    if (*hours == 24 && *minutes == 0 && asEnd) return VisitTimes::MinutesPerDay;
    if (*hours > 23) return std::nullopt;
    return *hours * 60 + *minutes;
}

std::int32_t TimeOfDayAt(std::int32_t start)
{
    using namespace VisitTimes;
    if (start >= LateNightFrom || start < EarlyMorningFrom) return ChoiceLists::Midnight;
    if (start < DaytimeFrom || start >= EveningFrom) return ChoiceLists::EarlyLate;
    return 0;
}

std::variant<TTimedVisit, TimeProblem> TimeVisit(const TSearchConditions& c, std::string_view startText,
                                                 std::string_view endText)
{
    using namespace VisitTimes;
    const std::optional<std::int32_t> start = ParseClockTime(startText, false);
    if (!start) return TimeProblem::StartNotRead;
    const std::optional<std::int32_t> end = ParseClockTime(endText, true);
    if (!end) return TimeProblem::EndNotRead;
    if (*end == *start) return TimeProblem::SameTimes;
    TTimedVisit visit;
    visit.start = *start;
    visit.end = *end;
    // An end before the start is on the next day.
    visit.minutes = *end > *start ? *end - *start : *end + MinutesPerDay - *start;
    if (visit.minutes >= MinutesPerDay) return TimeProblem::DayOrLonger;

    visit.timeOfDay = TimeOfDayAt(*start);
    if (visit.timeOfDay != 0) {
        const std::int32_t until = PeriodEnd(*start);
        const std::int32_t inPeriod = std::min(*start + visit.minutes, until) - *start;
        visit.checkTimeOfDay = 2 * inPeriod < visit.minutes;
    }

    switch (c.ServiceKind) {
    case ChoiceLists::BodyCare:
        if (c.ContinueLifeSupport) {
            // The times are the whole service's: they pick the total time.
            const std::int32_t bodyMinutes = ParseInteger(c.BodyCareMinutes).value_or(0);
            if (TotalTimeItemsFor(c).empty()) return TimeProblem::NoBodyCareBand;
            const std::optional<std::int32_t> option = TotalTimeOptionFor(c.BodyCareBand, bodyMinutes, visit.minutes);
            if (!option) return TimeProblem::TotalTooShort;
            visit.totalTimeOption = *option;
        } else {
            visit.bodyCareBand = BodyCareBandFor(visit.minutes);
            if (*visit.bodyCareBand == ChoiceLists::BodyCareBandFromMinutes) {
                if (visit.minutes > UnitConstants::LargestMinutes) return TimeProblem::MinutesPastBox;
                visit.bodyCareMinutes = std::to_string(visit.minutes);
            }
        }
        break;
    case ChoiceLists::LifeSupport:
        visit.lifeSupportBand = visit.minutes < 30 ? ChoiceLists::NoChoice : visit.minutes < 60 ? 0 : 1;
        break;
    case ChoiceLists::HospitalRide:
        break;
    default:
        return TimeProblem::NoKind;
    }
    return visit;
}

void ApplyTimedVisit(TSearchConditions& c, const TTimedVisit& visit)
{
    if (visit.bodyCareBand) c.BodyCareBand = *visit.bodyCareBand;
    if (visit.bodyCareMinutes) c.BodyCareMinutes = *visit.bodyCareMinutes;
    if (visit.lifeSupportBand) c.LifeSupportBand = *visit.lifeSupportBand;
    if (visit.totalTimeOption) c.TotalTimeOption = *visit.totalTimeOption;
    c.TimeOfDayAddition = visit.timeOfDay;
}

std::string ClockText(std::int32_t minutes)
{
    const std::int32_t m = minutes % 60, h = minutes / 60;
    return std::to_string(h) + (m < 10 ? ":0" : ":") + std::to_string(m);
}

namespace {

// Each form a time may take, once: the lists to read are made from these.
struct ClockTimeForm {
    std::string_view example;
};
constexpr ClockTimeForm Forms[] = {{"9:45"}, {"09:45"}, {"9:45:00"}, {"９：４５"}, {"9時45分"}};
constexpr std::string_view EndOnly = "24:00";

std::string Joined(std::string_view separator, std::string_view last)
{
    std::string list;
    const std::size_t count = std::size(Forms);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) list += i + 1 == count && !last.empty() ? last : separator;
        list += Forms[i].example;
    }
    return list;
}

std::string Problem(TimeProblem problem, bool withForms)
{
    switch (problem) {
    case TimeProblem::StartNotRead:
    case TimeProblem::EndNotRead:
        return withForms ? "は時刻として読めません。" + ClockTimeForms() + " のように書いてください。"
                         : "は時刻として読めません。";
    case TimeProblem::SameTimes:
        return "は開始と終了が同じ時刻です。";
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

std::string ProblemInEnglish(TimeProblem problem)
{
    switch (problem) {
    case TimeProblem::StartNotRead:
    case TimeProblem::EndNotRead:
        return "is no time of day: write it as " + ClockTimeFormsInEnglish();
    case TimeProblem::SameTimes:
        return "starts and ends at the same time";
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

std::string ClockTimeForms() { return Joined("、", {}) + "（終わりは " + std::string(EndOnly) + " も可）"; }

std::string ClockTimeFormsInEnglish() { return Joined(", ", " or ") + " (" + std::string(EndOnly) + " as an end)"; }

std::string TimeProblemMessage(TimeProblem problem, std::string_view label, std::string_view text, bool withForms)
{
    return std::string(label) + ": " + text::Enclosed("「", text::Shortened(text), "」") + Problem(problem, withForms);
}

std::string TimeProblemMessageInEnglish(TimeProblem problem, std::string_view label, std::string_view text)
{
    return std::string(label) + ": " + text::Enclosed("'", text::Shortened(text), "'") + " " + ProblemInEnglish(problem);
}

bool TimeProblemIsTheEnds(TimeProblem problem) { return problem == TimeProblem::EndNotRead; }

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
