#pragma once

// The Windows Japanese code page, from tables made once from the C
// library's converter: decoding accepts and refuses exactly the sequences it
// does and gives the same characters, and encoding writes the same bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cp932 {

// The character at the start of `bytes` and the bytes it takes; a length of
// 0 when the sequence is refused or cut off.
struct Character {
    char32_t codePoint = 0;
    std::size_t length = 0;
};
Character DecodeOne(std::string_view bytes);

// UTF-8 text, or nothing when any sequence is refused.
std::optional<std::string> Decode(std::string_view bytes);
// The same into `out`, whose room is kept from call to call; false, with
// `out` unspecified, when `bytes` are no CP932 text.
bool DecodeTo(std::string_view bytes, std::string& out);
bool IsValid(std::string_view bytes);
// How many bytes at the start of `bytes` are whole characters, as DecodeOne
// takes them one after another.
std::size_t ValidPrefix(std::string_view bytes);

// CP932 bytes of a character, or nothing when it has no CP932 form.
std::optional<std::string> EncodeOne(char32_t codePoint);

// CP932 bytes of UTF-8 text, or nothing when the text is not valid UTF-8
// or a character has no CP932 form.
std::optional<std::string> Encode(std::string_view utf8);

}  // namespace cp932
