/*
 * Switches on the encoding fixed at construction: UTF-8 bytes are checked on decoding and copied
 * unchanged, the others go through the cp932 functions.
 */
#include "batch/TextEncoding.h"

#include "text/AsciiRun.h"
#include "text/Cp932.h"
#include "text/Utf8.h"

namespace {

bool IsAscii(std::string_view bytes) { return ascii::RunLength(bytes) == bytes.size(); }

}  // namespace


TextCodec::TextCodec(TTextEncoding encoding)
    : encoding_(encoding)
{
}

std::optional<std::string> TextCodec::Decode(std::string_view bytes) const
{
    std::string out;
    if (!DecodeTo(bytes, out)) return std::nullopt;
    return out;
}

bool TextCodec::DecodeTo(std::string_view bytes, std::string& out) const
{
    if (encoding_ == TTextEncoding::Utf8) {
        // Checked before the assignment, so refused bytes leave `out` as it was.
        if (!IsValidUtf8(bytes)) return false;
        out.assign(bytes);
        return true;
    }
    return cp932::DecodeTo(bytes, out);
}

std::optional<std::string> TextCodec::Encode(std::string_view utf8) const
{
    // Copied with no validity check here, so `utf8` must already be valid; pure ASCII has the same
    // bytes in both encodings and skips the conversion.
    if (encoding_ == TTextEncoding::Utf8 || IsAscii(utf8)) return std::string(utf8);
    return cp932::Encode(utf8);
}

bool TextCodec::IsValid(std::string_view bytes) const
{
    if (encoding_ == TTextEncoding::Utf8) return IsValidUtf8(bytes);
    return cp932::IsValid(bytes);
}

bool TextCodec::IsValidUtf8(std::string_view bytes) { return utf8::IsValid(bytes); }
