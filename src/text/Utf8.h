#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 as the core's texts hold it.
namespace utf8 {

struct Character {
    char32_t codePoint = 0;
    std::size_t length = 0;  // 0: not a valid sequence (overlong, surrogate, cut off)
};
Character DecodeOne(std::string_view bytes);

bool IsValid(std::string_view bytes);

// Whether a byte goes on with a character rather than starting one.
inline bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }
// How many characters a text holds: the bytes that start one.
std::size_t CharacterCount(std::string_view text);

// How many bytes at the start of `bytes` are whole valid characters, and
// whether one of them takes three bytes or more (kana, kanji). Every batch
// file goes through it, so it checks sixteen bytes at a time where the
// processor can, and words of the lead byte's range otherwise, never
// decoding.
std::size_t ValidPrefix(std::string_view bytes, bool& wide);
// The same answer as IsValid, a character at a time through DecodeOne: the
// plain path the tests hold the quick one to.
bool IsValidByDecoding(std::string_view bytes);

// Writes `codePoint` at `to` (one to four bytes) and answers how many.
inline std::size_t Write(char32_t codePoint, char* to)
{
    const auto byte = [](char32_t b) { return static_cast<char>(b); };
    if (codePoint < 0x80) {
        to[0] = byte(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        to[0] = byte(0xC0 | (codePoint >> 6));
        to[1] = byte(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        to[0] = byte(0xE0 | (codePoint >> 12));
        to[1] = byte(0x80 | ((codePoint >> 6) & 0x3F));
        to[2] = byte(0x80 | (codePoint & 0x3F));
        return 3;
    }
    to[0] = byte(0xF0 | (codePoint >> 18));
    to[1] = byte(0x80 | ((codePoint >> 12) & 0x3F));
    to[2] = byte(0x80 | ((codePoint >> 6) & 0x3F));
    to[3] = byte(0x80 | (codePoint & 0x3F));
    return 4;
}
void Append(std::string& out, char32_t codePoint);

// The full-width forms of ASCII (U+FF01 to U+FF5E, what a Japanese input
// method types: "１２：３０") as ASCII; every other byte as it is.
std::string NarrowedAscii(std::string_view bytes);

}  // namespace utf8
