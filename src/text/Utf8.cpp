#include "text/Utf8.h"

#include <cstdint>
#include <cstring>

#include "text/AsciiRun.h"
#include "text/Simd.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace utf8 {

Character DecodeOne(std::string_view bytes)
{
    if (bytes.empty()) return {};
    const auto c = static_cast<unsigned char>(bytes[0]);
    if (c < 0x80) return {c, 1};
    std::size_t length = 0;
    char32_t min = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        length = 2, min = 0x80, cp = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3, min = 0x800, cp = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, cp = c & 0x07u;
    } else {
        return {};
    }
    // Must come before the loop, which reads length bytes unchecked.
    if (bytes.size() < length) return {};
    for (std::size_t k = 1; k < length; ++k) {
        const auto cc = static_cast<unsigned char>(bytes[k]);
        if ((cc & 0xC0) != 0x80) return {};
        cp = (cp << 6) | (cc & 0x3Fu);
    }
    // The minimum refuses overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes
    // require.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    return {cp, length};
}

namespace {

std::size_t ValidPrefixByWords(std::string_view bytes, bool& wide);

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define UTF8_BLOCKS 1

// Sixteen bytes at a time with SSSE3 (the check of Keiser and Lemire): each
// byte is judged against the three before it by table lookups, so a block
// costs a few instructions whatever its characters. It answers how far the
// blocks were whole valid characters; the words finish from there.
// Error classes, a bit each, of a byte and the one before it.
constexpr std::uint8_t TooShort = 1 << 0;   // a lead, then no continuation
constexpr std::uint8_t TooLong = 1 << 1;    // ASCII, then a continuation
constexpr std::uint8_t Overlong3 = 1 << 2;  // E0 80..9F
constexpr std::uint8_t TooLarge = 1 << 3;   // F4 90..BF, F5..FF
constexpr std::uint8_t Surrogate = 1 << 4;  // ED A0..BF
constexpr std::uint8_t Overlong2 = 1 << 5;  // C0, C1
constexpr std::uint8_t TooLarge1000 = 1 << 6;
constexpr std::uint8_t Overlong4 = 1 << 6;  // F0 80..8F
constexpr std::uint8_t TwoConts = 1 << 7;   // two continuations: right only in a character of three or four
constexpr std::uint8_t Carry = TooShort | TooLong | TwoConts;

__attribute__((target("ssse3"))) inline __m128i Table(std::uint8_t a0, std::uint8_t a1, std::uint8_t a2,
                                                      std::uint8_t a3, std::uint8_t a4, std::uint8_t a5,
                                                      std::uint8_t a6, std::uint8_t a7, std::uint8_t a8,
                                                      std::uint8_t a9, std::uint8_t a10, std::uint8_t a11,
                                                      std::uint8_t a12, std::uint8_t a13, std::uint8_t a14,
                                                      std::uint8_t a15)
{
    return _mm_setr_epi8(static_cast<char>(a0), static_cast<char>(a1), static_cast<char>(a2), static_cast<char>(a3),
                         static_cast<char>(a4), static_cast<char>(a5), static_cast<char>(a6), static_cast<char>(a7),
                         static_cast<char>(a8), static_cast<char>(a9), static_cast<char>(a10), static_cast<char>(a11),
                         static_cast<char>(a12), static_cast<char>(a13), static_cast<char>(a14),
                         static_cast<char>(a15));
}

// The check's three tables: by a byte's high half, by the low half of the
// byte before and by its high half.
struct Tables {
    __m128i byte1High, byte1Low, byte2High;
};
__attribute__((target("ssse3"))) inline Tables MakeTables()
{
    Tables t;
    t.byte1High =
        Table(TooLong, TooLong, TooLong, TooLong, TooLong, TooLong, TooLong, TooLong, TwoConts, TwoConts, TwoConts,
              TwoConts, TooShort | Overlong2, TooShort, TooShort | Overlong3 | Surrogate,
              TooShort | TooLarge | TooLarge1000 | Overlong4);
    t.byte1Low =
        Table(Carry | Overlong3 | Overlong2 | Overlong4, Carry | Overlong2, Carry, Carry, Carry | TooLarge,
              Carry | TooLarge | TooLarge1000, Carry | TooLarge | TooLarge1000, Carry | TooLarge | TooLarge1000,
              Carry | TooLarge | TooLarge1000, Carry | TooLarge | TooLarge1000, Carry | TooLarge | TooLarge1000,
              Carry | TooLarge | TooLarge1000, Carry | TooLarge | TooLarge1000,
              Carry | TooLarge | TooLarge1000 | Surrogate, Carry | TooLarge | TooLarge1000,
              Carry | TooLarge | TooLarge1000);
    t.byte2High =
        Table(TooShort, TooShort, TooShort, TooShort, TooShort, TooShort, TooShort, TooShort,
              TooLong | Overlong2 | TwoConts | Overlong3 | TooLarge1000 | Overlong4,
              TooLong | Overlong2 | TwoConts | Overlong3 | TooLarge, TooLong | Overlong2 | TwoConts | Surrogate | TooLarge,
              TooLong | Overlong2 | TwoConts | Surrogate | TooLarge, TooShort, TooShort, TooShort, TooShort);
    return t;
}

// Where the clean blocks' last whole character ends: the last block's last
// character may go on past them, unchecked until the next block.
inline std::size_t LastWhole(const unsigned char* p, std::size_t clean)
{
    for (std::size_t k = 1; k <= 3; ++k) {
        const unsigned char c = p[clean - k];
        if ((c & 0xC0) == 0x80) continue;
        const std::size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return need > k ? clean - k : clean;
    }
    return clean;
}

// The bytes before the last clean block's cut-off character, checked.
__attribute__((target("ssse3"))) std::size_t ValidBlocks(const unsigned char* p, std::size_t n, bool& wide)
{
    const __m128i low4 = _mm_set1_epi8(0x0F);
    const Tables t = MakeTables();
    const __m128i byte1High = t.byte1High, byte1Low = t.byte1Low, byte2High = t.byte2High;
    const __m128i thirdByteFrom = _mm_set1_epi8(static_cast<char>(0xE0 - 0x80));
    const __m128i fourthByteFrom = _mm_set1_epi8(static_cast<char>(0xF0 - 0x80));
    const __m128i wideFrom = _mm_set1_epi8(static_cast<char>(0xE0));

    std::size_t clean = 0;                  // the bytes of the blocks found clean
    __m128i before = _mm_setzero_si128();   // the last of them
    __m128i earlier = _mm_setzero_si128();  // the largest bytes of the others
    for (std::size_t at = 0; at + 16 <= n; at += 16) {
        const __m128i input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        const __m128i prev1 = _mm_alignr_epi8(input, before, 15);
        const __m128i special =
            _mm_and_si128(_mm_and_si128(_mm_shuffle_epi8(byte1High, _mm_and_si128(_mm_srli_epi16(prev1, 4), low4)),
                                        _mm_shuffle_epi8(byte1Low, _mm_and_si128(prev1, low4))),
                          _mm_shuffle_epi8(byte2High, _mm_and_si128(_mm_srli_epi16(input, 4), low4)));
        const __m128i prev2 = _mm_alignr_epi8(input, before, 14);
        const __m128i prev3 = _mm_alignr_epi8(input, before, 13);
        const __m128i must23 = _mm_or_si128(_mm_subs_epu8(prev2, thirdByteFrom), _mm_subs_epu8(prev3, fourthByteFrom));
        const __m128i error = _mm_xor_si128(_mm_and_si128(must23, _mm_set1_epi8(static_cast<char>(0x80))), special);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(error, _mm_setzero_si128())) != 0xFFFF) break;
        earlier = _mm_max_epu8(earlier, before);
        before = input;
        clean = at + 16;
    }
    if (clean == 0) return 0;
    const std::size_t cut = LastWhole(p, clean);
    // A byte from E0 up is the lead of a character of three or four.
    const auto atLeast = [&](__m128i bytes) {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(bytes, wideFrom), bytes)));
    };
    const unsigned lastWide = atLeast(before) & ((1u << (cut - (clean - 16))) - 1);
    if (atLeast(earlier) != 0 || lastWide != 0) wide = true;
    return cut;
}

__attribute__((target("avx2"))) inline std::uint64_t WideBytes(__m256i bytes)
{
    const __m256i wideFrom = _mm256_set1_epi8(static_cast<char>(0xE0));
    return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(bytes, wideFrom), bytes)));
}

// The same thirty-two bytes at a time, where the processor has AVX2: each
// half judged as above, the bytes before a block's second half taken from
// its first.
__attribute__((target("avx2"))) std::size_t WideValidBlocks(const unsigned char* p, std::size_t n, bool& wide)
{
    const __m256i low4 = _mm256_set1_epi8(0x0F);
    const Tables t = MakeTables();
    const __m256i byte1High = _mm256_broadcastsi128_si256(t.byte1High);
    const __m256i byte1Low = _mm256_broadcastsi128_si256(t.byte1Low);
    const __m256i byte2High = _mm256_broadcastsi128_si256(t.byte2High);
    const __m256i thirdByteFrom = _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80));
    const __m256i fourthByteFrom = _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80));

    std::size_t clean = 0;
    __m256i before = _mm256_setzero_si256();
    __m256i earlier = _mm256_setzero_si256();
    for (std::size_t at = 0; at + 32 <= n; at += 32) {
        const __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at));
        // The last half of the block before, then this block's first half.
        const __m256i shifted = _mm256_permute2x128_si256(before, input, 0x21);
        const __m256i prev1 = _mm256_alignr_epi8(input, shifted, 15);
        const __m256i special = _mm256_and_si256(
            _mm256_and_si256(_mm256_shuffle_epi8(byte1High, _mm256_and_si256(_mm256_srli_epi16(prev1, 4), low4)),
                             _mm256_shuffle_epi8(byte1Low, _mm256_and_si256(prev1, low4))),
            _mm256_shuffle_epi8(byte2High, _mm256_and_si256(_mm256_srli_epi16(input, 4), low4)));
        const __m256i prev2 = _mm256_alignr_epi8(input, shifted, 14);
        const __m256i prev3 = _mm256_alignr_epi8(input, shifted, 13);
        const __m256i must23 =
            _mm256_or_si256(_mm256_subs_epu8(prev2, thirdByteFrom), _mm256_subs_epu8(prev3, fourthByteFrom));
        const __m256i error =
            _mm256_xor_si256(_mm256_and_si256(must23, _mm256_set1_epi8(static_cast<char>(0x80))), special);
        if (_mm256_testz_si256(error, error) == 0) break;
        earlier = _mm256_max_epu8(earlier, before);
        before = input;
        clean = at + 32;
    }
    if (clean == 0) return 0;
    const std::size_t cut = LastWhole(p, clean);
    const std::uint64_t lastWide = WideBytes(before) & ((std::uint64_t{1} << (cut - (clean - 32))) - 1);
    if (WideBytes(earlier) != 0 || lastWide != 0) wide = true;
    return cut;
}

bool HasBlocks()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

}  // namespace

std::size_t ValidPrefix(std::string_view bytes, bool& wide)
{
#ifdef UTF8_BLOCKS
    const auto* const p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() >= 32 && simd::Wide()) {
        const std::size_t blocks = WideValidBlocks(p, bytes.size(), wide);
        return blocks + ValidPrefixByWords(bytes.substr(blocks), wide);
    }
    if (bytes.size() >= 16 && HasBlocks()) {
        const std::size_t blocks = ValidBlocks(p, bytes.size(), wide);
        return blocks + ValidPrefixByWords(bytes.substr(blocks), wide);
    }
#endif
    return ValidPrefixByWords(bytes, wide);
}

namespace {

std::size_t ValidPrefixByWords(std::string_view bytes, bool& wide)
{
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = begin + bytes.size();
    const auto* p = begin;
    const auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (p < end) {
        const auto left = static_cast<std::size_t>(end - p);
        if (left >= 8) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, p, 8);
            if ((eight & 0x8080808080808080u) == 0) {
                p += 8;
                continue;
            }
            // Three bytes E0..EF, 80..BF, 80..BF: kana and kanji, most of a
            // Japanese file. Read as one word, the first byte lowest.
            std::uint32_t word = 0;
            std::memcpy(&word, p, 4);
            if ((word & 0x80u) == 0) {
                ++p;
                continue;
            }
            if ((word & 0xC0C0F0u) == 0x8080E0u) {
                const std::uint32_t lead = word & 0xFFu, second = (word >> 8) & 0xFFu;
                // Overlong (E0 80..9F) and surrogates (ED A0..BF) are no characters.
                if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0)) break;
                wide = true;
                p += 3;
                continue;
            }
        }
        const unsigned char c = p[0];
        if (c < 0x80) {
            ++p;
        } else if (c >= 0xC2 && c < 0xE0) {
            if (left < 2 || !continuation(p[1])) break;
            p += 2;
        } else if (c >= 0xE0 && c < 0xF0) {
            if (left < 3 || !continuation(p[1]) || !continuation(p[2])) break;
            if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0)) break;
            wide = true;
            p += 3;
        } else if (c >= 0xF0 && c < 0xF5) {
            if (left < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3])) break;
            if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] >= 0x90)) break;
            wide = true;
            p += 4;
        } else {
            break;  // a continuation byte alone, C0, C1 or above F4
        }
    }
    return static_cast<std::size_t>(p - begin);
}

}  // namespace

bool IsValid(std::string_view bytes)
{
    bool wide = false;
    return ValidPrefix(bytes, wide) == bytes.size();
}

bool IsValidByDecoding(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const Character c = DecodeOne(bytes.substr(i));
        if (c.length == 0) return false;
        i += c.length;
    }
    return true;
}

std::string NarrowedAscii(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
        // U+FF01..FF3F is EF BC 81..BF, U+FF40..FF5E is EF BD 80..9E.
        if (i + 2 < bytes.size() && b(0) == 0xEF && b(1) == 0xBC && b(2) >= 0x81 && b(2) <= 0xBF) {
            out += static_cast<char>(b(2) - 0x81 + 0x21);
            i += 2;
        } else if (i + 2 < bytes.size() && b(0) == 0xEF && b(1) == 0xBD && b(2) >= 0x80 && b(2) <= 0x9E) {
            out += static_cast<char>(b(2) - 0x80 + 0x60);
            i += 2;
        } else {
            out += bytes[i];
        }
    }
    return out;
}

void Append(std::string& out, char32_t cp)
{
    char bytes[4];
    out.append(bytes, Write(cp, bytes));
}

std::size_t CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text) count += IsContinuation(c) ? 0u : 1u;
    return count;
}

}  // namespace utf8
