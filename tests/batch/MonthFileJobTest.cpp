// A month file coded from a window: the result beside the input under a
// name that is free, the same bytes as the command line's batch, nothing
// left by 中止 or by a file that cannot be read as visits.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "batch/Batch.h"
#include "monthfile/MonthFile.h"

namespace {

namespace fs = std::filesystem;
using monthfile::Encoding;
using monthfile::MonthFileJob;
using monthfile::Outcome;

class MonthFileJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(TEST_FOLDER) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path Write(const std::string& name, const std::string& bytes) const
    {
        const fs::path path = folder / monthfile::PathFromUtf8(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::size_t Files() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {})); }

    fs::path folder;
};

// What the command line writes for the same bytes.
std::string CommandLineOutput(const std::string& input, Encoding encoding)
{
    StringSource in(input);
    StringSink out;
    BatchOptions options;
    options.encoding = encoding == Encoding::Cp932 ? TTextEncoding::Cp932 : TTextEncoding::Utf8;
    if (encoding == Encoding::Auto) {
        RunBatchInEitherEncoding(in, out, options);
    } else {
        RunBatch(in, out, options);
    }
    return out.Text();
}

std::string Visits(std::size_t n)
{
    std::string text = "\xEF\xBB\xBF利用者名,サービス内容,身体介護中心時間,２人の介護員等\r\n";
    for (std::size_t i = 0; i < n; ++i) text += "佐藤,イ．身体介護が中心," + std::to_string(i % 9) + (i % 3 ? ",○\r\n" : ",\r\n");
    return text + "鈴木,ロ．生活援助が中心,,x\r\n";
}

TEST_F(MonthFileJobTest, TheResultGoesBesideTheInputUnderAFreeName)
{
    const fs::path input = Write("12月の訪問.csv", Visits(20));
    const fs::path first = monthfile::ResultPathFor(input);
    EXPECT_EQ(monthfile::Utf8Of(first.filename()), "12月の訪問_コード付き.csv");
    EXPECT_EQ(first.parent_path(), input.parent_path());
    for (const char* expected : {"12月の訪問_コード付き.csv", "12月の訪問_コード付き (2).csv", "12月の訪問_コード付き (3).csv"}) {
        const Outcome outcome = MonthFileJob(input, Encoding::Auto).Run();
        ASSERT_EQ(outcome.kind, Outcome::Kind::Done) << outcome.lines.front();
        EXPECT_EQ(monthfile::Utf8Of(outcome.result.filename()), expected) << "nothing is written over";
        EXPECT_EQ(Read(outcome.result), CommandLineOutput(Visits(20), Encoding::Auto));
    }
    EXPECT_EQ(Files(), 4u) << "no partial file is left";
}

TEST_F(MonthFileJobTest, TheSameBytesAsTheCommandLineInEveryEncoding)
{
    const std::string cp932 = "\x97\x98\x97\x70\x8e\xd2\x96\xbc,ServiceKind\r\n\x8d\xb2\x93\xa1,2\r\n";  // 利用者名 / 佐藤
    for (const auto& [input, encoding] : {std::pair{Visits(500), Encoding::Auto}, {Visits(500), Encoding::Utf8},
                                          {cp932, Encoding::Auto}, {cp932, Encoding::Cp932}}) {
        const fs::path path = Write("visits.csv", input);
        MonthFileJob job(path, encoding);
        const Outcome outcome = job.Run();
        ASSERT_EQ(outcome.kind, Outcome::Kind::Done);
        EXPECT_EQ(Read(outcome.result), CommandLineOutput(input, encoding));
        EXPECT_EQ(outcome.exitStatus, input == cp932 ? 0 : 1);
        EXPECT_EQ(job.Now().bytesDone, job.Now().bytesTotal) << "the bar ends full";
        fs::remove(outcome.result);
    }
    const Outcome withErrors = MonthFileJob(Write("visits.csv", Visits(10)), Encoding::Auto).Run();
    ASSERT_EQ(withErrors.errors.size(), 1u);
    EXPECT_EQ(withErrors.errors.front().rfind("11 件目（12 行目）：", 0), 0u) << withErrors.errors.front();
    EXPECT_NE(withErrors.lines[1].find("11 件を読み込みました（正常 9 件、警告 1 件、エラー 1 件）"), std::string::npos);
}

TEST_F(MonthFileJobTest, CancelStopsAtOnceAndLeavesNothing)
{
    const fs::path input = Write("big.csv", Visits(400000));
    MonthFileJob job(input, Encoding::Auto);
    Outcome outcome;
    std::thread worker([&] { outcome = job.Run(); });
    while (job.Now().bytesDone == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto asked = std::chrono::steady_clock::now();
    job.Cancel();
    worker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(2)) << "stopped at once";
    EXPECT_EQ(outcome.kind, Outcome::Kind::Cancelled);
    EXPECT_EQ(outcome.lines, std::vector<std::string>{"中止しました。結果のファイルは作っていません。"});
    EXPECT_EQ(Files(), 1u) << "only the input is left";
}

TEST_F(MonthFileJobTest, AFileThatIsNoMonthFileSaysWhyAndWritesNothing)
{
    for (const std::string& bytes : {std::string("a,b\n1,2\n"), std::string(100, '\0'), std::string()}) {
        const Outcome outcome = MonthFileJob(Write("not-visits.csv", bytes), Encoding::Auto).Run();
        EXPECT_EQ(outcome.kind, Outcome::Kind::Refused);
        EXPECT_EQ(outcome.exitStatus, 2);
        ASSERT_EQ(outcome.lines.size(), 1u);
        EXPECT_FALSE(outcome.lines.front().empty());
        EXPECT_EQ(Files(), 1u);
    }
    const Outcome missing = MonthFileJob(folder / "gone.csv", Encoding::Auto).Run();
    EXPECT_EQ(missing.kind, Outcome::Kind::Refused);
    EXPECT_EQ(missing.lines.front().rfind("ファイルを開けませんでした（", 0), 0u) << missing.lines.front();
}

TEST_F(MonthFileJobTest, TheTemplateIsSavedAsTheCommandLineWritesIt)
{
    const fs::path path = folder / monthfile::PathFromUtf8("ひな形.csv");
    EXPECT_EQ(monthfile::SaveTemplate(path), std::nullopt);
    const Outcome outcome = MonthFileJob(path, Encoding::Auto).Run();
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.summary.records, outcome.summary.ok);
    EXPECT_TRUE(monthfile::SaveTemplate(folder / "no-such-folder" / "x.csv").has_value());
}

}  // namespace
