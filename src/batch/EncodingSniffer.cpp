#include "batch/EncodingSniffer.h"

#include <string>
#include <vector>

#include "text/AsciiRun.h"
#include "text/Cp932.h"
#include "text/Utf8.h"

void EncodingSniffer::Feed(std::string_view chunk)
{
    for (std::size_t i = 0; i < chunk.size() && seen_ + i < 3; ++i)
        first_[seen_ + i] = static_cast<unsigned char>(chunk[i]);
    if (seen_ < 3 && seen_ + chunk.size() >= 3)
        byteOrderMark_ = first_[0] == 0xEF && first_[1] == 0xBB && first_[2] == 0xBF;
    seen_ += chunk.size();
    if (chunk.find('\0') != std::string_view::npos) nul_ = true;
    FeedUtf8(chunk);
    // Bytes that are no UTF-8 are read as CP932 whatever they are: its check
    // matters only while UTF-8 is still possible.
    if (!utf8Invalid_) FeedCp932(chunk);
}

void EncodingSniffer::FeedUtf8(std::string_view chunk)
{
    if (utf8Invalid_) return;
    // A character cut by the chunk's edge waits for the next chunk.
    std::string text(reinterpret_cast<const char*>(utf8Carry_), utf8Carried_);
    text.append(chunk);
    utf8Carried_ = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        i += ascii::RunLength(std::string_view(text).substr(i));
        if (i >= text.size()) break;
        const auto c = static_cast<unsigned char>(text[i]);
        nonAscii_ = true;
        const utf8::Character ch = utf8::DecodeOne(std::string_view(text).substr(i));
        if (ch.length != 0) {
            wide_ = wide_ || ch.length > 2;
            i += ch.length;
            continue;
        }
        const std::size_t left = text.size() - i;
        const std::size_t need = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (need != 0 && left < need) {
            bool prefix = true;  // the bytes there so far could still begin a character
            for (std::size_t k = 1; k < left; ++k)
                prefix = prefix && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
            if (prefix) {
                for (std::size_t k = 0; k < left; ++k) utf8Carry_[k] = static_cast<unsigned char>(text[i + k]);
                utf8Carried_ = left;
                return;
            }
        }
        utf8Invalid_ = true;
        return;
    }
}

void EncodingSniffer::FeedCp932(std::string_view chunk)
{
    if (cp932Invalid_ || chunk.empty()) return;
    if (cp932Carried_) {
        const char pair[2] = {cp932Carry_, chunk[0]};
        cp932Carried_ = false;
        if (cp932::DecodeOne(std::string_view(pair, 2)).length != 2) {
            cp932Invalid_ = true;
            return;
        }
        chunk.remove_prefix(1);
    }
    while (!chunk.empty()) {
        chunk.remove_prefix(ascii::RunLength(chunk));
        if (chunk.empty()) break;
        const cp932::Character c = cp932::DecodeOne(chunk);
        if (c.length == 0) {
            // A lead byte at the chunk's edge waits for its trail byte.
            if (chunk.size() == 1) {
                cp932Carried_ = true;
                cp932Carry_ = chunk[0];
            } else {
                cp932Invalid_ = true;
            }
            return;
        }
        chunk.remove_prefix(c.length);
    }
}

SniffedEncoding EncodingSniffer::Verdict() const
{
    if (nul_) return SniffedEncoding::NotText;
    if (byteOrderMark_) return SniffedEncoding::Utf8;
    const bool utf8 = !utf8Invalid_ && utf8Carried_ == 0 && nonAscii_;
    const bool cp932 = !cp932Invalid_ && !cp932Carried_;
    return utf8 && (wide_ || !cp932) ? SniffedEncoding::Utf8 : SniffedEncoding::Cp932;
}

std::optional<SniffedEncoding> SniffEncoding(ByteSource& in)
{
    EncodingSniffer sniffer;
    std::vector<char> buffer(std::size_t{1} << 20);
    while (true) {
        const std::optional<std::size_t> got = in.Read(buffer.data(), buffer.size());
        if (!got) return std::nullopt;
        if (*got == 0) return sniffer.Verdict();
        sniffer.Feed(std::string_view(buffer.data(), *got));
    }
}
