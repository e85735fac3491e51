#pragma once

// Every failure the batch and the condition cells can meet, as one value:
// what went wrong and what it concerns. The edge that shows it words it:
// in Japanese for the output file, the summary and the page (so that a file
// reads the same whichever made it), in English for the command line's own
// messages.

#include <cstddef>
#include <string>
#include <vector>

#include "batch/CsvReader.h"
#include "batch/TextEncoding.h"

enum class BatchProblem {
    // A condition cell (or a search option) that names nothing.
    OutsideList,             // column, cell; number: the list's last position
    NoSuchItem,              // column, cell
    NoSuchTotalTime,         // column, cell
    NoTotalTimeWithoutBand,  // column, cell: the list is empty without a body-care band
    NotABoolean,             // column, cell

    // A record that cannot be read.
    RecordTooLong,    // number: the limit
    RecordMalformed,  // csvProblem
    CellCount,        // number: its cells, other: the header's
    InvalidBytes,     // number: the cell, encoding

    // The input refused as a whole.
    EmptyInput,
    NotText,  // NUL bytes: no text file
    ByteOrderMarkInCp932,
    HeaderTooLong,         // number: the limit
    HeaderMalformed,       // csvProblem
    HeaderNotText,         // number: the column, encoding
    ConditionColumnTwice,  // column; number, other: where
    NearlyAColumn,         // number: where, cell: as written, column: as it should be
    NoConditionColumn,
    OutputColumnTwice,   // column; number, other: where
    OutputColumnsClash,  // names: the clashing columns, numbers: where

    // A read or write that failed.
    ReadFailed,   // cell: the cause
    WriteFailed,  // cell: the cause

    // No failure: a file read as CP932 is valid UTF-8 with text beyond ASCII.
    Cp932LooksLikeUtf8,
};

struct BatchMessage {
    BatchProblem problem;
    std::string column;  // the column or option it concerns
    std::string cell;    // the text at fault
    std::size_t number = 0;
    std::size_t other = 0;
    TTextEncoding encoding = TTextEncoding::Utf8;
    CsvProblem csvProblem = CsvProblem::None;
    std::vector<std::string> names;
    std::vector<std::size_t> numbers;
};

std::string InJapanese(const BatchMessage& message);
std::string InEnglish(const BatchMessage& message);

// The columns a batch file may use for the conditions, as a list to read.
std::string ConditionColumnList();
