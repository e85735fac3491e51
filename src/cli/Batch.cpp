#include "cli/Batch.h"

#include <array>
#include <istream>
#include <optional>
#include <ostream>
#include <unordered_map>
#include <variant>

#include "cli/ConditionFields.h"
#include "cli/CsvReader.h"
#include "cli/CsvWriter.h"
#include "search/ServiceCodeSearch.h"

namespace {

constexpr std::array<std::string_view, 5> AddedColumns = {"status", "code", "name", "units", "message"};

// Texts in the output's encoding, converted once per distinct text.
class OutputTexts {
public:
    explicit OutputTexts(const TextCodec& codec)
        : codec_(codec)
    {
    }

    const std::string& Get(const std::string& utf8, std::string_view fallback)
    {
        if (codec_.Encoding() == TTextEncoding::Utf8) return utf8;
        auto found = cache_.find(utf8);
        if (found != cache_.end()) return found->second;
        std::optional<std::string> encoded = codec_.Encode(utf8);
        if (!encoded) encoded = codec_.Encode(fallback).value_or(std::string(fallback));
        // Error messages quote user text; keep the cache from growing with it.
        if (cache_.size() > 4096) cache_.clear();
        return cache_.emplace(utf8, std::move(*encoded)).first->second;
    }

private:
    const TextCodec& codec_;
    std::unordered_map<std::string, std::string> cache_;
};

struct RecordOutcome {
    std::string_view status;
    std::string code;
    std::string name;
    std::string units;
    std::string message;
    std::string_view messageFallback;
};

class BatchRun {
public:
    BatchRun(const TextCodec& codec, const std::vector<std::string>& header)
        : codec_(codec)
        , headerCells_(header.size())
    {
        for (std::size_t f = 0; f < ConditionFields.size(); ++f) {
            for (std::size_t i = 0; i < header.size(); ++i) {
                const auto name = codec.Decode(header[i]);
                if (name && *name == ConditionFields[f].column) {
                    columnOf_[f] = static_cast<int>(i);
                    break;  // the first column of that name counts
                }
            }
        }
    }

    RecordOutcome Process(const CsvReader::Record& record)
    {
        if (!record.error.empty()) return Error("the record has a " + record.error, "the record is malformed");
        if (record.cells.size() != headerCells_) {
            return Error("the record has " + std::to_string(record.cells.size()) + " cells, the header has " +
                             std::to_string(headerCells_),
                         "wrong number of cells");
        }
        for (std::size_t i = 0; i < record.cells.size(); ++i) {
            if (!codec_.IsValid(record.cells[i])) {
                return Error("cell " + std::to_string(i + 1) + " holds bytes that are not valid " + EncodingName(),
                             "invalid bytes");
            }
        }

        TSearchConditions conditions;
        std::string totalTimeText;
        for (std::size_t f = 0; f < ConditionFields.size(); ++f) {
            if (columnOf_[f] < 0) continue;
            const std::string& cell = record.cells[static_cast<std::size_t>(columnOf_[f])];
            std::string decoded;
            if (codec_.Encoding() != TTextEncoding::Utf8) decoded = codec_.Decode(cell).value_or(std::string());
            const std::string_view text = codec_.Encoding() == TTextEncoding::Utf8 ? std::string_view(cell) : decoded;
            std::string error =
                SetConditionField(conditions, ConditionFields[f].field, text, ConditionFields[f].column, totalTimeText);
            if (!error.empty()) return Error(std::move(error), ConditionFields[f].column);
        }
        if (std::string error = ResolveTotalTimeText(conditions, totalTimeText, "TotalTimeOption"); !error.empty())
            return Error(std::move(error), "TotalTimeOption");

        const TSearchOutcome outcome = SearchServiceCode(conditions);
        if (const auto* warning = std::get_if<TSearchWarning>(&outcome))
            return {"warning", {}, {}, {}, warning->MessageText, "warning"};
        const auto& result = std::get<TSearchResult>(outcome);
        return {"ok", result.CodeText, result.ServiceName, std::to_string(result.UnitCount), {}, {}};
    }

private:
    static RecordOutcome Error(std::string message, std::string_view fallback)
    {
        return {"error", {}, {}, {}, std::move(message), fallback};
    }

    const char* EncodingName() const { return codec_.Encoding() == TTextEncoding::Utf8 ? "UTF-8" : "CP932"; }

    const TextCodec& codec_;
    std::size_t headerCells_;
    std::array<int, ConditionFields.size()> columnOf_ = [] {
        std::array<int, ConditionFields.size()> none{};
        none.fill(-1);
        return none;
    }();
};

}  // namespace

int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, TTextEncoding encoding)
{
    const TextCodec codec(encoding);
    CsvReader reader(in);
    const bool byteOrderMark = encoding == TTextEncoding::Utf8 && reader.SkipByteOrderMark();

    CsvReader::Record header;
    if (!reader.Next(header)) {
        err << "ippatsumaru-cli batch: the input has no header line\n";
        return 2;
    }
    if (!header.error.empty()) {
        err << "ippatsumaru-cli batch: the header line has a " << header.error << "\n";
        return 2;
    }

    CsvWriter writer(out, header.crlf ? "\r\n" : "\n");
    if (byteOrderMark) writer.Raw("\xEF\xBB\xBF");
    for (const std::string& cell : header.cells) writer.Cell(cell);
    for (const std::string_view column : AddedColumns) writer.Cell(column);
    writer.EndRecord();

    BatchRun run(codec, header.cells);
    OutputTexts texts(codec);
    bool anyError = false;
    CsvReader::Record record;
    while (reader.Next(record)) {
        const RecordOutcome outcome = run.Process(record);
        anyError = anyError || outcome.status == "error";
        // The record's own cells unchanged, as many as the header has.
        for (std::size_t i = 0; i < header.cells.size(); ++i)
            writer.Cell(i < record.cells.size() ? std::string_view(record.cells[i]) : std::string_view());
        writer.Cell(outcome.status);
        writer.Cell(outcome.code);
        writer.Cell(outcome.name.empty() ? outcome.name : texts.Get(outcome.name, ""));
        writer.Cell(outcome.units);
        writer.Cell(outcome.message.empty() ? outcome.message : texts.Get(outcome.message, outcome.messageFallback));
        writer.EndRecord();
    }
    writer.Flush();
    out.flush();
    return anyError ? 1 : 0;
}
