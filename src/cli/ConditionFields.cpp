#include "cli/ConditionFields.h"

#include <charconv>
#include <vector>

#include "search/TotalTimeOptions.h"
#include "search/WholeNumber.h"

namespace {

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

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
bool SetPosition(std::int32_t& target, int count, std::string_view text, std::string_view label, std::string& error)
{
    int position = -1;
    if (!text.empty() && !ParsePosition(text, position)) return false;
    if (position < -1 || position >= count) {
        error = OutsideList(label, text, count);
    } else {
        target = position;
    }
    return true;
}

template <typename Items>
std::string SetListField(std::int32_t& target, const Items& items, std::string_view text, std::string_view label)
{
    std::string error;
    if (SetPosition(target, static_cast<int>(std::size(items)), text, label, error)) return error;
    for (std::size_t i = 0; i < std::size(items); ++i) {
        if (items[i] == text) {
            target = static_cast<std::int32_t>(i);
            return {};
        }
    }
    return std::string(label) + ": no item of the list is " + Quoted(text);
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string SetFlag(bool& target, std::string_view text, std::string_view label)
{
    if (text.empty() || text == "0" || EqualsIgnoringAsciiCase(text, "false")) {
        target = false;
    } else if (text == "1" || EqualsIgnoringAsciiCase(text, "true")) {
        target = true;
    } else {
        return std::string(label) + ": " + Quoted(text) + " is not true, false, 1 or 0";
    }
    return {};
}

}  // namespace

bool IsFlagField(TConditionField field)
{
    return field == TConditionField::ContinueLifeSupport || field == TConditionField::TwoCarers ||
           field == TConditionField::Grade3Carer;
}

std::string SetConditionField(TSearchConditions& c, TConditionField field, std::string_view text,
                              std::string_view label, std::string& totalTimeText)
{
    switch (field) {
    case TConditionField::ServiceKind: return SetListField(c.ServiceKind, ChoiceLists::ServiceKinds, text, label);
    case TConditionField::BodyCareBand: return SetListField(c.BodyCareBand, ChoiceLists::BodyCareBands, text, label);
    case TConditionField::BodyCareMinutes: c.BodyCareMinutes = std::string(text); return {};
    case TConditionField::LifeSupportBand:
        return SetListField(c.LifeSupportBand, ChoiceLists::LifeSupportBands, text, label);
    case TConditionField::ContinueLifeSupport: return SetFlag(c.ContinueLifeSupport, text, label);
    case TConditionField::TotalTimeOption: {
        std::string error;
        if (!SetPosition(c.TotalTimeOption, ChoiceLists::TotalTimeOptionCount, text, label, error))
            totalTimeText = std::string(text);
        return error;
    }
    case TConditionField::TwoCarers: return SetFlag(c.TwoCarers, text, label);
    case TConditionField::Grade3Carer: return SetFlag(c.Grade3Carer, text, label);
    case TConditionField::TimeOfDayAddition:
        return SetListField(c.TimeOfDayAddition, ChoiceLists::TimeOfDayAdditions, text, label);
    case TConditionField::EstablishmentAddition:
        return SetListField(c.EstablishmentAddition, ChoiceLists::EstablishmentAdditions, text, label);
    }
    return {};
}

std::string ResolveTotalTimeText(TSearchConditions& c, std::string_view totalTimeText, std::string_view label)
{
    if (totalTimeText.empty()) return {};
    // The items the window would list for this band and these minutes.
    const std::int32_t minutes = ParseInteger(c.BodyCareMinutes).value_or(0);
    const std::vector<std::string> items = BuildTotalTimeOptions(c.BodyCareBand, minutes);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == totalTimeText) {
            c.TotalTimeOption = static_cast<std::int32_t>(i);
            return {};
        }
    }
    return std::string(label) + ": no item of the list is " + Quoted(totalTimeText) +
           (items.empty() ? " (the list is empty without a body-care band)" : "");
}
