// Any bytes as a workbook: read, coded and written back, or refused with a
// message, never a crash or a read out of bounds. A workbook that is coded
// reads back as one, with the same records, its columns replaced in place.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "workbook/Package.h"
#include "workbook/WorkbookJob.h"

namespace {

using Bytes = workbook::MemoryAccess;

// Small limits: a bomb is refused in milliseconds, not minutes.
workbook::WorkbookOptions Options()
{
    workbook::WorkbookOptions options;
    options.fileName = "fuzz.xlsx";
    options.limits.partBytes = 4u << 20;
    options.limits.totalBytes = 16u << 20;
    options.batch.maxRecordBytes = 1 << 16;
    return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes in(std::string(reinterpret_cast<const char*>(data), size));
    workbook::MemorySink out;
    const BatchReport first = workbook::RunWorkbook(in, out, Options());
    if (first.failure || first.ExitStatus() == 2) return 0;
    Bytes again(out.Bytes());
    workbook::MemorySink second;
    const BatchReport reread = workbook::RunWorkbook(again, second, Options());
    if (reread.failure || reread.summary.records != first.summary.records) std::abort();
    return 0;
}
