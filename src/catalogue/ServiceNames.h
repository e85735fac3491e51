#pragma once

// Pieces of the abbreviated service names. The separator is the half-width
// middle dot U+FF65 and the establishment levels use the Roman numerals
// U+2160..U+2162; look-alike characters would not match the table.
namespace ServiceNames {

inline constexpr const char* Dot = "\uFF65";

inline constexpr const char* Grade3Suffix = "\uFF653級";
inline constexpr const char* TwoCarersSuffix = "\uFF652人";
inline constexpr const char* EarlyLateSuffix = "\uFF65夜朝";
inline constexpr const char* MidnightSuffix = "\uFF65深夜";
// Indexed by establishment level 1..3; entry 0 is "no addition".
inline constexpr const char* EstablishmentSuffix[4] = {"", "\uFF65事\u2160", "\uFF65事\u2161", "\uFF65事\u2162"};

inline constexpr const char* BodyCareLongHead = "身体介護";  // + N
inline constexpr const char* BodyCareShortHead = "身体";     // + N
inline constexpr const char* ContinuedLongHead1 = "身体";    // + N + "生活" + M
inline constexpr const char* ContinuedLongHead2 = "生活";
inline constexpr const char* ContinuedShortHead1 = "身";  // + N + "生" + M
inline constexpr const char* ContinuedShortHead2 = "生";
inline constexpr const char* LifeSupportLongHead = "生活援助";  // + L
inline constexpr const char* LifeSupportShortHead = "生活";     // + L
inline constexpr const char* HospitalRideHead = "通院等乗降介助";

inline constexpr const char* EmergencyAddition = "緊急時訪問介護加算";
inline constexpr const char* FirstVisitAddition = "訪問介護初回加算";
inline constexpr const char* SpecialAreaAddition = "特別地域訪問介護加算";
inline constexpr const char* SmallEstablishmentAddition = "訪問介護小規模事業所加算";
inline constexpr const char* MountainAreaAddition = "訪問介護中山間地域等提供加算";

}  // namespace ServiceNames
