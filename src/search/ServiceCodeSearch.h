#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "catalogue/SearchConditions.h"
#include "catalogue/ServiceCodeTable.h"

struct TSearchResult {
    std::string CodeText;  // empty when no table row has ServiceName
    std::string ServiceName;
    std::int32_t UnitCount = 0;

    bool operator==(const TSearchResult&) const = default;
};

struct TSearchWarning {
    std::string MessageText;
    bool ClearContinuation = false;  // the caller un-ticks the continuation box after showing it

    bool operator==(const TSearchWarning&) const = default;
};

using TSearchOutcome = std::variant<TSearchResult, TSearchWarning>;

namespace SearchWarnings {
inline constexpr const char* IncompleteConditions =
    "サービスコードが取得出来ませんでした。\r\n検索条件を見直してください。";
inline constexpr const char* TooFewMinutes =
    "4時間以上サービスの身体介護中心提供時間には、\r\n240分以上を入力してください。";
}  // namespace SearchWarnings

// The addition factors (their ratios are in the search); each product is
// rounded to the nearest whole number at once, exact halves going up.
enum class TUnitFactor { Grade3, TwoCarers, EarlyLate, Midnight, EstablishmentI, EstablishmentII };

std::int64_t RoundUnits(std::int64_t units, TUnitFactor factor);

// Both are defined only for conditions that pass the search's validation.
std::string ComposeServiceName(const TSearchConditions& conditions);
std::int64_t CalcUnitCount(const TSearchConditions& conditions);

TSearchOutcome SearchServiceCode(const TSearchConditions& conditions,
                                 const TServiceCodeTable& table = TServiceCodeTable::Builtin());
