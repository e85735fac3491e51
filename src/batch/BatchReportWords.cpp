// What a run came to, as the sentences a person reads: the summary, how
// the input was read and the first errors, in Japanese and in English.

#include <string>
#include <vector>

#include "batch/Batch.h"
#include "batch/RunWords.h"

namespace {

std::string Number(std::size_t n) { return std::to_string(n); }

}  // namespace

// Prints both values as given; the caller works out the percentage. 1200 records at 45 give 1200
// 件処理済み（45%）.
std::string ProgressLine(std::size_t records, int percent)
{
    return Number(records) + " 件処理済み（" + std::to_string(percent) + "%）";
}

std::string SniffingLine(int percent) { return "文字コードを調べています（" + std::to_string(percent) + "%）"; }

std::string StartedLine(std::string_view fileName) { return std::string(fileName) + " の処理を始めました。"; }

std::string FinishedLine(std::string_view fileName) { return std::string(fileName) + " の処理が終わりました。"; }

std::string ErrorAtLine(std::size_t record, std::size_t line, std::string_view message)
{
    return Number(record) + " 件目（" + Number(line) + " 行目）：" + std::string(message);
}

// The summary as a person reads it; its English twin is in BatchMessagesEnglish.cpp.
std::vector<std::string> SummaryLines(const BatchSummary& s)
{
    // The line with the four counts is written even for zero records. Each later line has its own
    // condition, so an uneventful run gives just one line.
    const auto n = [](std::size_t value) { return std::to_string(value); };
    std::vector<std::string> lines;
    lines.push_back(n(s.records) + " 件を読み込みました（正常 " + n(s.ok) + " 件、警告 " + n(s.warnings) +
                    " 件、エラー " + n(s.errors) + " 件）。");
    if (s.headerLine > 1) {
        lines.push_back("見出し行は " + n(s.headerLine) + " 行目にありました（その上の " + n(s.headerLine - 1) +
                        " 行はそのままにしました）。");
    }
    // Two separate counts: blank lines that were dropped, and empty rows that were kept in the
    // output.
    if (s.blankLinesSkipped > 0) lines.push_back("空行 " + n(s.blankLinesSkipped) + " 行を読み飛ばしました。");
    if (s.blankRecords > 0) lines.push_back("空の行 " + n(s.blankRecords) + " 行はそのままにしました。");
    if (!s.replacedColumns.empty()) {
        std::string list;
        for (const std::string& c : s.replacedColumns) list += (list.empty() ? "" : ", ") + c;
        lines.push_back("入力にあった列 " + list + " は置き換えました。");
    }
    if (s.firstMultiLineRecordLine != 0) {
        lines.push_back(n(s.records) + " 件のレコードは " + n(s.lines) +
                        " 行から読み込みました。引用符の中に改行を含むレコードがあり、最初のものは " +
                        n(s.firstMultiLineRecordLine) + " 行目から始まります。");
    }
    return lines;
}

std::vector<std::string> FirstErrorLines(const BatchSummary& s, std::string_view indent)
{
    std::vector<std::string> lines;
    // Without errors the heading is left out too, so a caller can append the result
    // unconditionally. The indent goes before the errors, not before the heading.
    if (s.firstErrors.empty()) return lines;
    lines.emplace_back(FirstErrorsHeading);
    for (const auto& e : s.firstErrors) lines.push_back(std::string(indent) + ErrorAtLine(e.record, e.line, e.message));
    return lines;
}

std::string ReadAsLine(const BatchReport& report, std::string_view sheet)
{
    // A sheet name means the input was a workbook, and then report.encoding is not looked at.
    if (!sheet.empty()) return "シート「" + std::string(sheet) + "」を読み込みました。";
    return "文字コード " + std::string(report.encoding == TTextEncoding::Cp932 ? "Shift_JIS (CP932)" : "UTF-8") +
           " として読み込みました。";
}

// Follows SummaryLines condition by condition; a line added to one needs its twin in the other for
// both languages to report the same facts.
std::vector<std::string> SummaryLinesInEnglish(const BatchSummary& s)
{
    const auto n = [](std::size_t value) { return std::to_string(value); };
    // Adds a bare "s" unless the value is 1: "0 records", "1 record", "2 records". It suits only
    // words with a regular plural; for "blank line" the ending lands on the last word.
    const auto plural = [&](std::size_t value, const char* word) { return n(value) + " " + word + (value == 1 ? "" : "s"); };
    std::vector<std::string> lines;
    lines.push_back(plural(s.records, "record") + " read: " + n(s.ok) + " ok, " + n(s.warnings) + " with a warning, " +
                    n(s.errors) + " in error.");
    if (s.headerLine > 1) {
        lines.push_back("The header was found on line " + n(s.headerLine) + "; the " +
                        plural(s.headerLine - 1, "line") + " above it were written back as they were.");
    }
    if (s.blankLinesSkipped > 0) lines.push_back(plural(s.blankLinesSkipped, "blank line") + " skipped.");
    if (s.blankRecords > 0) lines.push_back(plural(s.blankRecords, "empty row") + " written back as they were.");
    if (!s.replacedColumns.empty()) {
        std::string list;
        for (const std::string& c : s.replacedColumns) list += (list.empty() ? "" : ", ") + c;
        lines.push_back("The input's columns " + list + " were replaced.");
    }
    if (s.firstMultiLineRecordLine != 0) {
        lines.push_back("The " + plural(s.records, "record") + " came from " + plural(s.lines, "line") +
                        ": quoted cells hold line breaks; the first such record starts on line " +
                        n(s.firstMultiLineRecordLine) + ".");
    }
    return lines;
}

std::vector<std::string> FirstErrorLinesInEnglish(const BatchSummary& s, std::string_view indent)
{
    std::vector<std::string> lines;
    if (s.firstErrors.empty()) return lines;
    lines.emplace_back("First errors:");
    // Only the frame is English: e.message goes in unchanged, just as in FirstErrorLines, so its
    // language is settled where the summary is filled.
    for (const auto& e : s.firstErrors) {
        lines.push_back(std::string(indent) + "record " + Number(e.record) + " (line " + Number(e.line) +
                        "): " + e.message);
    }
    return lines;
}
