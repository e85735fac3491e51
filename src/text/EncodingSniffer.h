#pragma once

// Looks at a whole file, chunk by chunk, keeping nothing, to tell how to
// read it: a UTF-8 byte-order mark, or valid UTF-8 with at least one
// character beyond ASCII, is UTF-8; anything else (pure ASCII included) is
// CP932, as Japanese Excel writes it. A NUL byte means it is no text file.

#include <cstddef>
#include <string_view>

class EncodingSniffer {
public:
    void Feed(std::string_view chunk);

    bool StartsWithByteOrderMark() const { return byteOrderMark_; }
    bool HasNulByte() const { return nul_; }
    bool IsUtf8() const;

private:
    std::size_t seen_ = 0;
    bool byteOrderMark_ = false;
    bool nul_ = false;
    bool invalid_ = false;
    bool nonAscii_ = false;
    unsigned char carry_[4] = {};
    std::size_t carried_ = 0;
    unsigned char first_[3] = {};
};
