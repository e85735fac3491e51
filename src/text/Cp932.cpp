#include "text/Cp932.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "text/AsciiRun.h"
#include "text/Simd.h"
#include "text/Utf8.h"

namespace cp932 {

namespace {

constexpr std::int32_t Invalid = -1;
// Both marks are negative, so they cannot be confused with a code point in SingleByte.
constexpr std::int32_t Lead = -2;

#include "text/Cp932Tables.inc"

// Which two bytes are a character, a bit each for every first and second
// byte (8 KB): the checks of whole files look a pair up here, with no range
// to test first, rather than in the 47 KB character table.
struct PairBits {
    std::uint64_t words[256 * 256 / 64] = {};
};
constexpr PairBits MakePairBits()
{
    PairBits bits;
    for (std::size_t lead = 0x81; lead <= 0xFC; ++lead) {
        if (SingleByte[lead] != Lead) continue;
        for (std::size_t trail = 0x40; trail <= 0xFC; ++trail) {
            const std::size_t i = lead << 8 | trail;
            if (DoubleByte[lead - 0x81][trail - 0x40] != 0) bits.words[i / 64] |= std::uint64_t{1} << (i % 64);
        }
    }
    return bits;
}
constexpr PairBits ValidPairs = MakePairBits();

// Every character of the code page is in the first plane (the pairs' table
// holds sixteen bits): Decode writes at most three bytes for one.
constexpr bool SinglesInFirstPlane()
{
    for (const std::int32_t single : SingleByte) {
        if (single > 0xFFFF) return false;
    }
    return true;
}
static_assert(SinglesInFirstPlane());

constexpr bool IsPair(unsigned first, unsigned second)
{
    const std::size_t i = first << 8 | second;
    return ((ValidPairs.words[i / 64] >> (i % 64)) & 1) != 0;
}

#if defined(__SSE2__)
#define CP932_BLOCKS 1

// The lead bytes are two ranges, and the bytes no character begins with
// are four: the block check below tests ranges, the tables say which.
constexpr bool IsLeadRange(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
constexpr bool IsNoStart(unsigned b) { return b == 0x80 || b == 0xA0 || b >= 0xFD; }
constexpr bool RangesMatchTables()
{
    for (unsigned b = 0; b < 256; ++b) {
        if (IsLeadRange(b) != (SingleByte[b] == Lead) || IsNoStart(b) != (SingleByte[b] == Invalid)) return false;
    }
    return true;
}
static_assert(RangesMatchTables());

// The lead bytes whose every trail byte (40 to 7E, 80 to FC) makes a
// character: most kanji. Their pairs need only the trail's range.
constexpr bool IsFullRowLead(unsigned b)
{
    return (b >= 0x89 && b <= 0x9F && b != 0x98) || (b >= 0xE0 && b <= 0xE9) || b == 0xED || (b >= 0xF0 && b <= 0xFB);
}
constexpr bool IsTrail(unsigned b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
constexpr bool FullRowsMatchTables()
{
    for (unsigned lead = 0; lead < 256; ++lead) {
        bool all = SingleByte[lead] == Lead;
        for (unsigned trail = 0; trail < 256; ++trail) {
            // No pair has its trail outside the range.
            if (IsPair(lead, trail) && !IsTrail(trail)) return false;
            if (IsTrail(trail) && !IsPair(lead, trail)) all = false;
        }
        if (all != IsFullRowLead(lead)) return false;
    }
    return true;
}
static_assert(FullRowsMatchTables());

// Per byte of sixteen, all ones where it is `low` up to `high`: taken
// down by `low`, it is at most their difference.
inline __m128i InRange(__m128i bytes, unsigned char low, unsigned char high)
{
    const __m128i from = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(low)));
    return _mm_cmpeq_epi8(_mm_min_epu8(from, _mm_set1_epi8(static_cast<char>(high - low))), from);
}
inline __m128i Is(__m128i bytes, unsigned char b) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(b))); }
inline std::uint64_t Bits(__m128i mask, int k)
{
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(mask))) << (16 * k);
}

// The bytes of a block of sixty-four in the classes the check below needs,
// a bit each.
struct Classes {
    std::uint64_t leadRange, noStart, fullRow, noTrail;
    // Where the wide build has checked pairs itself: a byte of a row it
    // looked up (counted in fullRow) that with the next byte is no pair.
    std::uint64_t noPair;
};

Classes ClassesBy16(const unsigned char* p)
{
    Classes c{0, 0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const __m128i top = InRange(bytes, 0xFD, 0xFF);
        c.leadRange |= Bits(_mm_or_si128(InRange(bytes, 0x81, 0x9F), InRange(bytes, 0xE0, 0xFC)), k);
        c.noStart |= Bits(_mm_or_si128(_mm_or_si128(Is(bytes, 0x80), Is(bytes, 0xA0)), top), k);
        c.fullRow |= Bits(_mm_or_si128(_mm_or_si128(_mm_andnot_si128(Is(bytes, 0x98), InRange(bytes, 0x89, 0x9F)),
                                                    InRange(bytes, 0xE0, 0xE9)),
                                       _mm_or_si128(Is(bytes, 0xED), InRange(bytes, 0xF0, 0xFB))),
                          k);
        c.noTrail |= Bits(_mm_or_si128(_mm_or_si128(InRange(bytes, 0x00, 0x3F), Is(bytes, 0x7F)), top), k);
    }
    return c;
}

// Sixty-four bytes at a time. Which bytes are leads follows from where the
// runs of lead-range bytes begin: a run's first byte is a lead, the next its
// trail, and so on; the byte after a run of odd length is the last lead's
// trail. Only the pairs of leads outside the full rows are then looked up,
// with no branch on where a character ends. False for a block with a fault;
// `carry`: the last block ended in a lead, this one starts with its trail.
[[gnu::always_inline]] inline bool BlockIsValid(const Classes& c, const unsigned char* p, std::uint64_t& carry)
{
    constexpr std::uint64_t Even = 0x5555555555555555u;
    const std::uint64_t runs = c.leadRange & ~carry;
    const std::uint64_t starts = runs & ~(runs << 1);
    // Adding a run's start bit clears the run: the runs that begin on an even byte.
    const std::uint64_t evenRuns = runs & ~(runs + (starts & Even));
    const std::uint64_t leads = (evenRuns & Even) | (runs & ~evenRuns & ~Even);
    const std::uint64_t trails = leads << 1 | carry;
    // A trail out of range is no pair; a lead of a full row needs no more.
    bool bad = (c.noStart & ~trails) != 0 || (c.noTrail & trails) != 0 || (c.noPair & leads) != 0;
    for (std::uint64_t m = leads & ~c.fullRow; m != 0; m &= m - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(m));
        bad |= !IsPair(p[i], p[i + 1]);
    }
    if (bad) return false;
    carry = leads >> 63;
    return true;
}

// Answers where the blocks' checked characters end; the character-by-
// character loop goes on from there. Each block's last lead reads one byte
// past it, so a block must have a byte after it.
std::size_t ValidBlocks(const unsigned char* p, std::size_t n)
{
    std::size_t at = 0;
    std::uint64_t carry = 0;
    for (; at + 64 < n && BlockIsValid(ClassesBy16(p + at), p + at, carry); at += 64) {
    }
    // A block that ended in a lead: its character starts there.
    return at - static_cast<std::size_t>(carry);
}

#if defined(__GNUC__) || defined(__clang__)
#define CP932_WIDE_BLOCKS 1

// The same thirty-two bytes at a time, where the processor has AVX2.
__attribute__((target("avx2"))) inline __m256i InRange32(__m256i bytes, unsigned char low, unsigned char high)
{
    const __m256i from = _mm256_sub_epi8(bytes, _mm256_set1_epi8(static_cast<char>(low)));
    return _mm256_cmpeq_epi8(_mm256_min_epu8(from, _mm256_set1_epi8(static_cast<char>(high - low))), from);
}
__attribute__((target("avx2"))) inline __m256i Is32(__m256i bytes, unsigned char b)
{
    return _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(static_cast<char>(b)));
}
__attribute__((target("avx2"))) inline std::uint64_t Bits32(__m256i mask, int k)
{
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(mask))) << (32 * k);
}

// The rows of symbols, kana and the numbered signs (Ⅰ, ①), which a
// Japanese month file is full of but whose trail bytes are not all pairs:
// each row's pairs a bit per trail byte, eight to a byte, in two tables of
// sixteen (trail bytes below 80 and from 80), twice over for the two
// halves of a 32-byte register. The two rows of kanji that are not full
// take a range each.
constexpr unsigned char LookedUpRows[] = {0x81, 0x82, 0x83, 0x87};
struct RowPairs {
    alignas(32) unsigned char low[32];
    alignas(32) unsigned char high[32];
};
constexpr RowPairs MakeRowPairs(unsigned lead)
{
    RowPairs r{};
    for (unsigned group = 0; group < 16; ++group) {
        for (unsigned bit = 0; bit < 8; ++bit) {
            if (IsPair(lead, group * 8 + bit)) r.low[group] |= static_cast<unsigned char>(1u << bit);
            if (IsPair(lead, 128 + group * 8 + bit)) r.high[group] |= static_cast<unsigned char>(1u << bit);
        }
        r.low[group + 16] = r.low[group];
        r.high[group + 16] = r.high[group];
    }
    return r;
}
constexpr RowPairs LookedUpPairs[] = {MakeRowPairs(0x81), MakeRowPairs(0x82), MakeRowPairs(0x83),
                                      MakeRowPairs(0x87)};
static_assert(std::size(LookedUpPairs) == std::size(LookedUpRows));

constexpr bool KanjiRowRangesMatchTables()
{
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
        if (trail == 0x7F) continue;  // no trail byte in any row
        if (IsPair(0x88, trail) != (trail >= 0x9F)) return false;
        if (IsPair(0x98, trail) != (trail < 0x73 || trail > 0x9E)) return false;
    }
    return true;
}
static_assert(KanjiRowRangesMatchTables());

alignas(32) constexpr unsigned char BitOf[32] = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128,
                                                 1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};

__attribute__((target("avx2"))) inline __m256i Load32(const unsigned char* p)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
}

__attribute__((target("avx2"))) inline Classes ClassesBy32(const unsigned char* p)
{
    Classes c{0, 0, 0, 0, 0};
    for (int k = 0; k < 2; ++k) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
        const __m256i top = InRange32(bytes, 0xFD, 0xFF);
        c.leadRange |= Bits32(_mm256_or_si256(InRange32(bytes, 0x81, 0x9F), InRange32(bytes, 0xE0, 0xFC)), k);
        c.noStart |= Bits32(_mm256_or_si256(_mm256_or_si256(Is32(bytes, 0x80), Is32(bytes, 0xA0)), top), k);
        c.noTrail |= Bits32(_mm256_or_si256(_mm256_or_si256(InRange32(bytes, 0x00, 0x3F), Is32(bytes, 0x7F)), top), k);
        // Each byte with the one after it (a block has a byte after it):
        // for the rows above, the pair's bit, from the row's tables by the
        // trail's upper five bits, then tested by its lower three.
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k + 1));
        const __m256i group = _mm256_and_si256(_mm256_srli_epi16(next, 3), _mm256_set1_epi8(0x0F));
        const __m256i bit = _mm256_shuffle_epi8(Load32(BitOf), _mm256_and_si256(next, _mm256_set1_epi8(7)));
        __m256i rows = _mm256_setzero_si256(), low = rows, high = rows;
        for (std::size_t r = 0; r < std::size(LookedUpRows); ++r) {
            const __m256i in = Is32(bytes, LookedUpRows[r]);
            rows = _mm256_or_si256(rows, in);
            low = _mm256_or_si256(low, _mm256_and_si256(in, _mm256_shuffle_epi8(Load32(LookedUpPairs[r].low), group)));
            high =
                _mm256_or_si256(high, _mm256_and_si256(in, _mm256_shuffle_epi8(Load32(LookedUpPairs[r].high), group)));
        }
        const __m256i pairBits = _mm256_blendv_epi8(low, high, next);  // by the trail's top bit
        const __m256i noPair = _mm256_cmpeq_epi8(_mm256_and_si256(pairBits, bit), _mm256_setzero_si256());
        // Rows 88 and 98: trail bytes from 9F, and all but 73 to 9E.
        const __m256i r88 = Is32(bytes, 0x88), r98 = Is32(bytes, 0x98);
        const __m256i below9F = InRange32(next, 0x00, 0x9E);
        const __m256i noPair88 = _mm256_and_si256(r88, below9F);
        const __m256i noPair98 = _mm256_and_si256(r98, InRange32(next, 0x73, 0x9E));
        c.noPair |= Bits32(_mm256_or_si256(_mm256_and_si256(rows, noPair), _mm256_or_si256(noPair88, noPair98)), k);
        rows = _mm256_or_si256(rows, _mm256_or_si256(r88, r98));
        // Row 98 is among the rows checked here, so 89 to 9F all count.
        c.fullRow |= Bits32(
            _mm256_or_si256(_mm256_or_si256(InRange32(bytes, 0x89, 0x9F), InRange32(bytes, 0xE0, 0xE9)),
                            _mm256_or_si256(_mm256_or_si256(Is32(bytes, 0xED), InRange32(bytes, 0xF0, 0xFB)), rows)),
            k);
    }
    return c;
}

__attribute__((target("avx2"))) std::size_t WideValidBlocks(const unsigned char* p, std::size_t n)
{
    std::size_t at = 0;
    std::uint64_t carry = 0;
    for (; at + 64 < n && BlockIsValid(ClassesBy32(p + at), p + at, carry); at += 64) {
    }
    return at - static_cast<std::size_t>(carry);
}
#endif
#endif

}  // namespace

std::size_t ValidPrefix(std::string_view bytes)
{
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = begin + bytes.size();
    const auto* p = begin;
#ifdef CP932_WIDE_BLOCKS
    if (simd::Wide()) {
        p += WideValidBlocks(begin, bytes.size());
    } else {
        p += ValidBlocks(begin, bytes.size());
    }
#elif defined(CP932_BLOCKS)
    p += ValidBlocks(begin, bytes.size());
#endif
    while (p < end) {
        // Runs of two-byte characters, most of a Japanese cell.
        while (end - p >= 2 && IsPair(p[0], p[1])) p += 2;
        if (p == end) break;
        if (*p < 0x80) {
            p += ascii::RunLength(std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)));
            continue;
        }
        if (SingleByte[*p] < 0) break;  // a lead byte without its trail, or no character
        ++p;
    }
    return static_cast<std::size_t>(p - begin);
}

Character DecodeOne(std::string_view bytes)
{
    if (bytes.empty()) return {};
    const auto first = static_cast<unsigned char>(bytes[0]);
    const std::int32_t single = SingleByte[first];
    if (single >= 0) return {static_cast<char32_t>(single), 1};
    // What remains here is a lead byte, which needs a second byte to follow it.
    if (single == Invalid || bytes.size() < 2) return {};
    const auto trail = static_cast<unsigned char>(bytes[1]);
    if (trail < 0x40 || trail > 0xFC) return {};
    // The table rows start at lead byte 0x81 and the columns at trail byte 0x40. SingleByte must
    // therefore mark no byte below 0x81 as Lead, or the row index would be negative.
    const std::uint16_t cp = DoubleByte[first - 0x81][trail - 0x40];
    if (cp == 0) return {};
    return {cp, 2};
}

std::optional<std::string> Decode(std::string_view bytes)
{
    std::string out;
    if (!DecodeTo(bytes, out)) return std::nullopt;
    return out;
}

bool DecodeTo(std::string_view bytes, std::string& out)
{
    // Every character takes at most three bytes in UTF-8 for each of its
    // own (a half-width kana: one byte, three), so the text is written in
    // place, not appended a byte at a time.
    out.resize(bytes.size() * 3);
    char* to = out.data();
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        if (first < 0x80) {  // ASCII stands for itself
            *to++ = static_cast<char>(first);
            ++i;
            continue;
        }
        const Character c = DecodeOne(bytes.substr(i));
        if (c.length == 0) return false;
        to += utf8::Write(c.codePoint, to);
        i += c.length;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return true;
}

bool IsValid(std::string_view bytes) { return ValidPrefix(bytes) == bytes.size(); }

std::optional<std::string> EncodeOne(char32_t codePoint)
{
    if (codePoint < 0x80) return std::string(1, static_cast<char>(codePoint));
    // The binary search needs Encoded sorted by code point in ascending order.
    const auto it = std::lower_bound(std::begin(Encoded), std::end(Encoded), codePoint,
                                     [](const EncodedCharacter& e, char32_t cp) { return e.codePoint < cp; });
    if (it == std::end(Encoded) || it->codePoint != codePoint) return std::nullopt;
    if (it->bytes < 0x100) return std::string(1, static_cast<char>(it->bytes));
    // The lead byte is the high half: 0x82A0 is written as 82 A0.
    return std::string{static_cast<char>(it->bytes >> 8), static_cast<char>(it->bytes & 0xFF)};
}

std::optional<std::string> Encode(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const auto first = static_cast<unsigned char>(utf8[0]);
        if (first < 0x80) {
            out += static_cast<char>(first);
            utf8.remove_prefix(1);
            continue;
        }
        const utf8::Character c = utf8::DecodeOne(utf8);
        if (c.length == 0) return std::nullopt;
        const auto bytes = EncodeOne(c.codePoint);
        if (!bytes) return std::nullopt;
        out += *bytes;
        utf8.remove_prefix(c.length);
    }
    return out;
}

}  // namespace cp932
