/*
 * Converts text between UTF-8 and the encoding chosen at construction, and tells whether bytes are
 * valid in it. UTF-8 is checked by hand in IsValidUtf8, while CP932 goes through two iconv
 * converters, one for each direction, that stay open for the codec's life. Their state changes
 * even in const methods, so threads must not share a codec without a lock.
 */
#include "cli/TextEncoding.h"

#include <iconv.h>

#include <cerrno>

#include <stdexcept>

namespace {

bool IsAscii(std::string_view bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

std::optional<std::string> Convert(void* handle, std::string_view bytes)
{
    auto cd = static_cast<iconv_t>(handle);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // fresh shift state
    // A first guess that may be too small: ten half-width katakana are 10 bytes in CP932 but 30 in
    // UTF-8, and the room is 28. iconv then stops with E2BIG and the loop doubles the room to 56.
    std::string out(bytes.size() * 2 + 8, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (errno != E2BIG) return std::nullopt;  // invalid or incomplete sequence
        const std::size_t used = out.size() - outLeft;
        out.resize(out.size() * 2);
        // Resizing may move the string, so the output pointer is rebuilt from the count of bytes
        // used. iconv has already advanced the input pointer, so conversion resumes where it
        // stopped.
        outPtr = out.data() + used;
        outLeft = out.size() - used;
    }
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

TextCodec::TextCodec(TTextEncoding encoding)
    : encoding_(encoding)
{
    if (encoding_ == TTextEncoding::Cp932) {
        toUtf8_ = iconv_open("UTF-8", "CP932");
        fromUtf8_ = iconv_open("CP932", "UTF-8");
        // iconv_open signals failure with -1, not null.
        if (toUtf8_ == reinterpret_cast<void*>(-1) || fromUtf8_ == reinterpret_cast<void*>(-1))
            throw std::runtime_error("this system's iconv has no CP932 converter");
    }
}

TextCodec::~TextCodec()
{
    if (toUtf8_ != nullptr && toUtf8_ != reinterpret_cast<void*>(-1)) iconv_close(static_cast<iconv_t>(toUtf8_));
    if (fromUtf8_ != nullptr && fromUtf8_ != reinterpret_cast<void*>(-1)) iconv_close(static_cast<iconv_t>(fromUtf8_));
}

std::optional<std::string> TextCodec::Decode(std::string_view bytes) const
{
    if (encoding_ == TTextEncoding::Utf8) {
        if (!IsValidUtf8(bytes)) return std::nullopt;
        return std::string(bytes);
    }
    if (IsAscii(bytes)) return std::string(bytes);
    return Convert(toUtf8_, bytes);
}

std::optional<std::string> TextCodec::Encode(std::string_view utf8) const
{
    // UTF-8 output is returned unchecked, so the caller must pass valid text.
    if (encoding_ == TTextEncoding::Utf8 || IsAscii(utf8)) return std::string(utf8);
    return Convert(fromUtf8_, utf8);
}

bool TextCodec::IsValid(std::string_view bytes) const
{
    if (encoding_ == TTextEncoding::Utf8) return IsValidUtf8(bytes);
    return IsAscii(bytes) || Convert(toUtf8_, bytes).has_value();
}

bool TextCodec::IsValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned int min = 0;
        unsigned int cp = 0;
        if ((c & 0xE0) == 0xC0) {
            // min is the smallest code point that needs this length; it exposes overlong forms
            // below.
            length = 2, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, min = 0x10000, cp = c & 0x07;
        } else {
            // A continuation byte with no lead, or a byte from F8 up.
            return false;
        }
        if (i + length > n) return false;
        for (int k = 1; k < length; ++k) {
            const auto cc = static_cast<unsigned char>(bytes[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Six bits come from each continuation byte: E3 81 82 gives 3, then 0xC1, then 0x3042.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Rejects overlong forms (C0 80 gives 0, below 0x80), values past the Unicode range, and
        // surrogates.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}
