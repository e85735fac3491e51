#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "conditions/Problems.h"

// Converts between the batch file's encoding and UTF-8, the core's encoding.
// ASCII passes through unchanged in both; the Windows Japanese code page goes
// through the core's own tables, so no system converter is needed.
class TextCodec {
public:
    explicit TextCodec(TTextEncoding encoding);

    TTextEncoding Encoding() const { return encoding_; }

    // The UTF-8 form of `bytes`; nothing when they are not valid text in the
    // codec's encoding.
    std::optional<std::string> Decode(std::string_view bytes) const;
    // The same into `out`, whose room is kept from call to call; false
    // when `bytes` are not valid text.
    bool DecodeTo(std::string_view bytes, std::string& out) const;

    // `utf8` in the codec's encoding; nothing when a character has no form there.
    std::optional<std::string> Encode(std::string_view utf8) const;

    // Whether `bytes` are valid text in the codec's encoding.
    bool IsValid(std::string_view bytes) const;

    static bool IsValidUtf8(std::string_view bytes);

private:
    TTextEncoding encoding_;
};
