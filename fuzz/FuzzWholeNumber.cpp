#include <cstdint>
#include <cstdlib>
#include <string>

#include "search/WholeNumber.h"

// Arbitrary text through the whole-number grammar: no crash, IsInteger and
// StrToInt agree, and plain decimal numerals agree with the C library.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto value = ParseInteger(text);
    if (IsInteger(text) != value.has_value()) std::abort();
    try {
        if (StrToInt(text) != value.value()) std::abort();
    } catch (const EConvertError&) {
        if (value) std::abort();
    } catch (const std::bad_optional_access&) {
        std::abort();  // StrToInt accepted what ParseInteger refused
    }

    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    std::size_t digits = i + (text[i] == '+' || text[i] == '-' ? 1 : 0);
    if (digits >= text.size() || text.find_first_not_of("0123456789", digits) != std::string::npos) return 0;
    const long long reference = std::strtoll(text.c_str() + i, nullptr, 10);
    const bool fits = reference >= INT32_MIN && reference <= INT32_MAX && text.size() - digits < 19;
    if (fits != value.has_value() && text.size() - digits < 19) std::abort();
    if (value && *value != reference) std::abort();
    return 0;
}
