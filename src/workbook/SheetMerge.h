#pragma once

// The sheet written back with the batch's five columns: its XML copied as
// it is, byte for byte, with the added cells put into each row as the batch
// tells of it (after the row's last column, or in place of the columns of
// an earlier run), the header's in the header's style, and the sheet's
// stated range and each row's span widened to hold them. A second reading
// of the sheet, a row at a time, kept in step with the batch.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/Batch.h"
#include "workbook/Package.h"
#include "workbook/Workbook.h"

namespace workbook {

class SheetMerge : public RowListener, private XmlReader::Handler {
public:
    SheetMerge(PackageReader& reader, const SheetInfo& sheet, PackageWriter& writer);
    ~SheetMerge();

    // The sheet up to its end, once the batch has told of every row.
    bool Finish();
    bool Failed() const { return failed_; }
    const WorkbookError& Error() const { return error_; }

    void LineAbove() override;
    void HeaderRow(const Header& header) override;
    void Row(const std::array<std::string, 5>* added) override;
    void BlankLine() override;

private:
    // A cell to put into the row being written: its column, and its XML
    // (empty: the column's old cell goes, and nothing takes its place).
    struct Planned {
        std::uint32_t column;
        std::string text;
        bool number = false;
        bool header = false;
    };
    void Advance(std::vector<Planned> plan);
    bool Feed();
    bool Flush();
    void CopyTo(std::uint64_t at);
    void Put(std::string_view bytes);
    void PutCell(const Planned& cell, std::optional<std::uint32_t> style);
    void PutPlannedBefore(std::uint32_t column, std::uint64_t at);
    void PutMissingRow(std::uint64_t at);
    std::string_view TagAt(std::uint64_t at, std::uint64_t size) const;
    std::string Widened(std::string_view tag, std::string_view attribute, bool range) const;
    void BeginRow(std::uint64_t at, std::uint64_t size, std::uint32_t row, bool closes);

    void Start(const XmlName& name, const char** attributes, std::uint64_t at, std::uint64_t size) override;
    void End(const XmlName& name, std::uint64_t at, std::uint64_t size) override;
    void Text(std::string_view) override {}

    PackageReader& reader_;
    const SheetInfo& sheet_;
    PackageWriter& writer_;
    std::unique_ptr<XmlReader> xml_;
    std::vector<char> block_;
    bool opened_ = false, fedLast_ = false, ended_ = false, suspended_ = false, failed_ = false;
    WorkbookError error_;

    std::string window_;             // the part's bytes from windowAt_ on, not all written yet
    std::uint64_t windowAt_ = 0;
    std::uint64_t copied_ = 0;       // written up to here
    std::string out_;                // to go into the new part
    std::uint64_t fed_ = 0;

    // Where the added columns go.
    bool told_ = false;
    std::array<std::uint32_t, 5> columns_{};
    bool replacing_ = false;   // some of them are the input's own (an earlier run's)
    std::uint32_t lastColumn_ = 0;  // the last column any row may now reach

    std::size_t above_ = 0;          // lines above the header, not yet written
    std::uint32_t wanted_ = 0;       // the row the batch told of last
    std::uint32_t seenRow_ = 0;      // the sheet's last row met
    bool rowDone_ = false;
    std::vector<Planned> plan_;
    std::size_t planned_ = 0;        // how much of the plan is written
    std::string prefix_;             // the element's namespace prefix, as the row has it ("" or "x:")
    bool inRow_ = false;
    std::uint32_t row_ = 0, column_ = 0;
    std::optional<std::uint32_t> style_;     // the last cell's style: the header's added cells take it
    bool skipping_ = false;          // a cell being replaced: its bytes go
    std::uint64_t skipFrom_ = 0;
    // A row the sheet reached before the batch told of it.
    struct Waiting {
        std::uint64_t at, size;
        std::uint32_t row;
        bool closes;
    };
    std::optional<Waiting> waiting_;
};

}  // namespace workbook
