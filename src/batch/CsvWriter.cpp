/*
 * Builds CSV records in a fixed block and hands it to the sink in large writes. EndRecord sends
 * the block once it is at least half full; a record that outgrows it goes out in pieces. Failed()
 * covers only bytes already sent, so call Flush before asking it about the last records.
 */
#include "batch/CsvWriter.h"

#include <cstdint>
#include <cstring>

#include "text/AsciiRun.h"

namespace {

constexpr std::size_t FlushBytes = 1 << 16;

using ascii::BytesEqual;

// One pass over the bytes, eight at a time (find_first_of would call
// memchr per byte).
bool NeedsQuotes(std::string_view bytes)
{
    std::size_t i = 0;
    std::uint64_t marks = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, 8);
        marks |= BytesEqual(word, ',') | BytesEqual(word, '"') | BytesEqual(word, '\r') | BytesEqual(word, '\n');
    }
    bool quote = marks != 0;
    // The zero to seven bytes left over: of a 13-byte cell, bytes 8 to 12.
    for (; i < bytes.size(); ++i) {
        const char c = bytes[i];
        quote = quote || c == ',' || c == '"' || c == '\r' || c == '\n';
    }
    return quote;
}

}  // namespace

CsvWriter::CsvWriter(ByteSink& out, std::string lineEnd)
    : out_(out)
    , lineEnd_(std::move(lineEnd))
    , buffer_(FlushBytes * 2)
{
}

CsvWriter::~CsvWriter() { Flush(); }

void CsvWriter::PutPastTheBlock(std::string_view bytes)
{
    // What was put earlier must reach the sink first; this also leaves used_ at 0 for the copy
    // below.
    Flush();
    // Longer than the whole block: straight through.
    if (bytes.size() > buffer_.size()) {
        Send(bytes);
        return;
    }
    std::memcpy(buffer_.data(), bytes.data(), bytes.size());
    used_ = bytes.size();
}

void CsvWriter::Raw(std::string_view bytes) { Put(bytes); }

void CsvWriter::AppendCell(std::string& to, std::string_view bytes)
{
    if (!NeedsQuotes(bytes)) {
        to += bytes;
        return;
    }
    to += '"';
    for (const char c : bytes) {
        if (c == '"') to += '"';
        to += c;
    }
    to += '"';
}

void CsvWriter::Cell(std::string_view bytes)
{
    if (!firstCell_) Put(',');
    firstCell_ = false;
    if (!NeedsQuotes(bytes)) {
        Put(bytes);
        return;
    }
    Put('"');
    for (const char c : bytes) {
        // A quote inside is doubled, so a"b goes out as "a""b".
        if (c == '"') Put('"');
        Put(c);
    }
    Put('"');
}

void CsvWriter::Cells(std::string_view joined)
{
    if (!firstCell_) Put(',');
    firstCell_ = false;
    Put(joined);
}

void CsvWriter::EndRecord()
{
    Put(lineEnd_);
    firstCell_ = true;
    if (used_ >= FlushBytes) Flush();
}

void CsvWriter::Send(std::string_view bytes)
{
    if (!failed_ && !out_.Write(bytes)) failed_ = true;
}

void CsvWriter::Flush()
{
    if (used_ == 0) return;
    Send(std::string_view(buffer_.data(), used_));
    // Emptied even after a failed write: the bytes are dropped, and later puts still find room.
    used_ = 0;
}
