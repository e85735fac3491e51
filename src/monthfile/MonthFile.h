#pragma once

// A month file coded from a desktop window: the batch run over a CSV file
// off the window's thread, a step at a time so that 中止 stops it at once,
// its progress by the bytes worked through, and its result written beside
// the input as 「元の名前_コード付き.csv」, never over a file that exists.
// The windows only draw what this tells them, in its words.

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "batch/Batch.h"

namespace monthfile {

// The words of the boxes and menu items, the same in every window.
namespace words {
inline constexpr std::string_view OpenItem = "CSV ファイルをまとめて検索…";
inline constexpr std::string_view OpenKeys = "Ctrl+O";
inline constexpr std::string_view TemplateItem = "ひな形を保存…";
inline constexpr std::string_view Title = "まとめて検索（CSV ファイル）";
inline constexpr std::string_view FileFilterName = "CSV ファイル";
inline constexpr std::string_view EncodingCaption = "文字コード：";
inline constexpr std::string_view EncodingAuto = "自動";
inline constexpr std::string_view EncodingUtf8 = "UTF-8";
inline constexpr std::string_view EncodingCp932 = "Shift_JIS (CP932)";
inline constexpr std::string_view Cancel = "中止";
inline constexpr std::string_view Open = "開く";
inline constexpr std::string_view OpenFolder = "フォルダーを開く";
inline constexpr std::string_view Close = "閉じる";
inline constexpr std::string_view Cancelled = "中止しました。結果のファイルは作っていません。";
inline constexpr std::string_view TemplateName = "訪問記録ひな形.csv";
inline constexpr std::string_view ResultSuffix = "_コード付き";
}  // namespace words

// Where each part of the box stands in its client area, at 96 DPI.
struct Rect {
    int left, top, width, height;
};
struct BoxLayout {
    int width, height;  // the client area
    Rect file;          // the file's name
    Rect encodingCaption, encoding;
    Rect progress, count;
    Rect summary;       // what the run came to, its first errors
    Rect open, openFolder, closeOrCancel;
};
const BoxLayout& Layout();

enum class Encoding { Auto, Utf8, Cp932 };

// Where the result of `input` goes: beside it, 「名前_コード付き.csv」, or
// 「名前_コード付き (2).csv」 and so on when that exists.
std::filesystem::path ResultPathFor(const std::filesystem::path& input);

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
    std::filesystem::path result;    // with Done: where the result is
    std::vector<std::string> lines;  // what the box shows, in Japanese
    std::vector<std::string> errors; // the first errors, each with its record and line
    BatchSummary summary;
    int exitStatus = 0;  // as the command line's for the same file
};

class MonthFileJob {
public:
    MonthFileJob(std::filesystem::path input, Encoding encoding);

    // The whole run; on the worker's thread. Returns at the end, or soon
    // after Cancel.
    Outcome Run();
    // From any thread: Run stops at its next step and leaves no file.
    void Cancel() { cancelled_ = true; }
    Progress Now() const;

    // About this much of the file is worked through between two looks at Cancel.
    static constexpr std::size_t StepBytes = std::size_t{1} << 18;

private:
    std::filesystem::path input_;
    Encoding encoding_;
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    Progress progress_;
};

// Writes the template (UTF-8 with a byte-order mark) to `path`; the reason
// in words when it cannot.
std::optional<std::string> SaveTemplate(const std::filesystem::path& path);

}  // namespace monthfile
