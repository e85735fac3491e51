#include "cli/ConditionFields.h"

#include "catalogue/BaseUnits.h"
#include "cli/BatchMessages.h"

#include <charconv>
#include <vector>

#include "search/TotalTimeOptions.h"
#include "search/WholeNumber.h"
#include "text/AsciiCase.h"

namespace {

// Built by appending: GCC 12 warns falsely (-Wrestrict) about "x" + std::string.
std::string Quoted(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    quoted += text;
    quoted += '\'';
    return quoted;
}

// A position written as a plain decimal number, "-1" included.
bool ParsePosition(std::string_view text, int& value)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && ptr == last && !text.empty() && text.front() != '+';
}

std::string OutsideList(std::string_view label, std::string_view text, int count)
{
    return std::string(label) + ": position " + std::string(text) + " is outside the list (-1 to " +
           std::to_string(count - 1) + ")";
}

// Empty: nothing chosen. Otherwise a position; false when `text` is not one.
bool SetPosition(std::int32_t& target, int count, std::string_view text, std::string_view label, Status& error)
{
    int position = -1;
    if (!text.empty() && !ParsePosition(text, position)) return false;
    if (position < -1 || position >= count) {
        error = UsageError(OutsideList(label, text, count), batch_text::OutsideList(label, text, count));
    } else {
        target = position;
    }
    return true;
}

template <typename Items>
Status SetListField(std::int32_t& target, const Items& items, std::string_view text, std::string_view label)
{
    Status error = Done{};
    if (SetPosition(target, static_cast<int>(std::size(items)), text, label, error)) return error;
    for (std::size_t i = 0; i < std::size(items); ++i) {
        if (items[i] == text) {
            target = static_cast<std::int32_t>(i);
            return Done{};
        }
    }
    return UsageError(std::string(label) + ": no item of the list is " + Quoted(text),
                      batch_text::NoSuchItem(label, text));
}

Status SetFlag(bool& target, std::string_view text, std::string_view label)
{
    if (text.empty() || text == "0" || ascii::EqualIgnoringCase(text, "false")) {
        target = false;
    } else if (text == "1" || ascii::EqualIgnoringCase(text, "true")) {
        target = true;
    } else {
        return UsageError(std::string(label) + ": " + Quoted(text) + " is not true, false, 1 or 0",
                          batch_text::NotABoolean(label, text));
    }
    return Done{};
}

// Whether the window lists `text` for the band of four hours or more with
// some minutes it accepts (240 up to the box's 999). Its items move on with
// each step of minutes, so one value per step meets them all.
bool IsLongCareTotalTimeText(std::string_view text)
{
    for (int minutes = UnitConstants::LongCareMinimumMinutes; minutes <= 999;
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

Status SetConditionField(TSearchConditions& c, TConditionField field, std::string_view text, std::string_view label,
                         std::string& totalTimeText)
{
    switch (field) {
    case TConditionField::ServiceKind:
        return SetListField(c.ServiceKind, ChoiceLists::ServiceKinds, text, label);
    case TConditionField::BodyCareBand:
        return SetListField(c.BodyCareBand, ChoiceLists::BodyCareBands, text, label);
    case TConditionField::BodyCareMinutes:
        c.BodyCareMinutes = std::string(text);
        return Done{};
    case TConditionField::LifeSupportBand:
        return SetListField(c.LifeSupportBand, ChoiceLists::LifeSupportBands, text, label);
    case TConditionField::ContinueLifeSupport:
        return SetFlag(c.ContinueLifeSupport, text, label);
    case TConditionField::TotalTimeOption: {
        Status error = Done{};
        if (!SetPosition(c.TotalTimeOption, ChoiceLists::TotalTimeOptionCount, text, label, error))
            totalTimeText = std::string(text);
        return error;
    }
    case TConditionField::TwoCarers:
        return SetFlag(c.TwoCarers, text, label);
    case TConditionField::Grade3Carer:
        return SetFlag(c.Grade3Carer, text, label);
    case TConditionField::TimeOfDayAddition:
        return SetListField(c.TimeOfDayAddition, ChoiceLists::TimeOfDayAdditions, text, label);
    case TConditionField::EstablishmentAddition:
        return SetListField(c.EstablishmentAddition, ChoiceLists::EstablishmentAdditions, text, label);
    }
    return Done{};
}

Status ResolveTotalTimeText(TSearchConditions& c, std::string_view totalTimeText, std::string_view label)
{
    if (totalTimeText.empty()) return Done{};
    // The items the window would list for this band and these minutes.
    const std::optional<std::int32_t> minutes = ParseInteger(c.BodyCareMinutes);
    if (c.BodyCareBand == ChoiceLists::BodyCareBandFromMinutes &&
        (!minutes || *minutes < UnitConstants::LongCareMinimumMinutes)) {
        // The window offers no list for such minutes. A text it could list
        // for this band with other minutes stands for any position, as a
        // position does: the search warns about the minutes all the same.
        // A text it never lists names no item.
        if (IsLongCareTotalTimeText(totalTimeText)) {
            c.TotalTimeOption = 0;
            return Done{};
        }
        return UsageError(std::string(label) + ": no item of the list is " + Quoted(totalTimeText),
                          batch_text::NoSuchTotalTime(label, totalTimeText, false));
    }
    const std::vector<std::string> items = BuildTotalTimeOptions(c.BodyCareBand, minutes.value_or(0));
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == totalTimeText) {
            c.TotalTimeOption = static_cast<std::int32_t>(i);
            return Done{};
        }
    }
    return UsageError(std::string(label) + ": no item of the list is " + Quoted(totalTimeText) +
                          (items.empty() ? " (the list is empty without a body-care band)" : ""),
                      batch_text::NoSuchTotalTime(label, totalTimeText, items.empty()));
}
