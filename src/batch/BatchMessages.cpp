/*
 * Words batch failures as Japanese sentences. InJapanese picks the sentence by the message's
 * problem and fills it from the few BatchMessage fields that problem uses, so number and other
 * change meaning from case to case. Faults of CSV syntax go through CsvFault, which serves both a
 * record and the header line. Nothing is kept between calls.
 */
#include "batch/BatchMessages.h"

#include "batch/ConditionFields.h"
#include "text/Quoting.h"

namespace {

std::string Number(std::size_t n) { return std::to_string(n); }
std::string Quoted(std::string_view text) { return text::Enclosed("「", text, "」"); }

// What is wrong with the CSV of `subject` (a record, the header line).
std::string CsvFault(std::string_view subject, CsvProblem problem)
{
    // These phrases end without a full stop: RecordMalformed returns one as it is, while
    // HeaderMalformed puts it after a sentence of its own and adds the 。 itself.
    switch (problem) {
    case CsvProblem::MalformedQuote:
        return std::string(subject) + "の引用符（\"）の使い方が正しくありません";
    case CsvProblem::LoneCarriageReturn:
        return std::string(subject) + "に改行（LF）の伴わない CR があります";
    case CsvProblem::QuoteNeverClosed:
        return std::string(subject) + "の引用符（\"）が閉じられていません";
    case CsvProblem::None:
        break;
    }
    return {};
}

}  // namespace

// Built from ConditionFields, so a field added there turns up in the Japanese and the English
// messages with no edit here. The separator goes in only once the list has text, which leaves no
// stray comma at either end.
std::string ConditionColumnList()
{
    std::string list;
    for (const auto& info : ConditionFields) {
        if (!list.empty()) list += ", ";
        list += info.column;
    }
    return list;
}

// The caller must fill the fields its problem reads. An unset one goes into the sentence with its
// default, a missing number as 0.
std::string InJapanese(const BatchMessage& m)
{
    const std::string encoding(EncodingName(m.encoding));
    switch (m.problem) {
    // The number is the last valid position, not the count of items: cell "9" with number 6 reads
    // 位置 9 はリストの範囲（-1 ～ 6）の外です.
    case BatchProblem::OutsideList:
        return m.column + ": 位置 " + m.cell + " はリストの範囲（-1 ～ " + Number(m.number) + "）の外です";
    case BatchProblem::NoSuchItem:
    case BatchProblem::NoSuchTotalTime:
        return m.column + ": リストに" + Quoted(m.cell) + "という項目はありません";
    case BatchProblem::NoTotalTimeWithoutBand:
        return m.column + ": リストに" + Quoted(m.cell) +
               "という項目はありません（身体介護の時間区分がないとリストは空です）";
    case BatchProblem::NotABoolean:
        return m.column + ": " + Quoted(m.cell) + "は true、false、1、0 のどれでもありません";

    case BatchProblem::RecordTooLong:
        return "レコードが上限の " + Number(m.number) + " バイト（--max-record-bytes）を超えています";
    case BatchProblem::RecordMalformed:
        return CsvFault("レコード", m.csvProblem);
    case BatchProblem::CellCount:
        return "レコードのセルは " + Number(m.number) + " 個で、見出しの " + Number(m.other) + " 個と合いません";
    // The cell is given by its place, as its bytes cannot be shown as text. Places are printed
    // without adding 1, so they must already count from 1.
    case BatchProblem::InvalidBytes:
        return Number(m.number) + " 番目のセルに " + encoding + " の文字として正しくないバイトがあります";

    case BatchProblem::EmptyInput:
        return "ファイルが空です。1 行目に列の名前が必要です。";
    case BatchProblem::NotText:
        return "テキストファイルではありません。CSV ファイルを選んでください。";
    case BatchProblem::ByteOrderMarkInCp932:
        return "ファイルの先頭に UTF-8 の BOM があります。UTF-8 として読み込んでください。";
    case BatchProblem::HeaderTooLong:
        return "見出し行が上限の " + Number(m.number) + " バイトを超えています。";
    case BatchProblem::HeaderMalformed:
        return "見出し行が CSV として読めません。" + CsvFault("見出し行", m.csvProblem) + "。";
    case BatchProblem::HeaderNotText:
        return "見出し行の " + Number(m.number) + " 列目が " + encoding + " の文字として読めません。";
    case BatchProblem::ConditionColumnTwice:
        return "列 " + m.column + " が 2 回あります（" + Number(m.number) + " 列目と " + Number(m.other) +
               " 列目）。条件の列は 1 回ずつにしてください。";
    case BatchProblem::NearlyAColumn:
        return "見出し行の " + Number(m.number) + " 列目が" + Quoted(m.cell) + "です。" + m.column +
               " と大文字・小文字や空白まで同じに書いてください（条件の列は " + ConditionColumnList() + "）。";
    case BatchProblem::NoConditionColumn:
        return "見出し行に条件の列がひとつもありません。1 行目に列の名前を、" + ConditionColumnList() +
               " のいくつかを含めて書いてください。";
    case BatchProblem::OutputColumnTwice:
        return "列 " + m.column + " が 2 回あります（" + Number(m.number) + " 列目と " + Number(m.other) +
               " 列目）。結果はこの名前の列に書き込むので、どちらかの名前を変えてください。";
    // names and numbers run in parallel, so numbers needs an entry for each name: {status, code}
    // with {3, 4} gives status（3 列目）、code（4 列目）.
    case BatchProblem::OutputColumnsClash: {
        std::string list;
        for (std::size_t i = 0; i < m.names.size(); ++i)
            list += (i == 0 ? "" : "、") + m.names[i] + "（" + Number(m.numbers[i]) + " 列目）";
        return "見出し行の列 " + list +
               " は、結果を書き込む列と同じ名前です。status, code, name, units, message の 5 列が 1 回ずつそろった"
               "前回の出力のときだけ、それらを置き換えます。列の名前を変えてください。";
    }

    case BatchProblem::ReadFailed:
        return "ファイルを最後まで読めませんでした（" + m.cell + "）。結果のファイルは作っていません。";
    case BatchProblem::WriteFailed:
        return "結果を書き込めませんでした（" + m.cell + "）。";

    case BatchProblem::Cp932LooksLikeUtf8:
        return "Shift_JIS (CP932) として読み込みましたが、ファイルは UTF-8 としても正しく、ASCII 以外の文字を含みます。"
               "結果の名前が文字化けしているときは、UTF-8 として読み込み直してください。";
    }
    return {};
}
