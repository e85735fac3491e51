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
    p.forms = std::string(ClockTimeForms);
    chosen_.reset();
    check_ = false;
    const std::int32_t kind = form_.ServiceKind;
    if (kind < 0 || kind >= static_cast<std::int32_t>(ChoiceLists::ServiceKinds.size())) {
        p.message = times::ChooseKindFirst;
        picture_ = std::move(p);
        return;
    }
    if (start_.empty() || end_.empty()) {
        picture_ = std::move(p);
        return;
    }
    const std::variant<TTimedVisit, TimeProblem> timed = TimeVisit(form_, start_, end_);
    if (const auto* problem = std::get_if<TimeProblem>(&timed)) {
        const bool aboutEnd = *problem == TimeProblem::EndNotRead;
        const bool aboutText = aboutEnd || *problem == TimeProblem::StartNotRead;
        p.message = (aboutText ? "「" + (aboutEnd ? end_ : start_) + "」" : "「" + start_ + "～" + end_ + "」") +
                    TimeProblemText(*problem);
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
    check_ = visit.checkTimeOfDay;
    chosen_ = chosen;
    picture_ = std::move(p);
}

std::string TimeEntry::Spoken() const
{
    if (!chosen_) return picture_.message;
    std::string said = "サービス提供時間 " + picture_.minutes + "、" + picture_.bandCaption + " " + picture_.band +
                       "、時間帯加算 " + picture_.addition;
    if (check_) said += "。" + picture_.message;
    return said;
}

}  // namespace form
