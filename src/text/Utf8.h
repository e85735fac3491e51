#pragma once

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

// How many bytes at the start of `bytes` are whole valid characters, and
// whether one of them takes three bytes or more (kana, kanji). Every batch
// file goes through it, so it checks sixteen bytes at a time where the
// processor can, and words of the lead byte's range otherwise, never
// decoding.
std::size_t ValidPrefix(std::string_view bytes, bool& wide);
// The same answer as IsValid, a character at a time through DecodeOne: the
// plain path the tests hold the quick one to.
bool IsValidByDecoding(std::string_view bytes);

void Append(std::string& out, char32_t codePoint);

// The full-width forms of ASCII (U+FF01 to U+FF5E, what a Japanese input
// method types: "１２：３０") as ASCII; every other byte as it is.
std::string NarrowedAscii(std::string_view bytes);

}  // namespace utf8
