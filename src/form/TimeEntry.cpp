#include "form/TimeEntry.h"

#include <utility>
#include <variant>
#include <vector>

#include "catalogue/ChoiceLists.h"
#include "search/TotalTimeOptions.h"
#include "search/VisitTimes.h"
#include "search/WholeNumber.h"

namespace form {

namespace times {

const BoxLayout& Layout()
{
    static constexpr BoxLayout layout = {
        360,
        250,
        {12, 15, 110, 18},
        {124, 12, 80, 24},
        {12, 45, 110, 18},
        {124, 42, 80, 24},
        {12, 70, 336, 30},
        {12, 104, 130, 18},
        {144, 104, 204, 18},
        {12, 126, 130, 18},
        {144, 126, 204, 18},
        {12, 148, 130, 18},
        {144, 148, 204, 18},
        {12, 172, 336, 34},
        {192, 214, 75, 26},
        {273, 214, 75, 26},
    };
    return layout;
}

}  // namespace times

TimeEntry::TimeEntry(TSearchConditions form, RegionalSeparators separators)
    : form_(std::move(form))
    , separators_(std::move(separators))
{
    Update();
}

void TimeEntry::SetStart(std::string_view text)
{
    start_ = std::string(text);
    Update();
}

void TimeEntry::SetEnd(std::string_view text)
{
    end_ = std::string(text);
    Update();
}

void TimeEntry::Update()
{
    TimePicture p;
    p.start = start_;
    p.end = end_;
    // The forms a person types; the box takes a spreadsheet's too.
    p.forms = ClockTimeForms(true);
    chosen_.reset();
    const std::int32_t kind = form_.ServiceKind;
    if (kind < 0 || kind >= static_cast<std::int32_t>(ChoiceLists::ServiceKinds.size())) {
        p.message = times::ChooseKindFirst;
        Settle(Note::ChooseKind, 0, p.message);
        picture_ = std::move(p);
        return;
    }
    if (start_.empty() || end_.empty()) {
        Settle(Note::None, 0, {});
        picture_ = std::move(p);
        return;
    }
    const std::variant<TTimedVisit, TimeProblem> timed = TimeVisit(form_, start_, end_);
    if (const auto* problem = std::get_if<TimeProblem>(&timed)) {
        // The field by its caption, as the batch names its column; the
        // forms are on the box already.
        const std::string_view caption = TimeProblemIsTheEnds(*problem) ? times::EndCaption : times::StartCaption;
        p.message = TimeProblemMessage(*problem, caption.substr(0, caption.size() - std::string_view("：").size()),
                                       TimeProblemQuotes(*problem, start_, end_), false);
        Settle(Note::Problem, static_cast<int>(*problem), p.message);
        picture_ = std::move(p);
        return;
    }
    const TTimedVisit& visit = std::get<TTimedVisit>(timed);
    TSearchConditions chosen = form_;
    ApplyTimedVisit(chosen, visit);
    p.minutes = std::to_string(visit.minutes) + " 分";
    if (visit.totalTimeOption) {
        p.bandCaption = "サービス提供全体時間";
        const std::vector<std::string> items = TotalTimeItemsFor(chosen, separators_.decimal);
        p.band = items.at(static_cast<std::size_t>(*visit.totalTimeOption));
    } else if (visit.bodyCareBand) {
        p.bandCaption = "身体介護中心時間";
        p.band = ChoiceLists::BodyCareBands[static_cast<std::size_t>(*visit.bodyCareBand)];
        if (visit.bodyCareMinutes) p.band += "（" + *visit.bodyCareMinutes + " 分）";
    } else if (visit.lifeSupportBand) {
        p.bandCaption = "生活援助中心時間";
        p.band = *visit.lifeSupportBand < 0
                     ? std::string("選べる区分がありません（３０分未満）")
                     : std::string(ChoiceLists::LifeSupportBands[static_cast<std::size_t>(*visit.lifeSupportBand)]);
    } else {
        p.bandCaption = "時間区分";
        p.band = "（通院等乗降介助には区分がありません）";
    }
    p.addition = visit.timeOfDay == 0 ? std::string(times::NoAddition)
                                      : std::string(ChoiceLists::TimeOfDayAdditions[static_cast<std::size_t>(visit.timeOfDay)]);
    if (visit.checkTimeOfDay) p.message = TimeOfDayCheckText();
    p.canAccept = true;
    chosen_ = chosen;
    std::string said = "サービス提供時間 " + p.minutes + "、" + p.bandCaption + " " + p.band + "、時間帯加算 " + p.addition;
    if (visit.checkTimeOfDay) said += "。" + p.message;
    // Each answer is its own: a changed answer is heard again.
    Settle(Note::Answer, 0, said, true);
    picture_ = std::move(p);
}

void TimeEntry::Settle(Note note, int problem, std::string said, bool always)
{
    if (!always && note == note_ && problem == problem_) return;
    note_ = note;
    problem_ = problem;
    spoken_ = std::move(said);
}

}  // namespace form
