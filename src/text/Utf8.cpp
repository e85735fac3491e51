#include "text/Utf8.h"

#include <cstdint>
#include <cstring>

#include "text/AsciiRun.h"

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
    if (bytes.size() < length) return {};
    for (std::size_t k = 1; k < length; ++k) {
        const auto cc = static_cast<unsigned char>(bytes[k]);
        if ((cc & 0xC0) != 0x80) return {};
        cp = (cp << 6) | (cc & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    return {cp, length};
}

std::size_t ValidPrefix(std::string_view bytes, bool& wide)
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
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace utf8
