#include "text/Cp932.h"

#include <algorithm>

#include "text/AsciiRun.h"
#include "text/Utf8.h"

namespace cp932 {

namespace {

constexpr std::int32_t Invalid = -1;
constexpr std::int32_t Lead = -2;

#include "text/Cp932Tables.inc"

// Which lead and trail pairs are characters, a bit each: the checks of
// whole files look a pair up here rather than in the 47 KB table.
constexpr std::size_t Trails = 0xFC - 0x40 + 1;
struct PairBits {
    std::uint64_t words[((0xFC - 0x81 + 1) * Trails + 63) / 64] = {};
};
constexpr PairBits MakePairBits()
{
    PairBits bits;
    for (std::size_t lead = 0; lead <= 0xFC - 0x81; ++lead) {
        for (std::size_t trail = 0; trail < Trails; ++trail) {
            const std::size_t i = lead * Trails + trail;
            if (DoubleByte[lead][trail] != 0) bits.words[i / 64] |= std::uint64_t{1} << (i % 64);
        }
    }
    return bits;
}
constexpr PairBits ValidPairs = MakePairBits();

}  // namespace

std::size_t ValidPrefix(std::string_view bytes)
{
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = begin + bytes.size();
    const auto* p = begin;
    while (p < end) {
        if (*p < 0x80) {
            p += ascii::RunLength(std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)));
            continue;
        }
        const std::int32_t single = SingleByte[*p];
        if (single >= 0) {
            ++p;
            continue;
        }
        if (single == Invalid || end - p < 2 || p[1] < 0x40 || p[1] > 0xFC) break;
        const std::size_t i = static_cast<std::size_t>(p[0] - 0x81) * Trails + static_cast<std::size_t>(p[1] - 0x40);
        if (((ValidPairs.words[i / 64] >> (i % 64)) & 1) == 0) break;
        p += 2;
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
