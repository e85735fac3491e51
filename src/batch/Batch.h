#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conditions/ConditionFields.h"
#include "conditions/Messages.h"
#include "batch/ByteStreams.h"
#include "batch/CsvReader.h"
#include "batch/TextEncoding.h"

// Whether a UTF-8 result starts with a byte-order mark: as the input did,
// or always (what Excel needs to read it as UTF-8).
enum class ByteOrderMark { AsInput, Always };

// Hears what each line of the input came to, in order, for a caller that
// writes the rows back itself (a workbook's sheet): a line above the
// header, the header, each record's added cells (none for an empty row,
// whose added cells stay empty) and each blank line skipped. The cells are
// in the output's encoding and stay valid for the call only.
class RowListener {
public:
    struct Header {
        std::size_t width = 0;  // the header's cells
        // Where each added column stands, from 0: an input column it
        // replaces, or one after the input's columns.
        std::array<std::size_t, 5> at{};
        std::array<std::string, 5> names{};
    };
    virtual void LineAbove() = 0;
    virtual void HeaderRow(const Header& header) = 0;
    virtual void Row(const std::array<std::string, 5>* added) = 0;
    virtual void BlankLine() = 0;

protected:
    ~RowListener() = default;
};

struct BatchOptions {
    TTextEncoding encoding = TTextEncoding::Utf8;
    RowListener* rows = nullptr;  // told of every line as it is written
    ByteOrderMark byteOrderMark = ByteOrderMark::AsInput;
    std::size_t maxRecordBytes = CsvReader::DefaultMaxRecordBytes;

    // The shortcuts for the common case: the one-line reader, the memory of
    // recent outcomes, the plain record's bytes copied as they stand and its
    // encoding checked at once. Off, every record takes the plain path; the
    // output is the same byte for byte, which the tests hold them to.
    bool shortcuts = true;
    static constexpr std::size_t DefaultMemoryEntries = 16384;
    std::size_t memoryEntries = DefaultMemoryEntries;  // outcomes remembered before it starts over; 0: none
    std::size_t readChunkBytes = CsvReader::DefaultChunkBytes;
    // Whether to note that the file would read better in the other
    // encoding (it watches every byte read).
    bool noteOtherEncoding = true;
};

// The most columns a header may have: as many as a spreadsheet has.
inline constexpr std::size_t MaxColumns = 16384;

// What a batch did, for the summary a person reads.
struct BatchSummary {
    std::size_t records = 0;
    std::size_t ok = 0;
    std::size_t warnings = 0;
    std::size_t errors = 0;
    std::size_t blankLinesSkipped = 0;
    std::size_t blankRecords = 0;  // rows of empty cells, written back as they came
    std::size_t headerLine = 1;    // where the header was found, the lines above it written back
    std::size_t lines = 0;
    std::size_t bytesRead = 0;  // of the input, up to the last record counted
    std::size_t firstMultiLineRecordLine = 0;  // 0: no record spans lines
    std::vector<std::string> replacedColumns;  // output columns the input already had

    struct RecordError {
        std::size_t record;  // 1-based, the header not counted
        std::size_t line;    // where it starts in the input
        std::string message;
    };
    static constexpr std::size_t ErrorsKept = 10;
    std::vector<RecordError> firstErrors;
};

struct BatchReport {
    TTextEncoding encoding = TTextEncoding::Utf8;  // what the input was read as
    bool encodingDecided = false;                  // told from the file itself (it was read as that)
    BatchSummary summary;
    // Why the run stopped short: the input refused as a whole (nothing was
    // written), or a read or write that failed (the output stops there).
    std::optional<BatchMessage> failure;
    // What is worth a word though nothing failed.
    std::vector<BatchMessage> notes;

    // The exit status of a command that ran it: 0 every record ok or
    // warning, 1 some record in error, 2 the input refused or a read or
    // write failed.
    int ExitStatus() const;
};

// Looks up every record of a CSV input and writes it back with the columns
// status, code, name, units and message (replacing them where the input is
// a file from an earlier run). `progress` hears the summary so far every
// `progressEvery` records.
using BatchProgress = std::function<void(const BatchSummary&)>;
BatchReport RunBatch(ByteSource& in, ByteSink& out, const BatchOptions& options, const BatchProgress& progress = {},
                     std::size_t progressEvery = 10000);

// A run over a file that can stop and go on: each Step does about `bytes`
// of the input's work and returns, so that a caller that must come back to
// its own loop often (a page's worker, to be stopped at once) can run it a
// step at a time. RunBatch is such a run to its end in one step.
class BatchJob {
public:
    BatchJob(ByteSource& in, ByteSink& out, const BatchOptions& options, BatchProgress progress = {},
             std::size_t progressEvery = 10000);
    // The input read once to its end first, to tell its encoding
    // (RunBatchInEitherEncoding); `sniffing` hears the bytes read.
    struct EitherEncoding {};
    BatchJob(RewindableSource& in, ByteSink& out, const BatchOptions& options, EitherEncoding,
             BatchProgress progress = {}, std::size_t progressEvery = 10000,
             std::function<void(std::size_t bytes)> sniffing = {});
    ~BatchJob();
    BatchJob(const BatchJob&) = delete;
    BatchJob& operator=(const BatchJob&) = delete;

    // True once the run is over; Report tells how it went.
    bool Step(std::size_t bytes);
    const BatchReport& Report() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The same for an input of either encoding: reads it once to its end to
// tell which (EncodingSniffer's rule), goes back to its start and runs the
// batch in that encoding. A file with NUL bytes is refused as no text, a
// UTF-16 file as such.
// `sniffing` hears the bytes the first reading has read.
BatchReport RunBatchInEitherEncoding(RewindableSource& in, ByteSink& out, BatchOptions options,
                                     const BatchProgress& progress = {}, std::size_t progressEvery = 10000,
                                     const std::function<void(std::size_t bytes)>& sniffing = {});

// The summary as the sentences a person reads, in Japanese and in English.
std::vector<std::string> SummaryLines(const BatchSummary& summary);
std::vector<std::string> SummaryLinesInEnglish(const BatchSummary& summary);
// How the input was read, for the summary: its encoding, or the
// workbook's sheet (「シート「1月」を読み込みました。」).
std::string ReadAsLine(const BatchReport& report, std::string_view sheet = {});

// The first errors, each by its record and line, under a heading; none
// without errors. `indent` goes before each error.
std::vector<std::string> FirstErrorLines(const BatchSummary& summary, std::string_view indent = "  ");
std::vector<std::string> FirstErrorLinesInEnglish(const BatchSummary& summary, std::string_view indent = "  ");
