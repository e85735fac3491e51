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
    MinutesTooLong,          // column, cell; number: the characters the box holds
    TimeMissing,             // column: the empty one; names: the start's and the end's
    TimeUnusable,            // column, cell; other: the TimeProblem

    // A record that cannot be read.
    RecordTooLong,    // number: the limit
    RecordMalformed,  // csvProblem; number: the line a quote opened on, other: the limit
    CellCount,        // number: its cells, other: the header's
    InvalidBytes,     // number: the cell, encoding

    // The input refused as a whole.
    EmptyInput,
    NotText,    // NUL bytes: no text file
    Utf16Text,  // a UTF-16 file (a spreadsheet's "Unicode text")
    ByteOrderMarkInCp932,
    HeaderTooLong,         // number: the limit
    HeaderMalformed,       // csvProblem; number: the line a quote opened on
    HeaderNotText,         // number: the column, encoding
    TooManyColumns,        // number: the header's columns, other: the most taken
    ConditionColumnTwice,  // column; number, other: where
    NearlyAColumn,         // number: where, cell: as written, column: the condition column it resembles
    NoConditionColumn,
    OutputColumnTwice,   // column; number, other: where
    OutputColumnsClash,  // names: the clashing columns, numbers: where

    // A read or write that failed.
    ReadFailed,   // cell: the cause
    WriteFailed,  // cell: the cause

    // No failure, but worth a word.
    Cp932LooksLikeUtf8,      // read as CP932, fewer lines would be wrong as UTF-8
    Utf8LooksLikeCp932,      // read as UTF-8, fewer lines would be wrong as CP932
    ExtraByteOrderMarks,     // number: how many more byte-order marks followed the first, skipped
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

// Every text of the user's that a message quotes is cut to a readable
// length (text::Shortened).
std::string InJapanese(const BatchMessage& message);
std::string InEnglish(const BatchMessage& message);

// The columns a batch file may use for the conditions, as a list to read:
// their English names, or their Japanese ones.
std::string ConditionColumnList();
std::string JapaneseConditionColumnList();

// What the clock times give where the user's own cells or options differ,
// and the note to check the time-of-day addition.
struct TTimesOutcome;
std::string TimesNoteInJapanese(const TTimesOutcome& times);
std::string TimesNoteInEnglish(const TTimesOutcome& times);

// The marks a tick cell takes for ticked, or for not ticked, as a list to read.
std::string TickMarkList(bool ticked, std::string_view separator);
