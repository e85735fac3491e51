// A month kept in a workbook: coded straight in, the same workbook back
// with its five columns, every other part as it was, the same answers as
// its CSV export; and each workbook that is no workbook to read refused
// with a sentence, never a crash.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "batch/Batch.h"
#include "monthfile/MonthFile.h"
#include "workbook/Package.h"
#include "workbook/SheetRows.h"
#include "workbook/Workbook.h"
#include "workbook/WorkbookJob.h"

namespace {

using workbook::PackageReader;

// Reads a sample file whole, in binary so that no byte of a zip is translated on Windows. SHEETS
// is a string literal naming the folder. A file that can't be opened gives an empty string rather
// than an error, so a missing sample shows up later as a workbook that is refused.
std::string Sheet(const char* name)
{
    std::ifstream in(std::string(SHEETS) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using Bytes = workbook::MemoryAccess;

// What one run leaves behind: the job's report, the name of the sheet it worked on, and the bytes
// it wrote. A refused workbook still gives a Coded, with report.failure set.
struct Coded {
    BatchReport report;
    std::string sheet;
    std::string out;
};

// Runs a job from start to finish in memory. The options are taken by value, so the file name
// filled in below doesn't reach the caller's copy. The step is handed to each Step call; the
// default SIZE_MAX sets no practical bound, while 1 makes the job stop and resume as often as it
// can.
Coded Code(const std::string& book, workbook::WorkbookOptions options = {}, std::size_t step = SIZE_MAX)
{
    Bytes in(book);
    workbook::MemorySink out;
    // The refusal sentences quote the file name, and the expected texts below are written with
    // this one.
    if (options.fileName.empty()) options.fileName = "visits.xlsx";
    workbook::WorkbookJob job(in, out, options);
    // Step returns false while work remains, so the empty body simply drives the job on. The
    // report, sheet name and bytes are taken once it has returned true.
    while (!job.Step(step)) {
    }
    return {job.Report(), job.Sheet(), out.Bytes()};
}

// Every part of a package, inflated, by name, in the package's order.
std::vector<std::pair<std::string, std::string>> Parts(const std::string& book)
{
    Bytes in(book);
    workbook::PackageError error;
    const auto reader = PackageReader::Open(in, {}, std::make_shared<std::uint64_t>(0), error);
    // EXPECT rather than ASSERT: gtest's ASSERT macros return without a value, which a function
    // returning a vector can't do. The early return below does that work by hand.
    EXPECT_TRUE(reader) << static_cast<int>(error.problem);
    std::vector<std::pair<std::string, std::string>> parts;
    if (!reader) return parts;
    for (const PackageReader::Entry& e : reader->Entries()) {
        if (e.name.back() == '/') continue;  // a folder zip's own tools write
        const std::optional<std::string> whole = reader->ReadWhole(e.name, error);
        EXPECT_TRUE(whole) << e.name;
        // A part that fails to inflate is kept as an empty one. Its failure is already recorded
        // above, and dropping it would shift the later parts out of line with the list they are
        // compared to by index.
        parts.emplace_back(e.name, whole.value_or(""));
    }
    return parts;
}

// A sheet's rows as the batch reads them: its cells, as text.
std::vector<std::vector<std::string>> Rows(const std::string& book, const char* sheetName = nullptr)
{
    Bytes in(book);
    workbook::PackageError error;
    const auto reader = PackageReader::Open(in, {}, std::make_shared<std::uint64_t>(0), error);
    if (!reader) return {};
    workbook::WorkbookError bad;
    const std::optional<workbook::WorkbookInfo> info = workbook::ReadWorkbook(*reader, bad);
    if (!info) return {};
    // The first sheet stands unless a name matches. A null name, or one that no sheet has,
    // therefore gives the first sheet's rows and not an empty result.
    const workbook::SheetInfo* sheet = &info->sheets.front();
    for (const workbook::SheetInfo& s : info->sheets) {
        if (sheetName != nullptr && s.name == sheetName) sheet = &s;
    }
    const std::uint32_t width = workbook::SheetWidth(*reader, *sheet, bad).value_or(0);
    // The sheet is fed to the same CsvReader that reads a CSV file, so rows from a workbook and
    // rows from its export come out in the same form and can be compared cell by cell.
    workbook::SheetRows rows(*reader, *sheet, *info, width, CsvReader::DefaultMaxRecordBytes);
    CsvReader csv(rows);
    CsvReader::Record record;
    std::vector<std::vector<std::string>> out;
    while (csv.Next(record)) out.emplace_back(record.cells.begin(), record.cells.end());
    return out;
}

// The counterpart of Rows for CSV text. The record's cells are copied out as strings because the
// one record is used again for each row.
std::vector<std::vector<std::string>> CsvRows(const std::string& text)
{
    StringSource in(text);
    CsvReader csv(in);
    CsvReader::Record record;
    std::vector<std::vector<std::string>> out;
    while (csv.Next(record)) out.emplace_back(record.cells.begin(), record.cells.end());
    return out;
}

// The last five cells of each row: what the batch added.
std::vector<std::vector<std::string>> Added(const std::vector<std::vector<std::string>>& rows, std::size_t width)
{
    std::vector<std::vector<std::string>> added;
    for (const auto& row : rows) {
        // Each row gives exactly five cells, empty to begin with. With a width of 8, a row of 10
        // cells fills the first two from its cells 8 and 9 and leaves the other three empty, so a
        // short row equals one whose last cells are blank.
        std::vector<std::string> five(5);
        for (std::size_t a = 0; a < 5; ++a) {
            if (width + a < row.size()) five[a] = row[width + a];
        }
        // A message's line break is one LF in a cell, CR LF in a CSV file.
        for (std::string& cell : five) {
            // Removes each CR, searching again from the start until none is left, so that CR LF
            // from the CSV side becomes the bare LF of the workbook side.
            for (std::size_t at; (at = cell.find('\r')) != std::string::npos;) cell.erase(at, 1);
        }
        added.push_back(std::move(five));
    }
    return added;
}

// The workbook as Calc and openpyxl save it gives, row for row, the
// answers its CSV export gives: status, code, name, units and message.
TEST(Workbook, TheAnswersOfItsCsvExport)
{
    BatchOptions csv;
    const std::string exported = Sheet("month-calc.csv");
    StringSource in(exported);
    StringSink out;
    const BatchReport expected = RunBatch(in, out, csv);
    ASSERT_FALSE(expected.failure);
    // The month has eight columns of its own, A to H, so the batch's five begin at index 8, which
    // is column I.
    const auto fromCsv = Added(CsvRows(out.Text()), 8);

    for (const char* name : {"month-openpyxl.xlsx", "month-calc.xlsx"}) {
        SCOPED_TRACE(name);
        const std::string book = Sheet(name);
        // Checked first so that a missing sample is reported as missing and not as a file that is
        // no zip.
        ASSERT_FALSE(book.empty()) << "no workbook at " SHEETS;
        const Coded coded = Code(book);
        ASSERT_FALSE(coded.report.failure) << InEnglish(*coded.report.failure);
        EXPECT_EQ(coded.sheet, "1月");
        const BatchSummary& s = coded.report.summary;
        EXPECT_EQ(s.records, expected.summary.records);
        EXPECT_EQ(s.ok, expected.summary.ok);
        EXPECT_EQ(s.warnings, expected.summary.warnings);
        EXPECT_EQ(s.errors, 0u);
        // The header is on the third line, counted from 1. The same row is rows[2] below, where
        // counting starts at 0.
        EXPECT_EQ(s.headerLine, 3u);
        const auto rows = Rows(coded.out);
        // The workbook may give more rows than the export, but not fewer: the loop below runs over
        // the export's rows and indexes the workbook's with the same number.
        ASSERT_GE(rows.size(), fromCsv.size());
        const auto fromBook = Added(rows, 8);
        for (std::size_t i = 0; i < fromCsv.size(); ++i) EXPECT_EQ(fromBook[i], fromCsv[i]) << "row " << i + 1;
        EXPECT_EQ(rows[2][8], "状態") << "named in the header's language";
        // A step at a time, the same workbook.
        EXPECT_EQ(Code(book, {}, 1).out, coded.out);
    }
}

// Every part but the sheet comes back as it was, and the sheet's own
// cells too; run through again, its columns are replaced in place.
TEST(Workbook, EverythingElseAsItWas)
{
    for (const char* name : {"month-openpyxl.xlsx", "month-calc.xlsx", "month-macros.xlsm"}) {
        SCOPED_TRACE(name);
        const std::string book = Sheet(name);
        const Coded coded = Code(book);
        ASSERT_FALSE(coded.report.failure) << InEnglish(*coded.report.failure);
        const auto before = Parts(book), after = Parts(coded.out);
        // An ASSERT, because the loop indexes both lists with one counter.
        ASSERT_EQ(before.size(), after.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i].first, before[i].first) << "the parts in their order";
            // This is the one part the job is meant to change. Its name and place are still
            // checked above, and its cells are compared further down.
            if (before[i].first == "xl/worksheets/sheet1.xml") continue;
            EXPECT_EQ(after[i].second, before[i].second) << before[i].first << " as it was";
        }
        // The sheet's own cells, every one, as they were.
        const auto rowsBefore = Rows(book), rowsAfter = Rows(coded.out);
        ASSERT_EQ(rowsBefore.size(), rowsAfter.size());
        for (std::size_t r = 0; r < rowsBefore.size(); ++r) {
            for (std::size_t c = 0; c < 8; ++c) {
                // A row may hold fewer than eight cells, and the rows before and after coding may
                // differ in length, so a cell past the end counts as empty instead of being read
                // out of range.
                const auto cell = [&](const std::vector<std::string>& row) { return c < row.size() ? row[c] : std::string(); };
                EXPECT_EQ(cell(rowsAfter[r]), cell(rowsBefore[r])) << "row " << r + 1 << " column " << c + 1;
            }
        }
        EXPECT_EQ(Rows(coded.out, "メモ"), Rows(book, "メモ")) << "the second sheet";
        const Coded again = Code(coded.out);
        ASSERT_FALSE(again.report.failure);
        // The second run must recognise all five columns of the first as its own. If it didn't, it
        // would add five more beside them.
        EXPECT_EQ(again.report.summary.replacedColumns.size(), 5u);
        // Here the coded sheet is compared too, byte for byte once inflated: coding a coded
        // workbook changes nothing.
        EXPECT_EQ(Parts(again.out), after) << "the columns replaced in place, nothing else";
    }
}

// The added header cells take the header row's style; the sheet's range
// and the rows' spans reach the new columns.
TEST(Workbook, TheAddedCellsAsASheetHasThem)
{
    const Coded coded = Code(Sheet("month-openpyxl.xlsx"));
    std::string sheet;
    for (const auto& [name, bytes] : Parts(coded.out)) {
        if (name == "xl/worksheets/sheet1.xml") sheet = bytes;
    }
    ASSERT_FALSE(sheet.empty());
    // Eight columns and the five added make thirteen, so the range must reach M. The last row's
    // number is left open.
    EXPECT_NE(sheet.find("<dimension ref=\"A1:M"), std::string::npos) << sheet.substr(0, 400);
    const std::size_t header = sheet.find("<c r=\"I3\"");
    ASSERT_NE(header, std::string::npos);
    // Searches backwards from I3 for H3, the last header cell of the sheet's own, which also shows
    // that H3 stands before I3 in the XML.
    const std::size_t last = sheet.rfind("<c r=\"H3\"", header);
    ASSERT_NE(last, std::string::npos);
    // Takes the style attribute of the cell tag starting at the given place, up to but without its
    // closing quote: a tag with s="5" gives the text s="5 with its leading space. The attribute
    // counts only if it comes before the tag's closing bracket; otherwise it belongs to a later
    // cell and the answer is "none".
    const auto style = [&](std::size_t at) {
        const std::size_t s = sheet.find(" s=\"", at);
        return s < sheet.find('>', at) ? sheet.substr(s, sheet.find('"', s + 4) - s) : std::string("none");
    };
    EXPECT_EQ(style(header), style(last)) << "the header's style";
    EXPECT_NE(sheet.find("<is><t>状態</t></is>"), std::string::npos);
    // The units a number, the code and the name text.
    EXPECT_NE(sheet.find("<c r=\"L4\"><v>1168</v></c>"), std::string::npos);
    // The code is digits but must be stored as text, so the cell carries t="inlineStr", where the
    // units cell L4 has no type and holds a plain number. Row 4 is the first below the header.
    EXPECT_NE(sheet.find("<c r=\"J4\" t=\"inlineStr\"><is><t>111321</t></is></c>"), std::string::npos);
}

TEST(Workbook, TheSheetAskedForOrTheFirstWithAHeader)
{
    const std::string book = Sheet("month-openpyxl.xlsx");
    workbook::WorkbookOptions named;
    named.sheet = "1月";
    EXPECT_EQ(Code(book, named).sheet, "1月");
    // This sheet exists but has no header. Being asked for by name, it is refused for what it
    // lacks; the job doesn't move on to the first sheet, which would have worked.
    named.sheet = "メモ";
    const Coded memo = Code(book, named);
    ASSERT_TRUE(memo.report.failure);
    EXPECT_EQ(memo.report.failure->problem, BatchProblem::NoConditionColumn);
    named.sheet = "2月";
    const Coded missing = Code(book, named);
    ASSERT_TRUE(missing.report.failure);
    EXPECT_EQ(missing.report.failure->problem, BatchProblem::WorkbookNoSuchSheet);
    EXPECT_EQ(InJapanese(*missing.report.failure),
              "visits.xlsx に「2月」という名前のシートはありません（シートは 「1月」、「メモ」）。");
    EXPECT_EQ(missing.out, "") << "nothing written";
}

// A workbook built here part by part: the month's, with a part changed.
std::string Rebuilt(const std::string& book, const std::map<std::string, std::string>& changed)
{
    // Copies the parts in their order, swapping the content of those named in the map. A name in
    // the map that the book doesn't have is ignored, so this can change a part but not add one.
    workbook::MemorySink out;
    workbook::PackageError error;
    auto writer = workbook::PackageWriter::Create(out, error);
    for (const auto& [name, bytes] : Parts(book)) {
        const auto found = changed.find(name);
        writer->StartPart(name, error);
        writer->Write(found != changed.end() ? found->second : bytes, error);
        writer->ClosePart(error);
    }
    // A zip's central directory comes after its parts, so the bytes are complete only once Finish
    // has run.
    writer->Finish(error);
    return out.Bytes();
}

TEST(Workbook, EachBadWorkbookIsToldAndNothingWritten)
{
    const std::string month = Sheet("month-openpyxl.xlsx");
    const std::string sheet = [&] {
        for (const auto& [name, bytes] : Parts(month))
            if (name == "xl/worksheets/sheet1.xml") return bytes;
        return std::string();
    }();
    // Nested entities: lol3 is five of lol2, each five of lol, so 25 times 3 letters, or 75 in
    // all. That is harmless in size; the case expects the refusal to come from the DOCTYPE itself,
    // not from how far it expands.
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;\">"
        "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;\">]><worksheet xmlns=\"http://schemas.openxmlformats.org/"
        "spreadsheetml/2006/main\"><sheetData><row r=\"1\"><c t=\"inlineStr\"><is><t>&lol3;</t></is></c></row>"
        "</sheetData></worksheet>";
    // Each case pairs a book with the problem expected and a piece of the Japanese sentence that
    // must appear in the message. The zip bomb is 64 MiB of spaces, which deflates to very little.
    const struct {
        const char* label;
        std::string book;
        BatchProblem problem;
        const char* saying;
    } cases[] = {
        {"not a zip", "ServiceKind\n0\n", BatchProblem::WorkbookNotZip, "visits.xlsx は Excel のブック（.xlsx）として読めません"},
        {"an empty file", "", BatchProblem::WorkbookNotZip, "として読めません"},
        {"an Excel 97-2003 file", Sheet("month.xls"), BatchProblem::WorkbookOldExcel, "Excel 97-2003 の形式（.xls）"},
        {"a password", Sheet("month-password.xlsx"), BatchProblem::WorkbookEncrypted, "パスワードが付いていて"},
        {"zip's own encryption", Sheet("month-zip-encrypted.xlsx"), BatchProblem::WorkbookEncrypted,
         "パスワードが付いていて"},
        {"a zip cut short", month.substr(0, month.size() / 2), BatchProblem::WorkbookCorrupt, "壊れているか"},
        {"an XML bomb", Rebuilt(month, {{"xl/worksheets/sheet1.xml", laughs}}), BatchProblem::WorkbookDoctype,
         "xl/worksheets/sheet1.xml に DTD"},
        {"a zip bomb", Rebuilt(month, {{"xl/worksheets/sheet1.xml", std::string(64u << 20, ' ')}}),
         BatchProblem::WorkbookTooLarge, "xl/worksheets/sheet1.xml は、展開すると"},
        {"a sheet that is no XML", Rebuilt(month, {{"xl/worksheets/sheet1.xml", sheet.substr(0, sheet.size() / 2) + "<<"}}),
         BatchProblem::WorkbookXml, "xl/worksheets/sheet1.xml が XML として読めません"},
        {"no sheet with a header", Rebuilt(month, {{"xl/worksheets/sheet1.xml", "<worksheet xmlns=\"http://schemas."
                                                                                "openxmlformats.org/spreadsheetml/2006/"
                                                                                "main\"><sheetData/></worksheet>"}}),
         BatchProblem::WorkbookNoHeader, "のどのシート（「1月」、「メモ」）にも"},
        {"no workbook part", Rebuilt(month, {{"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/"
                                                             "package/2006/relationships\"/>"}}),
         BatchProblem::WorkbookCorrupt, "壊れているか"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Coded coded = Code(c.book);
        ASSERT_TRUE(coded.report.failure);
        EXPECT_EQ(coded.report.failure->problem, c.problem) << InJapanese(*coded.report.failure);
        EXPECT_NE(InJapanese(*coded.report.failure).find(c.saying), std::string::npos) << InJapanese(*coded.report.failure);
        EXPECT_FALSE(InEnglish(*coded.report.failure).empty());
        EXPECT_EQ(coded.report.ExitStatus(), 2);
    }
}

// A row longer than the record limit is one error row; the rows after it
// are answered.
TEST(Workbook, ARowPastTheRecordLimit)
{
    workbook::WorkbookOptions options;
    options.batch.maxRecordBytes = 200;
    // The unchanged month runs under the same limit first. It gives no errors, so the one error
    // further down can come only from the changed row, and its record count is what the second run
    // is held to.
    const Coded coded = Code(Sheet("month-openpyxl.xlsx"), options);
    ASSERT_FALSE(coded.report.failure);
    EXPECT_EQ(coded.report.summary.errors, 0u) << "the month's rows fit";
    const std::string month = Sheet("month-openpyxl.xlsx");
    std::string sheet;
    for (const auto& [name, bytes] : Parts(month))
        if (name == "xl/worksheets/sheet1.xml") sheet = bytes;
    const std::size_t row5 = sheet.find("<row r=\"5\"");
    ASSERT_NE(row5, std::string::npos);
    const std::size_t cell = sheet.find("<c r=\"H5\"", row5);
    // Steps over the four characters of the closing tag, so the replacement takes out the whole
    // cell.
    const std::size_t cellEnd = sheet.find("</c>", cell) + 4;
    // 300 letters, a line break and 300 more make 601 bytes, well past the limit of 200. The break
    // inside the cell matters: if reading picked up again at it, the rest of the row would count
    // as a second record.
    sheet.replace(cell, cellEnd - cell, "<c r=\"H5\" t=\"inlineStr\"><is><t>" + std::string(300, 'x') + "\n" +
                                            std::string(300, 'y') + "</t></is></c>");
    const Coded longRow = Code(Rebuilt(month, {{"xl/worksheets/sheet1.xml", sheet}}), options);
    ASSERT_FALSE(longRow.report.failure);
    EXPECT_EQ(longRow.report.summary.errors, 1u);
    ASSERT_EQ(longRow.report.summary.firstErrors.size(), 1u);
    // The line reported is the sheet's own row number, as a user sees it in the spreadsheet.
    EXPECT_EQ(longRow.report.summary.firstErrors[0].line, 5u);
    EXPECT_EQ(longRow.report.summary.records, coded.report.summary.records) << "one row, one record";
}

// A workbook coded from a file, as the windows and the command line code
// one: the result beside it, with its own kind of name.
TEST(Workbook, AFileBesideItsWorkbook)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(TEST_FOLDER);
    // Clears what an earlier run may have left, since a failed ASSERT returns before the removal
    // at the end. Leftover files would also upset the count of files below.
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [name, result] :
         {std::pair{"month-openpyxl.xlsx", "month-openpyxl_コード付き.xlsx"}, {"month-macros.xlsm", "month-macros_コード付き.xlsm"}}) {
        SCOPED_TRACE(name);
        const fs::path input = folder / name;
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before the job opens it.
        std::ofstream(input, std::ios::binary) << Sheet(name);
        const monthfile::Outcome outcome = monthfile::MonthFileJob(input, monthfile::Encoding::Auto).Run();
        ASSERT_EQ(outcome.kind, monthfile::Outcome::Kind::Done) << outcome.lines.front();
        EXPECT_EQ(monthfile::Utf8Of(outcome.result.filename()), result);
        EXPECT_EQ(outcome.lines.front(), "シート「1月」を読み込みました。");
        std::ifstream written(outcome.result, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()};
        // The in-memory run goes under the name visits.xlsx and this one under its own, so equal
        // bytes also show that the file's name doesn't affect the result.
        EXPECT_EQ(bytes, Code(Sheet(name)).out) << "what the engine writes";
    }
    const fs::path old = folder / "old.xls";
    std::ofstream(old, std::ios::binary) << Sheet("month.xls");
    const monthfile::Outcome refused = monthfile::MonthFileJob(old, monthfile::Encoding::Auto).Run();
    EXPECT_EQ(refused.kind, monthfile::Outcome::Kind::Refused);
    EXPECT_NE(refused.lines.front().find("old.xls は Excel 97-2003"), std::string::npos) << refused.lines.front();
    // Three inputs, two of them coded and one refused, with a result for each coded one: 3 + 2 =
    // 5. A result or temporary file left by the refused workbook would make it six.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 5u) << "the inputs and the two results, no partial file";
    fs::remove_all(folder);
}

}  // namespace
