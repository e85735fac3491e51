#pragma once

// A sheet's rows as the CSV the batch reads, row for row: each row of the
// sheet, from its first, one line of cells from column A to the sheet's
// last used column, as the sheet shows them (CellText); a row the sheet
// leaves out an empty line of its own (""), so that every line stands for
// its row. Read as it streams: a row at a time, within the record limit.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/ByteStreams.h"
#include "workbook/Workbook.h"

namespace workbook {

// The sheet's last used column: its dimension when it states one, or its
// cells' when it does not (a second reading). 0 for an empty sheet.
std::optional<std::uint32_t> SheetWidth(PackageReader& reader, const SheetInfo& sheet, WorkbookError& error);

class SheetRows : public ByteSource, private XmlReader::Handler {
public:
    // `rows`: the most rows read (0: all of them). A row longer than
    // `maxRecordBytes` comes as one line just over it, for the batch to
    // tell as too long.
    SheetRows(PackageReader& reader, const SheetInfo& sheet, const WorkbookInfo& book, std::uint32_t width,
              std::size_t maxRecordBytes, std::size_t rows = 0);
    ~SheetRows() override;

    std::optional<std::size_t> Read(char* data, std::size_t size) override;
    std::string FailureReason() const override;
    const WorkbookError& Error() const { return error_; }
    std::uint64_t BytesRead() const { return reader_.PartRead(); }

private:
    void Start(const XmlName& name, const char** attributes, std::uint64_t at, std::uint64_t size) override;
    void End(const XmlName& name, std::uint64_t at, std::uint64_t size) override;
    void Text(std::string_view text) override;
    void EndRow();
    void Line(std::string& cells);
    bool More();

    PackageReader& reader_;
    const SheetInfo& sheet_;
    const WorkbookInfo& book_;
    std::uint32_t width_;
    std::size_t maxRecordBytes_;
    std::size_t rowLimit_;
    std::unique_ptr<XmlReader> xml_;
    std::vector<char> block_;
    bool opened_ = false, fedLast_ = false, ended_ = false, suspended_ = false;
    WorkbookError error_;

    std::string pending_;  // CSV lines ready to be read
    std::size_t pendingAt_ = 0;
    std::uint32_t nextRow_ = 1;  // the next row a line stands for
    std::size_t rowsDone_ = 0;

    // The row being read.
    bool inRow_ = false, inSheetData_ = false;
    std::uint32_t row_ = 0, column_ = 0;
    std::vector<std::string> cells_;
    // The cell being read.
    enum class Type { Number, Shared, Inline, Text, Boolean, Error, Date };
    bool inCell_ = false;
    Type type_ = Type::Number;
    std::uint32_t style_ = 0;
    std::string value_;
    bool inValue_ = false, inInline_ = false, inInlineText_ = false;
    int phonetic_ = 0;
};

}  // namespace workbook
