#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One row of the built-in catalogue: a six-digit service code and the
// abbreviated service name it is billed under. Texts are UTF-8.
struct TServiceCodeRow {
    std::string Code;
    std::string Name;
};

// The 1853 home-visit care service codes in ascending code order.
// Read-only once built; Builtin() gives the one shared instance.
class TServiceCodeTable {
public:
    static constexpr int RowCount = 1853;

    TServiceCodeTable();

    static const TServiceCodeTable& Builtin();

    // First row whose whole name equals `name`, ASCII letter case ignored;
    // -1 when no row has it.
    int IndexOfName(std::string_view name) const;

    // Code of row `index`; the empty text for -1 or any other row outside the table.
    std::string CodeAt(int index) const;

    const std::vector<TServiceCodeRow>& Rows() const { return rows_; }

private:
    std::vector<TServiceCodeRow> rows_;
    // Folded name -> first row, so a lookup costs one hash instead of a scan.
    std::unordered_map<std::string, int> indexByName_;
};
