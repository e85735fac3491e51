/*
 * Builds comma-separated records in one string and hands it to the stream in large blocks. Cell
 * and Cells add fields, EndRecord closes the record and checks the size, and the destructor writes
 * what is left, so the stream must outlive the writer.
 */
#include "cli/CsvWriter.h"

namespace {
constexpr std::size_t FlushBytes = 1 << 16;
}

CsvWriter::CsvWriter(std::ostream& out, std::string lineEnd)
    : out_(out)
    , lineEnd_(std::move(lineEnd))
{
    // Twice the threshold, because the size is checked only when a record ends and may by then
    // have passed 65536.
    buffer_.reserve(FlushBytes * 2);
}

CsvWriter::~CsvWriter() { Flush(); }

void CsvWriter::Raw(std::string_view bytes) { buffer_ += bytes; }

void CsvWriter::AppendCell(std::string& to, std::string_view bytes)
{
    // One pass over the bytes (find_first_of would call memchr per byte).
    bool quote = false;
    for (const char c : bytes) quote = quote || c == ',' || c == '"' || c == '\r' || c == '\n';
    if (!quote) {
        to += bytes;
        return;
    }
    // Doubling inner quotes turns a"b into "a""b".
    to += '"';
    for (const char c : bytes) {
        if (c == '"') to += '"';
        to += c;
    }
    to += '"';
}

void CsvWriter::Cell(std::string_view bytes)
{
    if (!firstCell_) buffer_ += ',';
    firstCell_ = false;
    AppendCell(buffer_, bytes);
}

void CsvWriter::Cells(std::string_view joined)
{
    // The joined text goes in as it stands, so its fields must already be quoted and separated.
    if (!firstCell_) buffer_ += ',';
    firstCell_ = false;
    buffer_ += joined;
}

void CsvWriter::EndRecord()
{
    buffer_ += lineEnd_;
    firstCell_ = true;
    if (buffer_.size() >= FlushBytes) Flush();
}

void CsvWriter::Flush()
{
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
}
