#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

// Reads RFC 4180 records one at a time from a byte stream: quoted cells,
// doubled quotes, CR LF or LF line ends. Memory stays bounded by the longest
// record (at most MaxRecordBytes) plus one read chunk.
//
// A malformed record is still returned, with `error` set and its cells read
// leniently, and reading goes on with the next line, so one bad record never
// swallows or shifts the records after it.
class CsvReader {
public:
    static constexpr std::size_t MaxRecordBytes = 1 << 20;

    struct Record {
        std::vector<std::string> cells;
        std::string error;    // empty when well-formed
        bool crlf = false;    // the record ended with CR LF
    };

    explicit CsvReader(std::istream& in);

    // Fills `record` with the next record; false at the end of the input.
    bool Next(Record& record);

    // Drops a UTF-8 byte-order mark at the very start; true when there was one.
    bool SkipByteOrderMark();

private:
    enum class Outcome { Complete, NeedMore, MalformedQuote, LoneCarriageReturn };

    bool Fill();
    Outcome ParseAt(std::size_t start, Record& record, std::size_t& end) const;
    void ReadLineLeniently(std::size_t start, Record& record, std::size_t& end);

    std::istream& in_;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool eof_ = false;
};
