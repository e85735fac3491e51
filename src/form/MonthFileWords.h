#pragma once

// The words of the month-file box and of the menu items that open it, the
// same in every window, and the box's parts by number. The run itself and
// what it comes to are the month file's (monthfile/MonthFile.h).

#include <cstddef>
#include <string_view>

namespace form::month {

inline constexpr std::string_view OpenItem = "CSV・Excel ファイルをまとめて検索…";
inline constexpr std::string_view OpenKeys = "Ctrl+O";
inline constexpr std::string_view TemplateItem = "ひな形を保存…";
inline constexpr std::string_view Title = "まとめて検索（CSV・Excel ファイル）";
inline constexpr std::string_view FileFilterName = "CSV・Excel ファイル";
inline constexpr std::string_view TemplateFilterName = "CSV ファイル";
// The names a month file may have: CSV, and the workbooks read straight in.
inline constexpr std::string_view FilePatterns[] = {"*.csv", "*.txt", "*.xlsx", "*.xlsm"};
inline constexpr std::string_view EncodingCaption = "文字コード：";
// In the order of monthfile::Encoding.
inline constexpr std::string_view Encodings[] = {"自動", "UTF-8", "Shift_JIS (CP932)"};
inline constexpr std::string_view Cancel = "中止";
inline constexpr std::string_view Open = "開く";
inline constexpr std::string_view OpenFolder = "フォルダーを開く";
inline constexpr std::string_view Close = "閉じる";

namespace part {
enum : std::size_t { File, EncodingCaption, Encoding, Progress, Count, Summary, Open, OpenFolder, CloseOrCancel };
}

}  // namespace form::month
