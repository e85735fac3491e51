/*
 * Turns a start and an end time into choices for the form, and into what the box shows and says
 * about them. Each SetStart or SetEnd runs Update, which builds the picture anew and fills chosen_
 * only when both times give a visit. Settle decides whether the words for a screen reader change.
 * TimesBox passes typed text to the entry and lays the picture over the parts of the description.
 */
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
    // Built once, at the first call. The values are matched to BoxLayout's members by order alone,
    // so the two must change together.
    static const BoxLayout layout = [] {
        const BoxDescription& box = BoxOf(BoxId::TimeEntry);
        const auto at = [&box](std::size_t part) { return box.parts[part].rect; };
        return BoxLayout{box.width,           box.height,          at(part::StartCaption), at(part::Start),
                         at(part::EndCaption), at(part::End),      at(part::Forms),        at(part::MinutesCaption),
                         at(part::Minutes),    at(part::BandCaption), at(part::Band),      at(part::AdditionCaption),
                         at(part::Addition),   at(part::Message),  at(part::Ok),           at(part::Cancel)};
    }();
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

// Checks the form's kind, then for empty boxes, then the times themselves; each early return
// stores a picture that cannot be accepted.
void TimeEntry::Update()
{
    TimePicture p;
    p.start = start_;
    p.end = end_;
    // The forms a person types; the box takes a spreadsheet's too.
    p.forms = ClockTimeForms(true);
    // Cleared first, so that times which stop being valid leave no earlier answer to accept.
    chosen_.reset();
    // Before any time: no kind, no list to pick from.
    if (KindProblem(form_)) {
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
        // The caption goes in without its full-width colon, cut by the colon's length in bytes;
        // both captions must end with one.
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
        // Asked for with the visit already applied, so that the option's number and the list
        // belong to the same choices.
        const std::vector<std::string> items = TotalTimeItemsFor(chosen, separators_.decimal);
        p.band = items.at(static_cast<std::size_t>(*visit.totalTimeOption));
    } else if (visit.bodyCareBand) {
        p.bandCaption = "身体介護中心時間";
        p.band = ChoiceLists::BodyCareBands[static_cast<std::size_t>(*visit.bodyCareBand)];
        if (visit.bodyCareMinutes) p.band += "（" + *visit.bodyCareMinutes + " 分）";
    } else if (visit.lifeSupportBand) {
        p.bandCaption = "生活援助中心時間";
        // A negative band means that no item of the list fits so short a visit, and it must not be
        // used as an index.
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
    // A problem that stands keeps its first wording, even when the text it quotes has changed
    // since; another problem number replaces it. Answers pass `always`, since they all share one
    // note and number.
    if (!always && note == note_ && problem == problem_) return;
    note_ = note;
    problem_ = problem;
    spoken_ = std::move(said);
}

const BoxDescription& TimesBox::Description() const { return BoxOf(BoxId::TimeEntry); }

BoxState TimesBox::State() const
{
    namespace p = times::part;
    // Starts from the description's own texts, so the general band caption stays in place while
    // the picture has none.
    BoxState state = InitialState(Description());
    const TimePicture picture = entry_.Picture();
    state.parts[p::Start].text = picture.start;
    state.parts[p::End].text = picture.end;
    state.parts[p::Forms].text = picture.forms;
    state.parts[p::Minutes].text = picture.minutes;
    // The caption names the list the band is of, once there is one.
    if (!picture.bandCaption.empty()) {
        state.parts[p::BandCaption].text = picture.bandCaption + "：";
        state.parts[p::Band].accessibleName = picture.bandCaption;
    }
    state.parts[p::Band].text = picture.band;
    state.parts[p::Addition].text = picture.addition;
    state.parts[p::Message].text = picture.message;
    state.parts[p::Ok].enabled = picture.canAccept;
    state.spoken = said_;
    state.utterance = utterance_;
    return state;
}

void TimesBox::Typed(std::size_t part, std::string_view text)
{
    if (part == times::part::Start) entry_.SetStart(text);
    else if (part == times::part::End) entry_.SetEnd(text);
    else return;
    std::string said = entry_.Spoken();
    // The counter rises only when the words differ, so a key that changes nothing to be heard
    // makes no new utterance.
    if (said == said_) return;
    said_ = std::move(said);
    ++utterance_;
}

}  // namespace form
