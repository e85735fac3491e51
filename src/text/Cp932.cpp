#include "text/Cp932.h"

#include <algorithm>

#include "text/AsciiRun.h"
#include "text/Utf8.h"

namespace cp932 {

namespace {

constexpr std::int32_t Invalid = -1;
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

bool IsPair(unsigned first, unsigned second)
{
    const std::size_t i = first << 8 | second;
    return ((ValidPairs.words[i / 64] >> (i % 64)) & 1) != 0;
}

}  // namespace

std::size_t ValidPrefix(std::string_view bytes)
{
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = begin + bytes.size();
    const auto* p = begin;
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
    if (single == Invalid || bytes.size() < 2) return {};
    const auto trail = static_cast<unsigned char>(bytes[1]);
    if (trail < 0x40 || trail > 0xFC) return {};
    const std::uint16_t cp = DoubleByte[first - 0x81][trail - 0x40];
    if (cp == 0) return {};
    return {cp, 2};
}

std::optional<std::string> Decode(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    while (!bytes.empty()) {
        const auto first = static_cast<unsigned char>(bytes[0]);
        if (first < 0x80) {  // ASCII stands for itself
            out += static_cast<char>(first);
            bytes.remove_prefix(1);
            continue;
        }
        const Character c = DecodeOne(bytes);
        if (c.length == 0) return std::nullopt;
        utf8::Append(out, c.codePoint);
        bytes.remove_prefix(c.length);
    }
    return out;
}

bool IsValid(std::string_view bytes) { return ValidPrefix(bytes) == bytes.size(); }

std::optional<std::string> EncodeOne(char32_t codePoint)
{
    if (codePoint < 0x80) return std::string(1, static_cast<char>(codePoint));
    const auto it = std::lower_bound(std::begin(Encoded), std::end(Encoded), codePoint,
                                     [](const EncodedCharacter& e, char32_t cp) { return e.codePoint < cp; });
    if (it == std::end(Encoded) || it->codePoint != codePoint) return std::nullopt;
    if (it->bytes < 0x100) return std::string(1, static_cast<char>(it->bytes));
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
