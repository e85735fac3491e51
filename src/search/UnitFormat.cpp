/*
 * Writes a whole number in decimal with a separator between groups of three digits.
 */
#include "search/UnitFormat.h"

std::string FormatUnitCount(std::int64_t units, std::string_view thousandsSeparator)
{
    const std::string_view separator = thousandsSeparator.empty() ? std::string_view(",") : thousandsSeparator;
    const bool negative = units < 0;
    // Digits of the magnitude, built without negating INT64_MIN.
    std::string digits;
    // Unsigned subtraction wraps, so even the lowest 64-bit value gets its true magnitude.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    // Runs at least once, so that zero yields "0".
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);

    std::string text = negative ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come: 1234567 gets separators before 2 and before 5.
        if (i != 0 && (digits.size() - i) % 3 == 0) text += separator;
        text += digits[i];
    }
    return text;
}
