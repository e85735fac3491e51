// Month files with a fault around their records: each costs at most the
// records it touches, every such record is named, and nothing is answered
// on a guess. Every file runs with the shortcuts and on the plain path at
// small read sizes, which must agree byte for byte.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "batch/Batch.h"

namespace {

// Feeds damaged or unusual CSV texts to the batch coder in memory and checks exit status, output
// rows, failure kind, notes and wording. RunFile does one input, in a single call or by stepping a
// BatchJob; Rows then reads the CSV output back and boils each record down to a short status
// string. The table test takes a run with shortcuts as its reference: plain runs at small reads
// and stepped runs must equal it, and it must equal the table. A second test asks when the report
// claims to have decided an encoding.
enum class Reading { Utf8, Cp932, Auto };

struct FileRun {
    int status = 0;
    std::string out;
    BatchReport report;
};

// The file run in one go, or step by step (`step` bytes of work at a time),
// as the page's worker runs it.
FileRun RunFile(const std::string& input, Reading reading, std::size_t limit, bool shortcuts, std::size_t chunk,
                std::size_t step = 0)
{
    BatchOptions options;
    // Auto ends up as Utf8 here too. What makes a run automatic is the EitherEncoding tag or the
    // call to RunBatchInEitherEncoding below, not this field.
    options.encoding = reading == Reading::Cp932 ? TTextEncoding::Cp932 : TTextEncoding::Utf8;
    options.maxRecordBytes = limit;
    options.shortcuts = shortcuts;
    options.readChunkBytes = chunk;
    StringSource in(input);
    StringSink out;
    FileRun run;
    if (step > 0) {
        // The optional lets one of two constructors be picked at run time while the job is still
        // built in place, without a copy or a move.
        std::optional<BatchJob> job;
        if (reading == Reading::Auto) {
            job.emplace(in, out, options, BatchJob::EitherEncoding{});
        } else {
            job.emplace(in, out, options);
        }
        // Step gives false while work remains, so the report is taken only from a finished job.
        while (!job->Step(step)) {
        }
        run.report = job->Report();
    } else {
        run.report = reading == Reading::Auto ? RunBatchInEitherEncoding(in, out, options) : RunBatch(in, out, options);
    }
    run.status = run.report.ExitStatus();
    run.out = out.Text();
    return run;
}

// Each output row's status, with its code when it has one ("ok 111322").
std::vector<std::string> Rows(const std::string& output)
{
    StringSource in(output);
    CsvReader reader(in);
    // A mark left in place would become part of the first column's name, and the lookup by name
    // below would not recognise that column.
    reader.SkipByteOrderMark();
    CsvReader::Record record;
    std::vector<std::string> rows;
    // An output without even a header gives an empty list, the same value the table holds for a
    // refused file.
    if (!reader.Next(record)) return rows;
    // The two columns are found by name because their positions may shift with the columns a case
    // carries along.
    std::size_t status = 0, code = 0;
    for (std::size_t i = 0; i < record.cells.size(); ++i) {
        if (record.cells[i] == "status") status = i;
        if (record.cells[i] == "code") code = i;
    }
    while (reader.Next(record)) {
        // at() throws on a record shorter than the header, so a malformed output row fails the
        // test instead of being read out of bounds.
        std::string row(record.cells.at(status));
        // Status "ok" with code "111322" becomes "ok 111322"; an error row without a code stays
        // "error", and a row with neither is an empty string.
        if (!record.cells.at(code).empty()) row += " " + std::string(record.cells[code]);
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> Times(std::size_t n, const std::string& row) { return std::vector<std::string>(n, row); }

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string Repeated(std::size_t n, const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += text;
    return out;
}

const std::string Header = "ServiceKind,BodyCareBand,TwoCarers,TimeOfDayAddition\n";
const std::string Visit = "0,2,true,1\n";  // 111322, 身体介護3･2人･夜朝, 1,460
// This is what Rows makes of a coded Visit, so the two constants must change together.
const std::string Ok = "ok 111322";

// Filled by position, so the field order is the order of the table's entries and trailing fields
// may be left out. Left at their defaults, failure and notes demand that there be none, while an
// empty saying skips the wording check. In the table, status 0 goes with rows free of errors, 1
// with at least one error row and 2 with a file refused whole.
struct HostileFile {
    const char* label;
    std::string input;
    Reading reading = Reading::Utf8;
    std::size_t limit = CsvReader::DefaultMaxRecordBytes;
    int status = 0;
    std::vector<std::string> rows;  // empty: refused
    std::optional<BatchProblem> failure = std::nullopt;
    std::vector<BatchProblem> notes = {};
    std::string saying = {};  // what the failure or the first error says, in part
};

TEST(HostileFiles, EachFaultCostsOnlyItsRecordsAndIsNamed)
{
    constexpr auto Nearly = BatchProblem::NearlyAColumn;
    // The same visit in Japanese words, with a name carried: as UTF-8, one
    // record with a byte that is no UTF-8 in its name.
    const std::string japanese = "ServiceKind,BodyCareBand,TwoCarers,TimeOfDayAddition,利用者\n";
    const std::string japaneseVisit = "イ．身体介護が中心,１時間以上１時間半未満,true,夜間早朝の場合,";
    // Six records, the third with 0xFF in its name, a byte that UTF-8 never uses. The name is the
    // fifth cell, hence the "5 番目のセル" expected below. The escape ends before 橋 because that is no
    // hex digit; a letter from a to f there would be swallowed by it.
    const std::string oneBadByte = japanese + japaneseVisit + "佐藤\n" + japaneseVisit + "鈴木\n" + japaneseVisit +
                                   "高\xFF橋\n" + japaneseVisit + "田中\n" + japaneseVisit + "渡辺\n" + japaneseVisit +
                                   "伊藤\n";
    // The same header and visits in CP932 (夜間早朝の場合 and a name).
    const std::string cp932 = "ServiceKind,BodyCareBand,TwoCarers,TimeOfDayAddition,client\n"
                              "0,2,true,\x96\xe9\x8a\xd4\x91\x81\x92\xa9\x82\xcc\x8f\xea\x8d\x87,\x8d\xb2\x93\xa1\n";
    std::string utf16 = "\xFF\xFE";
    // The braces make a string of two characters, the letter and a zero byte; parentheses would
    // mean a count and a fill character. After the little-endian mark, S is thus stored as 53 00.
    for (const char c : std::string("ServiceKind\r\n0\r\n")) utf16 += std::string{c, '\0'};
    std::string utf16BigEndian;  // and without its mark
    // Here the zero byte comes first, so S is 00 53. With no mark in front, only this alternation
    // sets the file apart from the runs of nothing but zero bytes, which are expected to fail as
    // NotText.
    for (const char c : std::string("ServiceKind\r\n0\r\n")) utf16BigEndian += std::string{'\0', c};

    // Sizes are chosen around the limits. Visit is 11 bytes, so 201 of them after a stray quote
    // make 2211 bytes, well past the limit of 1000, and all 201 must still be coded. With a limit
    // of 15, a line of 15 x plus CRLF is read and rejected as an unknown item, while 16 x is
    // over-long; both rows are errors. 100000 commas followed by x make 100001 cells, the number
    // the message must give.
    const HostileFile files[] = {
        // Column names nearly a condition's: refused before any record.
        {"a letter missing", "ServiceKind,BodyCareBand,TwoCarer,TimeOfDayAddition\n" + Visit, Reading::Utf8,
         CsvReader::DefaultMaxRecordBytes, 2, {}, Nearly, {}, "3 列目「TwoCarer」は TwoCarers のつもりですか"},
        {"a letter missing in a long name", "ServiceKind,BodyCareBand,TwoCarers,TimeOfDayAddtion\n" + Visit,
         Reading::Utf8, CsvReader::DefaultMaxRecordBytes, 2, {}, Nearly, {}, "TimeOfDayAddition のつもり"},
        {"two letters swapped", "ServiceKind,BodyCareBand,TwoCraers\n0,2,true\n", Reading::Utf8,
         CsvReader::DefaultMaxRecordBytes, 2, {}, Nearly, {}, "3 列目「TwoCraers」は TwoCarers のつもり"},
        {"two characters swapped in a Japanese name", "サービス内容,身体介護中心時間,人２の介護員等\n0,2,○\n",
         Reading::Utf8, CsvReader::DefaultMaxRecordBytes, 2, {}, Nearly, {}, "２人の介護員等 のつもり"},
        {"a long name two edits off", "ServiceKind,BodyCareBand,TwoCarers,TimeOfDayAddition,EstablishmentAditon\n",
         Reading::Utf8, CsvReader::DefaultMaxRecordBytes, 2, {}, Nearly, {}, "EstablishmentAddition のつもり"},
        {"a long name swapped and missing a letter", "ServiceKind,BodyCareBand,ContinueLifeSuprot,TotalTimeOption\n",
         Reading::Utf8, CsvReader::DefaultMaxRecordBytes, 2, {}, Nearly, {}, "ContinueLifeSupport のつもり"},
        {"full-width letters", "ServiceKind,BodyCareBand,ＴｗｏＣａｒｅｒｓ,TimeOfDayAddition\n" + Visit,
         Reading::Utf8, CsvReader::DefaultMaxRecordBytes, 2, {}, Nearly},
        {"a no-break space after it", "ServiceKind,BodyCareBand,TwoCarers\u00A0,TimeOfDayAddition\n" + Visit,
         Reading::Utf8, CsvReader::DefaultMaxRecordBytes, 2, {}, Nearly},
        {"letter case", "servicekind,BodyCareBand,TwoCarers,TimeOfDayAddition\n" + Visit, Reading::Utf8,
         CsvReader::DefaultMaxRecordBytes, 2, {}, Nearly},
        {"plainly different columns are carried",
         "note,ServiceKind,利用者名,BodyCareBand,TwoCarers,TwoCarersMemo,TimeOfDayAddition\na,0,b,2,true,c,1\n",
         Reading::Utf8, CsvReader::DefaultMaxRecordBytes, 0, {Ok}},

        // A byte-order mark written twice.
        {"a doubled byte-order mark", "\xEF\xBB\xBF\xEF\xBB\xBF" + Header + Visit + Visit, Reading::Utf8,
         CsvReader::DefaultMaxRecordBytes, 0, Times(2, Ok), std::nullopt, {BatchProblem::ExtraByteOrderMarks}},

        // The encoding told from the whole file.
        {"自動: one bad byte keeps a UTF-8 file UTF-8", oneBadByte, Reading::Auto, CsvReader::DefaultMaxRecordBytes, 1,
         {Ok, Ok, "error", Ok, Ok, Ok}, std::nullopt, {}, "5 番目のセルに UTF-8 の文字として正しくないバイト"},
        {"a CP932 file read as UTF-8 says so", cp932, Reading::Utf8, CsvReader::DefaultMaxRecordBytes, 1, {"error"},
         std::nullopt, {BatchProblem::Utf8LooksLikeCp932}},
        {"the same file read as CP932", cp932, Reading::Cp932, CsvReader::DefaultMaxRecordBytes, 0, {Ok}},

        // Line ends of every kind.
        {"lone CRs after a LF header", Header + "0,2,true,1\r0,2,true,1\r0,2,true,1\r0,2,true,1\r", Reading::Utf8,
         CsvReader::DefaultMaxRecordBytes, 0, Times(4, Ok)},
        {"lone CRs throughout, a quoted cell among them",
         "ServiceKind,BodyCareBand,TwoCarers,TimeOfDayAddition,note\r0,2,true,1,\"a\rb\"\r0,2,true,1,x\r",
         Reading::Utf8, CsvReader::DefaultMaxRecordBytes, 0, Times(2, Ok)},

        // Stray quotes and the limit.
        {"a stray opening quote before more than the limit of good records", Header + "\"0,2,true,1\n" +
                                                                               Repeated(201, Visit),
         Reading::Utf8, 1000, 1, Joined({"error"}, Times(201, Ok)), std::nullopt, {},
         "2 行目で開いた引用符（\"）が上限の 1000 バイトを超えても閉じられていません"},
        {"a stray quote beyond the limit inside an over-long record",
         Header + "0,2,true," + std::string(2000, 'z') + "\"\n" + Repeated(52, Visit) + "\"\n", Reading::Utf8, 1000, 1,
         Joined(Joined({"error"}, Times(52, Ok)), {"error"}), std::nullopt, {}, "上限の 1000 バイトを超えています"},
        {"the limit counts no line end",
         "ServiceKind\r\n0\r\n" + std::string(15, 'x') + "\r\n" + std::string(16, 'x') + "\r\n0\r\n", Reading::Utf8,
         15, 1, {"warning", "error", "error", "warning"}, std::nullopt, {}, "リストに「" + std::string(15, 'x') + "」"},

        // Comma-dense records cost their own row only.
        {"a record made of commas", Header + Visit + std::string(100000, ',') + "x\n" + Visit, Reading::Utf8,
         CsvReader::DefaultMaxRecordBytes, 1, {Ok, "error", Ok}, std::nullopt, {}, "セルは 100001 個で"},
        // Empty cells alone are a spreadsheet's empty row, however many: no visit, no error.
        {"a row of empty cells only", Header + Visit + std::string(100000, ',') + "\n" + Visit, Reading::Utf8,
         CsvReader::DefaultMaxRecordBytes, 0, {Ok, "", Ok}, std::nullopt, {}, ""},

        // Headers that never end, and files that are no CSV text.
        {"a header with no line end ends at the limit", std::string(5000, 'h'), Reading::Utf8, 1000, 2, {},
         BatchProblem::HeaderTooLong},
        {"zero bytes", std::string(5000, '\0'), Reading::Utf8, 1000, 2, {}, BatchProblem::NotText},
        {"zero bytes, 自動", std::string(5000, '\0'), Reading::Auto, 1000, 2, {}, BatchProblem::NotText},
        {"UTF-16 (a spreadsheet's Unicode text)", utf16, Reading::Utf8, CsvReader::DefaultMaxRecordBytes, 2, {},
         BatchProblem::Utf16Text, {}, "UTF-16"},
        {"UTF-16, 自動", utf16, Reading::Auto, CsvReader::DefaultMaxRecordBytes, 2, {}, BatchProblem::Utf16Text},
        {"UTF-16 read as CP932", utf16, Reading::Cp932, CsvReader::DefaultMaxRecordBytes, 2, {},
         BatchProblem::Utf16Text},
        {"UTF-16 big-endian without a mark", utf16BigEndian, Reading::Utf8, CsvReader::DefaultMaxRecordBytes, 2, {},
         BatchProblem::Utf16Text, {}, "UTF-16"},
        {"UTF-16 big-endian without a mark, 自動", utf16BigEndian, Reading::Auto, CsvReader::DefaultMaxRecordBytes, 2,
         {}, BatchProblem::Utf16Text},

        // A huge wrong cell is quoted cut short.
        {"a huge wrong cell", "ServiceKind\n" + std::string(100000, 'x') + "\n0\n", Reading::Utf8,
         CsvReader::DefaultMaxRecordBytes, 1, {"error", "warning"}, std::nullopt, {},
         "リストに「" + std::string(40, 'x') + "…」という項目はありません"},
    };
    for (const HostileFile& f : files) {
        SCOPED_TRACE(f.label);
        const FileRun run = RunFile(f.input, f.reading, f.limit, true, CsvReader::DefaultChunkBytes);
        // One-byte reads put a boundary inside each CRLF, byte-order mark and multi-byte
        // character. Seven-byte reads drift against the 11-byte visits, so their boundaries fall
        // at different places in successive records.
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}}) {
            const FileRun plain = RunFile(f.input, f.reading, f.limit, false, chunk);
            EXPECT_EQ(plain.status, run.status) << "reads of " << chunk;
            EXPECT_EQ(plain.out, run.out) << "reads of " << chunk;
        }
        // A step at a time, stopping anywhere, changes nothing either.
        for (const std::size_t step : {std::size_t{1}, std::size_t{50}}) {
            // Reads are 16 bytes here, so the two step sizes lie on either side of one read.
            const FileRun stepped = RunFile(f.input, f.reading, f.limit, true, 16, step);
            EXPECT_EQ(stepped.status, run.status) << "steps of " << step;
            EXPECT_EQ(stepped.out, run.out) << "steps of " << step;
            EXPECT_EQ(stepped.report.summary.records, run.report.summary.records) << "steps of " << step;
        }
        EXPECT_EQ(run.status, f.status);
        EXPECT_EQ(Rows(run.out), f.rows);
        const BatchReport& r = run.report;
        EXPECT_EQ(r.failure.has_value(), f.failure.has_value());
        if (r.failure && f.failure) {
            EXPECT_EQ(r.failure->problem, *f.failure) << InJapanese(*r.failure);
        }
        std::vector<BatchProblem> notes;
        // Only the kinds are compared, but as a whole list: an extra, missing or reordered note
        // fails the case.
        for (const BatchMessage& note : r.notes) notes.push_back(note.problem);
        EXPECT_EQ(notes, f.notes);
        if (!f.saying.empty()) {
            // A refusal's own text comes first, then the first record error. With neither, the
            // string is empty and the search below fails, so a case that expects wording cannot
            // pass in silence.
            const std::string said = r.failure                          ? InJapanese(*r.failure)
                                     : r.summary.firstErrors.empty() ? std::string()
                                                                     : r.summary.firstErrors.front().message;
            EXPECT_NE(said.find(f.saying), std::string::npos) << said;
        }
        for (const auto& e : r.summary.firstErrors) {
            // size() counts bytes, and a Japanese character mostly takes three in UTF-8, so 400 is
            // room for about 130 of them.
            EXPECT_LT(e.message.size(), 400u) << "a message quotes a cell cut short";
            EXPECT_GT(e.line, 1u) << "each error names its line";
        }
    }
}

// --encoding auto says what it decided only when it decided.
TEST(HostileFiles, AutoTellsItsReadingOnlyWhenItChoseOne)
{
    EXPECT_TRUE(RunFile(Header + Visit, Reading::Auto, 1000, true, 64).report.encodingDecided);
    // The length is passed because the constructor from a plain literal would stop at the zero
    // byte and test the one-letter file "a" instead.
    EXPECT_FALSE(RunFile(std::string("a\0", 2), Reading::Auto, 1000, true, 64).report.encodingDecided);
    EXPECT_FALSE(RunFile(Header + Visit, Reading::Utf8, 1000, true, 64).report.encodingDecided);
}

}  // namespace
