#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace key_hash {

// A memory key's hash. `wide`: by the processor's CRC instruction (SSE4.2)
// where it has one; otherwise by multiplications. The two give different
// numbers; a memory keeps to one of them.
std::uint64_t Hash(std::string_view key, bool wide);

// Whether the CRC way can be used here.
bool HasWide();

// Eight bytes at `p`, however aligned.
inline std::uint64_t Load8(const char* p)
{
    std::uint64_t x = 0;
    std::memcpy(&x, p, 8);
    return x;
}

// Whether the `n` bytes at `a` and at `b` are the same, a word at a time in
// line: a key of a month file is some sixty to ninety bytes, and a call of
// the library's compare costs more than the words.
inline bool SameBytes(const char* a, const char* b, std::size_t n)
{
    if (n < 8) return std::memcmp(a, b, n) == 0;
    // The last word may overlap the one before it.
    std::uint64_t differ = Load8(a + n - 8) ^ Load8(b + n - 8);
    for (std::size_t i = 0; i + 8 <= n; i += 8) differ |= Load8(a + i) ^ Load8(b + i);
    return differ == 0;
}

}  // namespace key_hash
