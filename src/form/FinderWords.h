#pragma once

// The words of the code-finder box, of the menu items that open it and of
// the page's buttons, and the box's parts by number.

#include <cstddef>
#include <string_view>

namespace form::finder {

inline constexpr std::string_view Title = "サービスコードから探す";
inline constexpr std::string_view FindItem = "コードから探す…";
inline constexpr std::string_view FindKeys = "Ctrl+F";
inline constexpr std::string_view CopyItem = "コード・名称・単位数をコピー";
inline constexpr std::string_view CopyKeys = "Ctrl+Shift+C";
inline constexpr std::string_view FindButton = "コードから探す";
inline constexpr std::string_view CopyButton = "結果をコピー";
inline constexpr std::string_view CodeCaption = "サービスコード：";
inline constexpr std::string_view NameCaption = "サービス名称：";
inline constexpr std::string_view UnitsCaption = "単位数：";
inline constexpr std::string_view ChoicesCaption = "このコードになる選択：";
inline constexpr std::string_view NoSuchCode = "このサービスコードはありません。";
inline constexpr std::string_view AdditionOnly = "加算だけのコードです。画面の選択からは求められません。";
inline constexpr std::string_view Ok = "OK";
inline constexpr std::string_view Cancel = "キャンセル";

inline constexpr int CodeDigits = 6;

// The box's parts by number, in the order of its description.
namespace part {
enum : std::size_t { CodeCaption, Code, NameCaption, Name, UnitsCaption, Units, ChoicesCaption, Choices, Message, Ok, Cancel };
}

}  // namespace form::finder
