/*
 * Produces the starter CSV, the guide to its columns and the names of the files around them.
 * ConditionFields sets the column order for both the template and the guide, and ExampleVisits
 * supplies the template's rows as well as the guide's examples. Each visit has the client's name
 * first and then one cell per condition field in that order, so reordering or adding a field means
 * changing every visit too. ValuesOf takes its wording largely from the choice lists and
 * constants.
 */
#include "batch/BatchTemplate.h"

#include <array>
#include <span>
#include <string_view>

#include "conditions/Messages.h"
#include "conditions/ConditionFields.h"
#include "batch/CsvWriter.h"
#include "catalogue/BaseUnits.h"
#include "catalogue/ChoiceLists.h"
#include "search/TotalTimeOptions.h"
#include "search/VisitTimes.h"

namespace {

// Not one of ConditionFields, so it is written apart from them, and a field's cell in a visit
// stands one place after the field's own index.
constexpr std::string_view ClientColumn = "利用者名";

// One visit a row, in the order of ConditionFields; each comes back ok.
constexpr std::array<std::array<std::string_view, 13>, 7> ExampleVisits = {{
    {"佐藤 花子", "イ．身体介護が中心", "１時間以上１時間半未満", "", "", "", "", "○", "", "夜間早朝の場合", "", "", ""},
    {"鈴木 一郎", "イ．身体介護が中心", "３０分以上１時間未満", "", "", "○", "1時間以上1.5時間未満", "", "", "", "", "", ""},
    {"高橋 幸子", "イ．身体介護が中心", "４時間以上", "300", "", "", "", "", "", "", "特定事業所加算Ⅱ", "", ""},
    {"田中 実", "イ．身体介護が中心", "３０分未満", "", "", "", "", "", "○", "深夜の場合", "", "", ""},
    {"伊藤 和子", "ロ．生活援助が中心", "", "", "１時間以上", "", "", "", "", "", "", "", ""},
    {"渡辺 健", "ハ．通院等乗降介助", "", "", "", "", "", "", "", "", "", "", ""},
    // By its clock times: the band and the addition come from them.
    {"中村 優子", "イ．身体介護が中心", "", "", "", "", "", "", "", "", "", "18:30", "19:40"},
}};

// Empty items are left out of the text but still take up a position in the list, so positions
// cannot be counted off from the result.
template <typename Items>
std::string ItemsOf(const Items& items)
{
    std::string list;
    for (const std::string_view item : items) {
        if (item.empty()) continue;
        if (!list.empty()) list += "、";
        list += item;
    }
    return list;
}

// Positions start at 0, so a count of 3 gives 0～2.
std::string Positions(std::int32_t count)
{
    return "（または位置 0～" + std::to_string(count - 1) + "。空欄は選ばないこと）";
}

std::string Marks()
{
    return "チェックありは " + TickMarkList(true, " ") + "、なしは " + TickMarkList(false, " ") + " か空欄";
}

std::string ValuesOf(TConditionField field)
{
    using namespace ChoiceLists;
    switch (field) {
    case TConditionField::ServiceKind:
        return ItemsOf(ServiceKinds) + "（先頭の イ．ロ．ハ．は省いても可）" + Positions(static_cast<std::int32_t>(ServiceKinds.size()));
    case TConditionField::BodyCareBand:
        return ItemsOf(BodyCareBands) + Positions(static_cast<std::int32_t>(BodyCareBands.size()));
    case TConditionField::BodyCareMinutes:
        return "「" + std::string(BodyCareBands[BodyCareBandFromMinutes]) + "」のときの分（" +
               std::to_string(UnitConstants::LongCareMinimumMinutes) + " 以上、画面の欄と同じく " +
               std::to_string(UnitConstants::MinutesBoxLength) + " 文字まで）";
    case TConditionField::LifeSupportBand:
        return ItemsOf(LifeSupportBands) + Positions(static_cast<std::int32_t>(LifeSupportBands.size()));
    // The items depend on the body-care band, so one band serves as the example. The 1 passed here
    // and the index in BodyCareBands[1] below must stay the same, or the sentence would name one
    // band and list the items of another.
    case TConditionField::TotalTimeOption: {
        const std::vector<std::string> items = BuildTotalTimeOptions(1, 0);
        return "引き続き生活援助のとき、画面に出るとおりの項目（身体介護が" + std::string(BodyCareBands[1]) + "なら " +
               ItemsOf(items) + "）" + Positions(TotalTimeOptionCount);
    }
    // The range is written by hand because Positions would start at 0, and here 0 means no
    // addition. It has to be changed along with the list, as does the one for the establishment
    // addition.
    case TConditionField::TimeOfDayAddition:
        return ItemsOf(TimeOfDayAdditions) + "（または位置 1～2、空欄か 0 は加算なし）";
    case TConditionField::EstablishmentAddition:
        return ItemsOf(EstablishmentAdditions) + "（または位置 1～3、空欄か 0 は加算なし）";
    case TConditionField::ContinueLifeSupport:
    case TConditionField::TwoCarers:
    case TConditionField::Grade3Carer:
        return Marks();
    case TConditionField::StartTime:
    case TConditionField::EndTime:
        return "時刻（" + ClockTimeForms() +
               "）。開始と終了の両方があれば、時間区分・分・時間帯加算を時刻から決めます（書いてある値が違えば、"
               "その値で検索して警告）";
    }
    return {};
}

}  // namespace

std::string BatchTemplate(TTextEncoding encoding)
{
    StringSink out;
    {
        CsvWriter writer(out, "\r\n");
        // The byte-order mark must be the very first bytes, and goes out raw so that it does not
        // become part of a cell.
        if (encoding == TTextEncoding::Utf8) writer.Raw("\xEF\xBB\xBF");
        const TextCodec codec(encoding);
        // A text the encoding cannot express becomes an empty cell instead of being skipped, which
        // keeps the later cells under their own headings.
        const auto cell = [&](std::string_view utf8) { writer.Cell(codec.Encode(utf8).value_or(std::string())); };
        cell(ClientColumn);
        for (const TConditionFieldInfo& info : ConditionFields) cell(info.japanese);
        writer.EndRecord();
        for (const auto& visit : ExampleVisits) {
            for (const std::string_view text : visit) cell(text);
            writer.EndRecord();
        }
        // Must come before out.Text() is read, so that nothing the writer still holds is missing
        // from the result.
        writer.Flush();
    }
    return out.Text();
}

std::vector<ColumnGuideRow> ColumnGuide()
{
    std::vector<ColumnGuideRow> rows;
    for (std::size_t f = 0; f < ConditionFields.size(); ++f) {
        const TConditionFieldInfo& info = ConditionFields[f];
        // The first example visit that fills the column.
        std::string example;
        for (const auto& visit : ExampleVisits) {
            // The + 1 steps over the client's name. The minutes column, for instance, is empty in
            // the first two visits and takes 300 from the third; a column that no visit fills
            // would get an empty example.
            if (!visit[f + 1].empty()) {
                example = visit[f + 1];
                break;
            }
        }
        // Filled by position in the order ColumnGuideRow declares, English name first. All four
        // are strings, so a swap would go unnoticed by the compiler.
        rows.push_back({std::string(info.column), std::string(info.japanese), ValuesOf(info.field), example});
    }
    return rows;
}

std::string ColumnGuideMarkdown()
{
    // Cells are joined without escaping, so no guide text may contain a | or a line break. The
    // Japanese name comes first here, unlike in the struct.
    std::string table = "| 列（日本語） | 列（英語） | 書けるもの | 例 |\n|---|---|---|---|\n";
    for (const ColumnGuideRow& row : ColumnGuide())
        table += "| " + row.japanese + " | " + row.english + " | " + row.values + " | " + row.example + " |\n";
    return table;
}

std::string TemplateFileName(TTextEncoding encoding)
{
    return encoding == TTextEncoding::Cp932 ? "訪問記録ひな形_Shift_JIS.csv" : "訪問記録ひな形.csv";
}

std::string ResultFileName(std::string_view fileName, bool workbook, int n)
{
    // Only the last dot counts: "a.b.csv" has the stem "a.b". A name whose only dot comes first,
    // such as ".csv", is kept whole.
    const std::size_t dot = fileName.rfind('.');
    const std::string_view stem = dot == std::string_view::npos || dot == 0 ? fileName : fileName.substr(0, dot);
    std::string extension = workbook ? ".xlsx" : ".csv";
    if (workbook && dot != std::string_view::npos) {
        // A macro workbook stays one; any other workbook comes back as .xlsx.
        std::string given(fileName.substr(dot));
        // Lowers ASCII letters in a copy used just for the comparison, so "visits.XLSM" also gets
        // ".xlsm" while the stem keeps its case.
        for (char& c : given) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (given == ".xlsm") extension = ".xlsm";
    }
    // The first name carries no number: "visits.csv" gives visits_コード付き.csv for n = 1 and
    // visits_コード付き (2).csv for n = 2. Finding a free n is up to the caller.
    return std::string(stem) + "_コード付き" + (n == 1 ? "" : " (" + std::to_string(n) + ")") + extension;
}
