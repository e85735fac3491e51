#pragma once

// A month kept in a workbook, coded straight in: the sheet that holds the
// visits (the one named, or the first whose header names a condition
// column) goes through the batch row for row, and the same workbook comes
// back with the five columns filled, every other part as it was. A step at
// a time, as a BatchJob, so that a window's 中止 or a page's worker stops it
// at once; memory grows with one row and the shared strings, not the sheet.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "batch/Batch.h"
#include "workbook/Package.h"

namespace workbook {

struct WorkbookOptions {
    BatchOptions batch;
    std::string sheet;     // the sheet to read; empty: the first with a header
    std::string fileName;  // as messages name the file
    Limits limits;
};

class WorkbookJob {
public:
    WorkbookJob(RandomAccess& in, SeekableSink& out, WorkbookOptions options, BatchProgress progress = {},
                std::size_t progressEvery = 10000);
    ~WorkbookJob();
    WorkbookJob(const WorkbookJob&) = delete;
    WorkbookJob& operator=(const WorkbookJob&) = delete;

    // True once the run is over; Report tells how it went (its failure,
    // when there is one, names the file and what is wrong with it).
    bool Step(std::size_t bytes);
    const BatchReport& Report() const;
    // The sheet read, once chosen.
    const std::string& Sheet() const;
    // How far through the sheet, of its inflated size.
    std::uint64_t BytesDone() const;
    std::uint64_t BytesTotal() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The same to its end in one go.
BatchReport RunWorkbook(RandomAccess& in, SeekableSink& out, const WorkbookOptions& options);

}  // namespace workbook
