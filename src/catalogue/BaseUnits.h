#pragma once

#include <array>
#include <cstdint>

// Base unit counts: body-care bands 0 to 7, the two life-support bands and
// the hospital ride; band 8 is computed from the minutes.
inline constexpr std::array<std::int32_t, 8> BaseUnitTable = {254, 402, 584, 667, 750, 833, 916, 999};

namespace UnitConstants {
// Band 8: ((minutes - 60) div 30) * 83 + 584.
inline constexpr std::int32_t LongCareBase = 584;
inline constexpr std::int32_t LongCareOffsetMinutes = 60;
inline constexpr std::int32_t LongCareStepMinutes = 30;
inline constexpr std::int32_t LongCareUnitsPerStep = 83;
inline constexpr std::int32_t LongCareMinimumMinutes = 240;
// The one check of it: minutes the band of four hours or more refuses.
constexpr bool TooFewForLongCare(std::int32_t minutes) { return minutes < LongCareMinimumMinutes; }
// Band 8 counts the whole 30-minute steps past the first hour: its units
// and its total-time items follow from these steps alone.
constexpr std::int64_t LongCareSteps(std::int64_t minutes)
{
    return (minutes - LongCareOffsetMinutes) / LongCareStepMinutes;
}
// Minutes that every search takes alike: too few, or the same steps. Two
// counts of one class get the same answer whatever else the visit says.
constexpr std::int64_t LongCareMinutesClass(std::int32_t minutes)
{
    return TooFewForLongCare(minutes) ? -1 : LongCareSteps(minutes);
}
// The minutes box takes three characters, so 999 minutes is the most it holds.
inline constexpr std::int32_t MinutesBoxLength = 3;
inline constexpr std::int32_t LargestMinutes = 999;
// Life-support care after body care: 83 units per total-time option, the first counting one.
inline constexpr std::int32_t UnitsPerTotalTimeOption = 83;
inline constexpr std::array<std::int32_t, 2> LifeSupportUnits = {229, 291};
inline constexpr std::int32_t HospitalRideUnits = 100;
}  // namespace UnitConstants
