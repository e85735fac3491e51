#pragma once

// The words of the time box, of the menu item that opens it and of the
// page's button, and the box's parts by number.

#include <cstddef>
#include <string_view>

namespace form::times {

inline constexpr std::string_view Title = "時刻から入力";
inline constexpr std::string_view Item = "時刻から入力…";
inline constexpr std::string_view Keys = "Ctrl+T";
inline constexpr std::string_view Button = "時刻から入力";
inline constexpr std::string_view StartCaption = "開始時刻：";
inline constexpr std::string_view EndCaption = "終了時刻：";
inline constexpr std::string_view MinutesCaption = "サービス提供時間：";
inline constexpr std::string_view BandCaption = "時間区分：";
inline constexpr std::string_view AdditionCaption = "時間帯加算：";
inline constexpr std::string_view ChooseKindFirst = "先にサービス内容を選んでください。";
inline constexpr std::string_view NoAddition = "なし";

// The box's parts by number, in the order of its description.
namespace part {
enum : std::size_t {
    StartCaption, Start, EndCaption, End, Forms, MinutesCaption, Minutes, BandCaption, Band,
    AdditionCaption, Addition, Message, Ok, Cancel,
};
}

}  // namespace form::times
