#include "batch/BatchHeader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "text/Utf8.h"

namespace {

bool IsBlank(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200D) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x2060 || c == 0x3000 || c == 0xFEFF;
}

// The characters of a name, the full-width forms of ASCII as ASCII
// ("２人" and "2人" alike), a byte that is no UTF-8 as U+FFFD.
std::u32string Widened(std::string_view name)
{
    const std::string narrowed = utf8::NarrowedAscii(name);
    std::u32string out;
    for (std::size_t i = 0; i < narrowed.size();) {
        const utf8::Character ch = utf8::DecodeOne(std::string_view(narrowed).substr(i));
        out += ch.length == 0 ? U'\uFFFD' : ch.codePoint;
        i += ch.length == 0 ? 1 : ch.length;
    }
    return out;
}

// A column name as a person means it: letters in lower case, and no blanks
// or invisible characters of any kind (a no-break space, the ideographic
// space, a stray byte-order mark).
std::u32string Folded(std::string_view name)
{
    std::u32string out;
    for (char32_t c : Widened(name)) {
        if (IsBlank(c)) continue;
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        out += c;
    }
    return out;
}

// A Japanese column name as offices write it: blanks around it dropped.
std::u32string WidthFolded(std::string_view name)
{
    const std::u32string out = Widened(name);
    const auto blank = [](char32_t c) { return IsBlank(c); };
    const auto first = std::find_if_not(out.begin(), out.end(), blank);
    const auto last = std::find_if_not(out.rbegin(), out.rend(), blank).base();
    return first < last ? std::u32string(first, last) : std::u32string();
}

// The edits (a character missing, added, wrong, or two swapped) that turn
// `a` into `b`, counted up to `most` + 1.
std::size_t Edits(const std::u32string& a, const std::u32string& b, std::size_t most)
{
    const std::size_t longer = std::max(a.size(), b.size()), shorter = std::min(a.size(), b.size());
    if (longer - shorter > most) return most + 1;
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// The condition column a header cell that names none was most likely meant
// to name, by its English or its Japanese name: the same once folded, or one
// edit away (two for the longer names). Plainly different names (note,
// 利用者名, TwoCarersMemo, 時間帯) resemble none.
std::optional<std::string_view> Resembled(std::string_view name)
{
    if (name.size() > 256) return std::nullopt;  // far longer than any column's name
    const std::u32string folded = Folded(name);
    for (const TConditionFieldInfo& info : ConditionFields) {
        for (const std::string_view known : {info.column, info.japanese}) {
            const std::u32string column = Folded(known);
            const std::size_t most = column.size() >= 12 ? 2 : 1;
            if (Edits(folded, column, most) <= most) return known;
        }
    }
    return std::nullopt;
}

// Whether a header cell names `japanese`, a column's Japanese name.
bool NamesInJapanese(const std::u32string& widthFolded, std::string_view japanese)
{
    return widthFolded == WidthFolded(japanese);
}

BatchMessage Twice(BatchProblem problem, const std::string& name, int first, std::size_t second)
{
    return {.problem = problem, .column = name, .position = static_cast<std::size_t>(first + 1), .againAt = second + 1};
}

}  // namespace

std::variant<HeaderLayout, BatchMessage> ReadHeader(const std::vector<std::string_view>& cells, const TextCodec& codec)
{
    HeaderLayout layout;
    layout.conditionAt.fill(-1);
    layout.outputAt.fill(-1);
    layout.width = cells.size();
    // The condition columns first: their names tell the header's language,
    // and only a Japanese header's output columns go by Japanese names (an
    // English header's own columns so named stay the user's, as ever).
    std::vector<std::string> names(cells.size());
    std::vector<bool> known(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        auto decoded = codec.Decode(cells[i]);
        if (!decoded)
            return BatchMessage{.problem = BatchProblem::HeaderNotText, .position = i + 1, .encoding = codec.Encoding()};
        names[i] = std::move(*decoded);
        const std::u32string widthFolded = WidthFolded(names[i]);
        for (std::size_t f = 0; f < ConditionFields.size(); ++f) {
            const bool inJapanese = NamesInJapanese(widthFolded, ConditionFields[f].japanese);
            if (names[i] != ConditionFields[f].column && !inJapanese) continue;
            // Its English and its Japanese name are one column given twice.
            if (layout.conditionAt[f] >= 0) {
                const std::string_view name = inJapanese ? ConditionFields[f].japanese : ConditionFields[f].column;
                return Twice(BatchProblem::ConditionColumnTwice, std::string(name), layout.conditionAt[f], i);
            }
            layout.conditionAt[f] = static_cast<int>(i);
            layout.conditionInJapanese[f] = inJapanese;
            known[i] = true;
        }
    }
    layout.japanese = std::any_of(layout.conditionInJapanese.begin(), layout.conditionInJapanese.end(),
                                  [](bool inJapanese) { return inJapanese; });

    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string& name = names[i];
        const std::u32string widthFolded = layout.japanese ? WidthFolded(name) : std::u32string();
        for (std::size_t a = 0; a < OutputColumns.size() && !known[i]; ++a) {
            const bool inJapanese = layout.japanese && NamesInJapanese(widthFolded, JapaneseOutputColumns[a]);
            if (name != OutputColumns[a] && !inJapanese) continue;
            if (layout.outputAt[a] >= 0) {
                const std::string_view column = inJapanese ? JapaneseOutputColumns[a] : OutputColumns[a];
                return Twice(BatchProblem::OutputColumnTwice, std::string(column), layout.outputAt[a], i);
            }
            layout.outputAt[a] = static_cast<int>(i);
            layout.outputInJapanese[a] = inJapanese;
            known[i] = true;
        }
        // A condition column nearly named would be carried as the user's
        // own, and its condition taken as not chosen: a wrong code nobody
        // sees. Such a file is refused before any record is read.
        if (!known[i]) {
            if (const std::optional<std::string_view> column = Resembled(name)) {
                return BatchMessage{.problem = BatchProblem::NearlyAColumn,
                                    .column = std::string(*column),
                                    .cell = name,
                                    .position = i + 1};
            }
        }
    }

    // A file from an earlier run has every output column, once each: they
    // are replaced in place. Some of them only are the user's own columns
    // that happen to share a name: writing over them would lose data.
    const auto present = std::count_if(layout.outputAt.begin(), layout.outputAt.end(), [](int at) { return at >= 0; });
    if (present > 0 && static_cast<std::size_t>(present) < OutputColumns.size()) {
        BatchMessage clash{.problem = BatchProblem::OutputColumnsClash};
        for (std::size_t a = 0; a < OutputColumns.size(); ++a) {
            if (layout.outputAt[a] < 0) continue;
            clash.names.emplace_back(layout.OutputName(a));
            clash.numbers.push_back(static_cast<std::size_t>(layout.outputAt[a] + 1));
        }
        return clash;
    }
    layout.outputAppended = present == 0;

    int first = static_cast<int>(cells.size()), last = -1, count = 0;
    for (const int at : layout.conditionAt) {
        if (at < 0) continue;
        first = std::min(first, at);
        last = std::max(last, at);
        ++count;
    }
    if (count == 0) return BatchMessage{.problem = BatchProblem::NoConditionColumn};
    layout.conditionsSideBySide = last - first + 1 == count;
    layout.firstCondition = static_cast<std::size_t>(first);
    layout.lastCondition = static_cast<std::size_t>(last);
    return layout;
}
