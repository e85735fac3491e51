#pragma once

#include <string>
#include <string_view>

// UTF-8 as the core's texts hold it.
namespace utf8 {

struct Character {
    char32_t codePoint = 0;
    std::size_t length = 0;  // 0: not a valid sequence (overlong, surrogate, cut off)
};
Character DecodeOne(std::string_view bytes);

bool IsValid(std::string_view bytes);

void Append(std::string& out, char32_t codePoint);

}  // namespace utf8
