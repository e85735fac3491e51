#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace ascii {

// How many bytes at the start of `bytes` are ASCII. Eight at a time, since
// batch files are mostly ASCII and every cell is checked.
inline std::size_t RunLength(std::string_view bytes)
{
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, 8);
        if ((word & 0x8080808080808080u) != 0) break;
    }
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
    return i;
}

}  // namespace ascii
