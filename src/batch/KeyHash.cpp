#include "batch/KeyHash.h"

#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KEY_HASH_CRC 1
#endif

namespace key_hash {

namespace {

std::uint64_t Mix(std::uint64_t x)
{
    x *= 0xBF58476D1CE4E5B9u;
    return x ^ (x >> 31);
}

// The last bytes of a key, fewer than a round's (under 24), as up to three
// words by loads that may overlap (not copied to the stack first: a copy of
// any length, then loads of eight, stalls). Every byte lands in some word.
struct Tail {
    std::uint64_t first = 0, second = 0, third = 0;
};
[[gnu::always_inline]] inline Tail TailOf(const char* p, std::size_t left)
{
    Tail t;
    if (left >= 16) {
        t.first = Load8(p);
        t.second = Load8(p + 8);
        t.third = Load8(p + left - 8);
    } else if (left >= 8) {
        t.first = Load8(p);
        t.second = Load8(p + left - 8);
    } else if (left >= 4) {
        std::uint32_t x = 0, y = 0;
        std::memcpy(&x, p, 4);
        std::memcpy(&y, p + left - 4, 4);
        t.first = x;
        t.second = y;
    } else if (left > 0) {
        t.first = static_cast<unsigned char>(p[0]) | std::uint64_t{static_cast<unsigned char>(p[left / 2])} << 8 |
                  std::uint64_t{static_cast<unsigned char>(p[left - 1])} << 16;
    }
    return t;
}

// Sixteen bytes a round in two lanes, so that the multiplications do not
// wait on each other.
std::uint64_t ByMultiplying(std::string_view key)
{
    std::uint64_t a = key.size() * 0x9E3779B97F4A7C15u, b = 0x94D049BB133111EBu;
    std::size_t i = 0;
    for (; i + 16 <= key.size(); i += 16) {
        a = Mix(a ^ Load8(key.data() + i));
        b = Mix(b ^ Load8(key.data() + i + 8));
    }
    const Tail t = TailOf(key.data() + i, key.size() - i);
    return Mix(Mix(a ^ t.first) ^ Mix(b ^ t.second) * 3);
}

#ifdef KEY_HASH_CRC
// Twenty-four bytes a round in three lanes of the CRC instruction, which
// takes eight bytes at once and needs no mixing step between them: on a
// month file's keys of about ninety bytes, 13.4 ns a key against 16.5 for
// the multiplications (timed on one machine).
__attribute__((target("sse4.2"))) std::uint64_t ByCrc(std::string_view key)
{
    std::uint64_t a = key.size(), b = 0x9E3779B9u, c = 0x94D049BBu;
    std::size_t i = 0;
    for (; i + 24 <= key.size(); i += 24) {
        a = _mm_crc32_u64(a, Load8(key.data() + i));
        b = _mm_crc32_u64(b, Load8(key.data() + i + 8));
        c = _mm_crc32_u64(c, Load8(key.data() + i + 16));
    }
    const Tail t = TailOf(key.data() + i, key.size() - i);
    a = _mm_crc32_u64(a, t.first);
    b = _mm_crc32_u64(b, t.second);
    c = _mm_crc32_u64(c, t.third);
    // Each lane is 32 bits: one multiplication spreads all three over the
    // hash, and its upper half is folded into the lower, which places keys.
    const std::uint64_t x = (a | b << 32) ^ c << 16;
    const std::uint64_t h = x * 0xBF58476D1CE4E5B9u;
    return h ^ h >> 32;
}
#endif

}  // namespace

bool HasWide()
{
#ifdef KEY_HASH_CRC
    static const bool has = __builtin_cpu_supports("sse4.2");
    return has;
#else
    return false;
#endif
}

std::uint64_t Hash(std::string_view key, bool wide)
{
#ifdef KEY_HASH_CRC
    if (wide) return ByCrc(key);
#endif
    (void)wide;
    return ByMultiplying(key);
}

}  // namespace key_hash
