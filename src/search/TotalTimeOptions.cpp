#include "search/TotalTimeOptions.h"

#include "catalogue/BaseUnits.h"
#include "catalogue/ChoiceLists.h"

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

}  // namespace

std::vector<std::string> BuildTotalTimeOptions(std::int32_t bodyCareBand, std::int32_t minutes,
                                               std::string_view decimalSeparator)
{
    const std::string_view separator = decimalSeparator.empty() ? std::string_view(".") : decimalSeparator;

    // The first range starts at (b + 1) half hours; band 8 counts as band
    // q + 2, q being the whole 30-minute steps past the first hour.
    std::int64_t b = 0;
    if (bodyCareBand >= 0 && bodyCareBand < ChoiceLists::BodyCareBandFromMinutes) {
        b = bodyCareBand;
    } else if (bodyCareBand == ChoiceLists::BodyCareBandFromMinutes &&
               minutes >= UnitConstants::LongCareMinimumMinutes) {
        b = (static_cast<std::int64_t>(minutes) - UnitConstants::LongCareOffsetMinutes) /
                UnitConstants::LongCareStepMinutes +
            2;
    } else {
        return {};  // no band, or minutes the caller should have refused
    }

    const std::string l1 = FormatHalfHours(b + 1, separator);
    const std::string l2 = FormatHalfHours(b + 2, separator);
    const std::string l3 = FormatHalfHours(b + 3, separator);
    return {
        l1 + HoursOrMore + l2 + LessThanHours,
        l2 + HoursOrMore + l3 + LessThanHours,
        l3 + HoursOrMore,
    };
}
