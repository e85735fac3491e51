#include "catalogue/ServiceCodeTable.h"

#include "text/AsciiCase.h"

#include <array>

#include "catalogue/ServiceNames.h"

namespace {

using namespace ServiceNames;

constexpr int VariantCount = 12;

// Variant v (0..11) stands for the addition digit a = v / 3 + 1 (1 none,
// 2 two carers, 3 grade-3, 4 both) and the time digit t = v % 3 + 1
// (1 none, 2 early/late, 3 midnight); its suffixes follow that order.
std::string VariantSuffix(int v)
{
    const int a = v / 3 + 1;
    const int t = v % 3 + 1;
    std::string s;
    if (a == 3 || a == 4) s += Grade3Suffix;
    if (a == 2 || a == 4) s += TwoCarersSuffix;
    if (t == 2) s += EarlyLateSuffix;
    if (t == 3) s += MidnightSuffix;
    return s;
}

std::string Digit(int d) { return std::string(1, static_cast<char>('0' + d)); }

// "11" + block digit + number + a + t.
std::string PositionalCode(int block, int number, int v)
{
    return "11" + Digit(block) + Digit(number) + Digit(v / 3 + 1) + Digit(v % 3 + 1);
}

// The counter of the short-head body-care block passes over values that
// were never issued as codes.
bool IsSkippedCounterValue(int value)
{
    const int last3 = value % 1000;
    const int h = last3 / 100;
    const int tail = last3 % 100;
    const bool lowPair = (tail >= 11 && tail <= 13) || (tail >= 21 && tail <= 23);
    const bool highPair = (tail >= 31 && tail <= 33) || (tail >= 41 && tail <= 43);
    if (value >= 112001 && value <= 112999) return h >= 2 && lowPair;
    if (value >= 113000 && value <= 113999) return (h == 2 || h == 3) && (lowPair || highPair);
    return false;
}

struct BoardingRow {
    const char* code;
    const char* suffixes;  // after the head, in name order
};

// Boarding assistance follows no rule: it never carries the two-carer
// suffix and its codes were issued by hand.
constexpr std::array<BoardingRow, 24> BoardingRows = {{
    {"118111", ""},
    {"118112", "\uFF65夜朝"},
    {"118113", "\uFF65深夜"},
    {"118121", "\uFF653級"},
    {"118122", "\uFF653級\uFF65夜朝"},
    {"118123", "\uFF653級\uFF65深夜"},
    {"118131", "\uFF65事\u2160"},
    {"118132", "\uFF65夜朝\uFF65事\u2160"},
    {"118133", "\uFF65深夜\uFF65事\u2160"},
    {"118134", "\uFF653級\uFF65事\u2160"},
    {"118135", "\uFF653級\uFF65夜朝\uFF65事\u2160"},
    {"118136", "\uFF653級\uFF65深夜\uFF65事\u2160"},
    {"118151", "\uFF65事\u2161"},
    {"118152", "\uFF65夜朝\uFF65事\u2161"},
    {"118153", "\uFF65深夜\uFF65事\u2161"},
    {"118154", "\uFF653級\uFF65事\u2161"},
    {"118155", "\uFF653級\uFF65夜朝\uFF65事\u2161"},
    {"118156", "\uFF653級\uFF65深夜\uFF65事\u2161"},
    {"118171", "\uFF65事\u2162"},
    {"118172", "\uFF65夜朝\uFF65事\u2162"},
    {"118173", "\uFF65深夜\uFF65事\u2162"},
    {"118181", "\uFF653級\uFF65事\u2162"},
    {"118182", "\uFF653級\uFF65夜朝\uFF65事\u2162"},
    {"118183", "\uFF653級\uFF65深夜\uFF65事\u2162"},
}};

std::vector<TServiceCodeRow> BuildRows()
{
    std::vector<TServiceCodeRow> rows;
    rows.reserve(TServiceCodeTable::RowCount);
    auto add = [&rows](std::string code, std::string name) { rows.push_back({std::move(code), std::move(name)}); };

    // Body care, long head.
    for (int n = 1; n <= 9; ++n)
        for (int v = 0; v < VariantCount; ++v)
            add(PositionalCode(1, n, v), BodyCareLongHead + Digit(n) + VariantSuffix(v));

    // Body care and continued body care with an establishment level: one counter.
    int counter = 112001;
    for (int level = 1; level <= 3; ++level) {
        for (int n = 1; n <= 9; ++n) {
            for (int m = 0; m <= 3; ++m) {
                const std::string head = m == 0 ? BodyCareShortHead + Digit(n)
                                                : ContinuedShortHead1 + Digit(n) + ContinuedShortHead2 + Digit(m);
                for (int v = 0; v < VariantCount; ++v) {
                    while (IsSkippedCounterValue(counter)) ++counter;
                    add(std::to_string(counter++), head + VariantSuffix(v) + EstablishmentSuffix[level]);
                }
            }
        }
    }

    add("114000", EmergencyAddition);
    add("114001", FirstVisitAddition);

    // Continued body care, long head: N 1 and 2 are positional in blocks 4 and 5.
    for (int n = 1; n <= 2; ++n)
        for (int m = 1; m <= 3; ++m)
            for (int v = 0; v < VariantCount; ++v)
                add(PositionalCode(3 + n, m, v),
                    ContinuedLongHead1 + Digit(n) + ContinuedLongHead2 + Digit(m) + VariantSuffix(v));

    // N 3..9 share block 6: the digit N - 2, then 11 + 12 (M - 1) + v.
    for (int n = 3; n <= 9; ++n)
        for (int m = 1; m <= 3; ++m)
            for (int v = 0; v < VariantCount; ++v)
                add("116" + Digit(n - 2) + std::to_string(11 + 12 * (m - 1) + v),
                    ContinuedLongHead1 + Digit(n) + ContinuedLongHead2 + Digit(m) + VariantSuffix(v));

    for (int l = 2; l <= 3; ++l)
        for (int v = 0; v < VariantCount; ++v)
            add(PositionalCode(7, l, v), LifeSupportLongHead + Digit(l) + VariantSuffix(v));

    add("118000", SpecialAreaAddition);

    int lifeCounter = 118001;
    for (int level = 1; level <= 3; ++level)
        for (int l = 2; l <= 3; ++l)
            for (int v = 0; v < VariantCount; ++v)
                add(std::to_string(lifeCounter++),
                    LifeSupportShortHead + Digit(l) + VariantSuffix(v) + EstablishmentSuffix[level]);

    add("118100", SmallEstablishmentAddition);
    add("118110", MountainAreaAddition);

    for (const BoardingRow& row : BoardingRows) add(row.code, std::string(HospitalRideHead) + row.suffixes);

    return rows;
}

}  // namespace

TServiceCodeTable::TServiceCodeTable()
    : rows_(BuildRows())
{
    indexByName_.reserve(rows_.size());
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
        indexByName_.emplace(ascii::Fold(rows_[static_cast<std::size_t>(i)].Name), i);  // keeps the first row
}

const TServiceCodeTable& TServiceCodeTable::Builtin()
{
    static const TServiceCodeTable table;
    return table;
}

int TServiceCodeTable::IndexOfName(std::string_view name) const
{
    const auto found = indexByName_.find(ascii::Fold(name));
    return found == indexByName_.end() ? -1 : found->second;
}

std::string TServiceCodeTable::CodeAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(rows_.size())) return {};
    return rows_[static_cast<std::size_t>(index)].Code;
}
