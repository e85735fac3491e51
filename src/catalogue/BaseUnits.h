#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Base unit counts of body-care bands 0 to 7, held as the texts the search
// converts; band 8 is computed from the minutes.
inline constexpr std::array<std::string_view, 8> BaseUnitTable = {
    "254", "402", "584", "667", "750", "833", "916", "999",
};

namespace UnitConstants {

// Band 8: ((minutes - 60) div 30) * 83 + 584.
inline constexpr std::int32_t LongCareBase = 584;
inline constexpr std::int32_t LongCareOffsetMinutes = 60;
inline constexpr std::int32_t LongCareStepMinutes = 30;
inline constexpr std::int32_t UnitsPerStep = 83;  // also per total-time option step
inline constexpr std::int32_t LongCareMinimumMinutes = 240;

inline constexpr std::array<std::int32_t, 2> LifeSupportUnits = {229, 291};
inline constexpr std::int32_t HospitalRideUnits = 100;

}  // namespace UnitConstants
