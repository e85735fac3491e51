#pragma once

#include <ostream>
#include <string>
#include <string_view>

// Writes RFC 4180 records, buffering output in large blocks.
class CsvWriter {
public:
    CsvWriter(std::ostream& out, std::string lineEnd);
    ~CsvWriter();

    void Raw(std::string_view bytes);
    void Cell(std::string_view bytes);  // quoted when it holds , " CR or LF
    void EndRecord();
    void Flush();

private:
    std::ostream& out_;
    std::string lineEnd_;
    std::string buffer_;
    bool firstCell_ = true;
};
