// The batch's failures in English, for the command line's own messages
// (its output file and summary stay Japanese). Apart from the Japanese
// table so that the page, which never shows these, does not carry them.

#include "conditions/ConditionFields.h"
#include "conditions/Messages.h"
#include "search/VisitTimes.h"
#include "text/Quoting.h"

namespace {

std::string Number(std::size_t n) { return std::to_string(n); }
// The text is cut before the marks go round it, so a long cell still ends with its closing quote.
std::string Quoted(std::string_view text) { return text::Enclosed("'", text::Shortened(text), "'"); }

// Gives only the predicate, beginning with "has", so that InEnglish can put "the record " or "the
// header line " before it. m.line is read only for the two quotes left open, m.limit only for the
// one that met the record limit.
std::string RecordProblem(const BatchMessage& m)
{
    switch (m.csvProblem) {
    case CsvProblem::MalformedQuote:
        return "has a malformed quote";
    case CsvProblem::QuoteNeverClosed:
        return "has a quote, opened on line " + Number(m.line) + ", that is never closed";
    case CsvProblem::QuoteOpenAtLimit:
        // Says more than the other faults because reading recovered here: the open quote is given
        // up as stray and the lines after it are read as records.
        return "has a quote, opened on line " + Number(m.line) + ", still open after the limit of " +
               Number(m.limit) + " bytes (--max-record-bytes): taken for a stray quote, reading went on at the next line";
    case CsvProblem::None:
        break;
    }
    // CsvProblem::None has no words, so a caller has to set csvProblem along with RecordMalformed
    // or HeaderMalformed; otherwise its sentence stops after the subject.
    return {};
}

}  // namespace

// Joins up to three independent remarks in a fixed order: values that differ from the times, times
// that gave no answer, and the addition to check. With none of them the note is empty, which tells
// the caller there is nothing to show.
std::string TimesNoteInEnglish(const TTimesOutcome& t)
{
    std::string note;
    if (!t.differing.empty()) {
        // The cast to an unsigned type relies on the minutes being zero or more; a negative count
        // would come out as a huge number.
        note = "the times (" + ClockText(t.start) + " to " + ClockText(t.end) + ", " +
               Number(static_cast<std::size_t>(t.minutes)) + " minutes) give ";
        for (std::size_t i = 0; i < t.differing.size(); ++i) {
            const auto& d = t.differing[i];
            // An empty timesGive means that the times lead to no band, so it is worded instead of
            // shown as ''. Two entries read as: first 'x', second (no band).
            note += (i == 0 ? "" : ", ") + d.label + " " + (d.timesGive.empty() ? "(no band)" : Quoted(d.timesGive));
        }
        note += "; the values given were used.";
    }
    if (t.unanswered) {
        // The space is added only after an earlier remark, so the note never starts with a blank.
        note += std::string(note.empty() ? "" : " ") +
                TimeProblemMessageInEnglish(*t.unanswered, "the times",
                                            text::Enclosed(ClockText(t.start), " to ", ClockText(t.end))) +
                ": the values given were used.";
    }
    if (t.checkTimeOfDay) {
        // The std::string is needed: without it the line would add two plain character pointers,
        // which does not compile.
        note += std::string(note.empty() ? "" : " ") +
                "The visit starts in the hours of its time-of-day addition, but less than half of it falls in them: "
                "the addition may not apply to a long visit; check it.";
    }
    return note;
}

// Turns the problem into one sentence, reading just the fields that BatchProblem lists beside that
// value. Whoever fills the message must set those fields, since one left at its default is printed
// as 0 or as nothing.
std::string InEnglish(const BatchMessage& m)
{
    // Copied into a string because the pieces below are joined with +, which before C++26 does not
    // take a string_view.
    const std::string encoding(EncodingName(m.encoding));
    // There is no default case, so a compiler that checks enum switches can point out a problem
    // added without words.
    switch (m.problem) {
    case BatchProblem::OutsideList:
        // The position shown is the user's own text in m.cell, not m.position. With the cell "12"
        // and a limit of 9 it reads: position 12 is outside the list (-1 to 9).
        return m.column + ": position " + text::Shortened(m.cell) + " is outside the list (-1 to " + Number(m.limit) + ")";
    case BatchProblem::NoSuchItem:
    case BatchProblem::NoSuchTotalTime:
        return m.column + ": no item of the list is " + Quoted(m.cell);
    case BatchProblem::NoTotalTimeWithoutBand:
        // Same opening as above, with the reason added: without a band no text could have matched,
        // so correcting this cell alone would not help.
        return m.column + ": no item of the list is " + Quoted(m.cell) +
               " (the list is empty without a body-care band)";
    case BatchProblem::NotABoolean:
        // Both sets of marks come from TickMarkList, so the advice follows the marks it lists. The
        // empty cell is added by hand as it has no mark to show.
        return m.column + ": " + Quoted(m.cell) + " is no tick mark (ticked: " + TickMarkList(true, " ") +
               "; not ticked: " + TickMarkList(false, " ") + " or an empty cell)";
    case BatchProblem::TimeMissing:
        // names must hold the start's column and then the end's; at() throws std::out_of_range if
        // either is absent. m.column is whichever of the two was left empty.
        return m.column + ": give both " + m.names.at(0) + " and " + m.names.at(1) + " (" + m.column + " is empty)";
    case BatchProblem::TimeUnusable:
        return TimeProblemMessageInEnglish(m.timeProblem, m.column, m.cell);
    case BatchProblem::MinutesTooLong:
        return m.column + ": " + Quoted(m.cell) + " does not fit the window's minutes box (" + Number(m.limit) +
               " characters at most)";

    case BatchProblem::RecordTooLong:
        return "the record is longer than the limit of " + Number(m.limit) + " bytes (--max-record-bytes)";
    case BatchProblem::RecordMalformed:
        return "the record " + RecordProblem(m);
    case BatchProblem::CellCount:
        return "the record has " + Number(m.count) + " cells where the header has " + Number(m.expected);
    case BatchProblem::InvalidBytes:
        return "cell " + Number(m.position) + " holds bytes that are not valid " + encoding + " text";

    case BatchProblem::EmptyInput:
        return "the input is empty: the first line must name the columns";
    case BatchProblem::NotText:
        return "the input holds NUL bytes, so it is no text file: give a CSV file";
    case BatchProblem::Utf16Text:
        return "the input is UTF-16 text (a spreadsheet's \"Unicode text\"), which the batch does not read: save it as "
               "\"CSV UTF-8 (Comma delimited)\" or \"CSV (Comma delimited)\" instead";
    case BatchProblem::ByteOrderMarkInCp932:
        return "the input starts with a UTF-8 byte-order mark, so it is UTF-8 text: read it with --encoding utf-8";
    case BatchProblem::HeaderTooLong:
        return "the header line goes on past the limit of " + Number(m.limit) +
               " bytes (--max-record-bytes): is the input a CSV file?";
    case BatchProblem::HeaderMalformed:
        return "the header line " + RecordProblem(m);
    case BatchProblem::TooManyColumns:
        return "the header has " + Number(m.count) + " columns, more than the " + Number(m.limit) +
               " the batch takes";
    case BatchProblem::HeaderNotText:
        return "the header's column " + Number(m.position) + " is not valid " + encoding + " text";
    case BatchProblem::ConditionColumnTwice:
        // Both places count from 1, as a spreadsheet user counts columns.
        return "the column " + m.column + " is given twice (columns " + Number(m.position) + " and " + Number(m.againAt) +
               "); give each condition once";
    case BatchProblem::NearlyAColumn:
        // m.cell is the heading as the file has it and m.column the exact name it resembles. The
        // text offers both ways out, because the likeness alone does not tell which was meant.
        return "the header's column " + Number(m.position) + ", " + Quoted(m.cell) + ", looks like the condition column " +
               m.column + ": write " + m.column +
               " exactly if it is that condition, or give it a plainly different name (the condition columns are " +
               ConditionColumnList() + ")";
    case BatchProblem::NoConditionColumn:
        if (m.count > 1) {
            return "no header found: none of lines 1 to " + Number(m.count) +
                   " names a condition column; the header must name some of " + ConditionColumnList();
        }
        return "no column of the header line is a condition column; the first line must name the columns, among "
               "them some of " +
               ConditionColumnList();
    case BatchProblem::HeaderInOtherEncoding: {
        // m.encoding is the one that was asked for, and the advice names the other. This works
        // because TTextEncoding has just two values; a third would need a choice of its own here.
        const bool utf8 = m.encoding == TTextEncoding::Utf8;
        // Position 0 means that no single column could be blamed. Asked for UTF-8 with position 3,
        // the text names column 3 as not valid UTF-8 and advises --encoding cp932 or auto.
        return (m.position > 0 ? "the header's column " + Number(m.position) + " is not valid " + encoding + " text"
                               : "the header does not read as " + encoding) +
               "; the file looks like " + (utf8 ? "CP932 (Shift_JIS)" : "UTF-8") + ": read it with --encoding " +
               (utf8 ? "cp932" : "utf-8") + " or --encoding auto";
    }
    case BatchProblem::JapaneseLost:
        return "the header's names are question marks: the file's Japanese was lost when it was saved; save the sheet "
               "again as \"CSV UTF-8\", or as CSV with Shift_JIS chosen in the export's options";
    case BatchProblem::OutputColumnTwice:
        return "the column " + m.column + " is given twice (columns " + Number(m.position) + " and " + Number(m.againAt) +
               "), and the batch writes its result into a column of that name; rename one of them";
    case BatchProblem::OutputColumnsClash: {
        std::string list;
        // names and numbers run in parallel, so numbers must be at least as long as names. Two
        // clashes read as: status (column 2), code (column 4).
        for (std::size_t i = 0; i < m.names.size(); ++i)
            list += (i == 0 ? "" : ", ") + m.names[i] + " (column " + Number(m.numbers[i]) + ")";
        return "the header has " + list +
               ", a name the batch writes its result into; only a file from an earlier run, with all of status, "
               "code, name, units and message once each, has them replaced: rename the column";
    }

    case BatchProblem::ReadFailed:
        return "cannot read the input: " + m.cell + "; the output stops before the record the failure cut off";
    case BatchProblem::WriteFailed:
        return "cannot write the output: " + m.cell;

    case BatchProblem::WorkbookNotZip:
        return m.column + " is no Excel workbook (.xlsx): give a workbook or a CSV file";
    case BatchProblem::WorkbookOldExcel:
        return m.column + " is an Excel 97-2003 workbook (.xls), which is not read: save it as an Excel workbook (.xlsx) "
               "or as CSV";
    case BatchProblem::WorkbookEncrypted:
        return m.column + " is protected by a password: save it again without one";
    case BatchProblem::WorkbookCorrupt:
        // The part is named only where one is at fault; an empty cell leaves out the brackets too.
        return m.column + " is a damaged workbook or none" + (m.cell.empty() ? std::string() : " (" + m.cell + ")") +
               "; check that Excel opens it";
    case BatchProblem::WorkbookTooLarge:
        // The limits are written out in the text and not taken from m.limit, so a change to them
        // where workbooks are read has to be repeated here.
        return m.column + ": " + m.cell +
               " inflates past what is read (512 MB a part, 2 GB in all, 200 times its stored size): it is not read";
    case BatchProblem::WorkbookXml:
        // names carries the parser's own words as its first entry; the check keeps front() from
        // being called on an empty vector, which is undefined.
        return m.column + ": " + m.cell + " is not well-formed XML (line " + Number(m.line) + ": " +
               (m.names.empty() ? std::string() : m.names.front()) + ")";
    case BatchProblem::WorkbookDoctype:
        return m.column + ": " + m.cell +
               " has a DTD (entity declarations), which no workbook has and which could expand without end: it is "
               "not read";
    case BatchProblem::WorkbookNoSheet:
        return m.column + " has no worksheet";
    case BatchProblem::WorkbookNoSuchSheet: {
        std::string list;
        // An empty list marks the first name. That holds even for a sheet with an empty name,
        // since the quotes alone already make the list non-empty.
        for (const std::string& name : m.names) list += (list.empty() ? "'" : ", '") + name + "'";
        return m.column + " has no sheet named '" + m.cell + "' (its sheets: " + list + ")";
    }
    case BatchProblem::WorkbookNoHeader: {
        std::string list;
        for (const std::string& name : m.names) list += (list.empty() ? "'" : ", '") + name + "'";
        // The row count comes from the constant HeaderSearchLines, so this text follows a change
        // to it.
        return m.column + ": no sheet (" + list + ") has a header naming a condition column in its first " +
               Number(HeaderSearchLines) + " rows; the header must name some of " + ConditionColumnList();
    }
    case BatchProblem::Cp932LooksLikeUtf8:
        return "warning: the input was read as CP932, but fewer of its lines would be wrong read as UTF-8; if the "
               "names in the output look garbled, read it with --encoding utf-8";
    case BatchProblem::Utf8LooksLikeCp932:
        return "warning: the input was read as UTF-8, but fewer of its lines would be wrong read as CP932; if many "
               "records are errors, read it with --encoding cp932";
    case BatchProblem::ExtraByteOrderMarks:
        // count leaves out the first mark, hence the 1 added: a count of 1 is reported as 2 marks.
        return "note: the input starts with " + Number(m.count + 1) +
               " byte-order marks; all but the first were skipped";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return {};
}
