#include "batch/BatchHeader.h"

#include <algorithm>
#include <string>

#include "text/AsciiCase.h"

namespace {

// Case and blanks (ASCII and the ideographic space) do not count.
std::string Loose(std::string_view name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ' ' || name[i] == '\t') continue;
        if (name.substr(i, 3) == "\xE3\x80\x80") {
            i += 2;
            continue;
        }
        out += ascii::Lower(name[i]);
    }
    return out;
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
        for (std::size_t f = 0; f < ConditionFields.size(); ++f) {
            const std::string_view column = ConditionFields[f].column;
            if (name == column) {
                if (layout.conditionAt[f] >= 0)
                    return Twice(BatchProblem::ConditionColumnTwice, name, layout.conditionAt[f], i);
                layout.conditionAt[f] = static_cast<int>(i);
            } else if (Loose(name) == Loose(column)) {
                return BatchMessage{.problem = BatchProblem::NearlyAColumn,
                                    .column = std::string(column),
                                    .cell = name,
                                    .number = i + 1};
            }
        }
        for (std::size_t a = 0; a < OutputColumns.size(); ++a) {
            if (name != OutputColumns[a]) continue;
            if (layout.outputAt[a] >= 0) return Twice(BatchProblem::OutputColumnTwice, name, layout.outputAt[a], i);
            layout.outputAt[a] = static_cast<int>(i);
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
