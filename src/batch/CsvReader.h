#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "batch/ByteStreams.h"

// What can be wrong with a record's CSV.
enum class CsvProblem { None, MalformedQuote, LoneCarriageReturn, QuoteNeverClosed };

// Reads RFC 4180 records one at a time from a source of bytes: quoted cells,
// doubled quotes, CR LF or LF line ends. Memory stays bounded by the longest
// record read (at most the record limit) plus one read chunk, and a record
// is parsed once however many reads it takes: the parser stops where the
// bytes end and resumes there.
//
// A malformed record is still returned, with `error` set and its cells read
// leniently, and reading goes on with the next line, so one bad record never
// swallows or shifts the records after it. A record longer than the limit
// comes back once, cells empty and `tooLong` set, and reading goes on after
// its end.
class CsvReader {
public:
    static constexpr std::size_t DefaultMaxRecordBytes = std::size_t{64} << 20;
    static constexpr std::size_t DefaultChunkBytes = std::size_t{1} << 16;

    // A record's cells are views into the reader's buffers: they stay valid
    // until the next call of Next, and a record is not copied, so a view
    // never outlives its bytes.
    struct Record {
        Record() = default;
        Record(const Record&) = delete;
        Record& operator=(const Record&) = delete;

        std::vector<std::string_view> cells;
        std::string_view raw;  // its bytes as read, without the line end
        bool plain = false;    // well-formed, no quote: raw is the cells joined by commas
        bool ascii = false;    // plain and all ASCII (unknown otherwise)
        CsvProblem error = CsvProblem::None;
        bool crlf = false;          // the record ended with CR LF
        bool tooLong = false;       // over the limit: its cells were not kept
        bool blank = false;         // an empty line
        std::size_t firstLine = 0;  // 1-based line of the input it starts on
        std::size_t lines = 0;      // lines it spans (more than one: a quoted line break)
    };

    struct Settings {
        std::size_t maxRecordBytes = DefaultMaxRecordBytes;
        std::size_t chunkBytes = DefaultChunkBytes;  // bytes asked of the stream per read
        // A record that is one line without quotes is split in one pass;
        // off, every record goes through the full parser (same records).
        bool oneLineShortcut = true;
    };

    explicit CsvReader(ByteSource& in, std::size_t maxRecordBytes = DefaultMaxRecordBytes);
    CsvReader(ByteSource& in, const Settings& settings);

    // Fills `record` with the next record; false at the end of the input or
    // when reading failed (then ReadFailed() tells, and the record that was
    // cut off is not returned).
    bool Next(Record& record);

    bool ReadFailed() const { return readFailed_; }
    // Why, in the source's words.
    std::string ReadFailureReason() const { return in_.FailureReason(); }
    // Lines read so far.
    std::size_t LinesRead() const { return line_ - 1; }

    // Whether the input starts with a UTF-8 byte-order mark; Skip drops it.
    bool StartsWithByteOrderMark();
    bool SkipByteOrderMark();

private:
    enum class Outcome { Complete, NeedMore, TooLong, MalformedQuote, LoneCarriageReturn, QuoteNeverClosed };

    // Where the parser stands in the record that begins at pos_. Every
    // place is an offset, from pos_ into buffer_ or into unescaped_, so the
    // state survives the buffer moving when a read grows it.
    struct CellAt {
        std::size_t begin;
        std::size_t size;
        bool unescaped;  // in unescaped_, not in the buffer
    };
    enum class Where { CellStart, Unquoted, Quoted, AfterQuote, Separator };
    struct ParseState {
        Where where = Where::CellStart;
        std::size_t at = 0;  // the next byte to look at
        std::size_t cellBegin = 0;
        bool doubled = false;  // the quoted cell has a doubled quote: it is built in unescaped_
        std::size_t unescapedBegin = 0;
        std::size_t breaks = 0;  // line breaks inside quoted cells so far
        bool plain = true;
        std::vector<CellAt> cells;
    };

    bool Fill();
    bool ReadPlainLine(Record& record);
    Outcome Parse(Record& record, std::size_t& end);
    void StartParse();
    bool ReadLineLeniently(std::size_t start, Record& record, std::size_t& end);
    void SkipTooLongRecord(Record& record, bool quoteAware);
    void Consume(Record& record, std::size_t end);

    ByteSource& in_;
    Settings settings_;
    std::string buffer_;
    std::string unescaped_;  // quoted cells with doubled quotes, undoubled
    ParseState parse_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    bool eof_ = false;
    bool readFailed_ = false;
};
