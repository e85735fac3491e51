#pragma once

#include <optional>
#include <string>
#include <string_view>

// UTF-16, as Windows' wide-character functions take and give text.
namespace utf16 {

// Invalid UTF-8 is replaced character by character with U+FFFD.
std::u16string FromUtf8(std::string_view utf8);

// A lone surrogate is replaced with U+FFFD.
std::string ToUtf8(std::u16string_view text);

}  // namespace utf16
