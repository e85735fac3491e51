// A month sheet as a spreadsheet saves it: a title and blank lines above
// the header, empty rows between the weeks, times in the spreadsheet's own
// formats, a file in the other encoding or with its Japanese lost, and a
// cell that answers what the times cannot.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "batch/Batch.h"
#include "batch/TextEncoding.h"

namespace {

struct SheetResult {
    BatchReport report;
    std::string out;
};

SheetResult RunBatchOver(const std::string& input, TTextEncoding encoding = TTextEncoding::Utf8, bool shortcuts = true,
                 ByteOrderMark mark = ByteOrderMark::AsInput, std::size_t step = SIZE_MAX, bool sniff = false)
{
    BatchOptions options;
    options.encoding = encoding;
    options.shortcuts = shortcuts;
    options.byteOrderMark = mark;
    StringSource in(input);
    StringSink out;
    std::optional<BatchJob> job;
    if (sniff) {
        job.emplace(in, out, options, BatchJob::EitherEncoding{});
    } else {
        job.emplace(in, out, options);
    }
    while (!job->Step(step)) {
    }
    return {job->Report(), out.Text()};
}

std::string Sheet(const char* name)
{
    std::ifstream in(std::string(SHEETS) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The cells of every line of a CSV text, in UTF-8.
std::vector<std::vector<std::string>> Cells(const std::string& csv, TTextEncoding encoding = TTextEncoding::Utf8)
{
    StringSource in(csv);
    CsvReader reader(in);
    CsvReader::Record record;
    const TextCodec codec(encoding);
    std::vector<std::vector<std::string>> rows;
    while (reader.Next(record)) {
        rows.emplace_back();
        for (const std::string_view cell : record.cells) rows.back().push_back(codec.Decode(cell).value_or("?!"));
    }
    return rows;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, (end == std::string::npos ? text.size() : end) - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// A month saved by LibreOffice Calc, as an office saves it: the title and
// the empty rows come back as they were, every visit is answered, and the
// same sheet saved in Shift_JIS gives the same answers.
TEST(SpreadsheetSaves, AMonthSavedByCalcComesBackWhole)
{
    const std::string csv = Sheet("month-calc.csv");
    ASSERT_FALSE(csv.empty()) << "no sheet at " SHEETS;
    const SheetResult run = RunBatchOver(csv);
    ASSERT_FALSE(run.report.failure) << InEnglish(*run.report.failure);
    for (const bool shortcuts : {true, false}) {
        for (const std::size_t step : {std::size_t{1}, std::size_t{100}, SIZE_MAX})
            EXPECT_EQ(RunBatchOver(csv, TTextEncoding::Utf8, shortcuts, ByteOrderMark::AsInput, step).out, run.out)
                << "shortcuts " << shortcuts << ", steps of " << step;
    }
    const BatchSummary& s = run.report.summary;
    EXPECT_EQ(s.headerLine, 3u);
    EXPECT_EQ(s.blankRecords, 2u) << "the row between the weeks and the one above the totals";
    EXPECT_EQ(s.errors, 0u);
    EXPECT_EQ(s.records, 15u) << "14 visits and the totals row";

    const std::vector<std::string> in = Lines(csv), out = Lines(run.out);
    ASSERT_EQ(out.size(), in.size() + 1) << "the totals row's warning holds a line break";
    EXPECT_EQ(out[0], in[0]) << "the title as it was";
    EXPECT_EQ(out[1], in[1]) << "the blank line under it as it was";
    const std::vector<std::vector<std::string>> rows = Cells(run.out);
    const std::size_t status = 8;
    ASSERT_EQ(rows[2][status], "状態");
    std::size_t visits = 0;
    for (std::size_t i = 3; i < in.size(); ++i) {
        SCOPED_TRACE(out[i]);
        const std::vector<std::string>& row = rows[i];
        if (row[0].empty()) {
            EXPECT_EQ(out[i], in[i] + ",,,,,") << "an empty row as it came, the added cells empty";
            continue;
        }
        EXPECT_EQ(out[i].rfind(in[i] + ",", 0), 0u) << "the row's own cells as they were";
        if (row[0] == "合計") continue;
        ++visits;
        EXPECT_TRUE(row[status] == "正常" || row[status] == "警告");
        EXPECT_EQ(row[status + 1].size(), 6u) << "each visit gets its code, the note's ones too";
    }
    EXPECT_EQ(visits, 14u);
    // Each time form gives the code its plain h:mm twin gives.
    EXPECT_EQ(rows[3][status + 1], "111321");  // 9:00 to 10:10, two carers
    EXPECT_EQ(rows[8][status + 1], "111323");  // 午後 10時00分 to 午後 11時00分, two carers, 深夜
    EXPECT_EQ(rows[9][status + 1], "117311");  // 2027/01/10 15:00 to 16:30
    EXPECT_EQ(rows[11][status + 1], "111321");  // 0.375 to 0.423611111111111

    // Saved in Shift_JIS: read as that, told from the file, the same cells.
    const SheetResult sjis = RunBatchOver(Sheet("month-calc-sjis.csv"), TTextEncoding::Utf8, true, ByteOrderMark::AsInput,
                                  SIZE_MAX, true);
    ASSERT_FALSE(sjis.report.failure);
    EXPECT_EQ(sjis.report.encoding, TTextEncoding::Cp932);
    EXPECT_EQ(Cells(sjis.out, TTextEncoding::Cp932), rows);

    // Run through again, nothing changes.
    EXPECT_EQ(RunBatchOver(run.out).out, run.out);
}

TEST(SpreadsheetSaves, TheHeaderUnderATitle)
{
    const std::string header = "利用者名,サービス内容,身体介護中心時間\r\n";
    const std::string visit = "佐藤,0,2\r\n";
    const auto titled = [&](std::size_t above) {
        std::string text;
        for (std::size_t i = 0; i < above; ++i) text += i % 2 == 0 ? "2027年1月 訪問記録,,\r\n" : "\r\n";
        return text + header + visit;
    };
    for (const std::size_t above : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{19}}) {
        SCOPED_TRACE(above);
        const std::string input = titled(above);
        const SheetResult run = RunBatchOver(input);
        ASSERT_FALSE(run.report.failure) << InJapanese(*run.report.failure);
        EXPECT_EQ(run.report.summary.headerLine, above + 1);
        const std::size_t titleBytes = input.size() - header.size() - visit.size();
        EXPECT_EQ(run.out.substr(0, titleBytes), input.substr(0, titleBytes)) << "the lines above as they were";
        EXPECT_NE(run.out.find("佐藤,0,2,正常,111311,"), std::string::npos);
        EXPECT_EQ(RunBatchOver(input, TTextEncoding::Utf8, false).out, run.out);
        const std::vector<std::string> said = SummaryLines(run.report.summary);
        const bool told = std::any_of(said.begin(), said.end(), [](const std::string& line) {
            return line.find("見出し行は") != std::string::npos;
        });
        EXPECT_EQ(told, above > 0) << "the line of the header is told when it is not the first";
    }
    // Twenty lines above it: no header among the first twenty, and the
    // refusal says where it looked and what it looks for.
    const SheetResult deep = RunBatchOver(titled(20));
    ASSERT_TRUE(deep.report.failure);
    EXPECT_EQ(deep.report.failure->problem, BatchProblem::NoConditionColumn);
    EXPECT_EQ(deep.out, "");
    const std::string said = InJapanese(*deep.report.failure);
    EXPECT_NE(said.find("1 行目から 20 行目までのどの行にも"), std::string::npos) << said;
    EXPECT_NE(said.find("サービス内容"), std::string::npos) << said;
    EXPECT_NE(InEnglish(*deep.report.failure).find("none of lines 1 to 20 names a condition column"), std::string::npos);

    // Lines above that go on and on are not held for long.
    const std::string long_lines = std::string(600, 'x') + "\n" + std::string(600, 'y') + "\n" + header + visit;
    const SheetResult huge = [&] {
        BatchOptions options;
        options.maxRecordBytes = 1000;
        StringSource in(long_lines);
        StringSink out;
        return SheetResult{RunBatch(in, out, options), out.Text()};
    }();
    ASSERT_TRUE(huge.report.failure);
    EXPECT_EQ(huge.report.failure->problem, BatchProblem::NoConditionColumn);
}

// Empty rows (a spreadsheet writes them as commas) are no visits: back as
// they came, the added cells empty, counted apart; never a warning.
TEST(SpreadsheetSaves, EmptyRowsGoBackAsTheyCame)
{
    const std::string header = "利用者名,サービス内容,身体介護中心時間\n";
    const struct {
        const char* row;
        const char* out;  // empty: a record, answered
    } cases[] = {
        {",,", ",,,,,,,"},
        {" ,\t,　", " ,\t,　,,,,,"},
        {"\"\",\"\",\"\"", ",,,,,,,"},
        {",", ",,,,,,,"},                // fewer cells: made up to the header's
        {",,,,", ",,,,,,,,,"},          // more: kept after the added ones
        {"\",\",,", ""},                 // a comma in a cell: no empty cell
        {"　x,,", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const std::string input = header + c.row + "\n佐藤,0,2\n";
        const SheetResult run = RunBatchOver(input);
        EXPECT_EQ(RunBatchOver(input, TTextEncoding::Utf8, false).out, run.out);
        const std::vector<std::string> out = Lines(run.out);
        if (*c.out != '\0') {
            ASSERT_EQ(out.size(), 3u) << run.out;
            EXPECT_EQ(out[1], c.out);
            EXPECT_EQ(run.report.summary.blankRecords, 1u);
            EXPECT_EQ(run.report.summary.records, 1u) << "an empty row is no record";
            EXPECT_EQ(run.report.summary.warnings + run.report.summary.errors, 0u);
        } else {
            EXPECT_EQ(run.report.summary.blankRecords, 0u);
            EXPECT_EQ(run.report.summary.records, 2u);
        }
    }
    // In CP932, a full-width blank is 81 40.
    const SheetResult cp932 = RunBatchOver("ServiceKind,x\n\x81\x40,\n0,1\n", TTextEncoding::Cp932);
    EXPECT_EQ(cp932.report.summary.blankRecords, 1u);
    // A one-column header keeps its rule: an empty line is a record.
    EXPECT_EQ(RunBatchOver("ServiceKind\n\n0\n").report.summary.records, 2u);
    // The count is told in the summary, in both languages.
    const SheetResult two = RunBatchOver(header + ",,\n,,\n");
    EXPECT_EQ(SummaryLines(two.report.summary).back(), "空の行 2 行はそのままにしました。");
    EXPECT_EQ(SummaryLinesInEnglish(two.report.summary).back(), "2 empty rows written back as they were.");
}

// A file refused for its encoding says what it looks like and how to read
// it; one whose Japanese became '?' when it was saved says how to save it.
TEST(SpreadsheetSaves, TheEncodingIsTold)
{
    const std::string utf8 = "2027年1月\n利用者名,サービス内容\n佐藤,0\n";
    const std::string cp932 = "2027\x94\x4e\x31\x8c\x8e\n\x97\x98\x97\x70\x8e\xd2\x96\xbc,\x83\x54\x81\x5b\x83\x72\x83\x58\x93\xe0\x97\x65\n"
                              "\x8d\xb2\x93\xa1,0\n";
    const struct {
        const char* label;
        std::string input;
        TTextEncoding asked;
        BatchProblem problem;
        const char* japanese;
        const char* english;
    } cases[] = {
        {"CP932 read as UTF-8", cp932, TTextEncoding::Utf8, BatchProblem::HeaderInOtherEncoding,
         "このファイルは Shift_JIS (CP932) で保存されているようです。文字コードを Shift_JIS (CP932) か自動にして",
         "read it with --encoding cp932 or --encoding auto"},
        {"UTF-8 read as CP932", utf8, TTextEncoding::Cp932, BatchProblem::HeaderInOtherEncoding,
         "このファイルは UTF-8 で保存されているようです", "read it with --encoding utf-8 or --encoding auto"},
        {"a Calc export that lost its Japanese", Sheet("month-calc-1252.csv"), TTextEncoding::Utf8,
         BatchProblem::JapaneseLost, "「CSV UTF-8 (コンマ区切り)」", "the file's Japanese was lost when it was saved"},
        {"question marks in the header", "????,??????\n1,2\n", TTextEncoding::Utf8, BatchProblem::JapaneseLost,
         "保存したときに日本語の文字が失われたようです", "as CSV with Shift_JIS chosen in the export's options"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const SheetResult run = RunBatchOver(c.input, c.asked);
        ASSERT_TRUE(run.report.failure);
        EXPECT_EQ(run.report.failure->problem, c.problem);
        EXPECT_NE(InJapanese(*run.report.failure).find(c.japanese), std::string::npos) << InJapanese(*run.report.failure);
        EXPECT_NE(InEnglish(*run.report.failure).find(c.english), std::string::npos) << InEnglish(*run.report.failure);
        EXPECT_EQ(run.out, "");
    }
    // A header of another text that happens to hold a '?' is the user's own.
    EXPECT_FALSE(RunBatchOver("ServiceKind,memo?\n0,x\n").report.failure);
}

// A UTF-8 result starts with a byte-order mark when asked (what Excel
// needs), as the input did otherwise; CP932 never has one.
TEST(SpreadsheetSaves, TheByteOrderMarkWhenAsked)
{
    const std::string mark = "\xEF\xBB\xBF";
    const struct {
        std::string input;
        TTextEncoding encoding;
        ByteOrderMark asked;
        bool marked;
    } cases[] = {
        {"ServiceKind\n2\n", TTextEncoding::Utf8, ByteOrderMark::AsInput, false},
        {"ServiceKind\n2\n", TTextEncoding::Utf8, ByteOrderMark::Always, true},
        {mark + "ServiceKind\n2\n", TTextEncoding::Utf8, ByteOrderMark::AsInput, true},
        {mark + "ServiceKind\n2\n", TTextEncoding::Utf8, ByteOrderMark::Always, true},
        {"ServiceKind\n2\n", TTextEncoding::Cp932, ByteOrderMark::Always, false},
        {"title\n\nServiceKind\n2\n", TTextEncoding::Utf8, ByteOrderMark::Always, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const SheetResult run = RunBatchOver(c.input, c.encoding, true, c.asked);
        ASSERT_FALSE(run.report.failure);
        EXPECT_EQ(run.out.rfind(mark, 0) == 0, c.marked);
        EXPECT_EQ(run.out.find(mark, 1), std::string::npos) << "one mark at most";
    }
}

// A filled cell answers what the times cannot; with none, the rule's
// error stands, or the window's own warning where the window would warn.
TEST(SpreadsheetSaves, ACellAnswersWhatTheTimesCannot)
{
    const struct {
        const char* label;
        std::string input;
        const char* status;
        const char* code;
        const char* saying;
    } cases[] = {
        {"a total-time item for a visit shorter than the first",
         "ServiceKind,BodyCareBand,ContinueLifeSupport,TotalTimeOption,StartTime,EndTime\n0,1,1,0,9:00,9:20\n",
         "warning", "115111", "いちばん短い項目より短い時間です。書かれた値で検索しました。"},
        {"a band for more minutes than the box holds", "ServiceKind,BodyCareBand,StartTime,EndTime\n0,3,8:00,1:00\n",
         "warning", "111411", "999 分を超えています。書かれた値で検索しました。"},
        {"minutes for more minutes than the box holds", "ServiceKind,BodyCareMinutes,StartTime,EndTime\n0,300,8:00,1:00\n",
         "warning", "111911", "999 分を超えています"},
        {"nothing for more minutes than the box holds", "ServiceKind,BodyCareBand,StartTime,EndTime\n0,,8:00,1:00\n",
         "error", "", "StartTime: 「8:00～1:00」は 999 分を超えています。"},
        {"four hours or more with no minutes for past the box",
         "ServiceKind,BodyCareBand,StartTime,EndTime\n0,8,8:00,1:00\n", "error", "", "999 分を超えています"},
        {"no total-time item: the window's own warning",
         "ServiceKind,BodyCareBand,ContinueLifeSupport,StartTime,EndTime\n0,1,1,9:00,9:20\n", "warning", "",
         "サービスコードが取得出来ませんでした。"},
        {"no body-care band for the whole time", "ServiceKind,ContinueLifeSupport,StartTime,EndTime\n0,1,9:00,10:00\n",
         "warning", "", "サービスコードが取得出来ませんでした。"},
        {"no kind", "ServiceKind,StartTime,EndTime\n,9:00,10:00\n", "warning", "", "サービスコードが取得出来ませんでした。"},
        {"life support under 30 minutes, as ever", "ServiceKind,StartTime,EndTime\n1,9:00,9:20\n", "warning", "",
         "サービスコードが取得出来ませんでした。"},
        // The edges that matter.
        {"999 minutes by their times", "ServiceKind,StartTime,EndTime\n0,8:00,0:39\n", "ok", "111911", ""},
        {"1000 minutes by their times", "ServiceKind,StartTime,EndTime\n0,8:00,0:40\n", "error", "", "999 分を超えています"},
        {"a start at an hours' edge, little of the visit in them", "ServiceKind,StartTime,EndTime\n0,06:00,10:01\n",
         "warning", "111912", "開始時刻は加算の時間帯ですが"},
        {"a start at an hours' edge, half of the visit in them", "ServiceKind,StartTime,EndTime\n0,06:00,10:00\n", "ok",
         "111912", ""},
        {"a start at 22:00, half of the visit in its hours", "ServiceKind,StartTime,EndTime\n0,22:00,14:00\n", "ok",
         "111913", ""},
        {"a start at 22:00 with its note", "ServiceKind,StartTime,EndTime\n0,22:00,14:01\n", "warning", "111913",
         "開始時刻は加算の時間帯ですが"},
        {"the note beside a band that differs", "ServiceKind,BodyCareBand,StartTime,EndTime\n0,2,7:50,8:50\n", "warning",
         "111312", "開始時刻は加算の時間帯ですが"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const SheetResult run = RunBatchOver(c.input);
        ASSERT_FALSE(run.report.failure);
        EXPECT_EQ(RunBatchOver(c.input, TTextEncoding::Utf8, false).out, run.out);
        const std::vector<std::vector<std::string>> rows = Cells(run.out);
        ASSERT_EQ(rows.size(), 2u);
        const std::vector<std::string>& row = rows[1];
        const std::size_t at = row.size() - 5;
        EXPECT_EQ(row[at], c.status);
        EXPECT_EQ(row[at + 1], c.code);
        EXPECT_NE(row[at + 4].find(c.saying), std::string::npos) << row[at + 4];
    }
}

// A column nearly named is refused: one edit away for names shorter than
// twelve letters, two from twelve on.
TEST(SpreadsheetSaves, NearlyAColumnAtTheLengthWhereTwoEditsCount)
{
    const struct {
        const char* column;
        bool refused;
    } cases[] = {
        {"BodyCareBnd", true},    // 12 letters, one missing
        {"BdyCareBnd", true},     // 12 letters, two missing
        {"BdyCreBnd", false},     // three
        {"ServiceKnd", true},     // 11 letters, one missing
        {"SrviceKnd", false},     // two: a column of the user's own
        {"TimeOfDayAdditon", true},
        {"TimOfDayAdditon", true},
        {"時間帯加", true},
        {"時間加", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const SheetResult run = RunBatchOver("ServiceKind," + std::string(c.column) + "\n0,x\n");
        EXPECT_EQ(run.report.failure.has_value() && run.report.failure->problem == BatchProblem::NearlyAColumn, c.refused)
            << (run.report.failure ? InJapanese(*run.report.failure) : "carried");
    }
}

// A header of both languages names each column in its own words in the
// messages, and a column it lacks in the header's language.
TEST(SpreadsheetSaves, AMixedHeadersMessages)
{
    const SheetResult run = RunBatchOver("ServiceKind,開始時刻,EndTime,TwoCarers\n0,9:00,9時半,\n0,9:00,,\n0,,,x\n");
    ASSERT_EQ(run.report.summary.firstErrors.size(), 3u);
    EXPECT_EQ(run.report.summary.firstErrors[0].message, "EndTime: 「9時半」は時刻として読めません。9:45、09:45、9:45:00、"
                                                         "９：４５、9時45分、9:45 AM、午前 9:45、2027/01/15 9:45、0.40625（終わり"
                                                         "は 24:00 も可） のように書いてください。");
    EXPECT_EQ(run.report.summary.firstErrors[1].message,
              "EndTime: 開始時刻とEndTimeは両方とも書いてください（EndTimeが空です）");
    EXPECT_EQ(run.report.summary.firstErrors[2].message.rfind("TwoCarers: 「x」は", 0), 0u);
    const SheetResult lacking = RunBatchOver("サービス内容,StartTime\n0,9:00\n");
    ASSERT_EQ(lacking.report.summary.firstErrors.size(), 1u);
    EXPECT_EQ(lacking.report.summary.firstErrors[0].message,
              "終了時刻: StartTimeと終了時刻は両方とも書いてください（終了時刻が空です）");
}

}  // namespace
