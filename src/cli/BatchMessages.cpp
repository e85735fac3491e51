/*
 * Builds the batch's Japanese sentences by pasting the caller's values into fixed wording; nothing
 * is kept between calls, and the caller decides which sentence applies. Apart from the fallback
 * word, each call returns a string of its own. Cell, column and line positions are printed as they
 * are handed in, so callers must count from 1, as the wording does. The list of condition columns
 * is read from the ConditionFields table, so the header refusals that quote it follow that table.
 */
#include "cli/BatchMessages.h"

#include "cli/ConditionFields.h"

namespace batch_text {

namespace {

// The six extra bytes are the two corner brackets, three bytes each in UTF-8, so one reservation
// covers the whole result. The text goes in as it stands: brackets already in it are not escaped.
std::string Quoted(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 6);
    quoted += "「";
    quoted += text;
    quoted += "」";
    return quoted;
}

std::string Number(std::size_t n) { return std::to_string(n); }

}  // namespace

// `count` is the length of the list, not its last position, and -1 belongs to the range: a list of
// 3 items is worded as -1 to 2, an empty one as -1 to -1.
std::string OutsideList(std::string_view column, std::string_view cell, int count)
{
    return std::string(column) + ": 位置 " + std::string(cell) + " はリストの範囲（-1 ～ " + std::to_string(count - 1) +
           "）の外です";
}

std::string NoSuchItem(std::string_view column, std::string_view cell)
{
    return std::string(column) + ": リストに" + Quoted(cell) + "という項目はありません";
}

std::string NotABoolean(std::string_view column, std::string_view cell)
{
    return std::string(column) + ": " + Quoted(cell) + "は true、false、1、0 のどれでもありません";
}

// Starts from NoSuchItem's sentence, so rewording that one changes this too. The hint is added
// only when the list had nothing to choose from.
std::string NoSuchTotalTime(std::string_view column, std::string_view cell, bool listEmpty)
{
    return NoSuchItem(column, cell) + (listEmpty ? "（身体介護の時間区分がないとリストは空です）" : "");
}

std::string TooLong(std::size_t limit)
{
    return "レコードが上限の " + Number(limit) + " バイト（--max-record-bytes）を超えています";
}

std::string MalformedQuote() { return "レコードの引用符（\"）の使い方が正しくありません"; }
std::string LoneCarriageReturn() { return "レコードに改行（LF）の伴わない CR があります"; }
std::string QuoteNeverClosed() { return "レコードの引用符（\"）が閉じられていません"; }

std::string CellCount(std::size_t cells, std::size_t headerCells)
{
    return "レコードのセルは " + Number(cells) + " 個で、見出しの " + Number(headerCells) + " 個と合いません";
}

std::string InvalidBytes(std::size_t cell, std::string_view encoding)
{
    return Number(cell) + " 番目のセルに " + std::string(encoding) + " の文字として正しくないバイトがあります";
}

// The result is a view of the caller's own characters, or of a literal when the column is empty,
// so the column's text must outlive it.
std::string_view FallbackFor(std::string_view column) { return column.empty() ? std::string_view("error") : column; }

std::string HeaderNotText(std::size_t column, std::string_view encoding)
{
    return "見出し行の " + Number(column) + " 列目が " + std::string(encoding) + " の文字として読めません";
}

std::string ColumnTwice(std::string_view name, std::size_t first, std::size_t second)
{
    return "列 " + std::string(name) + " が 2 回あります（" + Number(first) + " 列目と " + Number(second) +
           " 列目）。条件の列は 1 回ずつにしてください";
}

std::string NearlyAColumn(std::size_t column, std::string_view name, std::string_view expected)
{
    return "見出し行の " + Number(column) + " 列目が" + Quoted(name) + "です。" + std::string(expected) +
           " と大文字・小文字や空白まで同じに書いてください（条件の列は " + ExpectedColumns() + "）";
}

std::string NoConditionColumn()
{
    return "見出し行に条件の列がひとつもありません。1 行目に列の名前を、" + ExpectedColumns() +
           " のいくつかを含めて書いてください";
}

std::string ByteOrderMarkInCp932()
{
    return "ファイルの先頭に UTF-8 の BOM があります。UTF-8 として読み込んでください";
}

std::string EmptyInput() { return "ファイルが空です。1 行目に列の名前が必要です"; }

std::string HeaderTooLong(std::size_t limit) { return "見出し行が上限の " + Number(limit) + " バイトを超えています"; }

std::string HeaderMalformed(std::string_view problem)
{
    return "見出し行が CSV として正しくありません（" + std::string(problem) + "）";
}

std::string OutputColumnTwice(std::string_view name, std::size_t first, std::size_t second)
{
    return "列 " + std::string(name) + " が 2 回あります（" + Number(first) + " 列目と " + Number(second) +
           " 列目）。結果はこの名前の列に書き込むので、どちらかの名前を変えてください";
}

std::string OutputColumnsClash(const std::vector<std::pair<std::string_view, std::size_t>>& columns)
{
    std::string list;
    for (const auto& [name, column] : columns) {
        if (!list.empty()) list += "、";
        list += std::string(name) + "（" + Number(column) + " 列目）";
    }
    return "見出し行の列 " + list +
           " は、結果を書き込む列と同じ名前です。status, code, name, units, message の 5 列が 1 回ずつそろった前回の"
           "出力のときだけ、それらを置き換えます。列の名前を変えてください";
}

std::string ExpectedColumns()
{
    std::string list;
    for (const auto& info : ConditionFields) {
        if (!list.empty()) list += ", ";
        list += info.column;
    }
    return list;
}

std::string Summary(std::size_t records, std::size_t ok, std::size_t warnings, std::size_t errors,
                    std::size_t blankLines)
{
    return Number(records) + " 件を読み込みました: 正常 " + Number(ok) + " 件、警告 " + Number(warnings) +
           " 件、エラー " + Number(errors) + " 件。空行 " + Number(blankLines) + " 行を読み飛ばしました";
}

std::string ReplacedColumns(const std::vector<std::string>& columns)
{
    std::string list;
    // The separator is chosen before the name is appended, while the list still shows whether this
    // is the first: "code" and "name" give "code, name".
    for (const std::string& c : columns) list += (list.empty() ? "" : ", ") + c;
    return "入力にあった列 " + list + " は置き換えました";
}

std::string MultiLineRecords(std::size_t records, std::size_t lines, std::size_t firstLine)
{
    return Number(records) + " 件のレコードは " + Number(lines) +
           " 行から読み込みました。引用符の中に改行を含むレコードがあり、最初のものは " + Number(firstLine) +
           " 行目から始まります";
}

}  // namespace batch_text
