// A month file coded from a window: the result beside the input under a
// name that is free, the same bytes as the command line's batch, nothing
// left by 中止 or by a file that cannot be read as visits.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "batch/Batch.h"
#include "form/MonthFileWords.h"
#include "monthfile/MonthFile.h"

namespace {

namespace fs = std::filesystem;
using monthfile::Encoding;
using monthfile::MonthFileJob;
using monthfile::Outcome;

// Runs month files through MonthFileJob on disk, each test in an emptied folder named after it, so
// that counting the folder's entries shows whether a run left anything behind. Results are
// compared with CommandLineOutput, which puts the same bytes through the batch coder in memory.
// Tests that interrupt a run keep the job on a worker thread and hold it at a known stage, through
// HeldRun or a hook set for every job. The last tests drive MonthFileBox as a view would: opened,
// polled until it stops running, then pressed.
class MonthFileJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(TEST_FOLDER) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what a run broken off before TearDown may have left; stale files would upset both
        // the free-name choice and the counts.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path Write(const std::string& name, const std::string& bytes) const
    {
        // The name is UTF-8 and goes through PathFromUtf8, since a path built straight from a
        // narrow string would be read in the system's code page on Windows.
        const fs::path path = folder / monthfile::PathFromUtf8(name);
        // Binary mode keeps the line ends as given. The temporary stream closes at the end of this
        // statement, so the bytes are in the file before a job opens it. Writing the same name
        // again replaces the content.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Read(const fs::path& path)
    {
        // A file that cannot be opened reads as an empty string, not as an error.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Counts every entry directly in the folder, whatever its name, so a leftover partial file
    // shows up as well. The {} stands for the end iterator.
    std::size_t Files() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {})); }

    fs::path folder;
};

// What the command line writes for the same bytes with --bom.
std::string CommandLineOutput(const std::string& input, Encoding encoding)
{
    StringSource in(input);
    StringSink out;
    BatchOptions options;
    options.encoding = encoding == Encoding::Cp932 ? TTextEncoding::Cp932 : TTextEncoding::Utf8;
    // The mark is asked for in every encoding, yet the sheet test below expects a CP932 result to
    // come out without one.
    options.byteOrderMark = ByteOrderMark::Always;  // as --bom
    if (encoding == Encoding::Auto) {
        RunBatchInEitherEncoding(in, out, options);
    } else {
        RunBatch(in, out, options);
    }
    return out.Text();
}

// Gives n + 1 records under a header with a byte-order mark. The last one has x in the carers
// column and is the record expected to fail, so a file from here ends with exit status 1.
std::string Visits(std::size_t n)
{
    std::string text = "\xEF\xBB\xBF利用者名,サービス内容,身体介護中心時間,２人の介護員等\r\n";
    // The second number cycles through 0 to 8, and each third row leaves the carers cell empty: i
    // = 0 writes "0," and i = 1 writes "1,○".
    for (std::size_t i = 0; i < n; ++i) text += "佐藤,イ．身体介護が中心," + std::to_string(i % 9) + (i % 3 ? ",○\r\n" : ",\r\n");
    return text + "鈴木,ロ．生活援助が中心,,x\r\n";
}

TEST_F(MonthFileJobTest, TheResultGoesBesideTheInputUnderAFreeName)
{
    const fs::path input = Write("12月の訪問.csv", Visits(20));
    // Asked before any result exists, so it gives the plain name; the loop then leaves its results
    // in place to force the numbered ones.
    const fs::path first = monthfile::ResultPathFor(input);
    EXPECT_EQ(monthfile::Utf8Of(first.filename()), "12月の訪問_コード付き.csv");
    EXPECT_EQ(first.parent_path(), input.parent_path());
    for (const char* expected : {"12月の訪問_コード付き.csv", "12月の訪問_コード付き (2).csv", "12月の訪問_コード付き (3).csv"}) {
        const Outcome outcome = MonthFileJob(input, Encoding::Auto).Run();
        ASSERT_EQ(outcome.kind, Outcome::Kind::Done) << outcome.lines.front();
        EXPECT_EQ(monthfile::Utf8Of(outcome.result.filename()), expected) << "nothing is written over";
        EXPECT_EQ(Read(outcome.result), CommandLineOutput(Visits(20), Encoding::Auto));
    }
    // The input and three results.
    EXPECT_EQ(Files(), 4u) << "no partial file is left";
}

TEST_F(MonthFileJobTest, TheSameBytesAsTheCommandLineInEveryEncoding)
{
    const std::string cp932 = "\x97\x98\x97\x70\x8e\xd2\x96\xbc,ServiceKind\r\n\x8d\xb2\x93\xa1,2\r\n";  // 利用者名 / 佐藤
    // The list's type is deduced from the first element, so only that one spells out std::pair.
    // Auto is tried on both a UTF-8 and a CP932 file, each of which also runs with its encoding
    // named.
    for (const auto& [input, encoding] : {std::pair{Visits(500), Encoding::Auto}, {Visits(500), Encoding::Utf8},
                                          {cp932, Encoding::Auto}, {cp932, Encoding::Cp932}}) {
        const fs::path path = Write("visits.csv", input);
        MonthFileJob job(path, encoding);
        const Outcome outcome = job.Run();
        ASSERT_EQ(outcome.kind, Outcome::Kind::Done);
        EXPECT_EQ(Read(outcome.result), CommandLineOutput(input, encoding));
        // The CP932 text has one good record; Visits ends in its faulty one.
        EXPECT_EQ(outcome.exitStatus, input == cp932 ? 0 : 1);
        EXPECT_EQ(job.Now().bytesDone, job.Now().bytesTotal) << "the bar ends full";
        fs::remove(outcome.result);
    }
    // A month as LibreOffice Calc saves it, title, empty rows and all.
    for (const char* name : {"month-calc.csv", "month-calc-sjis.csv"}) {
        std::ifstream sheet(std::string(SHEETS) + "/" + name, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(sheet), std::istreambuf_iterator<char>()};
        // Without this, a sample that is not found would compare two results made from nothing.
        ASSERT_FALSE(bytes.empty()) << name;
        const Outcome outcome = MonthFileJob(Write(name, bytes), Encoding::Auto).Run();
        ASSERT_EQ(outcome.kind, Outcome::Kind::Done) << name;
        EXPECT_EQ(Read(outcome.result), CommandLineOutput(bytes, Encoding::Auto)) << name;
        // rfind with position 0 looks only at the start, which makes it a prefix test. The
        // Shift_JIS sheet must come out without the mark.
        EXPECT_EQ(Read(outcome.result).rfind("\xEF\xBB\xBF", 0) == 0, std::string(name) == "month-calc.csv")
            << "a UTF-8 result opens right in Excel";
    }
    const Outcome withErrors = MonthFileJob(Write("visits.csv", Visits(10)), Encoding::Auto).Run();
    ASSERT_EQ(withErrors.errors.size(), 2u);
    EXPECT_EQ(withErrors.errors.front(), "最初のエラー：");
    EXPECT_EQ(withErrors.errors.back().rfind("  11 件目（12 行目）：", 0), 0u) << withErrors.errors.back();
    EXPECT_NE(withErrors.lines[1].find("11 件を読み込みました（正常 9 件、警告 1 件、エラー 1 件）"), std::string::npos);
}

TEST_F(MonthFileJobTest, CancelStopsAtOnceAndLeavesNothing)
{
    // Large enough that the run should still be going when its first progress is seen.
    const fs::path input = Write("big.csv", Visits(400000));
    MonthFileJob job(input, Encoding::Auto);
    Outcome outcome;
    // The worker writes outcome and the test reads it only after join, so it needs no lock.
    std::thread worker([&] { outcome = job.Run(); });
    while (job.Now().bytesDone == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto asked = std::chrono::steady_clock::now();
    job.Cancel();
    worker.join();
    // The time includes the join, so removing the partial file has to fit into the two seconds
    // too.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(2)) << "stopped at once";
    EXPECT_EQ(outcome.kind, Outcome::Kind::Cancelled);
    EXPECT_EQ(outcome.lines, std::vector<std::string>{"中止しました。結果のファイルは作っていません。"});
    EXPECT_EQ(Files(), 1u) << "only the input is left";
}

// A run held at a stage on the worker's thread while the test does
// something there, then let go.
class HeldRun {
public:
    // The hook is set before the thread starts, so that no stage is passed unseen. The job is used
    // by reference on the worker's thread and must outlive this object; the tests declare the job
    // first for that reason.
    HeldRun(MonthFileJob& job, monthfile::Stage stage, std::size_t step)
    {
        job.PauseAt([this, stage, step](const MonthFileJob&, monthfile::Stage at, std::size_t n) {
            std::unique_lock lock(mutex_);
            // Logged before the comparison, so stages passed after the release are recorded too.
            // The cancel test relies on this to see that nothing followed.
            stages_.push_back({at, n});
            if (at != stage || n != step) return;
            reached_ = true;
            changed_.notify_all();
            // Waiting gives up the mutex, so the test can look and release meanwhile. If the
            // release came first, the condition already holds and the worker goes straight on.
            changed_.wait(lock, [this] { return released_; });
        });
        worker_ = std::thread([this, &job] { outcome_ = job.Run(); });
    }
    // A failed ASSERT leaves the test early. The worker must then be let go and joined here, since
    // destroying a joinable thread ends the whole program.
    ~HeldRun()
    {
        Release();
        if (worker_.joinable()) worker_.join();
    }
    // False when the run ended without reaching the stage.
    bool WaitUntilHeld()
    {
        std::unique_lock lock(mutex_);
        // The time limit turns a stage that is never reached into a failed test instead of a hang.
        return changed_.wait_for(lock, std::chrono::seconds(60), [this] { return reached_; });
    }
    void Release()
    {
        // The flag changes under the mutex; otherwise the worker could test it, miss the
        // notification and then sleep on.
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    // To be called once: a second join on the same thread throws. outcome_ is complete as soon as
    // join returns.
    Outcome Finish()
    {
        Release();
        worker_.join();
        return outcome_;
    }
    std::vector<std::pair<monthfile::Stage, std::size_t>> Stages()
    {
        const std::lock_guard lock(mutex_);
        return stages_;
    }

private:
    // Guards the two flags and stages_. outcome_ is left to the join instead.
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false, released_ = false;
    std::vector<std::pair<monthfile::Stage, std::size_t>> stages_;
    Outcome outcome_;
    std::thread worker_;
};

// 中止 at any moment of a run, the last steps included: the run stops
// there, and neither a partial file nor a result is left.
TEST_F(MonthFileJobTest, CancelAtEveryStageLeavesNothing)
{
    using monthfile::Stage;
    const fs::path input = Write("visits.csv", Visits(60000));  // several steps either way
    // Written comes before the result takes its name, as the next test depends on. At each of
    // these points, Moved included, the folder must end with the input alone.
    const struct {
        Stage stage;
        std::size_t step;
    } points[] = {{Stage::Opened, 0}, {Stage::Stepped, 1}, {Stage::Stepped, 2},
                  {Stage::Stepped, 5}, {Stage::Written, 0}, {Stage::Moved, 0}};
    for (const Encoding encoding : {Encoding::Auto, Encoding::Utf8}) {
        for (const auto& point : points) {
            SCOPED_TRACE(testing::Message() << "stage " << static_cast<int>(point.stage) << " step " << point.step
                                            << " encoding " << static_cast<int>(encoding));
            // A fresh job for each point, since a cancelled one is spent. The same input serves
            // throughout because each pass must leave the folder as it found it.
            MonthFileJob job(input, encoding);
            HeldRun run(job, point.stage, point.step);
            ASSERT_TRUE(run.WaitUntilHeld()) << "the run never got there";
            // The worker is standing still at the chosen stage, so the cancel cannot arrive
            // earlier or later than meant.
            job.Cancel();
            const Outcome outcome = run.Finish();
            EXPECT_EQ(outcome.kind, Outcome::Kind::Cancelled);
            EXPECT_EQ(outcome.lines, std::vector<std::string>{"中止しました。結果のファイルは作っていません。"});
            EXPECT_EQ(run.Stages().back(), std::pair(point.stage, point.step)) << "it went on after 中止";
            EXPECT_EQ(Files(), 1u) << "only the input is left";
        }
    }
    // Cancelled before it starts, the run does nothing.
    MonthFileJob early(input, Encoding::Auto);
    early.Cancel();
    EXPECT_EQ(early.Run().kind, Outcome::Kind::Cancelled);
    EXPECT_EQ(Files(), 1u);
}

// A file that takes the result's name while the job runs is the user's:
// the result is not written over it, and the box says so.
TEST_F(MonthFileJobTest, AFileMadeUnderTheResultsNameIsKept)
{
    const fs::path input = Write("visits.csv", Visits(100));
    // Worked out while the name is still free, so it is the name the job will pick.
    const fs::path result = monthfile::ResultPathFor(input);
    MonthFileJob job(input, Encoding::Auto);
    // Held after the partial file is written and before the move, the gap in which someone else
    // can take the name.
    HeldRun run(job, monthfile::Stage::Written, 0);
    ASSERT_TRUE(run.WaitUntilHeld());
    std::ofstream(result, std::ios::binary) << "mine";
    const Outcome outcome = run.Finish();
    EXPECT_EQ(outcome.kind, Outcome::Kind::Failed);
    ASSERT_EQ(outcome.lines.size(), 1u);
    EXPECT_NE(outcome.lines.front().find("結果と同じ名前のファイル（visits_コード付き.csv）ができました"), std::string::npos)
        << outcome.lines.front();
    EXPECT_EQ(Read(result), "mine");
    // The input and the file holding "mine".
    EXPECT_EQ(Files(), 2u) << "no partial file is left";
    const monthfile::BoxPicture shown = monthfile::EndPicture(outcome, "\n");
    EXPECT_FALSE(shown.canOpen) << "開く would open the user's file";
}

TEST_F(MonthFileJobTest, TheMoveNeverReplacesAFile)
{
    for (const auto move : {&monthfile::MoveWithoutReplacing, &monthfile::MoveByLink}) {
        const fs::path from = Write(".part", "result"), to = folder / "result.csv";
        // The result is an error code, so false means the move succeeded.
        EXPECT_FALSE(move(from, to));
        EXPECT_EQ(Read(to), "result");
        EXPECT_FALSE(fs::exists(from));

        const fs::path again = Write(".part", "second");
        // Comparing with std::errc matches the platform's own code by meaning, so the check is the
        // same on each system.
        EXPECT_EQ(move(again, to), std::errc::file_exists);
        EXPECT_EQ(Read(to), "result") << "the file under the name stays as it was";
        // A refused move must leave its source intact, or the coded result would be lost.
        EXPECT_EQ(Read(again), "second");
        // The second way of moving needs result.csv to be free again for its first move.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
}

// The bar and the line under it show how a run ended, not how far it had
// got: a refused file does not stay half done.
TEST_F(MonthFileJobTest, TheBoxShowsHowTheRunEnded)
{
    // Kept as a named object because its progress is asked for after the run.
    MonthFileJob refusedJob(Write("not-visits.csv", "a,b\n1,2\n"), Encoding::Auto);
    const Outcome refused = refusedJob.Run();
    ASSERT_EQ(refused.kind, Outcome::Kind::Refused);
    ASSERT_GT(refusedJob.Now().bytesDone, 0u) << "the file was read before it was refused";
    // find giving 0 means the text starts with these words: bytes were read, but no record was
    // processed.
    EXPECT_EQ(monthfile::RunningPicture(refusedJob.Now()).count.find("0 件処理済み"), 0u);
    const MonthFileJob fresh(Write("x.csv", "a"), Encoding::Auto);
    EXPECT_EQ(monthfile::RunningPicture(fresh.Now()).count, "読み込み中…");

    const Outcome done = MonthFileJob(Write("visits.csv", Visits(10)), Encoding::Auto).Run();
    // Built by hand, since EndPicture needs only an Outcome and a real cancel would need a held
    // run.
    Outcome cancelled;
    cancelled.kind = Outcome::Kind::Cancelled;
    cancelled.lines = {"中止しました。結果のファイルは作っていません。"};
    // The table refers to the three outcomes above without copying them, so they must stay alive
    // beside it. The bar runs up to 1000, which goes with 100%.
    const struct {
        const Outcome& outcome;
        int bar;
        std::string count;
        bool canOpen;
    } cases[] = {
        {refused, 0, "このファイルは処理できませんでした。", false},
        {done, 1000, "11 件処理済み（100%）", true},
        {cancelled, 0, "中止しました。", false},
    };
    for (const auto& c : cases) {
        const monthfile::BoxPicture shown = monthfile::EndPicture(c.outcome, "\r\n");
        EXPECT_EQ(shown.bar, c.bar) << c.count;
        EXPECT_EQ(shown.count, c.count);
        EXPECT_EQ(shown.canOpen, c.canOpen) << c.count;
        EXPECT_FALSE(shown.running);
        // The second argument of EndPicture is the line break put between lines: CRLF here, a bare
        // LF just below.
        EXPECT_EQ(shown.summary.rfind(c.outcome.lines.front() + "\r\n", 0), 0u) << shown.summary;
    }
    const monthfile::BoxPicture withErrors = monthfile::EndPicture(done, "\n");
    EXPECT_NE(withErrors.summary.find("最初のエラー：\n  11 件目（12 行目）："), std::string::npos) << withErrors.summary;
}

TEST_F(MonthFileJobTest, AFileThatIsNoMonthFileSaysWhyAndWritesNothing)
{
    // A CSV with no visit column, zero bytes, and an empty file. Each overwrites the one before,
    // so one file in the folder is still the right count.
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
    // Only the part up to the bracket is compared; the reason inside it is left open.
    EXPECT_EQ(missing.lines.front().rfind("ファイルを開けませんでした（", 0), 0u) << missing.lines.front();
}

TEST_F(MonthFileJobTest, TheTemplateIsSavedAsTheCommandLineWritesIt)
{
    const fs::path path = folder / monthfile::PathFromUtf8("ひな形.csv");
    // No value means success; otherwise the optional holds the problem.
    EXPECT_EQ(monthfile::SaveTemplate(path), std::nullopt);
    const Outcome outcome = MonthFileJob(path, Encoding::Auto).Run();
    EXPECT_EQ(outcome.exitStatus, 0);
    // Equal counts mean that no record of the template is a warning or an error, which exit status
    // 0 alone would not show.
    EXPECT_EQ(outcome.summary.records, outcome.summary.ok);
    EXPECT_TRUE(monthfile::SaveTemplate(folder / "no-such-folder" / "x.csv").has_value());
}

// The box both windows draw, driven as a view drives it: opened, polled
// until the run ends, a button pressed.
TEST_F(MonthFileJobTest, TheBoxRunsTheFileAndOffersItsResult)
{
    namespace part = form::month::part;
    // Gives up after about ten seconds (2000 rounds of 5 ms), and the caller's check of Running
    // then fails.
    const auto poll = [](monthfile::MonthFileBox& box) {
        for (int i = 0; i < 2000 && box.Running(); ++i) {
            box.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    monthfile::MonthFileBox box(Write("訪問.csv", Visits(10)));
    const form::BoxState before = box.State();
    EXPECT_EQ(before.parts[part::File].text, "訪問.csv");
    EXPECT_FALSE(before.parts[part::Open].enabled) << "nothing to open before the run";
    box.Opened();
    const form::BoxState opened = box.State();
    EXPECT_EQ(opened.spoken, "訪問.csv の処理を始めました。");
    EXPECT_EQ(opened.focus, part::CloseOrCancel) << "中止 is the one thing to do while it runs";
    // The number has to grow as well as the focus change.
    EXPECT_GT(opened.focusMove, before.focusMove);
    poll(box);
    ASSERT_FALSE(box.Running());
    const form::BoxState done = box.State();
    EXPECT_EQ(done.parts[part::Progress].value, 1000);
    EXPECT_EQ(done.parts[part::Count].text, "11 件処理済み（100%）");
    EXPECT_TRUE(done.parts[part::Open].enabled);
    EXPECT_EQ(done.parts[part::CloseOrCancel].text, "閉じる");
    EXPECT_EQ(done.focus, part::Open);
    EXPECT_EQ(done.spoken.rfind("文字コード UTF-8 として読み込みました。\n", 0), 0u) << done.spoken;
    EXPECT_EQ(done.parts[part::Summary].text, done.spoken);
    // Pressed only answers what is to be done; the path to open comes from FileToOpen.
    EXPECT_EQ(box.Pressed(part::Open), form::BoxAnswer::OpenFile);
    EXPECT_EQ(box.FileToOpen(), monthfile::Utf8Of(folder / monthfile::PathFromUtf8("訪問_コード付き.csv")));
    EXPECT_EQ(box.Pressed(part::OpenFolder), form::BoxAnswer::OpenFolder);

    // Another encoding is another run, whose result takes the next free name.
    box.Picked(part::Encoding, static_cast<int>(Encoding::Utf8));
    EXPECT_TRUE(box.State().parts[part::Encoding].enabled);
    EXPECT_EQ(box.State().parts[part::Encoding].selection, static_cast<int>(Encoding::Utf8));
    EXPECT_FALSE(box.State().parts[part::Open].enabled) << "the result before is not offered for the new run";
    poll(box);
    EXPECT_EQ(box.FileToOpen(), monthfile::Utf8Of(folder / monthfile::PathFromUtf8("訪問_コード付き (2).csv")));
    EXPECT_EQ(box.Pressed(part::CloseOrCancel), form::BoxAnswer::Close);
}

TEST_F(MonthFileJobTest, TheBoxStopsOnCancelAndStaysToSaySo)
{
    namespace part = form::month::part;
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    // The box makes its job itself, out of the test's reach, so the hook is set for every job. It
    // captures the locals above by reference and must be taken off before they go.
    MonthFileJob::PauseEveryJob([&](const MonthFileJob& job, monthfile::Stage stage, std::size_t) {
        if (stage != monthfile::Stage::Opened) return;
        // The wait in the loop below frees the mutex and wakes every 5 ms to ask for Cancelled,
        // because a cancel does not signal this condition variable.
        std::unique_lock lock(mutex);
        held = true;
        changed.notify_all();
        while (!job.Cancelled()) changed.wait_for(lock, std::chrono::milliseconds(5));
    });
    {
        // The inner scope ends both boxes before the hook is removed.
        monthfile::MonthFileBox box(Write("visits.csv", Visits(10)));
        box.Opened();
        {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return held; }));
        }
        EXPECT_EQ(box.State().parts[part::CloseOrCancel].text, "中止");
        // Escape and 中止 alike: the run stops, the box stays.
        EXPECT_EQ(box.Pressed(part::CloseOrCancel), form::BoxAnswer::Stay);
        // Checked without polling: the run must be over when Pressed returns.
        EXPECT_FALSE(box.Running());
        const form::BoxState stopped = box.State();
        EXPECT_EQ(stopped.parts[part::Count].text, "中止しました。");
        EXPECT_EQ(stopped.parts[part::CloseOrCancel].text, "閉じる");
        EXPECT_FALSE(stopped.parts[part::Open].enabled);
        EXPECT_EQ(box.Pressed(part::Open), form::BoxAnswer::Stay) << "no result to open";
        EXPECT_EQ(Files(), 1u) << "nothing beside the input";
        EXPECT_EQ(box.Pressed(part::CloseOrCancel), form::BoxAnswer::Close);

        // The close box while it runs: stopped, and nothing left.
        {
            const std::lock_guard lock(mutex);
            // Reset so that the next wait is met by the second box's job and not by the first
            // one's leftover flag.
            held = false;
        }
        monthfile::MonthFileBox closing(Write("other.csv", Visits(10)));
        closing.Opened();
        {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return held; }));
        }
        closing.Closing();
        EXPECT_FALSE(closing.Running());
    }
    // An empty function removes the hook; left in place, it would hold the jobs of later tests in
    // the same process.
    MonthFileJob::PauseEveryJob({});
    EXPECT_EQ(Files(), 2u) << "the two inputs alone";
}

}  // namespace
