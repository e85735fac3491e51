#include "cli/CsvReader.h"

namespace {

constexpr std::size_t ChunkBytes = 1 << 16;

}  // namespace

CsvReader::CsvReader(std::istream& in)
    : in_(in)
{
}

bool CsvReader::Fill()
{
    if (eof_) return false;
    // Keep only what is not consumed yet.
    if (pos_ > 0) {
        buffer_.erase(0, pos_);
        pos_ = 0;
    }
    const std::size_t old = buffer_.size();
    buffer_.resize(old + ChunkBytes);
    in_.read(buffer_.data() + old, static_cast<std::streamsize>(ChunkBytes));
    const auto got = static_cast<std::size_t>(in_.gcount());
    buffer_.resize(old + got);
    if (got == 0) eof_ = true;
    return got > 0;
}

bool CsvReader::SkipByteOrderMark()
{
    while (buffer_.size() - pos_ < 3 && Fill()) {
    }
    if (buffer_.compare(pos_, 3, "\xEF\xBB\xBF") == 0) {
        pos_ += 3;
        return true;
    }
    return false;
}

// Parses one record starting at `start`. Complete: `end` is just past its
// line end (or the input's end). NeedMore: the buffer ends inside it.
// Cell strings are reused from record to record to spare allocations.
CsvReader::Outcome CsvReader::ParseAt(std::size_t start, Record& record, std::size_t& end) const
{
    std::size_t count = 0;
    const auto nextCell = [&record, &count]() -> std::string& {
        if (count == record.cells.size()) record.cells.emplace_back();
        std::string& cell = record.cells[count++];
        cell.clear();
        return cell;
    };
    const auto finish = [&record, &count](Outcome outcome) {
        record.cells.resize(count);
        return outcome;
    };
    record.error.clear();
    record.crlf = false;
    const char* const data = buffer_.data();
    const std::size_t size = buffer_.size();
    std::size_t i = start;
    while (true) {
        std::string& cell = nextCell();
        if (i < size && data[i] == '"') {
            // A quoted cell: runs to the next lone quote.
            ++i;
            while (true) {
                std::size_t quote = i;
                while (quote < size && data[quote] != '"') ++quote;
                cell.append(data + i, quote - i);
                if (quote >= size) return finish(Outcome::NeedMore);
                if (quote + 1 >= size && !eof_) return finish(Outcome::NeedMore);
                if (quote + 1 < size && data[quote + 1] == '"') {
                    cell += '"';
                    i = quote + 2;
                    continue;
                }
                i = quote + 1;
                break;
            }
            if (i < size && data[i] != ',' && data[i] != '\r' && data[i] != '\n')
                return finish(Outcome::MalformedQuote);
        } else {
            // An unquoted cell: a quote inside it is malformed.
            std::size_t stop = i;
            while (stop < size && data[stop] != ',' && data[stop] != '\r' && data[stop] != '\n') {
                if (data[stop] == '"') return finish(Outcome::MalformedQuote);
                ++stop;
            }
            cell.append(data + i, stop - i);
            i = stop;
        }

        if (i >= size) {
            if (!eof_) return finish(Outcome::NeedMore);
            end = i;
            return finish(Outcome::Complete);
        }
        if (data[i] == ',') {
            ++i;
            continue;
        }
        if (data[i] == '\r') {
            if (i + 1 >= size && !eof_) return finish(Outcome::NeedMore);
            if (i + 1 < size && data[i + 1] == '\n') {
                record.crlf = true;
                end = i + 2;
                return finish(Outcome::Complete);
            }
            return finish(Outcome::LoneCarriageReturn);
        }
        end = i + 1;  // '\n'
        return finish(Outcome::Complete);
    }
}

// The physical line from `start`, split at every comma with quotes kept as
// they stand: the best reading of a record that broke the quoting rules.
void CsvReader::ReadLineLeniently(std::size_t start, Record& record, std::size_t& end)
{
    std::size_t lineEnd = buffer_.find('\n', start);
    while (lineEnd == std::string::npos && buffer_.size() - start < MaxRecordBytes && !eof_) {
        const std::size_t offset = start - pos_;
        Fill();
        start = pos_ + offset;
        lineEnd = buffer_.find('\n', start);
    }
    std::size_t stop = lineEnd == std::string::npos ? buffer_.size() : lineEnd;
    if (lineEnd != std::string::npos) end = lineEnd + 1;
    else end = buffer_.size();
    if (stop - start > MaxRecordBytes) {
        stop = start + MaxRecordBytes;
        end = stop;
    }
    record.crlf = stop > start && buffer_[stop - 1] == '\r';
    if (record.crlf) --stop;
    record.cells.assign(1, std::string());
    for (std::size_t i = start; i < stop; ++i) {
        if (buffer_[i] == ',') {
            record.cells.emplace_back();
        } else {
            record.cells.back() += buffer_[i];
        }
    }
}

bool CsvReader::Next(Record& record)
{
    if (pos_ >= buffer_.size() && !Fill()) return false;
    while (true) {
        std::size_t end = 0;
        const Outcome outcome = ParseAt(pos_, record, end);
        if (outcome == Outcome::Complete) {
            pos_ = end;
            return true;
        }
        const bool tooLong = buffer_.size() - pos_ >= MaxRecordBytes;
        if (outcome == Outcome::NeedMore && !tooLong && !eof_) {
            Fill();
            continue;
        }

        // Malformed, or a quote still open at the end of the input (or after
        // MaxRecordBytes): report this line and go on after it.
        ReadLineLeniently(pos_, record, end);
        record.error = outcome == Outcome::MalformedQuote       ? "malformed quote"
                     : outcome == Outcome::LoneCarriageReturn ? "carriage return without a line feed"
                                                              : "quoted cell never closed";
        pos_ = end;
        return true;
    }
}
