#include "conditions/ConditionFields.h"

#include <algorithm>
#include <charconv>
#include <variant>
#include <vector>

#include "catalogue/BaseUnits.h"
#include "catalogue/ChoiceLists.h"
#include "search/TotalTimeOptions.h"
#include "search/VisitTimes.h"
#include "search/WholeNumber.h"
#include "text/AsciiCase.h"
#include "text/Utf8.h"

namespace {

using Problem = std::optional<BatchMessage>;

BatchMessage Message(BatchProblem problem, std::string_view label, std::string_view text, std::size_t limit = 0)
{
    return {.problem = problem, .column = std::string(label), .cell = std::string(text), .limit = limit};
}

// A position written as a plain decimal number, "-1" included.
bool ParsePosition(std::string_view text, int& value)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && ptr == last && !text.empty() && text.front() != '+';
}

// Empty: nothing chosen. Otherwise a position of a list of `count`, or no
// position at all. No message is made on the way: this runs for every cell.
enum class PositionRead { Set, OutsideList, NotAPosition };
PositionRead SetPosition(std::int32_t& target, int count, std::string_view text)
{
    int position = -1;
    if (!text.empty() && !ParsePosition(text, position)) return PositionRead::NotAPosition;
    if (position < -1 || position >= count) return PositionRead::OutsideList;
    target = position;
    return PositionRead::Set;
}

BatchMessage OutsideList(std::string_view label, std::string_view text, int count)
{
    return Message(BatchProblem::OutsideList, label, text, static_cast<std::size_t>(count - 1));
}

// An item's text without a leading list mark: a kana and a full-width stop.
std::string_view WithoutListMark(std::string_view item)
{
    constexpr std::string_view Stop = "．";  // U+FF0E
    constexpr std::size_t KanaBytes = 3;    // イ, ロ and ハ in UTF-8
    if (item.size() > KanaBytes + Stop.size() && item.substr(KanaBytes, Stop.size()) == Stop)
        return item.substr(KanaBytes + Stop.size());
    return item;
}

template <typename Items>
Problem SetListField(std::int32_t& target, const Items& items, std::string_view text, std::string_view label)
{
    const int count = static_cast<int>(std::size(items));
    switch (SetPosition(target, count, text)) {
    case PositionRead::Set:
        return std::nullopt;
    case PositionRead::OutsideList:
        return OutsideList(label, text, count);
    case PositionRead::NotAPosition:
        break;
    }
    for (std::size_t i = 0; i < std::size(items); ++i) {
        if (items[i] == text) {
            target = static_cast<std::int32_t>(i);
            return std::nullopt;
        }
    }
    // A service kind's text without its leading "イ．" ("ロ．", "ハ．"), where
    // exactly one item reads so.
    int found = -1;
    for (std::size_t i = 0; i < std::size(items); ++i) {
        if (WithoutListMark(items[i]) == text && !text.empty() && WithoutListMark(items[i]) != items[i]) {
            if (found >= 0) return Message(BatchProblem::NoSuchItem, label, text);
            found = static_cast<int>(i);
        }
    }
    if (found >= 0) {
        target = found;
        return std::nullopt;
    }
    return Message(BatchProblem::NoSuchItem, label, text);
}

template <typename Marks>
bool IsOneOf(std::string_view text, const Marks& marks)
{
    // Spreadsheets write TRUE and FALSE: letters in any case.
    return std::any_of(std::begin(marks), std::end(marks),
                       [&](std::string_view mark) { return ascii::EqualIgnoringCase(text, mark); });
}

Problem SetFlag(bool& target, std::string_view text, std::string_view label)
{
    if (text.empty() || IsOneOf(text, UntickedMarks)) {
        target = false;
    } else if (IsOneOf(text, TickedMarks)) {
        target = true;
    } else {
        return Message(BatchProblem::NotABoolean, label, text);
    }
    return std::nullopt;
}

// Whether the window lists `text` for the band of four hours or more with
// some minutes it accepts (240 up to the most the box holds). Its items move on with
// each step of minutes, so one value per step meets them all.
bool IsLongCareTotalTimeText(std::string_view text)
{
    for (int minutes = UnitConstants::LongCareMinimumMinutes; minutes <= UnitConstants::LargestMinutes;
         minutes += UnitConstants::LongCareStepMinutes) {
        for (const std::string& item : BuildTotalTimeOptions(ChoiceLists::BodyCareBandFromMinutes, minutes)) {
            if (item == text) return true;
        }
    }
    return false;
}

}  // namespace

bool IsFlagField(TConditionField field)
{
    return field == TConditionField::ContinueLifeSupport || field == TConditionField::TwoCarers ||
           field == TConditionField::Grade3Carer;
}

std::optional<BatchMessage> SetConditionField(TSearchConditions& c, TConditionField field, std::string_view text,
                                              std::string_view label, TConditionTexts& texts)
{
    const auto at = static_cast<std::size_t>(field);
    texts.given[at] = !text.empty();
    texts.labels[at] = label;
    switch (field) {
    case TConditionField::ServiceKind:
        return SetListField(c.ServiceKind, ChoiceLists::ServiceKinds, text, label);
    case TConditionField::BodyCareBand:
        return SetListField(c.BodyCareBand, ChoiceLists::BodyCareBands, text, label);
    case TConditionField::BodyCareMinutes:
        // The box takes three characters, however wide; a longer text is
        // one the window could never search with.
        if (utf8::CharacterCount(text) > static_cast<std::size_t>(UnitConstants::MinutesBoxLength))
            return Message(BatchProblem::MinutesTooLong, label, text,
                           static_cast<std::size_t>(UnitConstants::MinutesBoxLength));
        c.BodyCareMinutes = std::string(text);
        return std::nullopt;
    case TConditionField::LifeSupportBand:
        return SetListField(c.LifeSupportBand, ChoiceLists::LifeSupportBands, text, label);
    case TConditionField::ContinueLifeSupport:
        return SetFlag(c.ContinueLifeSupport, text, label);
    case TConditionField::TotalTimeOption:
        switch (SetPosition(c.TotalTimeOption, ChoiceLists::TotalTimeOptionCount, text)) {
        case PositionRead::Set:
            return std::nullopt;
        case PositionRead::OutsideList:
            return OutsideList(label, text, ChoiceLists::TotalTimeOptionCount);
        case PositionRead::NotAPosition:
            texts.totalTime = std::string(text);
            return std::nullopt;
        }
        return std::nullopt;
    case TConditionField::StartTime:
        texts.start = std::string(text);
        return std::nullopt;
    case TConditionField::EndTime:
        texts.end = std::string(text);
        return std::nullopt;
    case TConditionField::TwoCarers:
        return SetFlag(c.TwoCarers, text, label);
    case TConditionField::Grade3Carer:
        return SetFlag(c.Grade3Carer, text, label);
    case TConditionField::TimeOfDayAddition:
        return SetListField(c.TimeOfDayAddition, ChoiceLists::TimeOfDayAdditions, text, label);
    case TConditionField::EstablishmentAddition:
        return SetListField(c.EstablishmentAddition, ChoiceLists::EstablishmentAdditions, text, label);
    }
    return std::nullopt;
}

namespace {

std::optional<BatchMessage> ResolveTotalTimeText(TSearchConditions& c, std::string_view totalTimeText,
                                                 std::string_view label)
{
    if (totalTimeText.empty()) return std::nullopt;
    // The items the window would list for this band and these minutes.
    const std::optional<std::int32_t> minutes = ParseInteger(c.BodyCareMinutes);
    if (c.BodyCareBand == ChoiceLists::BodyCareBandFromMinutes &&
        (!minutes || UnitConstants::TooFewForLongCare(*minutes))) {
        // The window offers no list for such minutes. A text it could list
        // for this band with other minutes stands for any position, as a
        // position does: the search warns about the minutes all the same.
        // A text it never lists names no item.
        if (!IsLongCareTotalTimeText(totalTimeText))
            return Message(BatchProblem::NoSuchTotalTime, label, totalTimeText);
        c.TotalTimeOption = 0;
        return std::nullopt;
    }
    const std::vector<std::string> items = TotalTimeItemsFor(c);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == totalTimeText) {
            c.TotalTimeOption = static_cast<std::int32_t>(i);
            return std::nullopt;
        }
    }
    return Message(items.empty() ? BatchProblem::NoTotalTimeWithoutBand : BatchProblem::NoSuchTotalTime, label,
                   totalTimeText);
}

std::string LabelOf(const TConditionTexts& texts, TConditionField field)
{
    const auto at = static_cast<std::size_t>(field);
    return std::string(texts.labels[at].empty() ? ConditionFields[at].column : texts.labels[at]);
}

// The times' value for a field the user left empty, or a word where the
// user's own differs.
void Settle(const TConditionTexts& texts, TTimesOutcome& times, TConditionField field, std::int32_t& target,
            std::int32_t value, std::string_view words)
{
    if (!texts.given[static_cast<std::size_t>(field)]) {
        target = value;
        return;
    }
    // No addition is the empty item or nothing chosen alike.
    const bool addition = field == TConditionField::TimeOfDayAddition;
    const std::int32_t mine = addition && target < 0 ? 0 : target;
    if (mine != value) times.differing.push_back({field, LabelOf(texts, field), std::string(words)});
}

BatchMessage TimesUnusable(const TConditionTexts& texts, TimeProblem problem)
{
    const TConditionField at = TimeProblemIsTheEnds(problem) ? TConditionField::EndTime : TConditionField::StartTime;
    return BatchMessage{.problem = BatchProblem::TimeUnusable,
                        .column = LabelOf(texts, at),
                        .cell = TimeProblemQuotes(problem, texts.start, texts.end),
                        .timeProblem = problem};
}

}  // namespace

std::optional<BatchMessage> FinishConditions(TSearchConditions& c, const TConditionTexts& texts, TTimesOutcome& times)
{
    if (auto problem = ResolveTotalTimeText(c, texts.totalTime, LabelOf(texts, TConditionField::TotalTimeOption)))
        return problem;
    const bool start = texts.given[static_cast<std::size_t>(TConditionField::StartTime)];
    const bool end = texts.given[static_cast<std::size_t>(TConditionField::EndTime)];
    if (!start && !end) return std::nullopt;
    if (start != end) {
        const TConditionField missing = start ? TConditionField::EndTime : TConditionField::StartTime;
        return BatchMessage{.problem = BatchProblem::TimeMissing,
                            .column = LabelOf(texts, missing),
                            .names = {LabelOf(texts, TConditionField::StartTime), LabelOf(texts, TConditionField::EndTime)}};
    }
    const std::variant<TTimedVisit, TimeProblem> timed = ReadVisit(c, texts.start, texts.end);
    if (const auto* problem = std::get_if<TimeProblem>(&timed)) return TimesUnusable(texts, *problem);
    const TTimedVisit& visit = std::get<TTimedVisit>(timed);
    times.used = true;
    times.start = visit.start;
    times.end = visit.end;
    times.minutes = visit.minutes;
    times.checkTimeOfDay = visit.checkTimeOfDay;
    const auto given = [&](TConditionField field) { return texts.given[static_cast<std::size_t>(field)]; };
    switch (visit.unanswered.value_or(TimeProblem::StartNotRead)) {
    case TimeProblem::NoKind:
        // No list to pick from: the search asks for the kind, as the window does.
        return std::nullopt;
    case TimeProblem::TotalTooShort:
        // Given, the total-time item answers; else the search asks for one.
        if (given(TConditionField::TotalTimeOption)) times.unanswered = visit.unanswered;
        break;
    case TimeProblem::MinutesPastBox: {
        // Four hours or more, past the box: minutes given answer (for the
        // band of four hours or more, which they choose where no band is
        // given), as another band given does; else it is an error.
        const bool minutes = given(TConditionField::BodyCareMinutes);
        const bool otherBand =
            given(TConditionField::BodyCareBand) && c.BodyCareBand != ChoiceLists::BodyCareBandFromMinutes;
        if (!minutes && !otherBand) return TimesUnusable(texts, *visit.unanswered);
        if (!given(TConditionField::BodyCareBand)) c.BodyCareBand = ChoiceLists::BodyCareBandFromMinutes;
        times.unanswered = visit.unanswered;
        break;
    }
    default:
        break;  // none, or the search's to warn of (no body-care band for the total time)
    }
    if (visit.bodyCareBand) {
        Settle(texts, times, TConditionField::BodyCareBand, c.BodyCareBand, *visit.bodyCareBand,
               ChoiceLists::BodyCareBands[static_cast<std::size_t>(*visit.bodyCareBand)]);
    }
    if (visit.bodyCareMinutes && c.BodyCareBand == ChoiceLists::BodyCareBandFromMinutes) {
        if (!texts.given[static_cast<std::size_t>(TConditionField::BodyCareMinutes)]) {
            c.BodyCareMinutes = *visit.bodyCareMinutes;
        } else if (ParseInteger(c.BodyCareMinutes) != visit.minutes) {
            times.differing.push_back({TConditionField::BodyCareMinutes, LabelOf(texts, TConditionField::BodyCareMinutes),
                                       *visit.bodyCareMinutes});
        }
    }
    if (visit.lifeSupportBand) {
        const std::int32_t band = *visit.lifeSupportBand;
        Settle(texts, times, TConditionField::LifeSupportBand, c.LifeSupportBand, band,
               band < 0 ? std::string_view() : ChoiceLists::LifeSupportBands[static_cast<std::size_t>(band)]);
    }
    if (visit.totalTimeOption) {
        const std::vector<std::string> items = TotalTimeItemsFor(c);
        Settle(texts, times, TConditionField::TotalTimeOption, c.TotalTimeOption, *visit.totalTimeOption,
               items.at(static_cast<std::size_t>(*visit.totalTimeOption)));
    }
    Settle(texts, times, TConditionField::TimeOfDayAddition, c.TimeOfDayAddition, visit.timeOfDay,
           ChoiceLists::TimeOfDayAdditions[static_cast<std::size_t>(visit.timeOfDay)]);
    return std::nullopt;
}
