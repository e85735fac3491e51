#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The unit count as the window shows it, pattern "#,##0": digits grouped by
// three from the right. An empty separator means ",".
std::string FormatUnitCount(std::int64_t units, std::string_view thousandsSeparator = ",");
