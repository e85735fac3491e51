#include "search/TotalTimeOptions.h"

#include "catalogue/BaseUnits.h"
#include "catalogue/ChoiceLists.h"
#include "search/WholeNumber.h"

#include <algorithm>

namespace {

constexpr const char* HoursOrMore = "時間以上";
constexpr const char* LessThanHours = "時間未満";

// Hours given in half hours, in the shortest general form: 0.5, 1, 4.5, 17.
std::string FormatHalfHours(std::int64_t halfHours, std::string_view decimalSeparator)
{
    std::string text = std::to_string(halfHours / 2);
    if (halfHours % 2 != 0) {
        text += decimalSeparator;
        text += '5';
    }
    return text;
}

// The first range starts at (b + 1) half hours; band 8 counts as band
// q + 2, q being the whole 30-minute steps past the first hour. None for no
// band, or minutes the caller should have refused.
std::optional<std::int64_t> FirstBand(std::int32_t bodyCareBand, std::int32_t minutes)
{
    if (bodyCareBand >= 0 && bodyCareBand < ChoiceLists::BodyCareBandFromMinutes) return bodyCareBand;
    if (bodyCareBand == ChoiceLists::BodyCareBandFromMinutes && !UnitConstants::TooFewForLongCare(minutes)) {
        return UnitConstants::LongCareSteps(minutes) + 2;
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> TotalTimeItemsFor(const TSearchConditions& c, std::string_view decimalSeparator)
{
    const std::int32_t minutes =
        c.BodyCareBand == ChoiceLists::BodyCareBandFromMinutes ? ParseInteger(c.BodyCareMinutes).value_or(0) : 0;
    return BuildTotalTimeOptions(c.BodyCareBand, minutes, decimalSeparator);
}

std::optional<std::int32_t> TotalTimeOptionFor(std::int32_t bodyCareBand, std::int32_t minutes,
                                               std::int32_t totalMinutes)
{
    const std::optional<std::int64_t> b = FirstBand(bodyCareBand, minutes);
    if (!b) return std::nullopt;
    const std::int64_t halfHours = totalMinutes / 30;  // whole half hours of the service
    if (halfHours < *b + 1) return std::nullopt;
    return static_cast<std::int32_t>(std::min<std::int64_t>(halfHours - (*b + 1), 2));
}

std::vector<std::string> BuildTotalTimeOptions(std::int32_t bodyCareBand, std::int32_t minutes,
                                               std::string_view decimalSeparator)
{
    const std::string_view separator = decimalSeparator.empty() ? std::string_view(".") : decimalSeparator;
    const std::optional<std::int64_t> first = FirstBand(bodyCareBand, minutes);
    if (!first) return {};
    const std::int64_t b = *first;

    const std::string l1 = FormatHalfHours(b + 1, separator);
    const std::string l2 = FormatHalfHours(b + 2, separator);
    const std::string l3 = FormatHalfHours(b + 3, separator);
    return {
        l1 + HoursOrMore + l2 + LessThanHours,
        l2 + HoursOrMore + l3 + LessThanHours,
        l3 + HoursOrMore,
    };
}
