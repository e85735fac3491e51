// The batch's failures in English, for the command line's own messages
// (its output file and summary stay Japanese). Apart from the Japanese
// table so that the page, which never shows these, does not carry them.

#include "batch/BatchMessages.h"
#include "text/Quoting.h"

namespace {

std::string Number(std::size_t n) { return std::to_string(n); }
std::string Quoted(std::string_view text) { return text::Enclosed("'", text, "'"); }

// Each phrase is a noun without its article, because both callers write "has a " before it: "the
// record has a malformed quote". A new phrase must fit after those words.
std::string RecordProblem(CsvProblem problem)
{
    switch (problem) {
    case CsvProblem::MalformedQuote:
        return "malformed quote";
    case CsvProblem::LoneCarriageReturn:
        return "carriage return without a line feed";
    case CsvProblem::QuoteNeverClosed:
        return "quoted cell never closed";
    case CsvProblem::None:
        break;
    }
    return {};
}

}  // namespace

// Reads the same message fields as InJapanese, so a change to what a problem stores in number,
// other or cell has to be made in both functions. The list of condition columns is shared through
// ConditionColumnList and needs no second edit.
std::string InEnglish(const BatchMessage& m)
{
    // Looked up before the switch but used only for InvalidBytes and HeaderNotText; for other
    // problems the field may keep its default.
    const std::string encoding(EncodingName(m.encoding));
    switch (m.problem) {
    case BatchProblem::OutsideList:
        return m.column + ": position " + m.cell + " is outside the list (-1 to " + Number(m.number) + ")";
    case BatchProblem::NoSuchItem:
    case BatchProblem::NoSuchTotalTime:
        return m.column + ": no item of the list is " + Quoted(m.cell);
    case BatchProblem::NoTotalTimeWithoutBand:
        return m.column + ": no item of the list is " + Quoted(m.cell) +
               " (the list is empty without a body-care band)";
    case BatchProblem::NotABoolean:
        return m.column + ": " + Quoted(m.cell) + " is not true, false, 1 or 0";

    case BatchProblem::RecordTooLong:
        return "the record is longer than the limit of " + Number(m.number) + " bytes (--max-record-bytes)";
    case BatchProblem::RecordMalformed:
        return "the record has a " + RecordProblem(m.csvProblem);
    // number is the record's own count and other the header's: 12 and 14 give "the record has 12
    // cells where the header has 14". Both are std::size_t, so swapping them would compile and
    // just mislead.
    case BatchProblem::CellCount:
        return "the record has " + Number(m.number) + " cells where the header has " + Number(m.other);
    case BatchProblem::InvalidBytes:
        return "cell " + Number(m.number) + " holds bytes that are not valid " + encoding + " text";

    case BatchProblem::EmptyInput:
        return "the input is empty: the first line must name the columns";
    case BatchProblem::NotText:
        return "the input holds NUL bytes, so it is no text file: give a CSV file";
    // The remedy is worded as a command-line option here, whereas the Japanese sentence names only
    // the encoding, since its readers may be on the page.
    case BatchProblem::ByteOrderMarkInCp932:
        return "the input starts with a UTF-8 byte-order mark, so it is UTF-8 text: read it with --encoding utf-8";
    case BatchProblem::HeaderTooLong:
        return "the header line is longer than " + Number(m.number) + " bytes, the limit (--max-record-bytes)";
    case BatchProblem::HeaderMalformed:
        return "the header line has a " + RecordProblem(m.csvProblem);
    case BatchProblem::HeaderNotText:
        return "the header's column " + Number(m.number) + " is not valid " + encoding + " text";
    case BatchProblem::ConditionColumnTwice:
        return "the column " + m.column + " is given twice (columns " + Number(m.number) + " and " + Number(m.other) +
               "); give each condition once";
    case BatchProblem::NearlyAColumn:
        return "the header's column " + Number(m.number) + " is " + Quoted(m.cell) + "; write it exactly " + m.column +
               " (the condition columns are " + ConditionColumnList() + ")";
    case BatchProblem::NoConditionColumn:
        return "no column of the header line is a condition column; the first line must name the columns, among "
               "them some of " +
               ConditionColumnList();
    // The advice differs from that for a condition column given twice: the batch writes into a
    // column of this name and two would leave the target unclear, so one has to be renamed, not
    // merely given once.
    case BatchProblem::OutputColumnTwice:
        return "the column " + m.column + " is given twice (columns " + Number(m.number) + " and " + Number(m.other) +
               "), and the batch writes its result into a column of that name; rename one of them";
    // Needs numbers to be as long as names, since both are read with one index: {status, code}
    // with {3, 4} gives "status (column 3), code (column 4)".
    case BatchProblem::OutputColumnsClash: {
        std::string list;
        for (std::size_t i = 0; i < m.names.size(); ++i)
            list += (i == 0 ? "" : ", ") + m.names[i] + " (column " + Number(m.numbers[i]) + ")";
        return "the header has " + list +
               ", a name the batch writes its result into; only a file from an earlier run, with all of status, "
               "code, name, units and message once each, has them replaced: rename the column";
    }

    // This promises output up to the failed record, while the Japanese sentence says that no
    // result file was made. Each must match what its own caller does with partial output.
    case BatchProblem::ReadFailed:
        return "cannot read the input: " + m.cell + "; the output stops before the record the failure cut off";
    case BatchProblem::WriteFailed:
        return "cannot write the output: " + m.cell;

    // The "warning: " prefix is part of the text, so a caller that prints it should not add
    // another.
    case BatchProblem::Cp932LooksLikeUtf8:
        return "warning: the input was read as CP932, but it is also valid UTF-8 with text beyond ASCII; if the "
               "names in the output look garbled, read it with --encoding utf-8";
    }
    return {};
}
