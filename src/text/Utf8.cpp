/*
 * Decodes, checks and writes UTF-8 one character at a time. IsValid jumps over ASCII runs and
 * leaves the rest to DecodeOne, which reports a refused sequence by a length of 0.
 */
#include "text/Utf8.h"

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

bool IsValid(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        i += ascii::RunLength(bytes.substr(i));
        if (i == bytes.size()) break;
        const Character c = DecodeOne(bytes.substr(i));
        if (c.length == 0) return false;
        i += c.length;
    }
    return true;
}

// The code point is not checked here, so callers must keep surrogates and values above 0x10FFFF
// out. U+3042 takes the three-byte branch and becomes E3 81 82.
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
