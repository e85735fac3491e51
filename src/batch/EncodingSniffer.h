#pragma once

// Looks at a whole file, chunk by chunk, keeping nothing, to tell how to
// read it, as a Japanese office PC would have written it. It weighs the
// evidence of every line, so that one bad byte costs one line, not the
// file's reading:
// - a NUL byte: no text file (UTF-16 when the file starts like UTF-16);
// - a UTF-8 byte-order mark: UTF-8;
// - otherwise each reading counts the lines it would get wrong: for UTF-8
//   the lines that are no valid UTF-8; for CP932 the lines that are no valid
//   CP932, and the lines that are valid UTF-8 with a character of three or
//   four bytes (kana, kanji, the full-width forms), which CP932 turns into
//   nonsense. The reading with fewer wrong lines wins;
// - on a tie, CP932, as Japanese Excel writes it, unless some line is valid
//   UTF-8 with such a character. That takes in pure ASCII, and bytes valid
//   both ways whose UTF-8 reading has only two-byte characters (accented
//   Latin, Greek, Cyrillic): that is how half-width katakana in CP932 ("ﾆｼ"
//   is C6 BC) happen to look.
// The same rule decides --encoding auto on the command line and 自動 in the
// page, and tells when a file read one way looks like the other.

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "batch/ByteStreams.h"

enum class SniffedEncoding { Utf8, Cp932, NotText, Utf16 };

// Whether the bytes a file starts with are UTF-16: its byte-order mark
// (FF FE or FE FF), or NUL bytes on every other byte, as ASCII in UTF-16.
bool LooksLikeUtf16(std::string_view start);

class EncodingSniffer {
public:
    // `wholeLines`: a chunk's whole lines that are valid UTF-8 or valid
    // CP932 throughout are judged from one check of them all and a look at
    // each line's bytes; off, line by line each way (the same counts).
    explicit EncodingSniffer(bool wholeLines = true)
        : wholeLines_(wholeLines)
    {
    }

    void Feed(std::string_view chunk);

    bool StartsWithByteOrderMark() const { return start_.size() >= 3 && start_.substr(0, 3) == "\xEF\xBB\xBF"; }
    bool HasNulByte() const { return nul_; }
    SniffedEncoding Verdict() const;

    // Lines that reading the file as UTF-8 or as CP932 would get wrong.
    std::size_t WrongLinesAsUtf8() const;
    std::size_t WrongLinesAsCp932() const;
    // Whether every byte fed so far is whole valid text of that encoding
    // (a character cut by the last chunk's edge is not, yet).
    bool AllValidUtf8() const { return utf8Wrong_ == 0 && !Closed().utf8Bad; }
    bool AllValidCp932() const { return cp932Invalid_ == 0 && cp932Unread_ == 0 && !Closed().cp932Bad; }
    // The same for the lines ended so far, whatever follows the last line
    // end (a chunk's edge cuts a character there more often than not).
    bool EndedLinesValidUtf8() const { return utf8Wrong_ == 0; }
    bool EndedLinesValidCp932() const { return cp932Invalid_ == 0 && cp932Unread_ == 0; }

private:
    struct Line {
        bool utf8Bad = false;
        bool cp932Bad = false;
        bool wide = false;  // a UTF-8 character of three or four bytes
        // Valid UTF-8 with a wide character: wrong as CP932 whatever its
        // bytes, so they were not read as CP932.
        bool cp932Unread = false;
    };
    // Feeds the text of a chunk; `wholeAt` and `wholeSize` tell the bytes
    // FeedWholeLines took.
    void FeedText(std::string_view chunk, std::size_t& wholeAt, std::size_t& wholeSize);
    std::size_t FeedWholeLines(std::string_view chunk);
    void FeedLine(std::string_view part, bool lineEnds);
    void FeedUtf8(std::string_view part);
    void FeedCp932(std::string_view part);
    void EndLine();
    // The line so far is valid UTF-8 with a wide character, none cut off:
    // wrong as CP932 whatever its bytes.
    bool WideUtf8SoFar() const;
    // Nothing known of the line so far: as if it were all ASCII.
    bool Clean() const;
    // The line still open, as if the file ended here.
    Line Closed() const;

    bool wholeLines_;
    char startBytes_[64] = {};
    std::string_view start_;  // the file's first bytes, in startBytes_
    bool nul_ = false;

    Line line_;
    unsigned char utf8Carry_[4] = {};  // a character cut by a chunk's edge
    std::size_t utf8Carried_ = 0;
    bool cp932Carried_ = false;  // a lead byte waits for its trail byte
    char cp932Carry_ = 0;

    std::size_t utf8Wrong_ = 0;
    std::size_t cp932Wrong_ = 0;
    std::size_t cp932Invalid_ = 0;  // lines no CP932 text (cp932Wrong_ also counts wide UTF-8)
    std::size_t cp932Unread_ = 0;   // lines whose CP932 reading was not looked at
    bool wide_ = false;  // some line is valid UTF-8 with a wide character
};

// Reads `in` to its end and tells how to read it; a failed read gives
// nothing (the source says why). It stops at the first NUL byte: such a
// file is no text, however long. `progress` hears the bytes read so far.
std::optional<SniffedEncoding> SniffEncoding(ByteSource& in,
                                             const std::function<void(std::size_t bytes)>& progress = {});
