#pragma once

// Runs one input through the batch twice, with its shortcuts and on the
// plain path, and tells what differs: output, summary or exit status. Used
// by the fuzz target and by the tests that replay its corpus.

#include <cstddef>
#include <cstdint>
#include <string>

#include "batch/Batch.h"

namespace batch_both_ways {

struct Run {
    int status = 0;
    std::string out;
    std::string err;  // the summary's lines, or the failure, in Japanese
    BatchSummary summary;
};

inline Run RunOnce(const std::string& input, const BatchOptions& options)
{
    StringSource in(input);
    StringSink out;
    const BatchReport report = RunBatch(in, out, options);
    Run run;
    run.status = report.ExitStatus();
    run.out = out.Text();
    if (report.failure) run.err = InJapanese(*report.failure) + "\n";
    for (const std::string& line : SummaryLines(report.summary)) run.err += line + "\n";
    for (const BatchMessage& note : report.notes) run.err += InJapanese(note) + "\n";
    run.summary = report.summary;
    return run;
}

struct Ways {
    BatchOptions fast;
    BatchOptions plain;
};

// The fuzz input's first byte chooses the encoding and the record limit
// (bits 0 and 1) and how each way runs: the shortcuts with the usual or a
// tiny memory and read size, the plain path with read sizes down to one
// byte, so a record meets every chunk edge.
inline Ways WaysFor(std::uint8_t choice)
{
    Ways ways;
    ways.fast.encoding = choice % 2 == 0 ? TTextEncoding::Utf8 : TTextEncoding::Cp932;
    ways.fast.maxRecordBytes = (choice >> 1) % 2 == 0 ? CsvReader::DefaultMaxRecordBytes : 48;
    static constexpr std::size_t Memories[] = {BatchOptions::DefaultMemoryEntries, 1, 2, 7};
    ways.fast.memoryEntries = Memories[(choice >> 2) % 4];
    static constexpr std::size_t Chunks[] = {CsvReader::DefaultChunkBytes, 1, 2, 3, 5, 7, 16, 4096};
    ways.plain = ways.fast;
    ways.plain.shortcuts = false;
    ways.plain.readChunkBytes = Chunks[(choice >> 4) % 8];
    ways.fast.readChunkBytes = (choice >> 7) == 0 ? CsvReader::DefaultChunkBytes : 3;
    return ways;
}

// Empty when both ways agree; otherwise what differs. `fastRun`, when
// given, receives the run with the shortcuts.
inline std::string Compare(const std::string& input, const Ways& ways, Run* fastRun = nullptr)
{
    Run local;
    Run& fast = fastRun != nullptr ? *fastRun : local;
    fast = RunOnce(input, ways.fast);
    const Run plain = RunOnce(input, ways.plain);
    if (fast.status != plain.status)
        return "exit status " + std::to_string(fast.status) + " with shortcuts, " + std::to_string(plain.status) +
               " without";
    if (fast.out != plain.out) {
        std::size_t at = 0;
        while (at < fast.out.size() && at < plain.out.size() && fast.out[at] == plain.out[at]) ++at;
        return "output differs from byte " + std::to_string(at) + ": with shortcuts \"" + fast.out.substr(at, 80) +
               "\", without \"" + plain.out.substr(at, 80) + "\"";
    }
    if (fast.err != plain.err) return "summary differs: \"" + fast.err + "\" against \"" + plain.err + "\"";
    const auto& a = fast.summary.firstErrors;
    const auto& b = plain.summary.firstErrors;
    for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
        if (i >= a.size() || i >= b.size() || a[i].record != b[i].record || a[i].line != b[i].line ||
            a[i].message != b[i].message)
            return "the error list differs at entry " + std::to_string(i + 1);
    }
    return {};
}

}  // namespace batch_both_ways
