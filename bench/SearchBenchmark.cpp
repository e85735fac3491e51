/*
 * Times the search on its own and inside a whole batch run, using Google Benchmark. The first
 * benchmark cycles through a fixed table of condition sets, one search per iteration. The second
 * builds its CSV text in memory before the timed loop, then each iteration runs it through
 * RunBatch into a sink that discards the output, so no file access is measured.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <sstream>
#include <streambuf>
#include <string>

#include "batch/Batch.h"
#include "search/ServiceCodeSearch.h"

namespace {

using C = TSearchConditions;

// A mix as billing sees it: mostly body care, some life support and rides,
// additions on some, a few warnings.
const std::array<TSearchConditions, 12> Mix = {
    C{.ServiceKind = 0, .BodyCareBand = 0},
    C{.ServiceKind = 0, .BodyCareBand = 2, .TwoCarers = true, .TimeOfDayAddition = 1},
    C{.ServiceKind = 0, .BodyCareBand = 2, .Grade3Carer = true, .TimeOfDayAddition = 2, .EstablishmentAddition = 2},
    C{.ServiceKind = 0, .BodyCareBand = 8, .BodyCareMinutes = "300"},
    C{.ServiceKind = 0,
      .BodyCareBand = 1,
      .ContinueLifeSupport = true,
      .TotalTimeOption = 2,
      .EstablishmentAddition = 1},
    C{.ServiceKind = 0,
      .BodyCareBand = 8,
      .BodyCareMinutes = "999",
      .ContinueLifeSupport = true,
      .TotalTimeOption = 2,
      .TwoCarers = true,
      .TimeOfDayAddition = 2,
      .EstablishmentAddition = 1},
    C{.ServiceKind = 1, .LifeSupportBand = 1, .TwoCarers = true, .TimeOfDayAddition = 1},
    C{.ServiceKind = 1, .LifeSupportBand = 0, .EstablishmentAddition = 3},
    C{.ServiceKind = 2, .Grade3Carer = true, .EstablishmentAddition = 1},
    C{.ServiceKind = 2},
    C{.ServiceKind = 0},                                               // incomplete
    C{.ServiceKind = 0, .BodyCareBand = 8, .BodyCareMinutes = "200"},  // too few minutes
};

void BM_SearchServiceCode(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SearchServiceCode(Mix[i]));
        // Wraps from 11 back to 0, so the reported time averages over the mix rather than
        // describing one kind of search.
        i = (i + 1) % Mix.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_SearchServiceCode);

// A month of visits: the user's own columns around the condition columns.
std::string VisitsCsv(int records)
{
    // Ten cells per row, one for each condition column; with the two in front they must match the
    // header's twelve, or the record becomes a CellCount error and is never searched.
    const char* const rows[] = {
        "0,2,,,,true,,1,,",
        "0,0,,,,,,,,",
        "1,,,1,,,,,夜間早朝の場合,",
        "0,8,300,,true,0,,,,2",
        "2,,,,,,true,,,特定事業所加算Ⅰ",
        "0,3,,,,,,,2,",
        "0,1,,,true,2,,,,1",
        "1,,,0,,,,,,3",
    };
    std::string csv =
        "visit,client,ServiceKind,BodyCareBand,BodyCareMinutes,LifeSupportBand,ContinueLifeSupport,TotalTimeOption,"
        "TwoCarers,Grade3Carer,TimeOfDayAddition,EstablishmentAddition\r\n";
    for (int i = 0; i < records; ++i) {
        // For i = 30 this gives "2026-12-3,C100030," followed by rows[6].
        csv += "2026-12-" + std::to_string(1 + i % 28) + ",C" + std::to_string(100000 + i % 5000) + ",";
        csv += rows[i % 8];
        csv += "\r\n";
    }
    return csv;
}

// Takes the output and keeps nothing, so the benchmark measures the batch.
class NullSink : public ByteSink {
public:
    // Must report success: a failed write would end the batch early.
    bool Write(std::string_view) override { return true; }
    std::string FailureReason() const override { return {}; }
};

void BM_Batch(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    const std::string csv = VisitsCsv(records);
    NullSink nothing;
    for (auto _ : state) {
        // A fresh source each time, because a batch reads its input to the end.
        StringSource in(csv);
        benchmark::DoNotOptimize(RunBatch(in, nothing, BatchOptions{}).ExitStatus());
    }
    // Counts records, not runs: 3 iterations of 1000000 make 3000000 items.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * records);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * csv.size()));
}
// The argument arrives as state.range(0), and the iteration count is fixed instead of chosen by
// the library.
BENCHMARK(BM_Batch)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
