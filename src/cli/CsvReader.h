#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

// Reads RFC 4180 records one at a time from a byte stream: quoted cells,
// doubled quotes, CR LF or LF line ends. Memory stays bounded by the longest
// record read (at most the record limit) plus one read chunk.
//
// A malformed record is still returned, with `error` set and its cells read
// leniently, and reading goes on with the next line, so one bad record never
// swallows or shifts the records after it. A record longer than the limit
// comes back once, cells empty and `tooLong` set, and reading goes on after
// its end.
class CsvReader {
public:
    static constexpr std::size_t DefaultMaxRecordBytes = std::size_t{64} << 20;

    // The problems a record can have.
    static constexpr const char* MalformedQuote = "malformed quote";
    static constexpr const char* LoneCarriageReturn = "carriage return without a line feed";
    static constexpr const char* QuoteNeverClosed = "quoted cell never closed";

    // A record's cells are views into the reader's buffers: they stay valid
    // until the next call of Next, and a record is not copied, so a view
    // never outlives its bytes.
    struct Record {
        Record() = default;
        Record(const Record&) = delete;
        Record& operator=(const Record&) = delete;

        std::vector<std::string_view> cells;
        std::string_view raw;       // its bytes as read, without the line end
        bool plain = false;         // well-formed, no quote: raw is the cells joined by commas
        bool ascii = false;         // plain and all ASCII (unknown otherwise)
        std::string error;          // empty when well-formed
        bool crlf = false;          // the record ended with CR LF
        bool tooLong = false;       // over the limit: its cells were not kept
        bool blank = false;         // an empty line
        std::size_t firstLine = 0;  // 1-based line of the input it starts on
        std::size_t lines = 0;      // lines it spans (more than one: a quoted line break)
    };

    explicit CsvReader(std::istream& in, std::size_t maxRecordBytes = DefaultMaxRecordBytes);

    // Fills `record` with the next record; false at the end of the input or
    // when reading failed (then ReadFailed() tells, and the record that was
    // cut off is not returned).
    bool Next(Record& record);

    bool ReadFailed() const { return readFailed_; }
    // Lines read so far.
    std::size_t LinesRead() const { return line_ - 1; }

    // Whether the input starts with a UTF-8 byte-order mark; Skip drops it.
    bool StartsWithByteOrderMark();
    bool SkipByteOrderMark();

private:
    enum class Outcome { Complete, NeedMore, MalformedQuote, LoneCarriageReturn };

    bool Fill();
    bool ReadPlainLine(Record& record);
    Outcome ParseAt(std::size_t start, Record& record, std::size_t& end, std::size_t& breaks);
    bool ReadLineLeniently(std::size_t start, Record& record, std::size_t& end);
    void SkipTooLongRecord(Record& record, bool quoteAware);
    void Consume(Record& record, std::size_t end);

    std::istream& in_;
    std::size_t maxRecordBytes_;
    std::string buffer_;
    std::string unescaped_;  // quoted cells with doubled quotes, undoubled
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    bool eof_ = false;
    bool readFailed_ = false;
};
