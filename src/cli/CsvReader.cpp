#include "cli/CsvReader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::size_t ChunkBytes = 1 << 16;

}  // namespace

CsvReader::CsvReader(std::istream& in, std::size_t maxRecordBytes)
    : in_(in)
    , maxRecordBytes_(maxRecordBytes)
{
}

bool CsvReader::Fill()
{
    if (eof_ || readFailed_) return false;
    // Keep only what is not consumed yet.
    if (pos_ > 0) {
        buffer_.erase(0, pos_);
        pos_ = 0;
    }
    const std::size_t old = buffer_.size();
    buffer_.resize(old + ChunkBytes);
    // A short read before leaves failbit set; only badbit means the read failed.
    if (!in_.bad()) in_.clear();
    in_.read(buffer_.data() + old, static_cast<std::streamsize>(ChunkBytes));
    const auto got = static_cast<std::size_t>(in_.gcount());
    buffer_.resize(old + got);
    if (in_.bad()) {
        // Whatever the failed read left is not trusted: the record it cut
        // off is never scored.
        readFailed_ = true;
        return false;
    }
    if (got == 0) eof_ = true;
    return got > 0;
}

bool CsvReader::StartsWithByteOrderMark()
{
    while (buffer_.size() - pos_ < 3 && Fill()) {
    }
    return buffer_.compare(pos_, 3, "\xEF\xBB\xBF") == 0;
}

bool CsvReader::SkipByteOrderMark()
{
    if (!StartsWithByteOrderMark()) return false;
    pos_ += 3;
    return true;
}

namespace {

// The bytes that end an unquoted cell or make it malformed.
constexpr auto SpecialBytes = [] {
    std::array<bool, 256> special{};
    for (const char c : {',', '\r', '\n', '"'}) special[static_cast<unsigned char>(c)] = true;
    return special;
}();

}  // namespace

// Parses one record starting at `start`. Complete: `end` is just past its
// line end (or the input's end) and `breaks` counts the line breaks inside
// its quoted cells. NeedMore: the buffer ends inside it.
// The cells are views into the buffer, or for quoted cells with doubled
// quotes into unescaped_, which is reserved up front so it never moves.
CsvReader::Outcome CsvReader::ParseAt(std::size_t start, Record& record, std::size_t& end, std::size_t& breaks)
{
    record.cells.clear();
    unescaped_.clear();
    record.error.clear();
    record.crlf = false;
    record.plain = true;
    record.ascii = false;
    breaks = 0;
    const char* const data = buffer_.data();
    const std::size_t size = buffer_.size();
    std::size_t i = start;
    while (true) {
        if (i < size && data[i] == '"') {
            // A quoted cell: runs to the next lone quote.
            record.plain = false;
            ++i;
            const std::size_t begin = i;
            bool doubled = false;
            std::size_t unescapedBegin = 0;
            while (true) {
                const void* found = std::memchr(data + i, '"', size - i);
                if (found == nullptr) return Outcome::NeedMore;
                const auto quote = static_cast<std::size_t>(static_cast<const char*>(found) - data);
                if (quote + 1 >= size && !eof_) return Outcome::NeedMore;
                breaks += static_cast<std::size_t>(std::count(data + i, data + quote, '\n'));
                if (quote + 1 < size && data[quote + 1] == '"') {
                    if (!doubled) {
                        unescaped_.reserve(size - start);
                        unescapedBegin = unescaped_.size();
                    }
                    doubled = true;
                    unescaped_.append(data + i, quote + 1 - i);
                    i = quote + 2;
                    continue;
                }
                if (doubled) {
                    unescaped_.append(data + i, quote - i);
                    record.cells.emplace_back(unescaped_.data() + unescapedBegin, unescaped_.size() - unescapedBegin);
                } else {
                    record.cells.emplace_back(data + begin, quote - begin);
                }
                i = quote + 1;
                break;
            }
            if (i < size && data[i] != ',' && data[i] != '\r' && data[i] != '\n') return Outcome::MalformedQuote;
        } else {
            // An unquoted cell: a quote inside it is malformed.
            std::size_t stop = i;
            while (stop < size && !SpecialBytes[static_cast<unsigned char>(data[stop])]) ++stop;
            if (stop < size && data[stop] == '"') return Outcome::MalformedQuote;
            record.cells.emplace_back(data + i, stop - i);
            i = stop;
        }

        if (i >= size) {
            if (!eof_) return Outcome::NeedMore;
            end = i;
            record.raw = std::string_view(data + start, end - start);
            return Outcome::Complete;
        }
        if (data[i] == ',') {
            ++i;
            continue;
        }
        if (data[i] == '\r') {
            if (i + 1 >= size && !eof_) return Outcome::NeedMore;
            if (i + 1 < size && data[i + 1] == '\n') {
                record.crlf = true;
                record.raw = std::string_view(data + start, i - start);
                end = i + 2;
                return Outcome::Complete;
            }
            return Outcome::LoneCarriageReturn;
        }
        record.raw = std::string_view(data + start, i - start);
        end = i + 1;  // '\n'
        return Outcome::Complete;
    }
}

// The physical line from `start`, split at every comma with quotes kept as
// they stand: the best reading of a record that broke the quoting rules.
bool CsvReader::ReadLineLeniently(std::size_t start, Record& record, std::size_t& end)
{
    std::size_t lineEnd = buffer_.find('\n', start);
    while (lineEnd == std::string::npos && buffer_.size() - start <= maxRecordBytes_ && !eof_ && !readFailed_) {
        const std::size_t offset = start - pos_;
        Fill();
        start = pos_ + offset;
        lineEnd = buffer_.find('\n', start);
    }
    if (lineEnd == std::string::npos ? buffer_.size() - start > maxRecordBytes_ : lineEnd + 1 - start > maxRecordBytes_)
        return false;
    std::size_t stop = lineEnd == std::string::npos ? buffer_.size() : lineEnd;
    end = lineEnd == std::string::npos ? buffer_.size() : lineEnd + 1;
    record.crlf = stop > start && buffer_[stop - 1] == '\r';
    if (record.crlf) --stop;
    record.plain = false;
    record.raw = std::string_view(buffer_.data() + start, stop - start);
    record.cells.clear();
    std::size_t cellStart = start;
    for (std::size_t i = start; i < stop; ++i) {
        if (buffer_[i] == ',') {
            record.cells.emplace_back(buffer_.data() + cellStart, i - cellStart);
            cellStart = i + 1;
        }
    }
    record.cells.emplace_back(buffer_.data() + cellStart, stop - cellStart);
    return true;
}

// Drops a record that outgrew the limit up to its end: the first line end
// outside a quoted cell (quotes simply toggle, doubled ones twice), or for a
// record that broke the quoting rules the first line end.
void CsvReader::SkipTooLongRecord(Record& record, bool quoteAware)
{
    record.cells.clear();
    record.raw = {};
    record.plain = false;
    record.tooLong = true;
    bool quoted = false;
    std::size_t i = pos_;
    while (true) {
        for (; i < buffer_.size(); ++i) {
            const char c = buffer_[i];
            if (c == '"' && quoteAware) {
                quoted = !quoted;
            } else if (c == '\n') {
                ++record.lines;
                if (!quoted) {
                    record.crlf = i > pos_ && buffer_[i - 1] == '\r';
                    pos_ = i + 1;
                    line_ += 1;
                    return;
                }
                ++line_;
            }
        }
        // Keep nothing of it: memory stays bounded.
        pos_ = buffer_.size();
        if (!Fill()) {
            if (!readFailed_) ++record.lines;
            return;
        }
        i = pos_;
    }
}

// Moves past a record ending at `end`, counting the lines it took.
void CsvReader::Consume(Record& record, std::size_t end)
{
    const auto breaks = static_cast<std::size_t>(std::count(buffer_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                                            buffer_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
    const bool endsWithBreak = end > pos_ && buffer_[end - 1] == '\n';
    record.lines = breaks + (endsWithBreak ? 0 : 1);
    line_ += breaks;
    pos_ = end;
}

// Most records are one line without quotes: that line, split at its
// commas. False, with nothing consumed, for any other record.
bool CsvReader::ReadPlainLine(Record& record)
{
    const char* const begin = buffer_.data() + pos_;
    const void* found = std::memchr(begin, '\n', std::min(buffer_.size() - pos_, maxRecordBytes_));
    if (found == nullptr) return false;
    const char* const lineFeed = static_cast<const char*>(found);
    const bool crlf = lineFeed > begin && lineFeed[-1] == '\r';
    const char* const stop = crlf ? lineFeed - 1 : lineFeed;
    record.cells.clear();
    const char* cell = begin;
    unsigned char seen = 0;  // every byte or'ed together: ASCII while below 0x80
    for (const char* p = begin; p < stop; ++p) {
        seen |= static_cast<unsigned char>(*p);
        if (*p == ',') {
            record.cells.emplace_back(cell, static_cast<std::size_t>(p - cell));
            cell = p + 1;
        } else if (*p == '"' || *p == '\r') {
            return false;
        }
    }
    record.cells.emplace_back(cell, static_cast<std::size_t>(stop - cell));
    record.raw = std::string_view(begin, static_cast<std::size_t>(stop - begin));
    record.plain = true;
    record.ascii = seen < 0x80;
    record.error.clear();
    record.crlf = crlf;
    record.blank = stop == begin;
    record.lines = 1;
    ++line_;
    pos_ = static_cast<std::size_t>(lineFeed + 1 - buffer_.data());
    return true;
}

bool CsvReader::Next(Record& record)
{
    if (readFailed_) return false;
    if (pos_ >= buffer_.size() && !Fill()) return false;
    record.tooLong = false;
    record.blank = false;
    record.firstLine = line_;
    record.lines = 0;
    if (ReadPlainLine(record)) return true;
    while (true) {
        std::size_t end = 0;
        std::size_t breaks = 0;
        const Outcome outcome = ParseAt(pos_, record, end, breaks);
        if (readFailed_) return false;
        if (outcome == Outcome::Complete && end - pos_ > maxRecordBytes_) {
            record.cells.clear();
            record.raw = {};
            record.plain = false;
            record.error.clear();
            record.tooLong = true;
            Consume(record, end);
            return true;
        }
        if (outcome == Outcome::Complete) {
            const std::size_t lineEndBytes = record.crlf ? 2 : 1;
            const bool endsWithBreak = buffer_[end - 1] == '\n';
            record.blank = end - pos_ == lineEndBytes && endsWithBreak;
            record.lines = breaks + 1;
            line_ += breaks + (endsWithBreak ? 1 : 0);
            pos_ = end;
            return true;
        }
        const bool tooLong = buffer_.size() - pos_ > maxRecordBytes_;  // its line end included
        if (outcome == Outcome::NeedMore && tooLong) {
            record.error.clear();
            SkipTooLongRecord(record, true);
            return !readFailed_;
        }
        if (outcome == Outcome::NeedMore && !eof_) {
            Fill();
            if (readFailed_) return false;
            continue;
        }

        // Malformed, or a quote still open at the end of the input: report
        // this line and go on after it.
        const char* const error = outcome == Outcome::MalformedQuote       ? MalformedQuote
                                  : outcome == Outcome::LoneCarriageReturn ? LoneCarriageReturn
                                                                           : QuoteNeverClosed;
        if (!ReadLineLeniently(pos_, record, end)) {
            if (readFailed_) return false;
            SkipTooLongRecord(record, false);
            record.error = error;
            return !readFailed_;
        }
        record.error = error;
        Consume(record, end);
        return true;
    }
}
