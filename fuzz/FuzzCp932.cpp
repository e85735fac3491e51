#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/Cp932.h"
#include "text/Simd.h"
#include "text/Utf8.h"

// Arbitrary bytes as CP932: no crash; whatever decodes is valid UTF-8 and
// encodes back to text that decodes to the same; validity and decoding
// agree. The same bytes as UTF-8 through the encoder: no crash, only valid
// UTF-8 is taken, and what it writes is valid CP932 (not always the same
// text again: like the C library, it writes a few characters such as the
// yen sign as their nearest CP932 form). The whole-text checks, which go
// by words and blocks (of both widths), give the answers of decoding a
// character at a time.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto text = cp932::Decode(bytes);
    if (text.has_value() != cp932::IsValid(bytes)) std::abort();
    if (text) {
        if (!utf8::IsValid(*text)) std::abort();
        const auto encoded = cp932::Encode(*text);
        if (!encoded || cp932::Decode(*encoded) != text) std::abort();
    }
    std::size_t plain = 0;
    while (plain < size) {
        const cp932::Character c = cp932::DecodeOne(std::string_view(bytes).substr(plain));
        if (c.length == 0) break;
        plain += c.length;
    }
    // Both widths of the block checks, where the processor has the wider.
    for (const bool wide : {true, false}) {
        const simd::WideAllowed width(wide);
        if (cp932::ValidPrefix(bytes) != plain) std::abort();
        if (utf8::IsValid(bytes) != utf8::IsValidByDecoding(bytes)) std::abort();
    }
    if (const auto encoded = cp932::Encode(bytes)) {
        if (!utf8::IsValid(bytes) || !cp932::IsValid(*encoded)) std::abort();
    }
    return 0;
}
