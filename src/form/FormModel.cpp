/*
 * Holds one FormState and changes it as each user action arrives, so that choices, visible
 * controls, positions and focus stay in step. A pick stores the index and then runs the list's
 * change rule, which resets the choices hanging on it, applies a layout and shows or hides
 * controls. Rules can run inside one another through the continuation box, and the focus is
 * checked once, when the outermost ends. A rule that has to warn parks the text in `pending_` and
 * returns; until Acknowledge has finished it, the selecting, ticking, typing, change and search
 * methods throw std::logic_error.
 */
#include "form/FormModel.h"

#include <stdexcept>
#include <utility>

#include "catalogue/BaseUnits.h"
#include "form/FormFocus.h"
#include "search/ServiceCodeSearch.h"
#include "search/TotalTimeOptions.h"
#include "search/UnitFormat.h"
#include "search/WholeNumber.h"

namespace form {

namespace {

using C = ControlId;

using ChoiceLists::BodyCare;
using ChoiceLists::HospitalRide;
using ChoiceLists::LifeSupport;
constexpr int LongBand = ChoiceLists::BodyCareBandFromMinutes;

constexpr const char* TotalTimeCaption = "サービス提供\r\n全体時間：";
constexpr const char* BodyCareBandCaption = "身体介護中心時間：";
constexpr const char* LifeSupportBandCaption = "サービス提供時間：";
constexpr const char* MinutesNotANumber = "4時間以上サービスの身体介護中心提供時間に、\r\n数値を入力してください。";

// Ties a list to the field of `c` that holds its chosen index. The pointer is into `c`, so it
// lives no longer than `c` does. Null means the control is no choice list, which the callers turn
// into std::invalid_argument.
std::int32_t* SelectionField(TSearchConditions& c, ControlId list)
{
    switch (list) {
    case C::cmbService:
        return &c.ServiceKind;
    case C::cmbShintai:
        return &c.BodyCareBand;
    case C::cmbSeikatu:
        return &c.LifeSupportBand;
    case C::cmbServiceTime:
        return &c.TotalTimeOption;
    case C::cmbTimeKasan:
        return &c.TimeOfDayAddition;
    case C::cmbJigyouKasan:
        return &c.EstablishmentAddition;
    default:
        return nullptr;
    }
}

bool* TickField(TSearchConditions& c, ControlId tick)
{
    switch (tick) {
    case C::chkSeikatu:
        return &c.ContinueLifeSupport;
    case C::chk2ninn:
        return &c.TwoCarers;
    case C::chk3kyuu:
        return &c.Grade3Carer;
    default:
        return nullptr;
    }
}

}  // namespace

int FormState::Selection(ControlId list) const
{
    // SelectionField needs a mutable object and this method is const, so it looks the field up in
    // a local copy. The value is returned, not the pointer, because the copy ends with the call.
    TSearchConditions copy = choices;
    const std::int32_t* field = SelectionField(copy, list);
    if (field == nullptr) throw std::invalid_argument("not a choice list");
    return *field;
}

bool FormState::Ticked(ControlId tick) const
{
    TSearchConditions copy = choices;
    const bool* field = TickField(copy, tick);
    if (field == nullptr) throw std::invalid_argument("not a tick box");
    return *field;
}

// Captions that rules rewrite, the result fields and the minutes come from the state; any other
// control falls back to the fixed caption of its description.
std::string FormState::Text(ControlId control) const
{
    switch (control) {
    case C::Label2:
        return label2Caption;
    case C::Label6:
        return label6Caption;
    case C::txtCode:
        return codeText;
    case C::txtName:
        return nameText;
    case C::txtTanka:
        return unitsText;
    case C::Edit1:
        return choices.BodyCareMinutes;
    default:
        return std::string(form::Control(control).caption);
    }
}

std::vector<std::string> FormState::Items(ControlId list) const
{
    // The total-time items are rebuilt at run time from the choices and the decimal separator, so
    // they live in the state; the other lists' items are fixed by the description.
    if (list == C::cmbServiceTime) return totalTimeItems;
    const auto items = form::Control(list).items;
    return {items.begin(), items.end()};
}

FormModel::FormModel(RegionalSeparators separators)
    : separators_(std::move(separators))
{
    for (const ControlDescription& spec : Controls()) state_.Place(spec.id) = {spec.rect.top, spec.visibleAtStart};
    state_.label2Caption = Control(C::Label2).caption;
    state_.label6Caption = Control(C::Label6).caption;
    // `height` is the outer height, so the frame allowance is added to the client height;
    // PictureOf takes it off again.
    state_.height = Window.initialClientHeight + Window.FrameAllowance();
    state_.focus = C::cmbService;  // the first control in Tab order
}

// Runs KeepFocusSeen as the outermost rule ends (a nested run of the
// continuation rule does not count), by whichever path it ends.
struct FormModel::FocusKeeper {
    explicit FocusKeeper(FormModel& owner)
        : model(owner)
    {
        ++model.ruleDepth_;
    }
    ~FocusKeeper()
    {
        // Picking a service kind while the continuation box is ticked goes to depth 1, and the
        // nested chkSeikatuClick to 2. Its end brings the count back to 1 and leaves the focus
        // alone, since the outer rule may still show or hide controls; the outer end reaches 0 and
        // checks it. Being a destructor, this also restores the count when RequireNoWarning
        // throws.
        if (--model.ruleDepth_ == 0) model.KeepFocusSeen();
    }
    FormModel& model;
};

void FormModel::Focus(ControlId id)
{
    if (CanTakeFocus(state_, id)) state_.focus = id;
}

void FormModel::KeepFocusSeen()
{
    if (state_.focus && !CanTakeFocus(state_, *state_.focus)) state_.focus = FocusAfterHiding(state_, *state_.focus);
}

void FormModel::RequireNoWarning() const
{
    if (pending_) throw std::logic_error("a warning is waiting to be closed");
}

void FormModel::Select(ControlId list, int index)
{
    RequireNoWarning();
    std::int32_t* field = SelectionField(state_.choices, list);
    if (field == nullptr) throw std::invalid_argument("not a choice list");
    const int count = static_cast<int>(state_.Items(list).size());
    // -1 means nothing chosen and is accepted for each list. While the total-time list is empty,
    // -1 is the one index it takes. The field is written after both checks, so a refused call
    // changes nothing.
    if (index < -1 || index >= count) throw std::out_of_range("no such item");
    *field = index;
}

void FormModel::SetTick(ControlId tick, bool ticked)
{
    RequireNoWarning();
    bool* field = TickField(state_.choices, tick);
    if (field == nullptr) throw std::invalid_argument("not a tick box");
    if (*field == ticked) return;  // only a change of state is a click
    *field = ticked;
    // The new tick must be stored first, because the rule reads it to decide between its ticked
    // and un-ticked forms.
    if (tick == C::chkSeikatu) chkSeikatuClick();
}

void FormModel::SetMinutesText(std::string text)
{
    RequireNoWarning();
    state_.choices.BodyCareMinutes = std::move(text);
}

void FormModel::Pick(ControlId list, int index)
{
    Select(list, index);
    if (list == C::cmbService) cmbServiceChange();
    if (list == C::cmbShintai) cmbShintaiChange();
    if (list == C::cmbSeikatu) cmbSeikatuChange();
}

// A layout gives a top only for the controls it moves; the others stay where the previous layouts
// left them. The outcome therefore depends on the order in which layouts are applied. Visibility
// is not touched here.
void FormModel::ApplyLayout(LayoutId id)
{
    const Layout& layout = LayoutOf(id);
    state_.height = layout.height;
    if (layout.buttons) state_.Place(C::btnSerch).top = state_.Place(C::btnClose).top = *layout.buttons;
    if (layout.panel3) state_.Place(C::Panel3).top = *layout.panel3;
    if (layout.chkSeikatu) state_.Place(C::chkSeikatu).top = *layout.chkSeikatu;
    if (layout.totalTimeRow) state_.Place(C::cmbServiceTime).top = state_.Place(C::Label6).top = *layout.totalTimeRow;
    if (layout.movesFooter) {
        const FooterTops footer = FooterFor(layout.height);
        state_.Place(C::Label8).top = footer.notice;
        state_.Place(C::txtmail).top = footer.contact;
    }
}

// Un-ticking the continuation box runs its rule at once, in the middle of
// the rule that un-ticks it; later steps build on what that run left.
void FormModel::ClearContinuation()
{
    // An already clear box gets no click, so its layout step is skipped too. The flag is cleared
    // before the rule runs, which makes it take its un-ticked path and so keeps it from warning.
    if (!state_.choices.ContinueLifeSupport) return;
    state_.choices.ContinueLifeSupport = false;
    chkSeikatuClick();
}

void FormModel::FormShow()
{
    const FocusKeeper keeper(*this);
    RequireNoWarning();
    ApplyLayout(LayoutId::Start);
    state_.label6Caption = TotalTimeCaption;
}

void FormModel::cmbServiceChange()
{
    const FocusKeeper keeper(*this);
    RequireNoWarning();
    TSearchConditions& c = state_.choices;
    const int k = c.ServiceKind;

    // The choices are emptied before ClearContinuation so that its nested run sees no band. The
    // layout it applies is then overlaid by the one for the new kind below.
    c.LifeSupportBand = c.BodyCareBand = c.TotalTimeOption = c.EstablishmentAddition = c.TimeOfDayAddition = -1;
    ClearContinuation();
    c.TwoCarers = c.Grade3Carer = false;

    if (k == -1) {
        // With no kind chosen only positions and height change; the visibility flags stay as they
        // were.
        ApplyLayout(LayoutId::NoKind);
        return;
    }
    if (k == BodyCare || k == LifeSupport) {
        ApplyLayout(k == BodyCare ? LayoutId::BodyCareKind : LayoutId::LifeSupportKind);
        state_.label2Caption = k == BodyCare ? BodyCareBandCaption : LifeSupportBandCaption;
        Show(C::Label2, true);
        Show(C::cmbShintai, k == BodyCare);
        Show(C::cmbSeikatu, k == LifeSupport);
        // For life support the panel stays hidden until a band is picked, when cmbSeikatuChange
        // shows it.
        Show(C::Panel3, k == BodyCare);
        Show(C::chk2ninn, true);
    } else if (k == HospitalRide) {
        // The band row keeps its state; the panel covers it.
        ApplyLayout(LayoutId::HospitalRideKind);
        Show(C::Panel3, true);
        Show(C::chk2ninn, ChoiceLists::OffersTwoCarers(k));
    }
    // These controls depend on a band or on the continuation tick, both just cleared.
    // cmbShintaiChange brings back the minutes group and the box, and chkSeikatuClick the
    // total-time row.
    for (const ControlId id : {C::Label3, C::Edit1, C::Label7, C::chkSeikatu, C::Label6, C::cmbServiceTime})
        Show(id, false);
}

void FormModel::cmbShintaiChange()
{
    const FocusKeeper keeper(*this);
    RequireNoWarning();
    TSearchConditions& c = state_.choices;
    const int b = c.BodyCareBand;

    const bool longBand = b == LongBand;
    for (const ControlId id : {C::Label3, C::Edit1, C::Label7}) Show(id, longBand);
    // Minutes typed for an earlier band must not survive, since chkSeikatuClick checks them
    // whatever the band is.
    c.BodyCareMinutes.clear();
    ApplyLayout(longBand ? LayoutId::LongBand : LayoutId::ShortBand);
    // An emptied band still hides and clears the minutes and applies the short-band layout, but
    // leaves the additions and ticks alone.
    if (b == -1) return;

    c.TotalTimeOption = c.EstablishmentAddition = c.TimeOfDayAddition = -1;
    // If the box was ticked, the nested run hides the total-time row and applies its own layout
    // for the new band over the one set above, so swapping the two steps would change the final
    // positions.
    ClearContinuation();
    c.TwoCarers = c.Grade3Carer = false;
    Show(C::chkSeikatu, true);
}

void FormModel::cmbSeikatuChange()
{
    const FocusKeeper keeper(*this);
    RequireNoWarning();
    if (state_.choices.LifeSupportBand == -1) return;
    ApplyLayout(LayoutId::LifeSupportBand);
    Show(C::Panel3, true);
}

void FormModel::chkSeikatuClick()
{
    const FocusKeeper keeper(*this);
    RequireNoWarning();
    const TSearchConditions& c = state_.choices;

    // Stage 1: accept or refuse the tick. A refusal waits for the user to
    // close the warning; Acknowledge then un-ticks the box (a nested run in
    // its un-ticked form) and goes on with stage 2.
    if (c.ContinueLifeSupport) {
        const auto minutes = ParseInteger(c.BodyCareMinutes);
        // A number that is too low is refused for any band. Text that is no number is refused just
        // for the long band, because the other bands leave the minutes empty.
        if (minutes && UnitConstants::TooFewForLongCare(*minutes)) {
            Warn(SearchWarnings::TooFewMinutes, AfterWarning::RefusedTick);
            return;
        }
        if (!minutes && c.BodyCareBand == LongBand) {
            Warn(MinutesNotANumber, AfterWarning::RefusedTick);
            return;
        }
        Show(C::Label6, true);
        Show(C::cmbServiceTime, true);
    } else {
        Show(C::Label6, false);
        Show(C::cmbServiceTime, false);
    }
    ContinuationStageTwo();
}

void FormModel::SetSeparators(RegionalSeparators separators)
{
    // An empty decimal separator stands for ".", so the search below has something to look for; an
    // empty search string would match at every position.
    const std::string oldDecimal = separators_.decimal.empty() ? "." : separators_.decimal;
    separators_ = std::move(separators);
    const std::string newDecimal = separators_.decimal.empty() ? "." : separators_.decimal;
    if (!state_.unitsText.empty()) {
        // The count is rebuilt from its digits, so the old grouping need not be known: "1,234"
        // gives "1234", which is then grouped anew. If the digits do not parse, the text stays as
        // it is.
        std::string digits;
        for (const char c : state_.unitsText)
            if (c >= '0' && c <= '9') digits += c;
        if (const std::optional<std::int32_t> units = ParseInteger(digits))
            state_.unitsText = FormatUnitCount(*units, separators_.thousands);
    }
    // The items hold digits, the separator and Japanese words only.
    for (std::string& item : state_.totalTimeItems) {
        // The position moves past the text just inserted, so a new separator that contains the old
        // one is not replaced again without end.
        for (std::size_t at = 0; (at = item.find(oldDecimal, at)) != std::string::npos; at += newDecimal.size())
            item.replace(at, oldDecimal.size(), newDecimal);
    }
}

// Stage 2: the list's items and the layout, from the tick as it is now.
void FormModel::ContinuationStageTwo()
{
    TSearchConditions& c = state_.choices;
    const int b = c.BodyCareBand;
    if (c.ContinueLifeSupport) {
        if (b == -1) {
            state_.totalTimeItems.clear();  // no band, no options; nothing moves
            c.TotalTimeOption = -1;
        } else {
            state_.totalTimeItems = TotalTimeItemsFor(c, separators_.decimal);
            // An index into the old items may lie beyond the end of the new ones, and PictureOf
            // uses it to fetch the item's text, so the choice is dropped with each rebuild.
            c.TotalTimeOption = -1;
            ApplyLayout(b != LongBand ? LayoutId::ContinuationShortBand : LayoutId::ContinuationLongBand);
        }
    } else {
        ApplyLayout(b == LongBand ? LayoutId::ContinuationClearLongBand : LayoutId::ContinuationClearShortBand);
    }
}

void FormModel::btnSerchClick()
{
    RequireNoWarning();
    const TSearchOutcome outcome = SearchServiceCode(state_.choices);
    // A search that warns leaves the previous code, name and unit count in place.
    if (const auto* warning = std::get_if<TSearchWarning>(&outcome)) {
        Warn(warning->MessageText,
             warning->ClearContinuation ? AfterWarning::ClearContinuation : AfterWarning::Nothing);
        return;
    }
    const auto& result = std::get<TSearchResult>(outcome);
    state_.codeText = result.CodeText;
    state_.nameText = result.ServiceName;
    state_.unitsText = FormatUnitCount(result.UnitCount, separators_.thousands);
    // The choices are kept with the result so that PictureOf can compare them. Changing a choice
    // makes the result stale, and setting it back makes it current again.
    state_.resultsFor = state_.choices;
}

void FormModel::Warn(std::string text, AfterWarning after)
{
    pending_ = FormWarning{std::move(text)};
    after_ = after;
}

void FormModel::Acknowledge()
{
    const FocusKeeper keeper(*this);
    if (!pending_) return;
    // The warning must be gone before the steps below, as ClearContinuation runs chkSeikatuClick,
    // which throws while one is pending.
    pending_.reset();
    const AfterWarning after = std::exchange(after_, AfterWarning::Nothing);
    switch (after) {
    case AfterWarning::Nothing:
        break;
    case AfterWarning::ClearContinuation:
        ClearContinuation();
        break;
    case AfterWarning::RefusedTick:
        ClearContinuation();
        // The nested run has already gone through stage 2 with the box clear; this second pass
        // picks the same layout, since the band has not changed in between.
        ContinuationStageTwo();
        break;
    }
}

}  // namespace form
