// A cell's value as the batch reads it: by its number format, whatever
// the format, and plain where it is no time or date.

#include <gtest/gtest.h>

#include <string>

#include "workbook/CellText.h"

namespace {

using workbook::DateSystem;
using workbook::FormatOfCode;
using workbook::ShownText;

// Each row runs a stored value and a format through ShownText. The format picks the kind of text,
// not its layout: "h:mm AM/PM" and "hh:mm" both give a 24-hour time with no leading zero, and
// dates come out as yyyy/mm/dd even for "#14".
TEST(CellText, TimesAndDatesByTheirFormat)
{
    const struct {
        // A time is the fraction of a day, so 0.375 * 24 is 9:00. Text that is no number comes
        // back unchanged, and a negative value stays a number even under a time format.
        const char* value;
        const char* format;  // a format code; "#14" and the like: a built-in format by its number
        // The same day has a serial 1462 lower when counting from 1904: 46402 and 44940 are both
        // 2027/01/15.
        DateSystem dates;
        // Times round to the smallest unit shown: 0.99999 of a day is 1439.99 minutes, so "24:00"
        // for a time alone, while with a date the carry moves on to the next day at 0:00. Serials
        // 59 and 61 are neighbouring days because the 1900 system counts a 29 February that never
        // was. Plain numbers keep 15 significant digits.
        const char* shown;
    } cases[] = {
        {"0.375", "h:mm", DateSystem::From1900, "9:00"},
        {"0.375", "hh:mm:ss", DateSystem::From1900, "9:00:00"},
        {"0.375", "h:mm AM/PM", DateSystem::From1900, "9:00"},
        {"0.875", "[$-411]AM/PM h:mm", DateSystem::From1900, "21:00"},
        {"0.875", "[$-411]AM/PM h\"時\"mm\"分\"", DateSystem::From1900, "21:00"},
        {"0.375", "General", DateSystem::From1900, "0.375"},
        {"0.42361111111111099", "General", DateSystem::From1900, "0.423611111111111"},
        {"46402.375", "yyyy/mm/dd hh:mm", DateSystem::From1900, "2027/01/15 9:00"},
        {"46402", "yyyy/mm/dd", DateSystem::From1900, "2027/01/15"},
        {"46402.375", "h:mm", DateSystem::From1900, "9:00"},
        {"0.375", "yyyy/mm/dd hh:mm", DateSystem::From1900, "1899/12/30 9:00"},
        {"44940.375", "yyyy/mm/dd h:mm", DateSystem::From1904, "2027/01/15 9:00"},
        {"0.37568", "h:mm", DateSystem::From1900, "9:01"},  // 9:00:58.75, to the minute shown
        {"0.37568", "h:mm:ss", DateSystem::From1900, "9:00:59"},
        {"0.3756", "h:mm", DateSystem::From1900, "9:01"},  // 9:00:51.84
        {"0.37503", "h:mm", DateSystem::From1900, "9:00"},
        {"0.99999", "h:mm", DateSystem::From1900, "24:00"},
        {"46402.999999", "yyyy/mm/dd h:mm", DateSystem::From1900, "2027/01/16 0:00"},
        {"0.375", "#20", DateSystem::From1900, "9:00"},
        {"0.375", "#18", DateSystem::From1900, "9:00"},
        {"46402.375", "#22", DateSystem::From1900, "2027/01/15 9:00"},
        {"0.375", "#32", DateSystem::From1900, "9:00"},
        {"46402", "#14", DateSystem::From1900, "2027/01/15"},
        {"59", "#14", DateSystem::From1900, "1900/02/28"},
        {"61", "#14", DateSystem::From1900, "1900/03/01"},
        // Numbers shown plainly, whatever else the format says.
        {"2", "General", DateSystem::From1900, "2"},
        {"2", "0.00", DateSystem::From1900, "2"},
        {"1.5E-3", "General", DateSystem::From1900, "0.0015"},
        {"1E+20", "General", DateSystem::From1900, "1E+20"},
        {"-0.5", "h:mm", DateSystem::From1900, "-0.5"},
        {"300", "#,##0", DateSystem::From1900, "300"},
        {"2.0", "General", DateSystem::From1900, "2"},
        {"-3", "General", DateSystem::From1900, "-3"},
        {"0.99999999999999989", "General", DateSystem::From1900, "1"},
        {"12345678901234567890", "General", DateSystem::From1900, "1.23456789012346E+19"},
        {"0.000001", "General", DateSystem::From1900, "1E-06"},
        {"0.0001", "General", DateSystem::From1900, "0.0001"},
        {"0.42361111111111099", "h:mm", DateSystem::From1900, "10:10"},
        {"0.25", "0.00E+00", DateSystem::From1900, "0.25"},
        {"text", "h:mm", DateSystem::From1900, "text"},
        {"0.375", "mm:ss", DateSystem::From1900, "9:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " as " + c.format);
        const std::string code = c.format;
        // A '#' counts as a built-in number only when a digit follows: "#14" becomes 14, while
        // "#,##0" is still read as a format code.
        const workbook::NumberFormat format = code.rfind('#', 0) == 0 && code.size() > 1 && code[1] >= '0' && code[1] <= '9'
                                                  ? workbook::BuiltInFormat(static_cast<std::uint32_t>(std::stoul(code.substr(1))))
                                                  : FormatOfCode(code);
        EXPECT_EQ(ShownText(c.value, format, c.dates), c.shown);
    }
}

// Only letters outside quotes and brackets decide the kind, so "\"h\"0" is a number and the d in
// [Red] makes no date; [h] still counts as a time. An m means minutes beside h or s, and the month
// otherwise.
TEST(CellText, WhatAFormatShows)
{
    using workbook::Shown;
    const struct {
        const char* code;
        // Only the kind is compared: "h:mm" and "mm:ss" are both Time here, though the values
        // above show seconds for the second alone.
        Shown shown;
    } cases[] = {
        {"General", Shown::Number},  {"0", Shown::Number},      {"#,##0.00", Shown::Number}, {"@", Shown::Number},
        {"0.00E+00", Shown::Number}, {"h:mm", Shown::Time},     {"[h]:mm:ss", Shown::Time},  {"mm:ss", Shown::Time},
        {"m/d/yyyy", Shown::Date},   {"mmm-yy", Shown::Date},   {"yyyy\"年\"m\"月\"d\"日\"", Shown::Date},
        {"[$-411]ge.m.d", Shown::Date}, {"yyyy/m/d h:mm", Shown::DateTime}, {"[Red]h:mm", Shown::Time},
        {"\"h\"0", Shown::Number},   {"m\"月\"", Shown::Date},  {"AM/PM h:mm", Shown::Time},
        {"h:mm;@", Shown::Time},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(FormatOfCode(c.code).shown, c.shown);
    }
}

TEST(CellText, ColumnsByTheirLetters)
{
    // Letters count in base 26 with no zero, so the cases sit where a letter rolls over: AZ is 26
    // + 26 = 52, AAA is 676 + 26 + 1 = 703, and XFD is 24 * 676 + 6 * 26 + 4 = 16384.
    const std::pair<std::uint32_t, const char*> columns[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {703, "AAA"},
                                                             {16384, "XFD"}};
    for (const auto& [number, letters] : columns) {
        EXPECT_EQ(workbook::ColumnLetters(number), letters);
        EXPECT_EQ(workbook::ParseCellReference(std::string(letters) + "12").column, number);
        EXPECT_EQ(workbook::ParseCellReference(std::string(letters) + "12").row, 12u);
    }
    // Columns start at 1, so 0 marks a reference that was refused; XFE would be 16385.
    EXPECT_EQ(workbook::ParseCellReference("XFE1").column, 0u) << "past a sheet's last column";
    // Lower-case letters are refused too, not read as capitals.
    EXPECT_EQ(workbook::ParseCellReference("a1").column, 0u);
}

}  // namespace
