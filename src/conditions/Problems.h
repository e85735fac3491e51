#pragma once

// What the batch, the condition cells and the command line tell of when
// something is wrong, as values: every failure as one BatchMessage (what
// went wrong and what it concerns), with the encodings and CSV faults it
// may name. The edge that shows one words it (conditions/Messages.h).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "search/VisitTimes.h"

enum class TTextEncoding { Utf8, Cp932 };

// "UTF-8" or "CP932", as messages name them.
std::string_view EncodingName(TTextEncoding encoding);

// What can be wrong with a record's CSV.
enum class CsvProblem {
    None,
    MalformedQuote,    // text after a closing quote (a quote inside an unquoted cell is its character)
    QuoteNeverClosed,  // a quoted cell still open at the end of the input
    QuoteOpenAtLimit,  // a quoted cell still open at the record limit
};

enum class BatchProblem {
    // A condition cell (or a search option) that names nothing.
    OutsideList,             // column, cell; limit: the list's last position
    NoSuchItem,              // column, cell
    NoSuchTotalTime,         // column, cell
    NoTotalTimeWithoutBand,  // column, cell: the list is empty without a body-care band
    NotABoolean,             // column, cell
    MinutesTooLong,          // column, cell; limit: the characters the box holds
    TimeMissing,             // column: the empty one; names: the start's and the end's
    TimeUnusable,            // column, cell, timeProblem

    // A record that cannot be read.
    RecordTooLong,    // limit
    RecordMalformed,  // csvProblem; line: where a quote opened, limit
    CellCount,        // count: its cells, expected: the header's
    InvalidBytes,     // position: the cell, encoding

    // The input refused as a whole.
    EmptyInput,
    NotText,    // NUL bytes: no text file
    Utf16Text,  // a UTF-16 file (a spreadsheet's "Unicode text")
    ByteOrderMarkInCp932,
    HeaderTooLong,         // limit
    HeaderMalformed,       // csvProblem; line: where a quote opened
    HeaderNotText,         // position: the column, encoding
    TooManyColumns,        // count: the header's columns, limit: the most taken
    ConditionColumnTwice,  // column; position, againAt: where
    NearlyAColumn,         // position, cell: as written, column: the condition column it resembles
    NoConditionColumn,   // count: the lines looked at for a header
    HeaderInOtherEncoding,  // position: the column (0: none could be named), encoding: the one asked
    JapaneseLost,           // the header's names are question marks: the file was saved in an encoding without Japanese
    OutputColumnTwice,   // column; position, againAt: where
    OutputColumnsClash,  // names: the clashing columns, numbers: where

    // A workbook that cannot be read as one; column: the file's name.
    WorkbookNotZip,       // no workbook at all
    WorkbookOldExcel,     // an Excel 97-2003 file (.xls)
    WorkbookEncrypted,    // saved with a password
    WorkbookCorrupt,      // cell: the part, where one is at fault
    WorkbookTooLarge,     // cell: the part that inflates past the limits (a zip bomb)
    WorkbookXml,          // cell: the part, line, names: the parser's words
    WorkbookDoctype,      // cell: the part with a DTD (entities refused)
    WorkbookNoSheet,      // no worksheet in it
    WorkbookNoSuchSheet,  // cell: the sheet asked for, names: the sheets
    WorkbookNoHeader,     // names: the sheets looked at

    // A read or write that failed.
    ReadFailed,   // cell: the cause
    WriteFailed,  // cell: the cause

    // No failure, but worth a word.
    Cp932LooksLikeUtf8,      // read as CP932, fewer lines would be wrong as UTF-8
    Utf8LooksLikeCp932,      // read as UTF-8, fewer lines would be wrong as CP932
    ExtraByteOrderMarks,     // count: how many more byte-order marks followed the first, skipped
};

struct BatchMessage {
    BatchProblem problem;
    std::string column;  // the column or option it concerns
    std::string cell;    // the text at fault
    std::size_t position = 0;  // a cell's or a column's place, from 1
    std::size_t againAt = 0;   // where a column given twice comes again, from 1
    std::size_t line = 0;      // the line a quote opened on
    std::size_t count = 0;     // cells, columns or marks found
    std::size_t expected = 0;  // the cells the header has
    std::size_t limit = 0;     // bytes, characters, columns or a list's last position
    TimeProblem timeProblem = TimeProblem::StartNotRead;
    TTextEncoding encoding = TTextEncoding::Utf8;
    CsvProblem csvProblem = CsvProblem::None;
    std::vector<std::string> names;
    std::vector<std::size_t> numbers;
};
