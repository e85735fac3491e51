#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <variant>
#include <vector>

#include "batch/BatchMessages.h"
#include "batch/ConditionFields.h"
#include "batch/TextEncoding.h"

// The columns the batch adds to every record, in this order.
inline constexpr std::array<std::string_view, 5> OutputColumns = {"status", "code", "name", "units", "message"};

// Where each condition and each output column stands in the header.
struct HeaderLayout {
    std::array<int, ConditionFields.size()> conditionAt{};  // -1: no such column
    std::array<int, OutputColumns.size()> outputAt{};       // -1: appended after the input's columns
    std::size_t width = 0;
    // The condition columns stand side by side, from first to last: then a
    // record without quotes has them as one stretch of its bytes.
    bool conditionsSideBySide = false;
    std::size_t firstCondition = 0, lastCondition = 0;
    bool outputAppended = true;  // no output column is in the input already
};

// The header's cells as columns, or why the input is refused: no condition
// column, a condition column twice or nearly named, output columns that
// would overwrite the user's own.
std::variant<HeaderLayout, BatchMessage> ReadHeader(const std::vector<std::string_view>& cells, const TextCodec& codec);
