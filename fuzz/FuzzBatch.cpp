#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BatchBothWays.h"
#include "batch/Batch.h"
#include "batch/CsvReader.h"

namespace {

// What the check needs of each record, kept after the reader moves on.
struct Shape {
    std::size_t cells;
    bool blank;
    bool wellFormed;
};

std::vector<Shape> ReadAll(const std::string& text, bool skipByteOrderMark, std::size_t limit)
{
    StringSource in(text);
    CsvReader reader(in, limit);
    if (skipByteOrderMark) reader.SkipByteOrderMark();
    std::vector<Shape> records;
    CsvReader::Record record;
    while (reader.Next(record))
        records.push_back({record.cellCount, record.blank, record.error == CsvProblem::None});
    return records;
}

}  // namespace

// Arbitrary bytes through the batch, in either encoding and with a small or
// the default record limit, with its shortcuts and on the plain path (the
// first byte chooses, see BatchBothWays.h): no crash, both ways give the
// same bytes, summary and exit status, and unless the input is refused as a
// whole, the output holds exactly one well-formed row per record that is not
// a skipped blank line, as wide as the output header plus the cells the
// record had beyond the input header.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const batch_both_ways::Ways ways = batch_both_ways::WaysFor(data[0]);
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    batch_both_ways::Run run;
    if (const std::string difference = batch_both_ways::Compare(input, ways, &run); !difference.empty()) {
        std::fprintf(stderr, "the two ways differ: %s\n", difference.c_str());
        std::abort();
    }

    const BatchOptions& options = ways.fast;
    const int status = run.status;
    const BatchSummary& summary = run.summary;
    if (status == 2) {
        if (!run.out.empty()) std::abort();  // refused before writing anything
        return 0;
    }
    if (status != 0 && status != 1) std::abort();
    if ((status == 1) != (summary.errors > 0)) std::abort();

    const bool bom = options.encoding == TTextEncoding::Utf8;
    const auto inputs = ReadAll(input, bom, options.maxRecordBytes);
    const auto outputs = ReadAll(run.out, bom, CsvReader::DefaultMaxRecordBytes);
    if (inputs.empty() || outputs.empty()) std::abort();
    const std::size_t inputWidth = inputs[0].cells;
    const std::size_t outputWidth = outputs[0].cells;
    std::size_t row = 1;
    for (std::size_t i = 1; i < inputs.size(); ++i) {
        if (inputs[i].blank && inputWidth != 1) continue;
        if (row >= outputs.size()) std::abort();
        const Shape& o = outputs[row++];
        const std::size_t beyond = inputs[i].cells > inputWidth ? inputs[i].cells - inputWidth : 0;
        if (!o.wellFormed || o.cells != outputWidth + beyond) std::abort();
    }
    if (row != outputs.size()) std::abort();
    if (summary.records != outputs.size() - 1) std::abort();
    if (summary.ok + summary.warnings + summary.errors != summary.records) std::abort();
    return 0;
}
