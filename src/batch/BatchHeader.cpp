#include "batch/BatchHeader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "text/Utf8.h"

namespace {

// A column name as a person means it: the full-width forms of ASCII as
// ASCII, letters in lower case, and no blanks or invisible characters of any
// kind (a no-break space, the ideographic space, a stray byte-order mark).
std::u32string Folded(std::string_view name)
{
    std::u32string out;
    for (std::size_t i = 0; i < name.size();) {
        const utf8::Character ch = utf8::DecodeOne(name.substr(i));
        if (ch.length == 0) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        i += ch.length;
        char32_t c = ch.codePoint;
        if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;
        const bool blank = (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
                           (c >= 0x2000 && c <= 0x200D) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
                           c == 0x205F || c == 0x2060 || c == 0x3000 || c == 0xFEFF;
        if (blank) continue;
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        out += c;
    }
    return out;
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
// to name: the same once folded, or one edit away (two for the longer
// names). Plainly different names (note, 利用者名, TwoCarersMemo) resemble none.
std::optional<std::string_view> Resembled(std::string_view name)
{
    if (name.size() > 256) return std::nullopt;  // far longer than any column's name
    const std::u32string folded = Folded(name);
    for (const TConditionFieldInfo& info : ConditionFields) {
        const std::u32string column = Folded(info.column);
        const std::size_t most = column.size() >= 12 ? 2 : 1;
        if (Edits(folded, column, most) <= most) return info.column;
    }
    return std::nullopt;
}

BatchMessage Twice(BatchProblem problem, const std::string& name, int first, std::size_t second)
{
    return {.problem = problem, .column = name, .number = static_cast<std::size_t>(first + 1), .other = second + 1};
}

}  // namespace

std::variant<HeaderLayout, BatchMessage> ReadHeader(const std::vector<std::string_view>& cells, const TextCodec& codec)
{
    HeaderLayout layout;
    layout.conditionAt.fill(-1);
    layout.outputAt.fill(-1);
    layout.width = cells.size();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto decoded = codec.Decode(cells[i]);
        if (!decoded)
            return BatchMessage{.problem = BatchProblem::HeaderNotText, .number = i + 1, .encoding = codec.Encoding()};
        const std::string& name = *decoded;
        bool known = false;
        for (std::size_t f = 0; f < ConditionFields.size(); ++f) {
            if (name != ConditionFields[f].column) continue;
            if (layout.conditionAt[f] >= 0)
                return Twice(BatchProblem::ConditionColumnTwice, name, layout.conditionAt[f], i);
            layout.conditionAt[f] = static_cast<int>(i);
            known = true;
        }
        for (std::size_t a = 0; a < OutputColumns.size(); ++a) {
            if (name != OutputColumns[a]) continue;
            if (layout.outputAt[a] >= 0) return Twice(BatchProblem::OutputColumnTwice, name, layout.outputAt[a], i);
            layout.outputAt[a] = static_cast<int>(i);
            known = true;
        }
        // A condition column nearly named would be carried as the user's
        // own, and its condition taken as not chosen: a wrong code nobody
        // sees. Such a file is refused before any record is read.
        if (!known) {
            if (const std::optional<std::string_view> column = Resembled(name)) {
                return BatchMessage{.problem = BatchProblem::NearlyAColumn,
                                    .column = std::string(*column),
                                    .cell = name,
                                    .number = i + 1};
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
            clash.names.emplace_back(OutputColumns[a]);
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
