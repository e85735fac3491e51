/*
 * Reads a signed 32-bit whole number from text in one left-to-right pass: spaces, sign, prefix,
 * digits. ParseInteger holds the whole grammar; IsInteger and StrToInt both call it, so they
 * accept the same texts.
 */
#include "search/WholeNumber.h"

#include <string>

namespace {

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;

    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    bool hex = false;
    // The prefix is looked for after the sign, so "-$10" is read as -16. A plain "0" is not taken
    // for a prefix, because an x must follow it.
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        i += 1;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }

    if (i == text.size()) return std::nullopt;  // no digits at all

    // Accumulate in 64 bits and stop as soon as the 32-bit limit is passed.
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    const std::uint64_t radix = hex ? 16u : 10u;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hex ? HexDigitValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0) return std::nullopt;
        // The value is within the 32-bit limit before each step, so this cannot overflow 64 bits.
        value = value * radix + static_cast<std::uint64_t>(digit);
        if (value > limit) return std::nullopt;
    }

    std::uint32_t bits = static_cast<std::uint32_t>(value);
    if (negative) bits = 0u - bits;  // two's-complement negation, wraps for -$80000000
    // Hexadecimal values above $7FFFFFFF come out negative: $FFFFFFFF is -1.
    return static_cast<std::int32_t>(bits);
}

bool IsInteger(std::string_view text) { return ParseInteger(text).has_value(); }

std::int32_t StrToInt(std::string_view text)
{
    if (const auto value = ParseInteger(text)) return *value;
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}
