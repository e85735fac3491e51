#include "batch/CsvReader.h"

#include <algorithm>
#include <array>
#include <cstring>

// The shortcuts here rely on two things: the cells handed out are views of
// buffer_ and unescaped_, which nothing touches until the next call of Next
// (so a view stays valid exactly that long), and the parser keeps offsets,
// never pointers, across reads (so the buffer may move while a record is
// read). The two-way tests (tests/batch/BatchBothWaysTest.cpp, the corpus
// replay and fuzz_batch) read every input through the shortcut and through
// the full parser at read sizes down to one byte, and fail when either
// changes the records.

CsvReader::CsvReader(ByteSource& in, std::size_t maxRecordBytes)
    : CsvReader(in, Settings{.maxRecordBytes = maxRecordBytes})
{
}

CsvReader::CsvReader(ByteSource& in, const Settings& settings)
    : in_(in)
    , settings_(settings)
{
    if (settings_.chunkBytes == 0) settings_.chunkBytes = DefaultChunkBytes;
}

bool CsvReader::Fill()
{
    if (eof_ || readFailed_) return false;
    // Keep only what is not consumed yet; the parser's offsets count from pos_.
    if (pos_ > 0) {
        buffer_.erase(0, pos_);
        pos_ = 0;
    }
    const std::size_t old = buffer_.size();
    buffer_.resize(old + settings_.chunkBytes);
    const std::optional<std::size_t> got = in_.Read(buffer_.data() + old, settings_.chunkBytes);
    buffer_.resize(old + got.value_or(0));
    if (!got) {
        // The record the failure cut off is never scored.
        readFailed_ = true;
        return false;
    }
    if (*got == 0) eof_ = true;
    return *got > 0;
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

void CsvReader::StartParse()
{
    parse_.where = Where::CellStart;
    parse_.at = 0;
    parse_.doubled = false;
    parse_.breaks = 0;
    parse_.plain = true;
    parse_.cells.clear();
    unescaped_.clear();
}

// Parses the record that starts at pos_, from where the last call stopped.
// It looks at no byte past the record limit (and one more for its line
// end), so whether a record is too long, malformed or complete depends on
// its bytes alone, never on how they were read. Complete: `end` is just past
// its line end (or the input's end). NeedMore: the buffer ends inside it;
// read more and call again.
CsvReader::Outcome CsvReader::Parse(Record& record, std::size_t& end)
{
    ParseState& s = parse_;
    const char* const data = buffer_.data() + pos_;
    const std::size_t available = buffer_.size() - pos_;
    // A record that needs a byte past the limit's line end is too long.
    const bool limitInSight = available > settings_.maxRecordBytes;
    const std::size_t size = limitInSight ? settings_.maxRecordBytes + 1 : available;
    // At `size` with more bytes wanted: too long, or read on, or the input ended.
    const auto wantMore = [&](std::size_t i) {
        s.at = i;
        return limitInSight ? Outcome::TooLong : eof_ ? Outcome::Complete : Outcome::NeedMore;
    };
    const auto complete = [&](std::size_t stop, std::size_t next) {
        record.raw = std::string_view(data, stop);
        end = pos_ + next;
        return Outcome::Complete;
    };
    std::size_t i = s.at;
    while (true) {
        switch (s.where) {
        case Where::CellStart:
            // Its first byte decides whether the cell is quoted.
            if (i >= size) {
                if (const Outcome more = wantMore(i); more != Outcome::Complete) return more;
            }
            if (i < size && data[i] == '"') {
                s.plain = false;
                s.doubled = false;
                s.cellBegin = ++i;
                s.where = Where::Quoted;
            } else {
                s.cellBegin = i;
                s.where = Where::Unquoted;
            }
            break;
        case Where::Unquoted:
            while (i < size && !SpecialBytes[static_cast<unsigned char>(data[i])]) ++i;
            if (i >= size) {
                if (const Outcome more = wantMore(i); more != Outcome::Complete) return more;
            } else if (data[i] == '"') {
                return Outcome::MalformedQuote;
            }
            s.cells.push_back({s.cellBegin, i - s.cellBegin, false});
            s.where = Where::Separator;
            break;
        case Where::Quoted: {
            // A quoted cell runs to the next lone quote.
            const void* found = std::memchr(data + i, '"', size - i);
            if (found == nullptr) {
                s.breaks += static_cast<std::size_t>(std::count(data + i, data + size, '\n'));
                const Outcome more = wantMore(size);
                return more == Outcome::Complete ? Outcome::QuoteNeverClosed : more;
            }
            const auto quote = static_cast<std::size_t>(static_cast<const char*>(found) - data);
            s.breaks += static_cast<std::size_t>(std::count(data + i, data + quote, '\n'));
            i = quote;
            if (quote + 1 >= size) {
                // Whether the next byte doubles the quote is not known yet.
                if (const Outcome more = wantMore(quote); more != Outcome::Complete) return more;
            } else if (data[quote + 1] == '"') {
                // From here the cell is built undoubled; cellBegin marks
                // the bytes not copied yet.
                if (!s.doubled) {
                    s.doubled = true;
                    s.unescapedBegin = unescaped_.size();
                }
                unescaped_.append(data + s.cellBegin, quote + 1 - s.cellBegin);
                s.cellBegin = i = quote + 2;
                break;
            }
            if (s.doubled) {
                unescaped_.append(data + s.cellBegin, quote - s.cellBegin);
                s.cells.push_back({s.unescapedBegin, unescaped_.size() - s.unescapedBegin, true});
            } else {
                s.cells.push_back({s.cellBegin, quote - s.cellBegin, false});
            }
            i = quote + 1;
            s.where = Where::AfterQuote;
            break;
        }
        case Where::AfterQuote:
            if (i < size && data[i] != ',' && data[i] != '\r' && data[i] != '\n') return Outcome::MalformedQuote;
            s.where = Where::Separator;
            break;
        case Where::Separator:
            if (i >= size) {
                if (const Outcome more = wantMore(i); more != Outcome::Complete) return more;
                return complete(i, i);
            }
            if (data[i] == ',') {
                ++i;
                s.where = Where::CellStart;
                break;
            }
            if (data[i] == '\r') {
                if (i + 1 >= size) {
                    if (const Outcome more = wantMore(i); more != Outcome::Complete) return more;
                    return Outcome::LoneCarriageReturn;
                }
                if (data[i + 1] != '\n') return Outcome::LoneCarriageReturn;
                record.crlf = true;
                return complete(i, i + 2);
            }
            return complete(i, i + 1);  // '\n'
        }
    }
}

// The physical line from `start`, split at every comma with quotes kept as
// they stand: the best reading of a record that broke the quoting rules.
bool CsvReader::ReadLineLeniently(std::size_t start, Record& record, std::size_t& end)
{
    std::size_t lineEnd = buffer_.find('\n', start);
    while (lineEnd == std::string::npos && buffer_.size() - start <= settings_.maxRecordBytes && !eof_ &&
           !readFailed_) {
        // Only the bytes a read adds are searched again.
        const std::size_t startOffset = start - pos_;
        const std::size_t searchedOffset = buffer_.size() - pos_;
        Fill();
        start = pos_ + startOffset;
        lineEnd = buffer_.find('\n', pos_ + searchedOffset);
    }
    if (lineEnd == std::string::npos ? buffer_.size() - start > settings_.maxRecordBytes
                                     : lineEnd + 1 - start > settings_.maxRecordBytes)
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
    const void* found = std::memchr(begin, '\n', std::min(buffer_.size() - pos_, settings_.maxRecordBytes));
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
    record.error = CsvProblem::None;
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
    if (settings_.oneLineShortcut && ReadPlainLine(record)) return true;

    record.error = CsvProblem::None;
    record.crlf = false;
    record.ascii = false;
    StartParse();
    while (true) {
        std::size_t end = 0;
        const Outcome outcome = Parse(record, end);
        if (outcome == Outcome::NeedMore) {
            Fill();
            if (readFailed_) return false;
            continue;
        }
        if (outcome == Outcome::TooLong) {
            // It runs past the limit: drop it up to its end.
            record.crlf = false;
            SkipTooLongRecord(record, true);
            return !readFailed_;
        }
        if (outcome == Outcome::Complete) {
            record.cells.clear();
            for (const CellAt& cell : parse_.cells) {
                const char* const base = cell.unescaped ? unescaped_.data() : buffer_.data() + pos_;
                record.cells.emplace_back(base + cell.begin, cell.size);
            }
            record.plain = parse_.plain;
            if (end - pos_ > settings_.maxRecordBytes) {
                // Its line end lies just past the limit.
                record.cells.clear();
                record.raw = {};
                record.plain = false;
                record.tooLong = true;
                Consume(record, end);
                return true;
            }
            const std::size_t lineEndBytes = record.crlf ? 2 : 1;
            const bool endsWithBreak = buffer_[end - 1] == '\n';
            record.blank = end - pos_ == lineEndBytes && endsWithBreak;
            record.lines = parse_.breaks + 1;
            line_ += parse_.breaks + (endsWithBreak ? 1 : 0);
            pos_ = end;
            return true;
        }

        // Malformed, or a quote still open at the end of the input: report
        // this line and go on after it.
        const CsvProblem error = outcome == Outcome::MalformedQuote       ? CsvProblem::MalformedQuote
                                 : outcome == Outcome::LoneCarriageReturn ? CsvProblem::LoneCarriageReturn
                                                                          : CsvProblem::QuoteNeverClosed;
        record.crlf = false;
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
