#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/Utf8.h"

namespace text {

// `text` between `open` and `close`. Built by appending: GCC 12 warns
// falsely (-Wrestrict) about "x" + std::string.
inline std::string Enclosed(std::string_view open, std::string_view text, std::string_view close)
{
    std::string enclosed;
    enclosed.reserve(open.size() + text.size() + close.size());
    enclosed += open;
    enclosed += text;
    enclosed += close;
    return enclosed;
}

// UTF-8 text cut after `characters` characters, with "…" where it was cut:
// a message quotes what a user wrote, and a cell may be huge.
inline std::string Shortened(std::string_view text, std::size_t characters = 40)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (utf8::IsContinuation(text[i])) continue;
        if (seen == characters) return std::string(text.substr(0, i)) + "…";
        ++seen;
    }
    return std::string(text);
}

}  // namespace text
