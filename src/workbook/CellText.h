#pragma once

// A workbook cell's value as the text the batch reads: what the sheet shows
// of it, as far as a visit's conditions go. A time is a time of day and a
// date a date, whatever the format they are shown in (h:mm, 午前/午後 h:mm,
// a date and a time); other numbers are written plainly, as a spreadsheet's
// General format writes them. Standard library only.

#include <cstdint>
#include <string>
#include <string_view>

namespace workbook {

// What a number format shows of a number.
enum class Shown {
    Number,    // the number itself
    Date,      // a day
    Time,      // a time of day
    DateTime,  // both
};

struct NumberFormat {
    Shown shown = Shown::Number;
    bool seconds = false;  // the time shows its seconds
};

// A built-in format by its number (the ones every spreadsheet knows, and
// the Japanese locale's), or a format code of a workbook's own.
NumberFormat BuiltInFormat(std::uint32_t id);
NumberFormat FormatOfCode(std::string_view code);

// The days a workbook counts from: 1900 (with the spreadsheets' day
// 1900-02-29 that never was) or 1904.
enum class DateSystem { From1900, From1904 };

// `value` (the cell's text of a number) shown by `format`: "9:00",
// "2027/01/15 9:00", "2027/01/15", or the number in plain digits (2,
// 0.375, 1E+20). The value is given back as it is where it is no number.
std::string ShownText(std::string_view value, NumberFormat format, DateSystem dates);

// A column's letters (A, Z, AA, XFD) from its number, from 1; and back
// from a cell reference ("C12" is column 3, row 12). 0 where there is none.
std::string ColumnLetters(std::uint32_t column);
struct CellAt {
    std::uint32_t column = 0;
    std::uint32_t row = 0;
};
CellAt ParseCellReference(std::string_view reference);

}  // namespace workbook
