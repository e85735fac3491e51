#pragma once

// Every text the batch writes into its output and its summary, in Japanese,
// so that a file reads the same whether the command line or the page made
// it. The command line's usage messages stay English.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace batch_text {

// Why a condition cell cannot be read.
std::string OutsideList(std::string_view column, std::string_view cell, int count);
std::string NoSuchItem(std::string_view column, std::string_view cell);
std::string NotABoolean(std::string_view column, std::string_view cell);
std::string NoSuchTotalTime(std::string_view column, std::string_view cell, bool listEmpty);

// Why a record cannot be read.
std::string TooLong(std::size_t limit);
std::string MalformedQuote();
std::string LoneCarriageReturn();
std::string QuoteNeverClosed();
std::string CellCount(std::size_t cells, std::size_t headerCells);
std::string InvalidBytes(std::size_t cell, std::string_view encoding);

// Short forms for a message that cannot be written in the output's encoding.
std::string_view FallbackFor(std::string_view column);

// Why the input is refused as a whole.
std::string HeaderNotText(std::size_t column, std::string_view encoding);
std::string ColumnTwice(std::string_view name, std::size_t first, std::size_t second);
std::string NearlyAColumn(std::size_t column, std::string_view name, std::string_view expected);
std::string NoConditionColumn();
std::string ByteOrderMarkInCp932();
std::string EmptyInput();
std::string HeaderTooLong(std::size_t limit);
std::string HeaderMalformed(std::string_view problem);
std::string OutputColumnTwice(std::string_view name, std::size_t first, std::size_t second);
std::string OutputColumnsClash(const std::vector<std::pair<std::string_view, std::size_t>>& columns);
std::string ExpectedColumns();

// The summary.
std::string Summary(std::size_t records, std::size_t ok, std::size_t warnings, std::size_t errors,
                    std::size_t blankLines);
std::string ReplacedColumns(const std::vector<std::string>& columns);
std::string MultiLineRecords(std::size_t records, std::size_t lines, std::size_t firstLine);

}  // namespace batch_text
