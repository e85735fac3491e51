#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace ascii {

// The high bit of each byte of `word` that equals `c`, and no other bit:
// eight bytes looked for one at a time.
inline std::uint64_t BytesEqual(std::uint64_t word, char c)
{
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t x = word ^ (0x0101010101010101u * static_cast<unsigned char>(c));
    return ~(((x & low7) + low7) | x | low7);
}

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
