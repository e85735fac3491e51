#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/CsvReader.h"
#include "cli/TextEncoding.h"

struct BatchOptions {
    TTextEncoding encoding = TTextEncoding::Utf8;
    std::size_t maxRecordBytes = CsvReader::DefaultMaxRecordBytes;

    // The shortcuts for the common case: the one-line reader, the memory of
    // recent outcomes, the plain record's bytes copied as they stand and its
    // encoding checked at once. Off, every record takes the plain path; the
    // output is the same byte for byte, which the tests hold them to.
    bool shortcuts = true;
    static constexpr std::size_t DefaultMemoryEntries = 16384;
    std::size_t memoryEntries = DefaultMemoryEntries;  // outcomes remembered before it starts over; 0: none
    std::size_t readChunkBytes = CsvReader::DefaultChunkBytes;
};

// What a batch did, for the summary a person reads.
struct BatchSummary {
    std::size_t records = 0;
    std::size_t ok = 0;
    std::size_t warnings = 0;
    std::size_t errors = 0;
    std::size_t blankLinesSkipped = 0;
    std::size_t lines = 0;
    std::size_t firstMultiLineRecordLine = 0;  // 0: no record spans lines
    std::vector<std::string> replacedColumns;  // output columns the input already had
    std::string refusal;  // why the input was refused as a whole, in Japanese; empty when it was read

    struct RecordError {
        std::size_t record;  // 1-based, the header not counted
        std::size_t line;    // where it starts in the input
        std::string message;
    };
    static constexpr std::size_t ErrorsKept = 10;
    std::vector<RecordError> firstErrors;
};

// Looks up every record of a CSV stream and writes it back with the columns
// status, code, name, units and message (replacing them where the input
// has them already). Writes a summary line to `err` and returns the exit
// status: 0 when every record came out ok or warning, 1 when any came out
// error, 2 for a usage error (no recognisable header) or a failed read or
// write, with a message saying which.
// `progress` is called every `progressEvery` records with the summary so far.
using BatchProgress = void (*)(const BatchSummary& soFar, void* context);
int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, const BatchOptions& options,
             BatchSummary* summary = nullptr, BatchProgress progress = nullptr, void* progressContext = nullptr,
             std::size_t progressEvery = 10000);
