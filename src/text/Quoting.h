#pragma once

#include <string>
#include <string_view>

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

}  // namespace text
