// The batch's shortcuts (the one-line reader, the memory of outcomes, the
// plain record copied as it stands) held to the plain path: every input here
// runs both ways and must give the same bytes, summary and exit status.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "BatchBothWays.h"
#include "catalogue/ChoiceLists.h"
#include "search/TotalTimeOptions.h"

namespace {

using batch_both_ways::Compare;
using BatchRunResult = batch_both_ways::Run;
using batch_both_ways::RunOnce;
using batch_both_ways::Ways;

// The ways every input below is run: the usual shortcuts against the plain
// path reading one byte at a time, and a memory of one, two or three
// outcomes (starting over all the time) against plain reads of odd sizes.
std::vector<Ways> AllWays(TTextEncoding encoding, std::size_t limit = CsvReader::DefaultMaxRecordBytes)
{
    std::vector<Ways> ways;
    for (const auto& [memory, fastChunk, plainChunk] : std::vector<std::tuple<std::size_t, std::size_t, std::size_t>>{
             {BatchOptions::DefaultMemoryEntries, CsvReader::DefaultChunkBytes, 1},
             {1, 3, 7},
             {2, CsvReader::DefaultChunkBytes, 2},
             {3, 5, CsvReader::DefaultChunkBytes}}) {
        Ways w;
        w.fast.encoding = encoding;
        w.fast.maxRecordBytes = limit;
        w.fast.memoryEntries = memory;
        w.fast.readChunkBytes = fastChunk;
        w.plain = w.fast;
        w.plain.shortcuts = false;
        w.plain.memoryEntries = BatchOptions::DefaultMemoryEntries;  // ignored without shortcuts
        w.plain.readChunkBytes = plainChunk;
        ways.push_back(w);
    }
    return ways;
}

void ExpectBothWaysAgree(const std::string& input, TTextEncoding encoding = TTextEncoding::Utf8,
                         std::size_t limit = CsvReader::DefaultMaxRecordBytes)
{
    for (const Ways& ways : AllWays(encoding, limit)) {
        SCOPED_TRACE("memory " + std::to_string(ways.fast.memoryEntries) + ", plain reads of " +
                     std::to_string(ways.plain.readChunkBytes) + " bytes");
        EXPECT_EQ(Compare(input, ways), "");
    }
}

const std::string NoCode = "\"サービスコードが取得出来ませんでした。\r\n検索条件を見直してください。\"";
const std::string TooFew = "\"4時間以上サービスの身体介護中心提供時間には、\r\n240分以上を入力してください。\"";

// Inputs that once got another record's answer, or a wrong one: the right
// answer, whichever way they run.
TEST(BatchBothWays, HostileRecordsGetTheirOwnAnswer)
{
    struct Case {
        const char* label;
        std::string input;
        int status;
        std::string output;
    };
    const Case cases[] = {
        {"a unit separator moved from one condition cell to the next",
         "ServiceKind,BodyCareBand,BodyCareMinutes,note,LifeSupportBand\n0,8,24\x1f,n,\n0,8,24,n,\x1f\n", 1,
         "ServiceKind,BodyCareBand,BodyCareMinutes,note,LifeSupportBand,status,code,name,units,message\n"
         "0,8,24\x1f,n,,warning,,,," +
             NoCode + "\n0,8,24,n,\x1f,error,,,,LifeSupportBand: リストに「\x1f」という項目はありません\n"},
        {"the same in quoted cells",
         "ServiceKind,BodyCareBand,BodyCareMinutes,LifeSupportBand\n0,0,\"x\x1f\",\n0,0,\"x\",\"\x1f\"\n", 1,
         "ServiceKind,BodyCareBand,BodyCareMinutes,LifeSupportBand,status,code,name,units,message\n"
         "0,0,x\x1f,,ok,111111,身体介護1,254,\n"
         "0,0,x,\x1f,error,,,,LifeSupportBand: リストに「\x1f」という項目はありません\n"},
        {"a too-few-minutes warning next to a cell that ends in a separator",
         "ServiceKind,BodyCareBand,BodyCareMinutes,LifeSupportBand\n0,8,\"20\",\"\"\n0,8,\"20\x1f\",\"\"\n"
         "0,8,\"20\",\"\x1f\"\n",
         1,
         "ServiceKind,BodyCareBand,BodyCareMinutes,LifeSupportBand,status,code,name,units,message\n"
         "0,8,20,,warning,,,," +
             TooFew + "\n0,8,20\x1f,,warning,,,," + NoCode +
             "\n0,8,20,\x1f,error,,,,LifeSupportBand: リストに「\x1f」という項目はありません\n"},
        {"a quoted record with the cells of a plain one", "note,ServiceKind\na,\"0\"\nb,0\nc,\"0\"\n", 0,
         "note,ServiceKind,status,code,name,units,message\na,0,warning,,,," + NoCode + "\nb,0,warning,,,," + NoCode +
             "\nc,0,warning,,,," + NoCode + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (const bool shortcuts : {true, false}) {
            BatchOptions options;
            options.shortcuts = shortcuts;
            const BatchRunResult run = RunOnce(c.input, options);
            EXPECT_EQ(run.status, c.status) << run.err;
            EXPECT_EQ(run.out, c.output);
        }
        ExpectBothWaysAgree(c.input);
    }
}

// Random files with what real and hostile files hold: condition columns in
// any order with other columns between them or not, items by position and
// by text, nonsense, unit separators and length-like bytes, quotes, doubled
// quotes, line breaks in cells, lone CRs, blank lines, long cells, and a
// file run through before.
std::string RandomFile(std::mt19937& random, bool cp932)
{
    const std::vector<std::string> columns = {
        "ServiceKind",     "BodyCareBand", "BodyCareMinutes", "LifeSupportBand",   "ContinueLifeSupport",
        "TotalTimeOption", "TwoCarers",    "Grade3Carer",     "TimeOfDayAddition", "EstablishmentAddition"};
    std::vector<std::string> header;
    for (const std::string& column : columns) {
        if (random() % 3 != 0) header.push_back(column);
    }
    if (header.empty()) header.push_back("ServiceKind");
    std::shuffle(header.begin(), header.end(), random);
    const int extra = static_cast<int>(random() % 3);
    for (int i = 0; i < extra; ++i)
        header.insert(header.begin() + static_cast<std::ptrdiff_t>(random() % (header.size() + 1)),
                      "note" + std::to_string(i));
    if (random() % 8 == 0) {
        for (const char* added : {"status", "code", "name", "units", "message"}) header.push_back(added);
    }

    const std::vector<std::string> texts = {"",
                                            "0",
                                            "1",
                                            "2",
                                            "3",
                                            "8",
                                            "-1",
                                            "240",
                                            "300",
                                            "999",
                                            "239",
                                            "true",
                                            "false",
                                            "x",
                                            "\x1f",
                                            "0\x1f",
                                            "\x01",
                                            "\x01\x30",
                                            " 0",
                                            "one",
                                            "4.5時間以上5時間未満",
                                            "1.5時間以上2時間未満",
                                            "イ．身体介護が中心",
                                            "夜間早朝の場合",
                                            "特定事業所加算Ⅰ",
                                            "４時間以上",
                                            "$F0",
                                            "=1+1"};
    const std::string cp932Name = "\x8d\xb2\x93\xa1";  // 佐藤 in CP932
    auto cell = [&](void) -> std::string {
        const auto pick = random() % 40;
        if (pick < 28) return texts[pick % texts.size()];
        switch (pick) {
        case 28:
            return "\"" + texts[random() % texts.size()] + "\"";
        case 29:
            return "\"a\"\"b\"";
        case 30:
            return "\"line\nbreak\"";
        case 31:
            return "\"crlf\r\nin\"";
        case 32:
            return "bad\"quote";
        case 33:
            return "lone\rcr";
        case 34:
            return std::string(1 + random() % 300, 'y');
        case 35:
            return cp932 ? cp932Name : "佐藤";
        case 36:
            return cp932 ? "\x81" : "\xE8\xBA";  // cut short
        case 37:
            return "\"" + std::string(random() % 200, ',') + "\"";
        case 38:
            return "\"never closed";
        default:
            return "\"\"";
        }
    };

    std::string file;
    const std::string lineEnd = random() % 2 == 0 ? "\n" : "\r\n";
    for (std::size_t i = 0; i < header.size(); ++i) file += (i == 0 ? "" : ",") + header[i];
    file += lineEnd;
    const int records = 20 + static_cast<int>(random() % 200);
    std::vector<std::string> earlier;
    for (int r = 0; r < records; ++r) {
        if (random() % 25 == 0) {
            file += lineEnd;  // blank
            continue;
        }
        if (!earlier.empty() && random() % 3 == 0) {
            file += earlier[random() % earlier.size()];  // a repeat: answered from memory
            continue;
        }
        std::size_t width = header.size();
        if (random() % 20 == 0) width = random() % (header.size() + 3);
        std::string line;
        for (std::size_t i = 0; i < width; ++i) line += (i == 0 ? "" : ",") + cell();
        line += random() % 10 == 0 ? "\n" : lineEnd;
        earlier.push_back(line);
        file += line;
    }
    return file;
}

TEST(BatchBothWays, RandomFilesGiveTheSameBytes)
{
    std::mt19937 random(20261216);
    for (int i = 0; i < 60; ++i) {
        const bool cp932 = i % 3 == 2;
        const std::string file = RandomFile(random, cp932);
        SCOPED_TRACE("file " + std::to_string(i));
        ExpectBothWaysAgree(file, cp932 ? TTextEncoding::Cp932 : TTextEncoding::Utf8,
                            i % 4 == 3 ? 64 : CsvReader::DefaultMaxRecordBytes);
    }
}

// A memory of a few outcomes starts over again and again over thousands of
// records and still answers each one as the plain path does (without the
// starting over it would find no free place and never finish).
TEST(BatchBothWays, AMemoryThatStartsOverKeepsAnsweringRight)
{
    std::string file = "note,ServiceKind,BodyCareBand,BodyCareMinutes,ContinueLifeSupport,TotalTimeOption\n";
    std::mt19937 random(7);
    for (int r = 0; r < 40000; ++r) {
        const int minutes = 200 + static_cast<int>(random() % 100);
        file += std::to_string(r) + ",0," + (random() % 2 == 0 ? "8" : "\"8\"") + "," + std::to_string(minutes) + "," +
                (random() % 2 == 0 ? "1" : "") + "," + std::to_string(random() % 3) + "\n";
    }
    for (const std::size_t memory : {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{64}}) {
        SCOPED_TRACE("memory " + std::to_string(memory));
        Ways ways;
        ways.fast.memoryEntries = memory;
        ways.plain.shortcuts = false;
        EXPECT_EQ(Compare(file, ways), "");
    }
}

// Typed minutes that rarely repeat are answered by their class (too few,
// or the same 30-minute steps): counts from 0 to 999 in the forms a cell
// may take, after a record of their class with other minutes, with and
// without continued life support and every total-time item of the long
// band, must get what its own search gives. Beside clock times, which read
// the minutes too, each record keeps its own answer.
TEST(BatchBothWays, MinutesOfOneClassGetTheirOwnSearchesAnswer)
{
    std::vector<std::string> totals = {"", "0", "1", "2", "3", "x"};
    for (int minutes = 240; minutes <= 999; minutes += 30) {
        for (const std::string& item : BuildTotalTimeOptions(ChoiceLists::BodyCareBandFromMinutes, minutes)) {
            if (std::find(totals.begin(), totals.end(), item) == totals.end()) totals.push_back(item);
        }
    }
    std::string file =
        "note,ServiceKind,BodyCareBand,BodyCareMinutes,ContinueLifeSupport,TotalTimeOption,TwoCarers,"
        "TimeOfDayAddition\n";
    std::mt19937 random(11);
    // Counts on either side of each step and within it, and some too few.
    std::vector<int> counts = {0, 7, 99, 100, 199, 238};
    for (int step = 240; step <= 990; step += 30) {
        for (const int minutes : {step - 1, step, step + 1, step + 15}) counts.push_back(minutes);
    }
    counts.push_back(999);
    for (const char* band : {"8", "7"}) {
        for (const char* continued : {"", "1"}) {
            for (std::size_t t = 0; t < totals.size(); ++t) {
                // The additions change with the total, so a class is met again with the same ones.
                const std::string others = std::string(t % 2 == 0 ? "1" : "") + "," + std::to_string(t % 3);
                std::vector<std::string> cells;
                for (const int minutes : counts) {
                    cells.push_back(std::to_string(minutes));
                    // Now and then a form of the same count that is no plain three digits.
                    switch (random() % 16) {
                    case 0: cells.back() = "0" + cells.back(); break;
                    case 1: cells.back() = " " + cells.back(); break;
                    case 2: cells.back() = "+" + cells.back(); break;
                    default: break;
                    }
                }
                // Cells whose bytes are a class's own byte.
                for (const char c : {'\x01', '\x08', '\x21'}) cells.emplace_back(1, c);
                for (const std::string& cell : cells)
                    file += "n,0," + std::string(band) + "," + cell + "," + continued + "," + totals[t] + "," + others +
                            "\n";
            }
        }
    }
    Ways ways;
    ways.plain.shortcuts = false;
    EXPECT_EQ(Compare(file, ways), "");

    std::string timed = "ServiceKind,BodyCareBand,BodyCareMinutes,StartTime,EndTime\n";
    for (int minutes = 240; minutes < 300; ++minutes) timed += "0,8," + std::to_string(minutes) + ",9:00,13:10\n";
    ExpectBothWaysAgree(timed);
}

// Every input the fuzzer kept, both ways, as the fuzz target runs it and
// once more with the plain path reading a byte at a time.
TEST(BatchBothWays, TheFuzzCorpusGivesTheSameBytes)
{
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FUZZ_BATCH_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.empty()) continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        Ways ways = batch_both_ways::WaysFor(static_cast<std::uint8_t>(bytes[0]));
        const std::string input = bytes.substr(1);
        EXPECT_EQ(Compare(input, ways), "");
        ways.plain.readChunkBytes = 1;
        EXPECT_EQ(Compare(input, ways), "");
    }
    EXPECT_GT(files, 0u) << "no corpus at " FUZZ_BATCH_CORPUS;
}

}  // namespace
