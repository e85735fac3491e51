#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "batch/ByteStreams.h"

// Writes RFC 4180 records, buffering output in large blocks. A failed write
// stops every later one; Failed() tells.
class CsvWriter {
public:
    CsvWriter(ByteSink& out, std::string lineEnd);
    ~CsvWriter();

    void Raw(std::string_view bytes);
    void Cell(std::string_view bytes);  // quoted when it holds , " CR or LF
    // Cells already in CSV form, joined by commas.
    void Cells(std::string_view joined);
    void EndRecord();
    void Flush();
    bool Failed() const { return failed_; }

    // Appends `bytes` to `to` as one cell in CSV form.
    static void AppendCell(std::string& to, std::string_view bytes);

private:
    // Per record, so kept short enough to inline; the rest goes out of line.
    void Put(std::string_view bytes)
    {
        if (bytes.size() > buffer_.size() - used_) return PutPastTheBlock(bytes);
        if (bytes.empty()) return;  // an empty view may have no data to copy from
        std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
    }
    void Put(char c)
    {
        if (used_ == buffer_.size()) Flush();
        buffer_[used_++] = c;
    }
    void PutPastTheBlock(std::string_view bytes);

    void Send(std::string_view bytes);

    ByteSink& out_;
    bool failed_ = false;
    std::string lineEnd_;
    std::vector<char> buffer_;  // a fixed block, written out when nearly full
    std::size_t used_ = 0;
    bool firstCell_ = true;
};
