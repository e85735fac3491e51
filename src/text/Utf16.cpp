/*
 * Converts between UTF-8 and UTF-16, putting U+FFFD where the input is malformed, so neither
 * direction fails.
 */
#include "text/Utf16.h"

#include "text/Utf8.h"

namespace utf16 {

std::u16string FromUtf8(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        utf8::Character c = utf8::DecodeOne(utf8);
        // The length of 1 skips one bad byte and keeps the loop moving.
        if (c.length == 0) c = {U'\uFFFD', 1};
        if (c.codePoint >= 0x10000) {
            const char32_t v = c.codePoint - 0x10000;
            // U+1F600 leaves v = 0xF600, which gives the pair D83D DE00.
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
            out += static_cast<char16_t>(c.codePoint);
        }
        utf8.remove_prefix(c.length);
    }
    return out;
}

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    // Enough for any text: one unit needs at most three bytes, and a pair needs four.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = U'\uFFFD';
        }
        utf8::Append(out, c);
    }
    return out;
}

}  // namespace utf16
