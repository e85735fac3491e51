/*
 * Runs the real program through its search, table, code and batch commands and compares exit
 * status, standard output and messages with literal text or with a second run that must answer
 * alike. Cli serves for plain arguments, Shell where a pipe or another locale is needed; both give
 * English messages unless the command line sets a locale. Status 0 means answered, 1 a search or
 * lookup without a result or a batch with records in error, and 2 a request that could not be
 * carried out. The tests share no state, but their runs use the same temporary file names and must
 * not overlap in one process. Some tests also read the read-me files under SOURCE_DIR.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <string>

#include "CliRunner.h"

namespace {

using namespace cli_test;

struct SearchCase {
    // Appended to "search " and split by the shell, so quotes inside matter: ' 24' keeps its blank
    // and '$FF' is not expanded as a variable.
    const char* args;
    int status;
    // Code, name and units separated by tabs, the units with a comma for thousands. A result
    // without a code starts with a tab, as for kind 2 with two carers. Empty where the status is
    // not 0.
    const char* out;
};

TEST(CliSearch, AnswersAndExitStatus)
{
    // Options take a position or the item's text, and the value may follow a blank or an equals
    // sign. The leading イ． of a kind may be left out, but a shortened text such as 身体介護 matches
    // nothing. Minutes separate two outcomes: 239 and ' 24' fit the three characters and are only
    // too low, which is a warning, while 1000 does not fit and is a usage error.
    const SearchCase cases[] = {
        {"--kind 0 --band 0", 0, "111111\t身体介護1\t254\n"},
        {"--kind イ．身体介護が中心 --band １時間以上１時間半未満 --two-carers --time-of-day 夜間早朝の場合", 0,
         "111322\t身体介護3･2人･夜朝\t1,460\n"},
        {"--kind 0 --band 2 --grade3 --time-of-day 2 --establishment 2", 0, "112561\t身体3･3級･深夜･事Ⅱ\t675\n"},
        {"--kind 0 --band 8 --minutes 870 --grade3", 0, "111931\t身体介護9･3級\t1,978\n"},
        {"--kind 0 --band 8 --minutes '$FF'", 0, "111911\t身体介護9\t1,082\n"},
        {"--kind 0 --band 1 --continue --total-time 2 --establishment 特定事業所加算Ⅰ", 0, "112085\t身2生3･事Ⅰ\t781\n"},
        {"--kind 0 --band 1 --continue --total-time 1.5時間以上2時間未満", 0, "115211\t身体2生活2\t568\n"},
        {"--kind 0 --band 8 --minutes 300 --continue --total-time 5.5時間以上6時間未満 --establishment 2", 0,
         "112871\t身9生1･事Ⅱ\t1,464\n"},
        {"--kind 0 --band 8 --minutes 999 --continue --total-time 2 --two-carers --time-of-day 2 --establishment 1", 0,
         "112444\t身9生3･2人･深夜･事Ⅰ\t12,262\n"},
        {"--kind 1 --life-band 1 --grade3 --establishment 1", 0, "118019\t生活3･3級･事Ⅰ\t245\n"},
        {"--kind=2 --establishment=3", 0, "118171\t通院等乗降介助･事Ⅲ\t110\n"},
        {"--kind 2 --two-carers", 0, "\t通院等乗降介助･2人\t200\n"},
        {"--kind 1 --life-band 0 --minutes 100", 0, "117211\t生活援助2\t229\n"},
        // Warnings: exit 1, the text on standard error.
        {"", 1, ""},
        {"--kind 0 --band 8 --minutes 239", 1, ""},
        {"--kind 0 --band 8 --minutes ' 24'", 1, ""},
        // Usage errors: exit 2.
        {"--kind 3", 2, ""},
        {"--kind 身体介護", 2, ""},
        {"--kind 身体介護が中心 --band 0", 0, "111111\t身体介護1\t254\n"},  // without its leading イ．
        {"--colour red", 2, ""},
        {"--band", 2, ""},
        {"--kind 0 --band 1 --continue --total-time 9時間以上", 2, ""},
        // Minutes the window's box could never hold (three characters) are no question.
        {"--kind 0 --band 8 --minutes 1000", 2, ""},
        {"--kind 0 --band 8 --minutes 99999", 2, ""},
        {"--kind 0 --band 8 --minutes ２４００", 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome run = Cli(std::string("search ") + c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, c.out);
        // The table holds no messages, so a failed search is only required to say something;
        // MessagesNameTheProblem looks at the wording.
        if (c.status != 0) {
            EXPECT_FALSE(run.err.empty());
        }
    }
}

// A visit by its clock times: the same answer as its band and addition;
// an option that differs wins, with a note of what the times give.
TEST(CliSearch, ByClockTimes)
{
    // From 18:30 to 19:40 is 70 minutes, which falls in band 2, one hour to under an hour and a
    // half, and in the evening addition, position 1. The expected text comes from a run with those
    // options, so the two ways of asking cannot drift apart.
    const Outcome byTimes = Cli("search --kind 0 --start 18:30 --end 19:40");
    EXPECT_EQ(byTimes.status, 0);
    EXPECT_EQ(byTimes.out, Cli("search --kind 0 --band 2 --time-of-day 1").out);
    // Nothing contradicts the times here, so no note may appear.
    EXPECT_EQ(byTimes.err, "");

    // Band 1 contradicts the 70 minutes and is kept, while the addition that was not given is
    // still filled in from the times.
    const Outcome differing = Cli("search --kind 0 --band 1 --start 18:30 --end 19:40");
    EXPECT_EQ(differing.status, 0);
    EXPECT_EQ(differing.out, Cli("search --kind 0 --band 1 --time-of-day 1").out);
    EXPECT_NE(differing.err.find("the times (18:30 to 19:40, 70 minutes) give --band '１時間以上１時間半未満'"),
              std::string::npos)
        << differing.err;

    // Three hours ending at 24:00, which is accepted as the end of the day. The answer stands with
    // status 0, and the doubt about the addition goes to standard error only.
    const Outcome check = Cli("search --kind 0 --start 21:00 --end 24:00");
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, Cli("search --kind 0 --band 6 --time-of-day 1").out);
    EXPECT_NE(check.err.find("the addition may not apply to a long visit"), std::string::npos) << check.err;

    // A minute written with one digit, a start without an end, and a visit of no length.
    for (const char* bad : {"--kind 0 --start 9:5 --end 10:00", "--kind 0 --start 9:00",
                            "--kind 0 --start 9:00 --end 9:00"}) {
        SCOPED_TRACE(bad);
        const Outcome run = Cli(std::string("search ") + bad);
        EXPECT_EQ(run.status, 2);
        // Only the row with 9:5 is held to its full message. For the others the check is that the
        // message goes straight on to an option name after the command.
        EXPECT_NE(run.err.find(std::string(bad).find("9:5") != std::string::npos ? "--start: '9:5' is no time of day"
                                                                               : "ippatsumaru-cli search: --"),
                  std::string::npos)
            << run.err;
    }
    EXPECT_NE(Cli("search --kind 0 --start 9:00").err.find("--end: give both --start and --end (--end is empty)"),
              std::string::npos);
    // With no kind the times give nothing: the search asks for the kind, as the window does.
    const Outcome noKind = Cli("search --start 9:00 --end 10:00");
    // Status 1 and the same text as a bare search: times without a kind are an unanswered search,
    // not a usage error.
    EXPECT_EQ(noKind.status, 1);
    EXPECT_EQ(noKind.err, Cli("search").err);
}

TEST(CliSearch, MessagesNameTheProblem)
{
    const std::string help = Cli("search --help").out;
    for (const char* items : {"--kind: 0 イ．身体介護が中心, 1 ロ．生活援助が中心, 2 ハ．通院等乗降介助",
                              "--life-band: 0 ３０分以上１時間未満, 1 １時間以上", "--time-of-day: 1 夜間早朝の場合, 2 深夜の場合",
                              "--establishment: 1 特定事業所加算Ⅰ, 2 特定事業所加算Ⅱ, 3 特定事業所加算Ⅲ"})
        EXPECT_NE(help.find(items), std::string::npos) << "search --help lists the items: " << items;
    // Compared whole, so this warning must come without the program name in front and with its
    // line break inside.
    EXPECT_EQ(Cli("search --kind 0 --band 8 --minutes 239").err,
              "For body care of four hours or more,\nenter 240 minutes or more.\n");
    EXPECT_NE(Cli("search --kind 3").err.find("--kind"), std::string::npos);
    EXPECT_NE(Cli("search --colour red").err.find("--colour"), std::string::npos);
    EXPECT_NE(Cli("search --time-of-day 昼間").err.find("--time-of-day"), std::string::npos);
    // 2400 would be enough minutes for the band, but its four characters do not fit, so the
    // message is about the length and not the value.
    EXPECT_NE(Cli("search --kind 0 --band 8 --minutes 2400").err.find("--minutes: '2400' does not fit"), std::string::npos);
}

TEST(CliTable, AllRowsInOrder)
{
    const Outcome run = Cli("table");
    // Stops here on failure, since the row checks below would only add noise.
    ASSERT_EQ(run.status, 0);
    std::istringstream lines(run.out);
    std::string line, first, last;
    int count = 0;
    // Takes the header off first, so that count covers data rows only.
    std::getline(lines, line);
    EXPECT_EQ(line, "code,name,units");
    while (std::getline(lines, line)) {
        // Tests for the first row and counts in one step; last is overwritten on each pass and
        // ends up as the final row.
        if (count++ == 0) first = line;
        last = line;
    }
    EXPECT_EQ(count, 1853);
    EXPECT_EQ(first, "111111,身体介護1,254");
    EXPECT_EQ(last, "118183,通院等乗降介助･3級･深夜･事Ⅲ,116");
    // The line breaks at both ends make this match a whole row. Search prints the same units as
    // 1,460; here a comma would split the cell.
    EXPECT_NE(run.out.find("\n111322,身体介護3･2人･夜朝,1460\n"), std::string::npos) << "units as plain digits";
    EXPECT_NE(run.out.find("\n114000,緊急時訪問介護加算,\n"), std::string::npos) << "an addition-only row has none";
}

TEST(CliCode, ReverseLookup)
{
    // run is used again further down, so the comparisons with full-width digits must come before
    // the next lookup replaces its output.
    Outcome run = Cli("code 111322");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "111322\t身体介護3･2人･夜朝\t1,460\n"
              "kind \"イ．身体介護が中心\", band \"１時間以上１時間半未満\", \"２人の介護員等の場合チェック\", "
              "\"夜間早朝の場合\"\n");

    EXPECT_EQ(Cli("code １１１３２２").out, run.out) << "full-width digits, as every lookup box takes them";
    EXPECT_EQ(Cli("code 11１3２2").out, run.out);

    run = Cli("code 115311");
    EXPECT_NE(run.out.find("total time option 3 \"2時間以上\""), std::string::npos) << run.out;

    // A code that no search gives is still found: the status is 0, but the units are missing and a
    // remark stands in place of the conditions.
    run = Cli("code 114000");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "114000\t緊急時訪問介護加算\nan addition-only row: no search composes it\n");

    run = Cli("code 112211");
    EXPECT_EQ(run.status, 1) << "a skipped counter value is no code";
    EXPECT_NE(run.err.find("112211"), std::string::npos);
}

TEST(CliBatch, GoodAndBadRecordsSideBySide)
{
    // Ten records with one trouble each among good ones, in a file with a byte-order mark and CRLF
    // line ends. The mark, the line ends and the cells as typed must all come back in the output.
    const std::string input =
        "\xEF\xBB\xBF"
        "visit,ServiceKind,BodyCareBand,BodyCareMinutes,TwoCarers,TimeOfDayAddition,EstablishmentAddition,client\r\n"
        "12/01,0,2,,true,夜間早朝の場合,,\"Sato, \"\"Hana\"\"\"\r\n"
        "12/02,4,0,,,,,A\r\n"  // position outside the list
        "12/03,0,8,300,,,特定事業所加算Ⅱ,B\r\n"
        "12/04,0,特別,,,,,C\r\n"                  // unknown item text
        "12/05,ハ．通院等乗降介助,,,yes,,,D\r\n"  // not a Boolean
        "12/06,0,0,,,,,\"E\"x\r\n"                // malformed quote
        "12/07,0,0,,,,\r\n"                       // one cell short
        "12/08,0,8, 24,,,,F\r\n"                  // a warning is not an error
        "12/09,0,0,,,,,\xE8\xBA\r\n"              // not UTF-8
        "12/10,1,,,,,,\"two\r\nlines\"\r\n";
    const Outcome run = Cli("batch", input);
    EXPECT_EQ(run.status, 1);
    // The user's cells return first and the five result cells follow. The short record 12/07 is
    // filled up with one empty cell, so that its status still lands in the status column. The
    // malformed "E"x comes back quoted as a whole with its quotes doubled, and the stray bytes E8
    // BA pass through unchanged. Messages holding a quote or a line break are quoted.
    const std::string expected =
        "\xEF\xBB\xBF"
        "visit,ServiceKind,BodyCareBand,BodyCareMinutes,TwoCarers,TimeOfDayAddition,EstablishmentAddition,client,"
        "status,code,name,units,message\r\n"
        "12/01,0,2,,true,夜間早朝の場合,,\"Sato, \"\"Hana\"\"\",ok,111322,身体介護3･2人･夜朝,1460,\r\n"
        "12/02,4,0,,,,,A,error,,,,ServiceKind: 位置 4 はリストの範囲（-1 ～ 2）の外です\r\n"
        "12/03,0,8,300,,,特定事業所加算Ⅱ,B,ok,112859,身体9･事Ⅱ,1373,\r\n"
        "12/04,0,特別,,,,,C,error,,,,BodyCareBand: リストに「特別」という項目はありません\r\n"
        "12/05,ハ．通院等乗降介助,,,yes,,,D,error,,,,TwoCarers: 「yes」はチェックの印として読めません（チェックありは ○ 〇 ◯ ● ✓ ✔ レ 有 あり はい true 1、"
        "なしは × 無 なし いいえ false 0 か空欄）\r\n"
        "12/06,0,0,,,,,\"\"\"E\"\"x\",error,,,,\"レコードの引用符（\"\"）の使い方が正しくありません\"\r\n"
        "12/07,0,0,,,,,,error,,,,レコードのセルは 7 個で、見出しの 8 個と合いません\r\n"
        "12/08,0,8, "
        "24,,,,F,warning,,,,\"4時間以上サービスの身体介護中心提供時間には、\r\n240分以上を入力してください。\"\r\n"
        "12/09,0,0,,,,,\xE8\xBA,error,,,,8 番目のセルに UTF-8 の文字として正しくないバイトがあります\r\n"
        "12/"
        "10,1,,,,,,\"two\r\nlines\",warning,,,,"
        "\"サービスコードが取得出来ませんでした。\r\n検索条件を見直してください。\"\r\n";
    EXPECT_EQ(run.out, expected);
    // The summary names the first errors by record and line, as the windows do.
    EXPECT_NE(run.err.find("ippatsumaru-cli batch: First errors:\n"
                           "ippatsumaru-cli batch:   record 2 (line 3): ServiceKind: 位置 4 はリストの範囲（-1 ～ 2）の外です\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("  record 9 (line 10): 8 番目のセルに"), std::string::npos) << run.err;
    // The LC_ALL set before the program overrides the one Shell exports, for this command only.
    const Outcome japanese = Shell("LC_ALL=ja_JP.UTF-8 \"$CLI\" batch", input);
    EXPECT_NE(japanese.err.find("ippatsumaru-cli batch: 最初のエラー：\n"
                                "ippatsumaru-cli batch:   2 件目（3 行目）：ServiceKind: 位置 4 は"),
              std::string::npos)
        << japanese.err;
}

// --bom starts a UTF-8 result with the mark Excel needs, whatever the
// input had; the windows and the page always write one.
TEST(CliBatch, AByteOrderMarkWhenAsked)
{
    const std::string mark = "\xEF\xBB\xBF";
    EXPECT_EQ(Cli("batch --bom", "ServiceKind\n2\n").out, mark + "ServiceKind,status,code,name,units,message\n2,ok,118111,通院等乗降介助,100,\n");
    // An input that already starts with the mark must not come out with two.
    EXPECT_EQ(Cli("batch --bom", mark + "ServiceKind\n2\n").out, Cli("batch --bom", "ServiceKind\n2\n").out);
    EXPECT_EQ(Cli("batch", "ServiceKind\n2\n").out.rfind(mark, 0), std::string::npos) << "as the input, unless asked";
    // The mark belongs to UTF-8, so with CP932 the option adds nothing.
    EXPECT_EQ(Cli("batch --bom --encoding cp932", "ServiceKind\n2\n").out.rfind(mark, 0), std::string::npos);
}

// A Shift_JIS export read as UTF-8 is told how to read it, in either language.
TEST(CliBatch, TheOtherEncodingIsNamed)
{
    // The bytes that are not UTF-8 stand in the header here, which refuses the whole file with
    // status 2. In a data cell they would cost only that record.
    const std::string sjis = "\x97\x98\x97\x70\x8e\xd2\x96\xbc,ServiceKind\n\x8d\xb2\x93\xa1,2\n";
    const Outcome english = Cli("batch", sjis);
    EXPECT_EQ(english.status, 2);
    EXPECT_NE(english.err.find("read it with --encoding cp932 or --encoding auto"), std::string::npos) << english.err;
    const Outcome japanese = Shell("LC_ALL=ja_JP.UTF-8 \"$CLI\" batch", sjis);
    EXPECT_NE(japanese.err.find("--encoding cp932 か --encoding auto を付けて読み込み直してください"), std::string::npos)
        << japanese.err;
    // The README's first batch example reads a file, either encoding.
    std::ifstream readme(std::string(SOURCE_DIR) + "/README.md", std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from reading the line as a
    // function declaration.
    const std::string text((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
    const std::size_t first = text.find("ippatsumaru-cli batch <");
    const std::size_t firstAuto = text.find("ippatsumaru-cli batch --encoding auto <");
    ASSERT_NE(firstAuto, std::string::npos);
    // The two search texts cannot match the same place, because "<" must follow "batch" directly
    // in the first. A read-me without the plain form passes as well.
    EXPECT_TRUE(first == std::string::npos || firstAuto < first) << "the first example on a file is --encoding auto";
}

// Condition columns that the header leaves out count as not given, and the output takes over the
// plain line feeds of the input.
TEST(CliBatch, LineFeedsMissingColumnsAndOnlyGoodRecords)
{
    const Outcome run = Cli("batch", "ServiceKind,LifeSupportBand\n1,1\n2,\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "ServiceKind,LifeSupportBand,status,code,name,units,message\n"
                       "1,1,ok,117311,生活援助3,291,\n"
                       "2,,ok,118111,通院等乗降介助,100,\n");
}

// Records are answered from the outcomes of earlier records with the same
// condition cells. A record whose cells hold unit separators must not be
// taken for a quoted record with the same cells, nor the other way round.
TEST(CliBatch, RepeatedConditionsGetTheirOwnAnswer)
{
    // Kind 0 followed by ten unit separators, which names no item, whereas a bare 0 is a valid
    // kind that merely finds no code for lack of a band.
    const std::string odd = "0" + std::string(10, '\x1f');
    const Outcome run = Cli("batch", "client,ServiceKind\n"
                                     "a,\"0\"\n"
                                     "b," +
                                         odd +
                                         "\n"
                                         "c,0\n"
                                         "d,\"" +
                                         odd + "\"\n");
    // The two records with the odd cell are errors; the two warnings alone would leave the status
    // at 0.
    EXPECT_EQ(run.status, 1);
    const std::string noCode =
        ",warning,,,,\"サービスコードが取得出来ませんでした。\r\n検索条件を見直してください。\"\n";
    const std::string noItem = ",error,,,,ServiceKind: リストに「" + odd + "」という項目はありません\n";
    // Answers must alternate between a and c on one side and b and d on the other, whether the
    // cell was quoted or not. An answer remembered under the wrong cells would swap a warning for
    // an error. Quotes that a cell does not need are dropped on output.
    EXPECT_EQ(run.out, "client,ServiceKind,status,code,name,units,message\n"
                       "a,0" +
                           noCode + "b," + odd + noItem + "c,0" + noCode + "d," + odd + noItem);
}

TEST(CliBatch, Cp932FileInAndOut)
{
    const std::string utf8 = "日付,ServiceKind,BodyCareBand,TwoCarers,TimeOfDayAddition,利用者\r\n"
                             "12/01,イ．身体介護が中心,１時間以上１時間半未満,1,夜間早朝の場合,佐藤\r\n"
                             "12/02,ロ．生活援助が中心,,,,鈴木\r\n";
    // The input is converted on the way in and the result on the way out, so the expected text can
    // stay in UTF-8. The status is that of the last iconv, which fails if the bytes it gets are
    // not valid CP932.
    const Outcome run =
        Shell("iconv -f UTF-8 -t CP932 | \"$CLI\" batch --encoding cp932 | iconv -f CP932 -t UTF-8", utf8);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(
        run.out,
        "日付,ServiceKind,BodyCareBand,TwoCarers,TimeOfDayAddition,利用者,status,code,name,units,message\r\n"
        "12/01,イ．身体介護が中心,１時間以上１時間半未満,1,夜間早朝の場合,佐藤,ok,111322,身体介護3･2人･夜朝,1460,\r\n"
        "12/02,ロ．生活援助が中心,,,,鈴木,warning,,,,\"サービスコードが取得出来ませんでした。\r\n"
        "検索条件を見直してください。\"\r\n");

    // The half-width middle dot is the single byte A5 in the file written.
    const Outcome raw =
        Shell("iconv -f UTF-8 -t CP932 | \"$CLI\" batch --encoding cp932 | od -An -tx1 | tr -d '\\n'", utf8);
    EXPECT_NE(raw.out.find("8c ec 33 a5 32 90 6c a5 96 e9 92 a9"), std::string::npos) << raw.out;
}

TEST(CliBatch, Cp932InvalidBytesAreAnErrorRecord)
{
    // In CP932 the byte 81 opens a two-byte character, and the line ends before the second byte
    // comes.
    const Outcome run = Cli("batch --encoding cp932", "ServiceKind,x\n0,\x81\n2,ok\n");
    EXPECT_EQ(run.status, 1);
    // The message is itself written in CP932, as the whole output is, while the bad byte is
    // returned as it came. The next record is answered normally, so the line end was not swallowed
    // as the missing second byte.
    EXPECT_EQ(run.out,
              "ServiceKind,x,status,code,name,units,message\n"
              "0,\x81,error,,,,2 \x94\xd4\x96\xda\x82\xcc\x83\x5a\x83\x8b\x82\xc9 CP932 \x82\xcc\x95\xb6\x8e\x9a"
              "\x82\xc6\x82\xb5\x82\xc4\x90\xb3\x82\xb5\x82\xad\x82\xc8\x82\xa2\x83\x6f\x83\x43\x83\x67\x82\xaa"
              "\x82\xa0\x82\xe8\x82\xdc\x82\xb7\n"
              "2,ok,ok,118111,\x92\xCA\x89\x40\x93\x99\x8F\xE6\x8D\x7E\x89\xEE\x8F\x95,100,\n");
}

// The plain path and a memory that starts over are reachable from the
// command line (for comparing builds by hand), and give the same bytes.
TEST(CliBatch, ThePlainPathGivesTheSameBytes)
{
    std::string input = "note,ServiceKind,BodyCareBand,BodyCareMinutes,LifeSupportBand\n";
    // Minutes run from 200 to 269 and then start over, so every set of conditions comes back after
    // 70 records, four or five times in all. Those up to 239 give a warning and the rest can give
    // a code. Every second record quotes its band, which brings both ways of writing a cell into
    // the comparison.
    for (int i = 0; i < 300; ++i)
        input += std::to_string(i) + ",0," + (i % 2 == 0 ? "8" : "\"8\"") + "," + std::to_string(200 + i % 70) + ",\n";
    // The unit separator sits at the end of one cell in the first record and alone in the next
    // cell in the second. Joined with that same character, both would read as 240 followed by two
    // separators, so the pair shows whether cells are really kept apart.
    input += "x,0,8,240\x1f,\nx,0,8,240,\x1f\n";
    // Three entries are far fewer than the 70 different sets of minutes, so the memory has to
    // start over many times during the run.
    const Outcome fast = Cli("batch --memory-entries 3", input);
    const Outcome plain = Cli("batch --no-shortcuts", input);
    EXPECT_EQ(fast.status, 1);
    EXPECT_EQ(fast.status, plain.status);
    EXPECT_EQ(fast.out, plain.out);
    // Standard error is compared too, so the counts and the first errors must not depend on the
    // path taken.
    EXPECT_EQ(fast.err, plain.err);
    EXPECT_EQ(Cli("batch --memory-entries -1", input).status, 2);
}

// All of these are refused with status 2. A template has no input to tell an encoding from, so
// auto makes no sense with it, and --columns and --template each ask for a different output.
TEST(CliBatch, NoHeaderOrBadOptions)
{
    EXPECT_EQ(Cli("batch", "").status, 2);
    EXPECT_EQ(Cli("batch --encoding latin1", "a\n").status, 2);
    EXPECT_EQ(Cli("batch --fast", "a\n").status, 2);
    EXPECT_EQ(Cli("nonsense").status, 2);
    EXPECT_EQ(Cli("batch --template --encoding auto").status, 2);
    EXPECT_EQ(Cli("batch --columns --template").status, 2);
}

// The read-mes show the columns as the engine describes them, word for word.
TEST(CliBatch, TheReadMesShowTheColumnsAsTheEngineDoes)
{
    const std::string table = Cli("batch --columns").out;
    // Needed before the loop: an empty table would be found in any text, and both read-mes would
    // pass.
    ASSERT_NE(table.find("| ２人の介護員等 | TwoCarers |"), std::string::npos) << table;
    for (const char* name : {"README.md", "dist/windows/README.txt"}) {
        std::ifstream file(std::string(SOURCE_DIR) + "/" + name, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The Windows read-me indents its lines by two spaces.
        std::string indented;
        std::istringstream lines(table);
        // getline drops the line end, so it is put back after the two blanks are added in front.
        for (std::string line; std::getline(lines, line);) indented += "  " + line + "\n";
        // Either form will do for either file. The table must appear as one unbroken run of text,
        // so a changed word or a missing row fails.
        EXPECT_TRUE(text.find(table) != std::string::npos || text.find(indented) != std::string::npos)
            << name << " shows another table than batch --columns prints";
    }
}

// The template starts a month file: every condition column in Japanese, a
// visit of each kind, each answered ok, in either encoding.
TEST(CliBatch, TheTemplateRunsClean)
{
    // The template is made and read back with the same encoding, so what one command writes the
    // other must accept.
    for (const char* encoding : {"utf-8", "cp932"}) {
        SCOPED_TRACE(encoding);
        const Outcome made = Cli(std::string("batch --template --encoding ") + encoding);
        // Without a template the checks below would run on an empty input.
        ASSERT_EQ(made.status, 0) << made.err;
        // Compares two truth values: the mark must be there for UTF-8 and must be missing for
        // CP932.
        EXPECT_EQ(made.out.rfind("\xEF\xBB\xBF", 0) == 0, std::string(encoding) == "utf-8") << "a mark for UTF-8 only";
        EXPECT_NE(made.out.find("\r\n"), std::string::npos);
        const Outcome run = Cli(std::string("batch --encoding ") + encoding, made.out);
        EXPECT_EQ(run.status, 0) << run.err;
        // The status would be 0 with warnings as well, so the summary line is what proves that all
        // seven visits were answered ok.
        EXPECT_NE(run.err.find("7 records read: 7 ok, 0 with a warning, 0 in error"), std::string::npos) << run.err;
    }
    EXPECT_EQ(Cli("batch --template").out, Cli("batch --template --encoding utf-8").out) << "UTF-8 unless told";
    const std::string utf8 = Cli("batch --template").out;
    for (const char* column : {"利用者名", "サービス内容", "身体介護中心時間", "身体介護中心提供時間", "生活援助中心時間",
                               "引き続き生活援助", "サービス提供全体時間", "２人の介護員等", "３級介護訪問員", "時間帯加算",
                               "事業所加算", "開始時刻", "終了時刻"}) {
        // Looks only at the text before the first carriage return, which is the header line; a
        // name that turned up in a data row does not count.
        EXPECT_NE(utf8.substr(0, utf8.find('\r')).find(column), std::string::npos) << column;
    }
    for (const char* kind : {"イ．身体介護が中心", "ロ．生活援助が中心", "ハ．通院等乗降介助"})
        EXPECT_NE(utf8.find(kind), std::string::npos) << kind;
}

}  // namespace

namespace {

// Every message of every command in the user's language: Japanese where the
// locale is Japanese, English otherwise; the output stays the same bytes.
TEST(CliLanguage, JapaneseWhereTheLocaleIsJapanese)
{
    struct Case {
        // Placed after the program name and read by the shell, so a row may hold a redirection
        // such as < /dev/null.
        const char* command;
        const char* english;
        const char* japanese;
    };
    // The first row has no command at all and must get the usage text on standard error. The
    // phrases are only parts of the messages, chosen to differ between the languages.
    const Case cases[] = {
        {"", "usage: ippatsumaru-cli COMMAND", "使い方: ippatsumaru-cli コマンド"},
        {"nonsense", "unknown command nonsense", "nonsense というコマンドはありません"},
        {"search --colour red", "unknown option --colour", "--colour というオプションはありません"},
        {"search --band", "option --band needs a value", "オプション --band には値が必要です"},
        {"search --kind 3", "--kind: position 3 is outside the list", "--kind: 位置 3 はリストの範囲"},
        {"search --kind 0", "The service code could not be found.", "サービスコードが取得出来ませんでした。"},
        {"table extra", "takes no arguments, not extra", "引数はとりません（extra があります）"},
        {"code 999999", "no service code 999999 in the table", "サービスコード 999999 はありません"},
        {"batch --encoding latin1", "--encoding takes utf-8, cp932 or auto", "--encoding には utf-8、cp932、auto"},
        {"batch < /dev/null", "the input is empty", "ファイルが空です"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string run = std::string("\"$CLI\" ") + c.command;
        // Left as it is, the command runs under the C.UTF-8 that Shell exports, which gives
        // English.
        const Outcome english = Shell(run);
        const Outcome japanese = Shell("LC_ALL=ja_JP.UTF-8 " + run);
        // LC_ALL outranks LANG, so the value Shell exports must be unset before LANG can have an
        // effect.
        const Outcome byLang = Shell("unset LC_ALL; LANG=ja_JP.UTF-8 " + run);
        EXPECT_NE(english.err.find(c.english), std::string::npos) << english.err;
        EXPECT_NE(japanese.err.find(c.japanese), std::string::npos) << japanese.err;
        EXPECT_NE(byLang.err.find(c.japanese), std::string::npos) << "LANG alone: " << byLang.err;
        // The language may change the wording on standard error, but not the status or the output
        // of these commands.
        EXPECT_EQ(english.status, japanese.status);
        EXPECT_EQ(english.out, japanese.out);
    }
    const Outcome summary = Shell("LC_ALL=ja_JP.UTF-8 \"$CLI\" batch", "ServiceKind\n2\n");
    EXPECT_NE(summary.err.find("1 件を読み込みました（正常 1 件、警告 0 件、エラー 0 件）。"), std::string::npos) << summary.err;
    // For a code that is found, the conditions on standard output do follow the language: item
    // texts joined by ／, without the English words kind and band that ReverseLookup expects.
    const Outcome code = Shell("LC_ALL=ja_JP.UTF-8 \"$CLI\" code 111322");
    EXPECT_EQ(code.out, "111322\t身体介護3･2人･夜朝\t1,460\nイ．身体介護が中心／１時間以上１時間半未満／２人の介護員等／夜間早朝の場合\n");
}

}  // namespace
