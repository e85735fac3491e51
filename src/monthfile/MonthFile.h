#pragma once

// A month file coded from a file: the batch run over a CSV file or a
// workbook (.xlsx, .xlsm), off the window's thread, a step at a time so
// that 中止 stops it at once, its progress by the bytes worked through, and
// its result written beside the input as 「元の名前_コード付き.csv」 (or
// .xlsx, .xlsm), never over a file that exists. The windows only draw what
// this tells them, in its words; the command line runs a file so too.

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "batch/Batch.h"
#include "form/BoxDescription.h"

namespace monthfile {

// In the order of the box's encoding list.
enum class Encoding { Auto, Utf8, Cp932 };

// Where the result of `input` goes: beside it, 「名前_コード付き.csv」, or
// 「名前_コード付き (2).csv」 and so on when that exists; a workbook's with
// the workbook's own extension (.xlsx, .xlsm).
std::filesystem::path ResultPathFor(const std::filesystem::path& input, bool workbook = false);

// Whether a file is a workbook to be read as one (a zip, or an old or an
// encrypted Excel file, which is refused as such), not a CSV file.
bool IsWorkbookFile(const std::filesystem::path& input);

// Gives `from` the name `to` unless a file has that name already: then
// std::errc::file_exists and nothing changes. The one step that replaces
// nothing where the system has it, a hard link and the old name removed
// where the file system lacks that.
std::error_code MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
// The second way alone, for its tests.
std::error_code MoveByLink(const std::filesystem::path& from, const std::filesystem::path& to);

// A path from the UTF-8 text a window has, and back.
std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string Utf8Of(const std::filesystem::path& path);

struct Progress {
    std::size_t bytesDone = 0;  // of bytesTotal, both readings counted when the encoding is told first
    std::size_t bytesTotal = 0;
    std::size_t records = 0;
};

struct Outcome {
    enum class Kind { Done, Cancelled, Refused, Failed };
    Kind kind = Kind::Done;
    BatchReport report;              // the batch's own, for a command line to word
    std::string sheet;               // a workbook's: the sheet read
    std::filesystem::path result;    // with Done: where the result is
    std::vector<std::string> lines;  // what the box shows, in Japanese
    std::vector<std::string> errors; // the first errors, each with its record and line, under a heading
    BatchSummary summary;
    int exitStatus = 0;  // as the command line's for the same file
};

// Where a run stands when it looks at Cancel: the points a test may pause it at.
enum class Stage {
    Opened,     // both files open, nothing read yet
    Stepped,    // after a step of the batch (`step` counts them from 1)
    Written,    // the result whole under its own name, before it is moved
    Moved,      // the result under its real name, before Run returns
};

// How a command line runs a file; the windows take the defaults.
struct JobOptions {
    Encoding encoding = Encoding::Auto;
    std::string sheet;                       // a workbook's sheet; empty: the first with a header
    ByteOrderMark byteOrderMark = ByteOrderMark::Always;
    std::filesystem::path output;            // empty: beside the input
    std::size_t maxRecordBytes = CsvReader::DefaultMaxRecordBytes;
};

class MonthFileJob {
public:
    MonthFileJob(std::filesystem::path input, Encoding encoding);
    MonthFileJob(std::filesystem::path input, JobOptions options);

    // The whole run; on the worker's thread. Returns at the end, or soon
    // after Cancel.
    Outcome Run();
    // From any thread: Run stops at its next step and leaves no file, the
    // result included when it is already in place.
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }
    Progress Now() const;

    // For tests, before Run: called on the worker's thread at each stage,
    // just before the job looks at Cancel, so a run can be held there
    // (until it is cancelled, say).
    using Pause = std::function<void(const MonthFileJob& job, Stage stage, std::size_t step)>;
    void PauseAt(Pause pause) { pause_ = std::move(pause); }
    // For the windows' tests: every job made from now on pauses so.
    static void PauseEveryJob(Pause pause);

    // About this much of the file is worked through between two looks at Cancel.
    static constexpr std::size_t StepBytes = std::size_t{1} << 18;

private:
    bool Stop(Stage stage, std::size_t step = 0);

    std::filesystem::path input_;
    JobOptions options_;

    std::atomic<bool> cancelled_{false};
    Pause pause_;
    mutable std::mutex mutex_;
    Progress progress_;
};

// What the box shows while the file runs, and once it has ended: the bar
// (of 1000), the line under it, what the run came to (its lines apart by
// `lineEnd`, as the window's text box wants them), whether 開く and
// フォルダーを開く work, and whether the last button is 中止 or 閉じる.
struct BoxPicture {
    int bar = 0;
    std::string count;
    std::string summary;
    bool canOpen = false;
    bool running = false;
    bool operator==(const BoxPicture&) const = default;
};
BoxPicture RunningPicture(const Progress& progress);
BoxPicture EndPicture(const Outcome& outcome, std::string_view lineEnd);

// The box every window draws: the file run at once off the window's
// thread as the box opens, and again in another encoding when one is
// picked; 中止 (Escape too) stops the run and the box stays to say what it
// came to (a run that ended just before shows its result); the close box
// stops it and closes; once it has ended 開く and フォルダーを開く offer the
// result. The view polls it while it runs.
class MonthFileBox : public form::BoxModel {
public:
    explicit MonthFileBox(std::filesystem::path input);
    ~MonthFileBox() override;
    MonthFileBox(const MonthFileBox&) = delete;
    MonthFileBox& operator=(const MonthFileBox&) = delete;

    const form::BoxDescription& Description() const override;
    form::BoxState State() const override;
    void Opened() override { Start(); }
    void Picked(std::size_t part, int index) override;
    form::BoxAnswer Pressed(std::size_t part) override;
    void Closing() override { Stop(); }
    bool Running() const override { return worker_.joinable(); }
    void Poll() override;
    std::string FileToOpen() const override { return Utf8Of(result_); }

private:
    void Start();
    // The worker ends before anything it uses goes.
    void Stop();
    void Show(const Outcome& outcome);
    void Say(std::string words);
    void MoveFocus(std::size_t part);

    std::filesystem::path input_;
    bool workbook_;
    Encoding encoding_ = Encoding::Auto;
    std::unique_ptr<MonthFileJob> job_;
    std::thread worker_;
    std::atomic<bool> finished_{false};
    Outcome outcome_;  // the worker's until it is joined
    BoxPicture picture_;
    std::filesystem::path result_;
    std::string spoken_;
    std::size_t utterance_ = 0;
    std::size_t focus_ = 0;
    std::size_t focusMove_ = 0;
};

// Writes the template (UTF-8 with a byte-order mark) to `path`; the reason
// in words when it cannot.
std::optional<std::string> SaveTemplate(const std::filesystem::path& path);

}  // namespace monthfile
