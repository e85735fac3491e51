/*
 * Drives the command-line program into full disks, closed pipes, unreadable or malformed input and
 * bad options, and checks the exit status, the error text and the bytes written. Many faults are
 * rows of one table that a single loop passes to Shell; those that need a computed cut, a built
 * locale or a comparison of two runs have tests of their own. Shell keeps input and captured
 * streams in temporary files named after the process id, so runs within one process must follow
 * one another. Messages are matched in English because Shell sets the locale to C.UTF-8.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CliRunner.h"

namespace {

using namespace cli_test;

// An empty part is found in any text, so a row whose message is "" checks nothing on standard
// error.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A fault, the command that meets it, and what the person must see: the
// exit status, a phrase of the message on standard error, and the exact
// output (nullptr: not checked).
struct FaultCase {
    // Goes into SCOPED_TRACE, so a failed check names its row.
    const char* label;
    // Shell wraps this in parentheses and redirects the whole group, so a redirection written
    // here, such as >/dev/full or < /, takes precedence for its own command.
    const char* pipeline;  // $CLI is the program
    // A std::string and not a char pointer, because the UTF-16 and PK rows hold NUL bytes and are
    // built with an explicit length of 6; without it they would end at the first NUL.
    std::string input;
    // The status of the whole pipeline, not always the program's own: the closed-pipe rows end in
    // "exit 0", so there the message has to prove the failure.
    int status;
    const char* message;
    // An empty string is a check too: it demands that nothing was written to standard output.
    const char* output;
};

// Builds input whose answers cannot fit into a pipe. With 200000 records of 4 bytes the input
// alone is about 800 KB and the output is longer still, so the program is still writing when "head
// -c 1" has taken its byte and gone. A small count could be written whole before the pipe closes,
// and no error would show.
std::string ManyRecords(int count)
{
    std::string text = "ServiceKind,BodyCareBand\n";
    for (int i = 0; i < count; ++i) text += "0,2\n";
    return text;
}

// Only the middle record breaks a limit of 100 bytes: it is 6 + 500 = 506 bytes long, while the
// header has 27 and the others 5 or fewer. The expected output shows its cells left empty, not cut
// short, and the record after it answered as usual, so the reader must find the next line start
// after giving up on a record.
const std::string Oversized =
    std::string("id,ServiceKind,BodyCareBand\n") + "a,0,2\n" + "b,0,2," + std::string(500, 'x') + "\n" + "c,2,\n";

TEST(CliFaults, EachFaultIsReportedWithItsStatus)
{
    const FaultCase cases[] = {
        {"batch to a full disk", "\"$CLI\" batch >/dev/full", "ServiceKind,BodyCareBand\n0,2\n", 2,
         "cannot write the output: No space left on device", nullptr},
        {"search to a full disk", "\"$CLI\" search --kind 0 --band 0 >/dev/full", "", 2, "No space left on device",
         nullptr},
        {"table to a full disk", "\"$CLI\" table >/dev/full", "", 2, "No space left on device", nullptr},
        {"code to a full disk", "\"$CLI\" code 111111 >/dev/full", "", 2, "No space left on device", nullptr},
        {"a closed pipe", "{ \"$CLI\" batch; echo \"status $?\" >&2; } | head -c 1 >/dev/null; exit 0",
         ManyRecords(200000), 0, "cannot write the output: Broken pipe", nullptr},
        {"a closed pipe after a table", "{ \"$CLI\" table; echo \"status $?\" >&2; } | head -c 1 >/dev/null; exit 0",
         "", 0, "cannot write the output: Broken pipe\nstatus 2", nullptr},
        {"unreadable input", "\"$CLI\" batch < /", "", 2, "cannot read the input: Is a directory", ""},
        {"a record over the limit among good ones", "\"$CLI\" batch --max-record-bytes 100", Oversized, 1,
         "3 records read: 2 ok, 0 with a warning, 1 in error.",
         "id,ServiceKind,BodyCareBand,status,code,name,units,message\n"
         "a,0,2,ok,111311,身体介護3,584,\n"
         ",,,error,,,,レコードが上限の 100 バイトを超えています\n"
         "c,2,,ok,118111,通院等乗降介助,100,\n"},
        {"a header over the limit", "\"$CLI\" batch --max-record-bytes 10", "ServiceKind,BodyCareBand\n0,2\n", 2,
         "the header line goes on past the limit of 10 bytes (--max-record-bytes)", ""},
        {"a stray quote swallowing lines", "\"$CLI\" batch",
         "note,ServiceKind\n\"Sato,0\nSuzuki,1\nTanaka\",2\nIto,2\n", 0,
         "The 2 records came from 5 lines: quoted cells hold line breaks; the first such record starts on line 2.",
         nullptr},
        {"extra cells stay after the added ones", "\"$CLI\" batch", "ServiceKind,note\n2,a,extra,more\n", 1,
         "1 in error.",
         "ServiceKind,note,status,code,name,units,message\n"
         "2,a,error,,,,レコードのセルは 4 個で、見出しの 2 個と合いません,extra,more\n"},
        {"condition columns in the wrong case", "\"$CLI\" batch", "servicekind,bodycareband\n0,2\n", 2,
         "the header's column 1, 'servicekind', looks like the condition column ServiceKind: write ServiceKind "
         "exactly if it is that condition",
         ""},
        {"a column name with a blank", "\"$CLI\" batch", "Service Kind\n0\n", 2,
         "looks like the condition column ServiceKind", ""},
        {"a column name nearly a condition's", "\"$CLI\" batch", "ServiceKind,BodyCareBand,TwoCarer\n0,2,true\n", 2,
         "the header's column 3, 'TwoCarer', looks like the condition column TwoCarers", ""},
        {"UTF-16 text", "\"$CLI\" batch", std::string("\xFF\xFES\0e\0", 6), 2,
         "the input is UTF-16 text (a spreadsheet's \"Unicode text\")", ""},
        {"CP932 read as UTF-8", "\"$CLI\" batch", "client,ServiceKind\n\x8d\xb2\x93\xa1,\x83\x43\x81\x44\n", 1,
         "warning: the input was read as UTF-8, but fewer of its lines would be wrong read as CP932; if many "
         "records are errors, read it with --encoding cp932",
         nullptr},
        {"no header line", "\"$CLI\" batch", "0,2\n1,1\n", 2,
         "no header found: none of lines 1 to 2 names a condition column", ""},
        {"a one-line file with no header", "\"$CLI\" batch", "0,2\n", 2, "no column of the header line is a condition column",
         ""},
        {"a UTF-8 byte-order mark read as CP932", "\"$CLI\" batch --encoding cp932", "\xEF\xBB\xBFServiceKind\n0\n", 2,
         "read it with --encoding utf-8", ""},
        {"a condition column given twice", "\"$CLI\" batch", "ServiceKind,BodyCareBand,ServiceKind\n0,2,1\n", 2,
         "the column ServiceKind is given twice (columns 1 and 3)", ""},
        {"a file run through before", "\"$CLI\" batch",
         "ServiceKind,status,BodyCareBand,message,code,name,units\n0,old,2,old,1,n,9\n", 0,
         "The input's columns status, code, name, units, message were replaced.",
         "ServiceKind,status,BodyCareBand,message,code,name,units\n0,ok,2,,111311,身体介護3,584\n"},
        {"a column of the user's that shares an output column's name", "\"$CLI\" batch", "name,ServiceKind\nSato,2\n",
         2, "the header has name (column 1), a name the batch writes its result into", ""},
        {"some output columns only", "\"$CLI\" batch", "ServiceKind,status,BodyCareBand,message\n0,old,2,old\n", 2,
         "the header has status (column 2), message (column 4)", ""},
        {"an output column twice", "\"$CLI\" batch", "status,ServiceKind,status\nold1,2,old2\n", 2,
         "the column status is given twice (columns 1 and 3), and the batch writes its result into a column of that "
         "name",
         ""},
        {"blank lines are skipped and counted", "\"$CLI\" batch", "ServiceKind,BodyCareBand\n\n0,2\r\n\n", 0,
         "1 record read: 1 ok, 0 with a warning, 0 in error.\n"
         "ippatsumaru-cli batch: 2 blank lines skipped.",
         "ServiceKind,BodyCareBand,status,code,name,units,message\n0,2,ok,111311,身体介護3,584,\n"},
        {"with one column an empty line is a record", "\"$CLI\" batch", "ServiceKind\n2\n\n", 0,
         "2 records read: 1 ok, 1 with a warning, 0 in error.\n",
         "ServiceKind,status,code,name,units,message\n2,ok,118111,通院等乗降介助,100,\n"
         ",warning,,,,\"サービスコードが取得出来ませんでした。\r\n検索条件を見直してください。\"\n"},
        {"an empty input", "\"$CLI\" batch", "", 2, "the input is empty", ""},
        {"an unknown encoding", "\"$CLI\" batch --encoding latin1", "ServiceKind\n0\n", 2,
         "--encoding takes utf-8, cp932 or auto, not latin1", ""},
        {"an encoding option without a value", "\"$CLI\" batch --encoding", "ServiceKind\n0\n", 2,
         "--encoding needs a value", ""},
        {"a limit that is no number", "\"$CLI\" batch --max-record-bytes 1k", "ServiceKind\n0\n", 2,
         "--max-record-bytes takes a whole number", ""},
        {"a limit with a blank and a sign", "\"$CLI\" batch --max-record-bytes ' -5'", "ServiceKind\n0\n", 2,
         "--max-record-bytes takes a whole number above 0 written in digits, not ' -5'", ""},
        {"a limit with a plus sign", "\"$CLI\" batch --max-record-bytes +5", "ServiceKind\n0\n", 2, "not '+5'", ""},
        {"a limit of zero", "\"$CLI\" batch --max-record-bytes=0", "ServiceKind\n0\n", 2, "not '0'", ""},
        {"a limit past what the machine holds", "\"$CLI\" batch --max-record-bytes 99999999999999999999",
         "ServiceKind\n0\n", 2, "not '99999999999999999999'", ""},
        {"arguments to table", "\"$CLI\" table extra", "", 2, "table: takes no arguments, not extra", ""},
        {"the encoding told from a file", "\"$CLI\" batch --encoding auto",
         "\x97\x98\x97\x70\x8e\xd2,ServiceKind\n\x8d\xb2\x93\xa1,2\n", 0, "read the input as CP932 (--encoding auto)",
         "\x97\x98\x97\x70\x8e\xd2,ServiceKind,status,code,name,units,message\n"
         "\x8d\xb2\x93\xa1,2,ok,118111,\x92\xCA\x89\x40\x93\x99\x8F\xE6\x8D\x7E\x89\xEE\x8F\x95,100,\n"},
        {"the encoding told from a pipe", "cat | \"$CLI\" batch --encoding auto", "ServiceKind\n2\n", 2,
         "--encoding auto reads the input twice", ""},
        {"no text file", "\"$CLI\" batch --encoding auto", std::string("PK\x03\x04\0\0", 6), 2,
         "the input holds NUL bytes, so it is no text file", ""},
        {"no text file, no word of a reading", "\"$CLI\" batch --encoding auto 2>&1 | grep -c 'read the input as'",
         std::string("PK\x03\x04\0\0", 6), 1, "", "0\n"},
        {"UTF-8 read as CP932", "\"$CLI\" batch --encoding cp932", "client,ServiceKind\n佐藤,2\n", 0,
         "warning: the input was read as CP932, but fewer of its lines would be wrong read as UTF-8", nullptr},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The program is started afresh for every row, so no row depends on the ones before it.
        const Outcome run = Shell(c.pipeline, c.input);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
        // Comparing a std::string with a null pointer would be undefined, so rows without an
        // expected output must skip the comparison.
        if (c.output != nullptr) {
            EXPECT_EQ(run.out, c.output);
        }
    }
}

// A read that fails part-way: the records read whole before it come out,
// the record it cut off does not, and the exit status says the run failed.
TEST(CliFaults, ReadErrorStopsBeforeTheCutRecord)
{
    const std::string header = "id,ServiceKind,BodyCareBand,TimeOfDayAddition\n";
    const std::string input = header + "w,0,2,2\nx,0,2,2\n";
    // The header has 46 bytes and the part after it 14, so the cut falls at byte 60 of 62, just
    // before the last "2" and its line end. What is left of the second record, "x,0,2,", still has
    // four cells and would pass for a good record without an addition. Writing it out would give a
    // plausible but wrong code.
    const std::size_t cut = header.size() + std::string("w,0,2,2\nx,0,2,").size();
    // The sanitizer runtime wants to be loaded first; the shim must come first.
    const Outcome run = Shell("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" "
                              "FAIL_READ_AFTER=" +
                                  std::to_string(cut) + " LD_PRELOAD='" FAILING_READ_PATH "' \"$CLI\" batch",
                              input);
    // The failed read decides the status, although the one record written was answered ok.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Contains(run.err, "cannot read the input: Input/output error")) << run.err;
    EXPECT_EQ(run.out, "id,ServiceKind,BodyCareBand,TimeOfDayAddition,status,code,name,units,message\n"
                       "w,0,2,2,ok,111313,身体介護3･深夜,876,\n");
}

TEST(CliSearch, TotalTimeTextWarnsLikeItsPositionWhenTheMinutesAreRefused)
{
    // One value below the 240 minutes this band needs, one that is no number, and one that the
    // shell turns into an empty argument.
    for (const char* minutes : {"239", "abc", "''"}) {
        SCOPED_TRACE(minutes);
        const std::string base = std::string("search --kind 0 --band 8 --continue --minutes ") + minutes;
        const Outcome byText = Cli(base + " --total-time 4.5時間以上5時間未満");
        const Outcome byPosition = Cli(base + " --total-time 0");
        // Pins the status itself; the comparisons after it only show that text and position behave
        // alike.
        EXPECT_EQ(byText.status, 1);
        EXPECT_EQ(byText.status, byPosition.status);
        EXPECT_EQ(byText.err, byPosition.err);
        // Two runs that both said nothing would also compare equal, so the warning has to be
        // there.
        EXPECT_FALSE(byText.err.empty());
    }
}

// A total-time text the window never lists names no item, also where the
// minutes leave the window without a list and for a kind that ignores it.
TEST(CliSearch, TotalTimeTextThatNamesNoItemIsRefused)
{
    // The quotes keep the leading blank through the shell. -2147483649 is one below the smallest
    // 32-bit signed integer, so a conversion that wrapped round would turn it into some other
    // position.
    for (const char* text : {"one", "' 0'", "１", "-2147483649", "18.5時間以上", "4時間以上4.5時間未満"}) {
        for (const char* conditions : {"--kind 0 --band 8", "--kind 0 --band 8 --minutes 100", "--kind 2 --band 8"}) {
            SCOPED_TRACE(std::string(conditions) + " " + text);
            const Outcome run = Cli(std::string("search ") + conditions + " --continue --total-time " + text);
            EXPECT_EQ(run.status, 2);
            EXPECT_TRUE(Contains(run.err, "--total-time: no item of the list is")) << run.err;
        }
    }
    // The same rule holds for a batch cell. Both records are of kind 2, whose answer does not
    // depend on the total time, yet the text "one" is an error while position 0 passes and gives
    // 118111.
    const Outcome batch =
        Cli("batch", "ServiceKind,BodyCareBand,ContinueLifeSupport,TotalTimeOption\n2,8,true,one\n2,8,true,0\n");
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.out, "ServiceKind,BodyCareBand,ContinueLifeSupport,TotalTimeOption,status,code,name,units,message\n"
                         "2,8,true,one,error,,,,TotalTimeOption: リストに「one」という項目はありません\n"
                         "2,8,true,0,ok,118111,通院等乗降介助,100,\n");
}

TEST(CliSearch, TheSeparatorIsWrittenInUtf8WhateverTheLocale)
{
    // A Latin-1 French locale, whose thousands separator is the byte A0.
    const std::string dir = TempPath("locales");
    // Where localedef or the French source is lacking, the test is skipped and not failed.
    // GTEST_SKIP returns from the test, so nothing below runs without the locale.
    if (Shell("mkdir -p '" + dir + "' && localedef -i fr_FR -f ISO-8859-1 '" + dir + "/fr_FR.ISO-8859-1'").status != 0)
        GTEST_SKIP() << "no locale sources to build a Latin-1 locale from";
    // LOCPATH makes the C library look for locales in the new directory. The LC_ALL written before
    // the program overrides the one Shell exports.
    const Outcome run = Shell("LOCPATH='" + dir +
                              "' LC_ALL=fr_FR.ISO-8859-1 \"$CLI\" search --kind 0 --band 8 "
                              "--minutes 999");
    // The directory can go before the checks, because run already holds copies of both streams.
    Shell("rm -rf '" + dir + "'");
    EXPECT_EQ(run.status, 0);
    // The literal is split after \xA0 because a hex escape takes in all hex digits that follow it,
    // and "157" would become part of it.
    EXPECT_EQ(run.out, "111911\t身体介護9\t3\xC2\xA0"
                       "157\n")
        << "a no-break space in UTF-8, not the byte A0";
}

// Each help names its own command and what it takes; the version is the
// project's.
TEST(CliHelp, EveryCommandHelpsAndTheVersionShows)
{
    const struct {
        const char* command;
        // A vector, since the number of phrases differs from command to command.
        std::vector<const char*> phrases;
    } cases[] = {
        {"--help", {"usage: ippatsumaru-cli COMMAND", "search", "table", "code", "batch"}},
        {"search --help", {"usage: ippatsumaru-cli search", "--kind", "--minutes", "--total-time", "--establishment"}},
        {"table --help", {"usage: ippatsumaru-cli table"}},
        {"code --help", {"usage: ippatsumaru-cli code CODE"}},
        {"batch --help",
         {"usage: ippatsumaru-cli batch", "--encoding utf-8|cp932|auto", "--max-record-bytes", "ServiceKind",
          "BodyCareBand", "BodyCareMinutes", "LifeSupportBand", "ContinueLifeSupport", "TotalTimeOption", "TwoCarers",
          "Grade3Carer", "TimeOfDayAddition", "EstablishmentAddition", "67108864"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const Outcome run = Cli(c.command);
        EXPECT_EQ(run.status, 0);
        for (const char* phrase : c.phrases) EXPECT_TRUE(Contains(run.out, phrase)) << phrase << " in\n" << run.out;
        // Help that was asked for is a result: it goes to standard output with status 0 and leaves
        // standard error empty.
        EXPECT_TRUE(run.err.empty());
    }
    const Outcome version = Cli("--version");
    EXPECT_EQ(version.status, 0);
    // rfind with position 0 can match only at the start, so this is a starts-with test that lets
    // more text follow the version.
    EXPECT_EQ(version.out.rfind("ippatsumaru-cli " IPPATSUMARU_PROJECT_VERSION, 0), 0u) << version.out;
    EXPECT_EQ(version.out.back(), '\n');
}

}  // namespace
