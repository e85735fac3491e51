#pragma once

#include <cstdint>

namespace bits {

// The bits set in a word. std::popcount is a library call where the
// baseline x86-64 has no instruction for it; this is a dozen in line.
inline int Count(std::uint64_t x)
{
    x -= (x >> 1) & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((x * 0x0101010101010101u) >> 56);
}

}  // namespace bits
