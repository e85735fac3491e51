#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The fixed option lists of the window, item texts exactly as shown.
// A choice is the 0-based position of an item, -1 when nothing is chosen.

enum class TServiceKind : std::int32_t {
    skBodyCare = 0,
    skLifeSupport = 1,
    skHospitalRide = 2,
};

namespace ChoiceLists {

inline constexpr std::int32_t NoChoice = -1;

// The kinds as positions of the kind list.
inline constexpr std::int32_t BodyCare = static_cast<std::int32_t>(TServiceKind::skBodyCare);
inline constexpr std::int32_t LifeSupport = static_cast<std::int32_t>(TServiceKind::skLifeSupport);
inline constexpr std::int32_t HospitalRide = static_cast<std::int32_t>(TServiceKind::skHospitalRide);

// The window hides the two-carers box for hospital rides.
constexpr bool OffersTwoCarers(std::int32_t kind) { return kind != HospitalRide; }

inline constexpr std::array<std::string_view, 3> ServiceKinds = {
    "イ．身体介護が中心",
    "ロ．生活援助が中心",
    "ハ．通院等乗降介助",
};

inline constexpr std::array<std::string_view, 9> BodyCareBands = {
    "３０分未満",
    "３０分以上１時間未満",
    "１時間以上１時間半未満",
    "１時間半以上２時間未満",
    "２時間以上２時間半未満",
    "２時間半以上３時間未満",
    "３時間以上３時間半未満",
    "３時間半以上４時間未満",
    "４時間以上",
};
// The band whose units come from the minutes typed.
inline constexpr std::int32_t BodyCareBandFromMinutes = 8;

inline constexpr std::array<std::string_view, 2> LifeSupportBands = {
    "３０分以上１時間未満",
    "１時間以上",
};

// Built afresh from the body-care time when the continuation box is ticked;
// only its length is fixed.
inline constexpr std::int32_t TotalTimeOptionCount = 3;

// Position 0 is the empty item: no addition, exactly as -1.
inline constexpr std::int32_t EarlyLate = 1;
inline constexpr std::int32_t Midnight = 2;
inline constexpr std::array<std::string_view, 3> TimeOfDayAdditions = {
    "",
    "夜間早朝の場合",
    "深夜の場合",
};

inline constexpr std::int32_t EstablishmentI = 1;
inline constexpr std::int32_t EstablishmentII = 2;
inline constexpr std::int32_t EstablishmentIII = 3;
inline constexpr std::array<std::string_view, 4> EstablishmentAdditions = {
    "",
    "特定事業所加算\u2160",
    "特定事業所加算\u2161",
    "特定事業所加算\u2162",
};

inline constexpr std::string_view ContinueLifeSupportCaption = "引き続き生活援助が中心である場合チェック";
inline constexpr std::string_view TwoCarersCaption = "２人の介護員等の場合チェック";
inline constexpr std::string_view Grade3CarerCaption = "３級介護訪問員の場合チェック";

}  // namespace ChoiceLists
