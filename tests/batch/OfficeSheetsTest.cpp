// Month files as offices keep them: columns named in the window's words,
// ticks marked as on paper, and answers in the header's language.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "batch/Batch.h"
#include "batch/BatchTemplate.h"
#include "batch/ConditionFields.h"

namespace {

struct SheetRun {
    int status = 0;
    std::string out;
    BatchReport report;
};

SheetRun RunSheet(const std::string& input, TTextEncoding encoding = TTextEncoding::Utf8, bool shortcuts = true)
{
    BatchOptions options;
    options.encoding = encoding;
    options.shortcuts = shortcuts;
    StringSource in(input);
    StringSink out;
    SheetRun run;
    run.report = RunBatch(in, out, options);
    run.status = run.report.ExitStatus();
    run.out = out.Text();
    return run;
}

// The record as offices write it: 身体介護 of １時間以上１時間半未満 by two carers at 夜間早朝.
const std::string Visit = "佐藤,イ．身体介護が中心,１時間以上１時間半未満,○,夜間早朝の場合\r\n";
const std::string JapaneseAnswer = ",正常,111322,身体介護3･2人･夜朝,1460,\r\n";
const std::string JapaneseColumns = ",状態,サービスコード,サービス名称,単位数,メッセージ\r\n";

TEST(OfficeSheets, HeadersInTheWindowsWords)
{
    struct Case {
        const char* label;
        std::string header;  // before the line end; the record is Visit
        std::string output;  // the whole output; empty: refused
        std::optional<BatchProblem> failure = std::nullopt;
        std::string saying = {};
    };
    const std::string office = "利用者名,サービス内容,身体介護中心時間,２人の介護員等,時間帯加算";
    const Case cases[] = {
        {"Japanese names", office, office + JapaneseColumns + Visit.substr(0, Visit.size() - 2) + JapaneseAnswer},
        {"half-width digits and blanks around the names",
         "利用者名, サービス内容 ,　身体介護中心時間,2人の介護員等,時間帯加算\t",
         "利用者名, サービス内容 ,　身体介護中心時間,2人の介護員等,時間帯加算\t" + JapaneseColumns +
             Visit.substr(0, Visit.size() - 2) + JapaneseAnswer},
        {"mixed with English names: answered in Japanese", "利用者名,ServiceKind,身体介護中心時間,TwoCarers,時間帯加算",
         "利用者名,ServiceKind,身体介護中心時間,TwoCarers,時間帯加算" + JapaneseColumns +
             Visit.substr(0, Visit.size() - 2) + JapaneseAnswer},
        {"plainly different Japanese columns are the user's own",
         "利用者名,サービス内容,身体介護中心時間,２人の介護員等,時間帯加算,時間帯,備考,サービス提供日",
         ""},  // answered below: the record has other cells
        {"English and Japanese names of one column", "利用者名,サービス内容,ServiceKind,２人の介護員等,時間帯加算", "",
         BatchProblem::ConditionColumnTwice, "2 列目と 3 列目"},
        {"a character missing", "利用者名,サービス内容,身体介護中心時間,２人の介護員等,時間帯加", "",
         BatchProblem::NearlyAColumn, "5 列目「時間帯加」は 時間帯加算 のつもりですか"},
        {"a character missing at the end of a name with a digit",
         "利用者名,サービス内容,身体介護中心時間,２人の介護員,時間帯加算", "", BatchProblem::NearlyAColumn,
         "「２人の介護員」は ２人の介護員等 のつもり"},
        {"two characters swapped", "利用者名,サービス内容,身体介護中心時間,２人の介護員等,時間加帯算", "",
         BatchProblem::NearlyAColumn, "時間帯加算 のつもり"},
        {"a character doubled", "利用者名,サービス内容,身体介護中心時間,２人の介護員等,時間帯加加算", "",
         BatchProblem::NearlyAColumn, "時間帯加算 のつもり"},
        {"a character wrong", "利用者名,サービス内容,身体介護中心時間,２人の介護員等,事業者加算", "",
         BatchProblem::NearlyAColumn, "事業所加算 のつもり"},
        {"a blank inside a name", "利用者名,サービス 内容,身体介護中心時間,２人の介護員等,時間帯加算", "",
         BatchProblem::NearlyAColumn, "サービス内容 のつもり"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string input = c.header + "\r\n" + Visit;
        if (std::string(c.label).rfind("plainly", 0) == 0) input = c.header + "\r\n" + Visit.substr(0, Visit.size() - 2) + ",夜,メモ,12/01\r\n";
        const SheetRun run = RunSheet(input);
        const SheetRun plain = RunSheet(input, TTextEncoding::Utf8, false);
        EXPECT_EQ(plain.out, run.out) << "the shortcuts change nothing";
        EXPECT_EQ(run.report.failure.has_value(), c.failure.has_value());
        if (c.failure) {
            ASSERT_TRUE(run.report.failure);
            EXPECT_EQ(run.report.failure->problem, *c.failure);
            EXPECT_NE(InJapanese(*run.report.failure).find(c.saying), std::string::npos)
                << InJapanese(*run.report.failure);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "") << "a refused file writes nothing";
        } else if (!c.output.empty()) {
            EXPECT_EQ(run.status, 0) << InJapanese(run.report.failure.value_or(BatchMessage{}));
            EXPECT_EQ(run.out, c.output);
        } else {
            EXPECT_EQ(run.status, 0);
            EXPECT_NE(run.out.find(",夜,メモ,12/01" + JapaneseAnswer), std::string::npos) << run.out;
        }
    }
}

// A result file run through again has its five columns replaced in place,
// in either language; an English header's own Japanese-named columns stay its own.
TEST(OfficeSheets, AResultRunAgainIsReplacedInPlace)
{
    const std::string japanese = "利用者名,サービス内容,身体介護中心時間,２人の介護員等,時間帯加算\r\n" + Visit;
    const std::string english = "client,ServiceKind,BodyCareBand,TwoCarers,TimeOfDayAddition\r\nA,0,2,1,1\r\n";
    for (const std::string& input : {japanese, english}) {
        const SheetRun first = RunSheet(input);
        ASSERT_EQ(first.status, 0);
        const SheetRun again = RunSheet(first.out);
        EXPECT_EQ(again.status, 0);
        EXPECT_EQ(again.out, first.out);
        EXPECT_EQ(again.report.summary.replacedColumns.size(), 5u);
    }
    EXPECT_EQ(RunSheet(english).out,
              "client,ServiceKind,BodyCareBand,TwoCarers,TimeOfDayAddition,status,code,name,units,message\r\n"
              "A,0,2,1,1,ok,111322,身体介護3･2人･夜朝,1460,\r\n")
        << "an English header keeps its English output";
    const SheetRun own = RunSheet("ServiceKind,BodyCareBand,単位数\r\n0,2,x\r\n");
    EXPECT_EQ(own.out, "ServiceKind,BodyCareBand,単位数,status,code,name,units,message\r\n0,2,x,ok,111311,身体介護3,584,\r\n");
}

TEST(OfficeSheets, JapaneseAnswersInCp932)
{
    // 利用者名,サービス内容 / 佐藤,0 in CP932: the added columns and the status in CP932 too.
    const std::string input = "\x97\x98\x97\x70\x8e\xd2\x96\xbc,\x83\x54\x81\x5b\x83\x72\x83\x58\x93\xe0\x97\x65\r\n"
                              "\x8d\xb2\x93\xa1,2\r\n";
    const SheetRun run = RunSheet(input, TTextEncoding::Cp932);
    EXPECT_EQ(run.status, 0);
    const std::string status = "\x90\xb3\x8f\xed";  // 正常
    EXPECT_NE(run.out.find(",\x8f\xf3\x91\xd4,"), std::string::npos) << "状態";
    EXPECT_NE(run.out.find("," + status + ",118111,"), std::string::npos) << run.out;
}

// Ticks as offices mark them; anything else is named with the marks taken.
TEST(OfficeSheets, TickMarks)
{
    struct Case {
        const char* text;
        std::optional<bool> ticked;  // none: an error
    };
    const Case cases[] = {
        {"○", true},  {"〇", true},     {"◯", true},      {"●", true},     {"✓", true},      {"✔", true},
        {"レ", true}, {"有", true},     {"あり", true},   {"はい", true},  {"true", true},   {"TRUE", true},
        {"True", true}, {"1", true},    {"×", false},     {"無", false},   {"なし", false},  {"いいえ", false},
        {"false", false}, {"FALSE", false}, {"False", false}, {"0", false}, {"", false},
        {"yes", std::nullopt}, {"✗", std::nullopt}, {"2", std::nullopt}, {"○ ", std::nullopt},
        {"ﾚ", std::nullopt}, {"truee", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TSearchConditions conditions;
        conditions.TwoCarers = !c.ticked.value_or(false);
        TConditionTexts texts;
        const auto problem = SetConditionField(conditions, TConditionField::TwoCarers, c.text, "２人の介護員等", texts);
        if (c.ticked) {
            EXPECT_FALSE(problem) << InJapanese(*problem);
            EXPECT_EQ(conditions.TwoCarers, *c.ticked);
        } else {
            ASSERT_TRUE(problem);
            EXPECT_EQ(problem->problem, BatchProblem::NotABoolean);
            const std::string said = InJapanese(*problem);
            EXPECT_EQ(said.rfind("２人の介護員等: 「" + std::string(c.text) + "」", 0), 0u) << said;
            EXPECT_NE(said.find("○ 〇 ◯ ● ✓ ✔ レ 有 あり はい true 1"), std::string::npos) << said;
            EXPECT_NE(InEnglish(*problem).find("not ticked: × 無 なし いいえ false 0"), std::string::npos);
        }
    }
    // In a file: the bad mark costs its own record only.
    const SheetRun run = RunSheet("サービス内容,身体介護中心時間,２人の介護員等\r\n0,2,レ\r\n0,2,△\r\n0,2,\r\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("0,2,レ,正常,111321,"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("0,2,△,エラー,,,,２人の介護員等: 「△」は"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("0,2,,正常,111311,"), std::string::npos) << run.out;
}

// Minutes the window's box could not hold are an error naming the cell;
// everything it can hold keeps its answer.
TEST(OfficeSheets, MinutesPastTheBox)
{
    const SheetRun run = RunSheet("ServiceKind,BodyCareBand,BodyCareMinutes\n0,8,1000\n0,8,2400\n0,8,99999\n0,8,999\n"
                                  "0,8,240\n0,8,２４０\n0,8,-1\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.report.summary.errors, 3u);
    ASSERT_FALSE(run.report.summary.firstErrors.empty());
    EXPECT_EQ(run.report.summary.firstErrors[0].message, "BodyCareMinutes: 「1000」は画面の分の欄（3 文字まで）に入りません");
    EXPECT_NE(run.out.find("\n0,8,999,ok,111911,身体介護9,3157,\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n0,8,240,ok,111911,身体介護9,1082,\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n0,8,２４０,warning,"), std::string::npos) << "three wide characters fit the box";
}

// Visits by their clock times: the times answer what the record leaves
// empty; a cell that says otherwise wins, with a warning that tells what
// the times give; a start whose hours hold little of the visit is a
// warning that carries its code.
TEST(OfficeSheets, VisitsByTheirClockTimes)
{
    struct Case {
        const char* label;
        std::string record;  // under the header below
        std::string added;   // the five cells it gets
    };
    const std::string header = "利用者名,サービス内容,身体介護中心時間,時間帯加算,開始時刻,終了時刻\r\n";
    const std::string asWritten = "になりますが、書かれた値で検索しました。";
    const Case cases[] = {
        {"the times alone", "A,イ．身体介護が中心,,,18:30,19:40", "正常,111312,身体介護3･夜朝,730,"},
        {"a band that differs wins", "B,0,３０分以上１時間未満,,18:30,19:40",
         "警告,111212,身体介護2･夜朝,503,開始・終了時刻（18:30～19:40、70 分）からは身体介護中心時間「１時間以上１時間半未満」" +
             asWritten},
        {"no addition written where the start gives one", "C,0,,0,18:30,19:40",
         "警告,111311,身体介護3,584,開始・終了時刻（18:30～19:40、70 分）からは時間帯加算「夜間早朝の場合」" + asWritten},
        {"the same as the times: no warning", "D,0,１時間以上１時間半未満,夜間早朝の場合,18:30,19:40",
         "正常,111312,身体介護3･夜朝,730,"},
        {"a long visit that only starts in the hours", "E,0,,,7:50,8:50",
         "警告,111312,身体介護3･夜朝,730,開始時刻は加算の時間帯ですが、サービス提供時間の半分以上がその時間帯の外です。"
         "長時間のサービスでは加算を算定できないことがあります。確かめてください。"},
        {"an end alone", "F,0,,,,10:00", "エラー,,,,開始時刻: 開始時刻と終了時刻は両方とも書いてください（開始時刻が空です）"},
        {"a start that is no time", "G,0,,,9時半,10:00",
         "エラー,,,,開始時刻: 「9時半」は時刻として読めません。9:45、09:45、9:45:00、９：４５、9時45分、9:45 AM、"
         "午前 9:45、2027/01/15 9:45、0.40625（終わりは 24:00 も可） のように書いてください。"},
        {"no times: as ever", "H,0,2,,,", "正常,111311,身体介護3,584,"},
        {"four hours and five minutes", "I,0,,,8:00,12:05", "正常,111911,身体介護9,1082,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string input = header + c.record + "\r\n";
        const SheetRun run = RunSheet(input);
        EXPECT_EQ(run.out, header.substr(0, header.size() - 2) + JapaneseColumns + c.record + "," + c.added + "\r\n");
        EXPECT_EQ(RunSheet(input, TTextEncoding::Utf8, false).out, run.out);
    }
    // The same in English words.
    EXPECT_EQ(RunSheet("ServiceKind,StartTime,EndTime\n0,18:30,19:40\n0,23:30,0:30\n").out,
              "ServiceKind,StartTime,EndTime,status,code,name,units,message\n0,18:30,19:40,ok,111312,身体介護3･夜朝,730,\n"
              "0,23:30,0:30,ok,111313,身体介護3･深夜,876,\n");
}

// The engine's template, read by the engine: every record ok.
TEST(OfficeSheets, TheTemplateComesBackOk)
{
    for (const TTextEncoding encoding : {TTextEncoding::Utf8, TTextEncoding::Cp932}) {
        const SheetRun run = RunSheet(BatchTemplate(encoding), encoding);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.report.summary.records, run.report.summary.ok);
        EXPECT_GE(run.report.summary.records, 3u);
    }
    // The guide names each condition column once, with an example the batch reads.
    const auto guide = ColumnGuide();
    ASSERT_EQ(guide.size(), ConditionFields.size());
    for (std::size_t f = 0; f < guide.size(); ++f) {
        EXPECT_EQ(guide[f].japanese, ConditionFields[f].japanese);
        EXPECT_FALSE(guide[f].example.empty()) << guide[f].japanese;
    }
}

}  // namespace
