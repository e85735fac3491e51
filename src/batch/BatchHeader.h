#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <variant>
#include <vector>

#include "conditions/Messages.h"
#include "conditions/ConditionFields.h"
#include "batch/TextEncoding.h"

// The columns the batch adds to every record, in this order, and the
// statuses it writes: in English, and for a header that names its
// condition columns in the window's words, in Japanese.
inline constexpr std::array<std::string_view, 5> OutputColumns = {"status", "code", "name", "units", "message"};
inline constexpr std::array<std::string_view, 5> JapaneseOutputColumns = {"状態", "サービスコード", "サービス名称",
                                                                          "単位数", "メッセージ"};
inline constexpr std::array<std::string_view, 3> StatusTexts = {"ok", "warning", "error"};
inline constexpr std::array<std::string_view, 3> JapaneseStatusTexts = {"正常", "警告", "エラー"};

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
    // Some condition column is named in Japanese: the added columns and the
    // statuses are written in Japanese too.
    bool japanese = false;
    std::array<bool, ConditionFields.size()> conditionInJapanese{};
    std::array<bool, OutputColumns.size()> outputInJapanese{};  // how the input names its output columns

    // A condition column's name, as messages call it: in the header's words.
    std::string_view ConditionName(std::size_t field) const
    {
        const bool inJapanese = conditionAt[field] >= 0 ? conditionInJapanese[field] : japanese;
        return inJapanese ? ConditionFields[field].japanese : ConditionFields[field].column;
    }
    std::string_view OutputName(std::size_t column) const
    {
        const bool inJapanese = outputAt[column] >= 0 ? outputInJapanese[column] : japanese;
        return inJapanese ? JapaneseOutputColumns[column] : OutputColumns[column];
    }
};

// The header's cells as columns, or why the input is refused: no condition
// column, a condition column twice or nearly named, output columns that
// would overwrite the user's own.
std::variant<HeaderLayout, BatchMessage> ReadHeader(const std::vector<std::string_view>& cells, const TextCodec& codec);
