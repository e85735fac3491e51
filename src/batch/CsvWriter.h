#pragma once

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
    void Put(std::string_view bytes);
    void Put(char c);

    void Send(std::string_view bytes);

    ByteSink& out_;
    bool failed_ = false;
    std::string lineEnd_;
    std::vector<char> buffer_;  // a fixed block, written out when nearly full
    std::size_t used_ = 0;
    bool firstCell_ = true;
};
