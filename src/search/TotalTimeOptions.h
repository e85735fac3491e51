#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/SearchConditions.h"

// The three total-service-time texts offered when life-support care follows
// body care, shortest first: from the band (0..7), or for band 8 from the
// minutes typed (at least 240). No band gives no texts. An empty decimal
// separator means ".".
std::vector<std::string> BuildTotalTimeOptions(std::int32_t bodyCareBand, std::int32_t minutes,
                                               std::string_view decimalSeparator = ".");

// The texts the window lists for a set of choices: from the band, or for
// band 8 from the minutes typed; none without a band or with minutes the
// window refuses. The one way the window, the batch and the time box
// work them out.
std::vector<std::string> TotalTimeItemsFor(const TSearchConditions& conditions, std::string_view decimalSeparator = ".");

// The item of those three whose range holds a whole service of
// `totalMinutes`; none without texts or for a shorter service.
std::optional<std::int32_t> TotalTimeOptionFor(std::int32_t bodyCareBand, std::int32_t minutes,
                                               std::int32_t totalMinutes);
