/*
 * Turns the problems and notes of a search or batch run into the Japanese sentences a user reads.
 * InJapanese picks the wording by the message's problem and reads just the fields that problem
 * uses, so whoever builds a BatchMessage must fill those fields. CSV faults go through CsvFault,
 * for a record and for the header line alike, and clock-time problems go to TimeProblemMessage.
 * TimesNoteInJapanese words what FinishConditions left in a TTimesOutcome. Column names and tick
 * marks are read from the tables in ConditionFields.h, so a new entry there shows up in these
 * texts too.
 */
#include "conditions/Messages.h"

#include <span>

#include "conditions/ConditionFields.h"
#include "search/VisitTimes.h"
#include "text/Quoting.h"

namespace {

std::string Number(std::size_t n) { return std::to_string(n); }
// Shortens first and encloses after, so the closing bracket stands outside whatever the shortening
// leaves.
std::string Quoted(std::string_view text) { return text::Enclosed("「", text::Shortened(text), "」"); }

// A limit as a person reads it: "64 MB" for whole mebibytes, else bytes.
std::string Limit(std::size_t bytes)
{
    constexpr std::size_t MiB = std::size_t{1} << 20;
    // 67108864 is 64 times 1048576 and reads "64 MB"; 1572864 leaves a remainder and is given in
    // bytes. The first test keeps 0 from reading "0 MB".
    if (bytes >= MiB && bytes % MiB == 0) return Number(bytes / MiB) + " MB";
    return Number(bytes) + " バイト";
}

// What is wrong with the CSV of `subject` (a record, the header line).
std::string CsvFault(std::string_view subject, const BatchMessage& m)
{
    // The quote faults that name a line take it from m.line, and the one at the limit also needs
    // m.limit. None of the texts ends with a full stop: the header case adds its own, the record
    // case goes without.
    switch (m.csvProblem) {
    case CsvProblem::MalformedQuote:
        return std::string(subject) + "の引用符（\"）の使い方が正しくありません";
    case CsvProblem::QuoteNeverClosed:
        return Number(m.line) + " 行目で開いた引用符（\"）がファイルの終わりまで閉じられていません";
    case CsvProblem::QuoteOpenAtLimit:
        return Number(m.line) + " 行目で開いた引用符（\"）が上限の " + Limit(m.limit) +
               "を超えても閉じられていません（閉じ忘れとみて、次の行から読み続けました）";
    case CsvProblem::None:
        break;
    }
    return {};
}

}  // namespace

// Whatever is not Utf8 is named CP932. The HeaderInOtherEncoding case compares against this exact
// word, so the two must change together.
std::string_view EncodingName(TTextEncoding encoding) { return encoding == TTextEncoding::Utf8 ? "UTF-8" : "CP932"; }

std::string ConditionColumnList()
{
    std::string list;
    for (const auto& info : ConditionFields) {
        if (!list.empty()) list += ", ";
        list += info.column;
    }
    return list;
}

std::string JapaneseConditionColumnList()
{
    std::string list;
    // The conversion to std::string is needed because a plain literal and a string_view cannot be
    // joined with +.
    for (const auto& info : ConditionFields) list += (list.empty() ? "" : "、") + std::string(info.japanese);
    return list;
}

std::string TickMarkList(bool ticked, std::string_view separator)
{
    std::string list;
    // The two tables differ in length (12 and 6 marks) and so in type; as spans they fit one
    // conditional expression. The spans view constants that live as long as the program.
    for (const std::string_view mark : ticked ? std::span<const std::string_view>(TickedMarks)
                                              : std::span<const std::string_view>(UntickedMarks)) {
        if (!list.empty()) list += separator;
        list += mark;
    }
    return list;
}

// Up to three parts are appended in a fixed order, each a sentence of its own. An outcome without
// differing fields, unanswered problem or time-of-day check gives an empty note, which is also
// what a search without clock times gets.
std::string TimesNoteInJapanese(const TTimesOutcome& t)
{
    std::string note;
    if (!t.differing.empty()) {
        // The minutes must not be negative here: the cast to an unsigned type would turn -1 into a
        // huge number.
        note = "開始・終了時刻（" + ClockText(t.start) + "～" + ClockText(t.end) + "、" + Number(static_cast<std::size_t>(t.minutes)) + " 分）からは";
        for (std::size_t i = 0; i < t.differing.size(); ++i) {
            const auto& d = t.differing[i];
            // FinishConditions leaves the word empty when, for example, the times give no
            // life-support band (a negative position). Fixed words then stand in for an empty pair
            // of brackets.
            note += (i == 0 ? "" : "、") + d.label + (d.timesGive.empty() ? "「（選べる区分なし）」" : Quoted(d.timesGive));
        }
        note += "になりますが、書かれた値で検索しました。";
    }
    if (t.unanswered) {
        // The two clock times take the places of the brackets, which puts the wave dash between
        // them.
        note += TimeProblemMessage(*t.unanswered, "開始・終了時刻", text::Enclosed(ClockText(t.start), "～", ClockText(t.end))) +
                "書かれた値で検索しました。";
    }
    if (t.checkTimeOfDay) note += TimeOfDayCheckText();
    return note;
}

std::string InJapanese(const BatchMessage& m)
{
    const std::string encoding(EncodingName(m.encoding));
    switch (m.problem) {
    case BatchProblem::OutsideList:
        // The limit is the last position, not the number of items: a list of 5 arrives with 4 and
        // reads "-1 ～ 4".
        return m.column + ": 位置 " + text::Shortened(m.cell) + " はリストの範囲（-1 ～ " + Number(m.limit) + "）の外です";
    case BatchProblem::NoSuchItem:
    case BatchProblem::NoSuchTotalTime:
        return m.column + ": リストに" + Quoted(m.cell) + "という項目はありません";
    case BatchProblem::NoTotalTimeWithoutBand:
        return m.column + ": リストに" + Quoted(m.cell) +
               "という項目はありません（身体介護の時間区分がないとリストは空です）";
    case BatchProblem::NotABoolean:
        return m.column + ": " + Quoted(m.cell) + "はチェックの印として読めません（チェックありは " + TickMarkList(true, " ") +
               "、なしは " + TickMarkList(false, " ") + " か空欄）";
    case BatchProblem::TimeMissing:
        // The names are the start's label and the end's, in that order, and the column is
        // whichever of them is empty. With fewer than two names, at() throws.
        return m.column + ": " + m.names.at(0) + "と" + m.names.at(1) + "は両方とも書いてください（" + m.column +
               "が空です）";
    case BatchProblem::TimeUnusable:
        return TimeProblemMessage(m.timeProblem, m.column, m.cell);
    case BatchProblem::MinutesTooLong:
        // This limit counts characters, so it is printed as a plain number and not through Limit,
        // which words bytes.
        return m.column + ": " + Quoted(m.cell) + "は画面の分の欄（" + Number(m.limit) + " 文字まで）に入りません";

    case BatchProblem::RecordTooLong:
        return "レコードが上限の " + Limit(m.limit) + "を超えています";
    case BatchProblem::RecordMalformed:
        return CsvFault("レコード", m);
    case BatchProblem::CellCount:
        return "レコードのセルは " + Number(m.count) + " 個で、見出しの " + Number(m.expected) + " 個と合いません";
    case BatchProblem::InvalidBytes:
        // The position is printed as it stands, so it must count from 1, as the header columns
        // below do.
        return Number(m.position) + " 番目のセルに " + encoding + " の文字として正しくないバイトがあります";

    case BatchProblem::EmptyInput:
        return "ファイルが空です。1 行目に列の名前が必要です。";
    case BatchProblem::NotText:
        return "テキストファイルではありません。CSV ファイルを選んでください。";
    case BatchProblem::Utf16Text:
        return "このファイルは UTF-16（Unicode テキスト）で保存されていて、読み込めません。表計算ソフトで"
               "「CSV UTF-8 (コンマ区切り)」か「CSV (コンマ区切り)」の形式で保存し直してください。";
    case BatchProblem::ByteOrderMarkInCp932:
        return "ファイルの先頭に UTF-8 の BOM があります。UTF-8 として読み込んでください。";
    case BatchProblem::HeaderTooLong:
        return "見出し行が上限の " + Limit(m.limit) + "を超えても終わりません。CSV ファイルか確かめてください。";
    case BatchProblem::HeaderMalformed:
        return "見出し行が CSV として読めません。" + CsvFault("見出し行", m) + "。";
    case BatchProblem::HeaderNotText:
        return "見出し行の " + Number(m.position) + " 列目が " + encoding + " の文字として読めません。";
    case BatchProblem::TooManyColumns:
        return "見出し行の列が " + Number(m.count) + " 列あり、読み込める " + Number(m.limit) +
               " 列を超えています。";
    case BatchProblem::ConditionColumnTwice:
        return "列 " + m.column + " が 2 回あります（" + Number(m.position) + " 列目と " + Number(m.againAt) +
               " 列目）。条件の列は 1 回ずつにしてください。";
    case BatchProblem::NearlyAColumn:
        // The cell holds what the header says, and the column holds the condition column it
        // resembles.
        return "見出し行の " + Number(m.position) + " 列目" + Quoted(m.cell) + "は " + m.column +
               " のつもりですか。条件の列ならそのとおり " + m.column +
               " と書き、別の列ならはっきり違う名前にしてください（条件の列は " + JapaneseConditionColumnList() +
               "、英語なら " + ConditionColumnList() + "）。";
    case BatchProblem::NoConditionColumn:
        // The count is the number of lines looked through. The range wording needs at least two;
        // for one line or none the text below speaks of the first line alone.
        if (m.count > 1) {
            return "見出し行が見つかりません。1 行目から " + Number(m.count) + " 行目までのどの行にも条件の列の名前（" +
                   JapaneseConditionColumnList() + "、英語なら " + ConditionColumnList() +
                   "）がありません。見出し行に、そのいくつかを含めて列の名前を書いてください。";
        }
        return "見出し行に条件の列がひとつもありません。1 行目に列の名前を、" + JapaneseConditionColumnList() +
               "（英語なら " + ConditionColumnList() + "）のいくつかを含めて書いてください。";
    case BatchProblem::HeaderInOtherEncoding: {
        // The message carries the encoding that failed, and the advice names the other one: a
        // failure as UTF-8 suggests Shift_JIS (CP932).
        const std::string other(EncodingName(m.encoding == TTextEncoding::Utf8 ? TTextEncoding::Cp932 : TTextEncoding::Utf8));
        // Position 0 means no single column is to blame, so the header line is named as a whole.
        return (m.position > 0 ? "見出し行の " + Number(m.position) + " 列目が " + encoding + " の文字として読めません。"
                               : "見出し行が " + encoding + " としては読めません。") +
               "このファイルは " + (other == "CP932" ? std::string("Shift_JIS (CP932)") : other) +
               " で保存されているようです。文字コードを " + (other == "CP932" ? std::string("Shift_JIS (CP932)") : other) +
               " か自動にして読み込み直してください。";
    }
    case BatchProblem::JapaneseLost:
        return "見出し行の列の名前が「?」になっています。保存したときに日本語の文字が失われたようです。元の表を"
               "「CSV UTF-8 (コンマ区切り)」の形式で保存し直すか、CSV の保存のオプションで文字コードを Shift_JIS "
               "にして保存し直してください。";
    case BatchProblem::OutputColumnTwice:
        return "列 " + m.column + " が 2 回あります（" + Number(m.position) + " 列目と " + Number(m.againAt) +
               " 列目）。結果はこの名前の列に書き込むので、どちらかの名前を変えてください。";
    case BatchProblem::OutputColumnsClash: {
        std::string list;
        // Names and numbers run in parallel, and numbers is indexed without a check, so it must be
        // at least as long as names.
        for (std::size_t i = 0; i < m.names.size(); ++i)
            list += (i == 0 ? "" : "、") + m.names[i] + "（" + Number(m.numbers[i]) + " 列目）";
        // The five output names are spelt out in this text in both languages and must be changed
        // by hand if the output columns change.
        return "見出し行の列 " + list +
               " は、結果を書き込む列と同じ名前です。status, code, name, units, message（日本語の見出しでは 状態, "
               "サービスコード, サービス名称, 単位数, メッセージ）の 5 列が 1 回ずつそろった前回の出力のときだけ、"
               "それらを置き換えます。列の名前を変えてください。";
    }

    case BatchProblem::WorkbookNotZip:
        return m.column + " は Excel のブック（.xlsx）として読めません。ブックか CSV ファイルを選んでください。";
    case BatchProblem::WorkbookOldExcel:
        return m.column + " は Excel 97-2003 の形式（.xls）のブックで、読み込めません。Excel で「Excel ブック (*.xlsx)」"
               "の形式で保存し直すか、CSV で保存してください。";
    case BatchProblem::WorkbookEncrypted:
        return m.column + " にはパスワードが付いていて、読み込めません。パスワードを外して保存し直してください。";
    case BatchProblem::WorkbookCorrupt:
        // The detail in the cell is optional; without it the brackets are dropped too.
        return m.column + " はブックとして壊れているか、ブックではありません" +
               (m.cell.empty() ? std::string() : "（" + m.cell + "）") + "。Excel で開けるか確かめてください。";
    case BatchProblem::WorkbookTooLarge:
        // The sizes and the ratio are fixed words here, not taken from m.limit, so they have to be
        // kept equal to what the workbook reader enforces.
        return m.column + " の " + m.cell +
               " は、展開すると読み込める大きさ（一つの部分 512 MB、全体 2 GB、圧縮の 200 倍まで）を超えます。"
               "読み込みません。";
    case BatchProblem::WorkbookXml:
        // The first name, where there is one, is the parser's reason, and the line is one within
        // the XML part, not a row of the sheet.
        return m.column + " の " + m.cell + " が XML として読めません（" + Number(m.line) + " 行目: " +
               (m.names.empty() ? std::string() : m.names.front()) + "）。Excel で開けるか確かめてください。";
    case BatchProblem::WorkbookDoctype:
        return m.column + " の " + m.cell +
               " に DTD（エンティティの宣言）があります。ブックにはないはずのもので、展開すると大きくなりうるため、"
               "読み込みません。";
    case BatchProblem::WorkbookNoSheet:
        return m.column + " にはワークシートがありません。";
    case BatchProblem::WorkbookNoSuchSheet: {
        std::string list;
        // Sheet names are given whole, without the shortening Quoted applies, so the user can
        // match them exactly.
        for (const std::string& name : m.names) list += (list.empty() ? "" : "、") + ("「" + name + "」");
        return m.column + " に「" + m.cell + "」という名前のシートはありません（シートは " + list + "）。";
    }
    case BatchProblem::WorkbookNoHeader: {
        std::string list;
        for (const std::string& name : m.names) list += (list.empty() ? "" : "、") + ("「" + name + "」");
        // The number of lines comes from HeaderSearchLines, unlike NoConditionColumn, which tells
        // how many were looked through.
        return m.column + " のどのシート（" + list + "）にも、" + Number(HeaderSearchLines) +
               " 行目までに条件の列の名前（" + JapaneseConditionColumnList() + "、英語なら " + ConditionColumnList() +
               "）のある見出し行がありません。";
    }

    case BatchProblem::ReadFailed:
        // The cell carries the system's reason. The text also promises that no result file was
        // made, so it fits only where that holds.
        return "ファイルを最後まで読めませんでした（" + m.cell + "）。結果のファイルは作っていません。";
    case BatchProblem::WriteFailed:
        return "結果を書き込めませんでした（" + m.cell + "）。";

    case BatchProblem::Cp932LooksLikeUtf8:
        return "Shift_JIS (CP932) として読み込みましたが、UTF-8 として読むほうが正しく読める行の多いファイルです。"
               "結果の名前が文字化けしているときは、UTF-8 として読み込み直してください。";
    case BatchProblem::Utf8LooksLikeCp932:
        return "UTF-8 として読み込みましたが、Shift_JIS (CP932) として読むほうが正しく読める行の多いファイルです。"
               "エラーが多いときは、文字コードを Shift_JIS (CP932) にして読み込み直してください。";
    case BatchProblem::ExtraByteOrderMarks:
        // The count leaves out the first mark: 2 extra marks are told as 3, with those from the
        // second on skipped.
        return "ファイルの先頭に BOM が " + Number(m.count + 1) + " 個重なっていました。2 個目からは読み飛ばしました。";
    }
    // Reached only by a value outside the cases above. With no default label, a compiler can warn
    // when a new problem has no wording.
    return {};
}
