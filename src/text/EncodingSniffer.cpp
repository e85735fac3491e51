/*
 * Gathers evidence about a file's encoding from chunks of any size, fed in file order. Feed keeps
 * the first three bytes and a character cut at the chunk's edge, and IsUtf8 weighs the result once
 * the last chunk is in.
 */
#include "text/EncodingSniffer.h"

#include <string>

#include "text/Utf8.h"

void EncodingSniffer::Feed(std::string_view chunk)
{
    for (std::size_t i = 0; i < chunk.size() && seen_ + i < 3; ++i)
        first_[seen_ + i] = static_cast<unsigned char>(chunk[i]);
    // Decided once, by the chunk that brings the third byte, so seen_ must be raised only
    // afterwards.
    if (seen_ < 3 && seen_ + chunk.size() >= 3)
        byteOrderMark_ = first_[0] == 0xEF && first_[1] == 0xBB && first_[2] == 0xBF;
    seen_ += chunk.size();
    if (chunk.find('\0') != std::string_view::npos) nul_ = true;
    // The mark and NUL checks above go on even after invalid UTF-8 was met.
    if (invalid_) return;

    // A character cut by the chunk's edge waits for the next chunk.
    std::string text(reinterpret_cast<const char*>(carry_), carried_);
    text.append(chunk);
    carried_ = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        nonAscii_ = true;
        const utf8::Character ch = utf8::DecodeOne(std::string_view(text).substr(i));
        if (ch.length != 0) {
            i += ch.length;
            continue;
        }
        const std::size_t left = text.size() - i;
        // The length the lead byte promises: a chunk ending in E3 81 has 2 of 3 bytes, so both are
        // carried over.
        const std::size_t need = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (need != 0 && left < need) {
            bool prefix = true;  // the bytes there so far could still begin a character
            for (std::size_t k = 1; k < left; ++k)
                prefix = prefix && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
            if (prefix) {
                for (std::size_t k = 0; k < left; ++k) carry_[k] = static_cast<unsigned char>(text[i + k]);
                carried_ = left;
                return;
            }
        }
        invalid_ = true;
        return;
    }
}

bool EncodingSniffer::IsUtf8() const
{
    if (byteOrderMark_) return true;
    // Bytes still carried at the end mean that the file stops inside a character.
    return !invalid_ && carried_ == 0 && nonAscii_;
}
