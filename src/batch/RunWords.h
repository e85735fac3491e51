#pragma once

// The words a month file's run is told in while it goes and once it has
// ended, the same in the desktop windows and the page.

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::string_view ReadingWords = "読み込み中…";
inline constexpr std::string_view CancelledWords = "中止しました。結果のファイルは作っていません。";
inline constexpr std::string_view FirstErrorsHeading = "最初のエラー：";

// 「120 件処理済み（40%）」
std::string ProgressLine(std::size_t records, int percent);
// While the encoding is told from the whole file, before the run.
std::string SniffingLine(int percent);
std::string StartedLine(std::string_view fileName);
std::string FinishedLine(std::string_view fileName);
// One of the first errors: 「3 件目（4 行目）：…」
std::string ErrorAtLine(std::size_t record, std::size_t line, std::string_view message);
