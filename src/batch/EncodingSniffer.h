#pragma once

// Looks at a whole file, chunk by chunk, keeping nothing, to tell how to
// read it, as a Japanese office PC would have written it:
// - a NUL byte: no text file;
// - a UTF-8 byte-order mark: UTF-8;
// - valid UTF-8 with a character of three or four bytes (kana, kanji, the
//   full-width forms), or valid UTF-8 beyond ASCII that is no valid CP932:
//   UTF-8;
// - anything else: CP932, as Japanese Excel writes it. That takes in pure
//   ASCII, and bytes valid both ways whose UTF-8 reading has only two-byte
//   characters (accented Latin, Greek, Cyrillic): that is how half-width
//   katakana in CP932 ("ﾆｼ" is C6 BC) happen to look.

#include <cstddef>
#include <optional>
#include <string_view>

#include "batch/ByteStreams.h"

enum class SniffedEncoding { Utf8, Cp932, NotText };

class EncodingSniffer {
public:
    void Feed(std::string_view chunk);

    bool StartsWithByteOrderMark() const { return byteOrderMark_; }
    bool HasNulByte() const { return nul_; }
    SniffedEncoding Verdict() const;

private:
    void FeedUtf8(std::string_view chunk);
    void FeedCp932(std::string_view chunk);

    std::size_t seen_ = 0;
    bool byteOrderMark_ = false;
    bool nul_ = false;
    unsigned char first_[3] = {};

    bool utf8Invalid_ = false;
    bool nonAscii_ = false;
    bool wide_ = false;  // a UTF-8 character of three or four bytes
    unsigned char utf8Carry_[4] = {};
    std::size_t utf8Carried_ = 0;

    bool cp932Invalid_ = false;
    bool cp932Carried_ = false;  // a lead byte waits for its trail byte
    char cp932Carry_ = 0;
};

// Reads `in` to its end and tells how to read it; a failed read gives
// nothing (the source says why).
std::optional<SniffedEncoding> SniffEncoding(ByteSource& in);
