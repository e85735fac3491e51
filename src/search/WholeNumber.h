#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

// The one whole-number grammar: leading spaces, one optional sign, then a
// decimal numeral or a hexadecimal one ("$", "x", "X", "0x", "0X" prefix),
// nothing after it, within 32 bits. Hexadecimal numerals are read as the
// bit pattern of a signed 32-bit number.
std::optional<std::int32_t> ParseInteger(std::string_view text);

bool IsInteger(std::string_view text);

class EConvertError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The value of a text IsInteger accepts; any other text throws EConvertError
// (ParseInteger is the form that does not throw).
std::int32_t StrToInt(std::string_view text);
