#include "cli/Batch.h"

#include <array>
#include <istream>
#include <optional>
#include <ostream>
#include <unordered_map>
#include <variant>

#include "cli/BatchMessages.h"
#include "cli/ConditionFields.h"
#include "cli/CsvWriter.h"
#include "cli/FdStreams.h"
#include "cli/Result.h"
#include "search/ServiceCodeSearch.h"
#include "text/AsciiCase.h"

namespace {

constexpr std::string_view Program = "ippatsumaru-cli batch: ";

enum class Added { Status, Code, Name, Units, Message };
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

std::string ExpectedColumns()
{
    std::string list;
    for (const auto& info : ConditionFields) list += (list.empty() ? "" : ", ") + std::string(info.column);
    return list;
}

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

// Where each condition and each output column stands in the header.
struct HeaderLayout {
    std::array<int, ConditionFields.size()> conditionAt{};
    std::array<int, AddedColumns.size()> addedAt{};  // -1: appended after the input's columns
    std::size_t width = 0;
};

Result<HeaderLayout> ReadHeader(const std::vector<std::string>& cells, const TextCodec& codec)
{
    HeaderLayout layout;
    layout.conditionAt.fill(-1);
    layout.addedAt.fill(-1);
    layout.width = cells.size();
    bool any = false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto decoded = codec.Decode(cells[i]);
        const char* const encoding = codec.Encoding() == TTextEncoding::Utf8 ? "UTF-8" : "CP932";
        if (!decoded) {
            return UsageError("the header's column " + std::to_string(i + 1) + " is not valid " + encoding + " text",
                              batch_text::HeaderNotText(i + 1, encoding));
        }
        const std::string& name = *decoded;
        for (std::size_t f = 0; f < ConditionFields.size(); ++f) {
            const std::string_view column = ConditionFields[f].column;
            if (name == column) {
                if (layout.conditionAt[f] >= 0) {
                    const auto first = static_cast<std::size_t>(layout.conditionAt[f] + 1);
                    return UsageError("the column " + name + " is given twice (columns " + std::to_string(first) +
                                          " and " + std::to_string(i + 1) + "); give each condition once",
                                      batch_text::ColumnTwice(name, first, i + 1));
                }
                layout.conditionAt[f] = static_cast<int>(i);
                any = true;
            } else if (Loose(name) == Loose(column)) {
                return UsageError("the header's column " + std::to_string(i + 1) + " is '" + name +
                                      "'; write it exactly " + std::string(column) + " (the condition columns are " +
                                      ExpectedColumns() + ")",
                                  batch_text::NearlyAColumn(i + 1, name, column));
            }
        }
        for (std::size_t a = 0; a < AddedColumns.size(); ++a) {
            if (name == AddedColumns[a] && layout.addedAt[a] < 0) layout.addedAt[a] = static_cast<int>(i);
        }
    }
    if (!any) {
        return UsageError("no column of the header line is a condition column; the first line must name the "
                          "columns, among them some of " +
                              ExpectedColumns(),
                          batch_text::NoConditionColumn());
    }
    return layout;
}

class BatchRun {
public:
    BatchRun(const TextCodec& codec, const HeaderLayout& layout)
        : codec_(codec)
        , layout_(layout)
    {
    }

    // The outcome stays valid until the next call.
    const RecordOutcome& Process(const CsvReader::Record& record, std::size_t maxRecordBytes)
    {
        if (record.tooLong) return Keep(Error(batch_text::TooLong(maxRecordBytes), "too long"));
        if (record.error == CsvReader::MalformedQuote) return Keep(Error(batch_text::MalformedQuote(), "malformed"));
        if (record.error == CsvReader::LoneCarriageReturn)
            return Keep(Error(batch_text::LoneCarriageReturn(), "malformed"));
        if (!record.error.empty()) return Keep(Error(batch_text::QuoteNeverClosed(), "malformed"));
        if (record.cells.size() != layout_.width) {
            return Keep(Error(batch_text::CellCount(record.cells.size(), layout_.width), "cells"));
        }
        for (std::size_t i = 0; i < record.cells.size(); ++i) {
            if (!codec_.IsValid(record.cells[i]))
                return Keep(Error(batch_text::InvalidBytes(i + 1, EncodingName()), "bytes"));
        }

        // Visits repeat their conditions: the outcome of the same condition
        // cells is looked up once.
        key_.clear();
        for (std::size_t f = 0; f < ConditionFields.size(); ++f) {
            if (layout_.conditionAt[f] >= 0) key_ += record.cells[static_cast<std::size_t>(layout_.conditionAt[f])];
            key_ += '\x1f';
        }
        if (const auto found = outcomes_.find(key_); found != outcomes_.end()) return found->second;
        if (outcomes_.size() >= MaxRemembered) outcomes_.clear();
        return outcomes_.emplace(key_, Search(record)).first->second;
    }

private:
    static constexpr std::size_t MaxRemembered = 1 << 16;

    const RecordOutcome& Keep(RecordOutcome outcome)
    {
        scratch_ = std::move(outcome);
        return scratch_;
    }

    RecordOutcome Search(const CsvReader::Record& record) const
    {
        TSearchConditions conditions;
        std::string totalTimeText;
        for (std::size_t f = 0; f < ConditionFields.size(); ++f) {
            if (layout_.conditionAt[f] < 0) continue;
            const std::string& cell = record.cells[static_cast<std::size_t>(layout_.conditionAt[f])];
            std::string decoded;
            if (codec_.Encoding() != TTextEncoding::Utf8) decoded = codec_.Decode(cell).value_or(std::string());
            const std::string_view text = codec_.Encoding() == TTextEncoding::Utf8 ? std::string_view(cell) : decoded;
            const Status set =
                SetConditionField(conditions, ConditionFields[f].field, text, ConditionFields[f].column, totalTimeText);
            if (!set) return Error(set.Error().japanese, ConditionFields[f].column);
        }
        if (const Status resolved = ResolveTotalTimeText(conditions, totalTimeText, "TotalTimeOption"); !resolved)
            return Error(resolved.Error().japanese, "TotalTimeOption");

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
    const HeaderLayout& layout_;
    std::string key_;
    std::unordered_map<std::string, RecordOutcome> outcomes_;
    RecordOutcome scratch_;
};

void WriteSummary(std::ostream& err, const BatchSummary& s)
{
    err << Program << batch_text::Summary(s.records, s.ok, s.warnings, s.errors, s.blankLinesSkipped);
    if (!s.replacedColumns.empty()) err << "。" << batch_text::ReplacedColumns(s.replacedColumns);
    err << '\n';
    if (s.firstMultiLineRecordLine != 0)
        err << Program << batch_text::MultiLineRecords(s.records, s.lines, s.firstMultiLineRecordLine) << '\n';
}

int ReadFailed(std::ostream& err, const std::istream& in)
{
    err << Program << "cannot read the input: " << ReadFailureReason(in)
        << "; the output stops before the record the failure cut off\n";
    return ExitStatus::Usage;
}

int WriteFailed(std::ostream& err, const std::ostream& out)
{
    err << Program << "cannot write the output: " << WriteFailureReason(out) << '\n';
    return ExitStatus::Usage;
}

}  // namespace

int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, const BatchOptions& options,
             BatchSummary* summaryOut, BatchProgress progress, void* progressContext, std::size_t progressEvery)
{
    BatchSummary summary;
    const auto refuse = [&](std::string japanese) {
        summary.refusal = std::move(japanese);
        if (summaryOut != nullptr) *summaryOut = summary;
        return ExitStatus::Usage;
    };
    const TextCodec codec(options.encoding);
    CsvReader reader(in, options.maxRecordBytes);
    bool byteOrderMark = false;
    if (options.encoding == TTextEncoding::Utf8) {
        byteOrderMark = reader.SkipByteOrderMark();
    } else if (reader.StartsWithByteOrderMark()) {
        err << Program
            << "the input starts with a UTF-8 byte-order mark, so it is UTF-8 text: read it with "
               "--encoding utf-8\n";
        return refuse(batch_text::ByteOrderMarkInCp932());
    }

    CsvReader::Record header;
    if (!reader.Next(header)) {
        if (reader.ReadFailed()) return ReadFailed(err, in);
        err << Program << "the input is empty: the first line must name the columns\n";
        return refuse(batch_text::EmptyInput());
    }
    if (header.tooLong) {
        err << Program << "the header line is longer than " << options.maxRecordBytes
            << " bytes, the limit (--max-record-bytes)\n";
        return refuse(batch_text::HeaderTooLong(options.maxRecordBytes));
    }
    if (!header.error.empty()) {
        err << Program << "the header line has a " << header.error << "\n";
        return refuse(batch_text::HeaderMalformed(header.error));
    }
    const Result<HeaderLayout> layout = ReadHeader(header.cells, codec);
    if (!layout) {
        err << Program << layout.Error().message << "\n";
        return refuse(layout.Error().japanese);
    }
    for (std::size_t a = 0; a < AddedColumns.size(); ++a) {
        if (layout.Value().addedAt[a] >= 0) summary.replacedColumns.emplace_back(AddedColumns[a]);
    }

    CsvWriter writer(out, header.crlf ? "\r\n" : "\n");
    if (byteOrderMark) writer.Raw("\xEF\xBB\xBF");
    for (const std::string& cell : header.cells) writer.Cell(cell);
    for (std::size_t a = 0; a < AddedColumns.size(); ++a) {
        if (layout.Value().addedAt[a] < 0) writer.Cell(AddedColumns[a]);
    }
    writer.EndRecord();

    // A header of one column makes an empty line a record with one empty cell.
    const bool blankLinesAreRecords = layout.Value().width == 1;
    BatchRun run(codec, layout.Value());
    OutputTexts texts(codec);
    CsvReader::Record record;
    std::array<std::string_view, AddedColumns.size()> added;
    while (reader.Next(record)) {
        if (record.blank && !blankLinesAreRecords) {
            ++summary.blankLinesSkipped;
            continue;
        }
        ++summary.records;
        if (record.lines > 1 && summary.firstMultiLineRecordLine == 0 && record.error.empty())
            summary.firstMultiLineRecordLine = record.firstLine;
        const RecordOutcome& outcome = run.Process(record, options.maxRecordBytes);
        if (outcome.status == "ok") ++summary.ok;
        if (outcome.status == "warning") ++summary.warnings;
        if (outcome.status == "error") {
            ++summary.errors;
            if (summary.firstErrors.size() < BatchSummary::ErrorsKept)
                summary.firstErrors.push_back({summary.records, record.firstLine, outcome.message});
        }

        added[0] = outcome.status;
        added[1] = outcome.code;
        added[2] = outcome.name.empty() ? std::string_view() : texts.Get(outcome.name, "");
        added[3] = outcome.units;
        added[4] = outcome.message.empty() ? std::string_view() : texts.Get(outcome.message, outcome.messageFallback);
        // The record's own cells, the output columns in their places, then
        // any cells beyond the header's width.
        const HeaderLayout& l = layout.Value();
        for (std::size_t i = 0; i < l.width; ++i) {
            std::string_view cell = i < record.cells.size() ? std::string_view(record.cells[i]) : std::string_view();
            for (std::size_t a = 0; a < AddedColumns.size(); ++a) {
                if (l.addedAt[a] == static_cast<int>(i)) cell = added[a];
            }
            writer.Cell(cell);
        }
        for (std::size_t a = 0; a < AddedColumns.size(); ++a) {
            if (l.addedAt[a] < 0) writer.Cell(added[a]);
        }
        for (std::size_t i = l.width; i < record.cells.size(); ++i) writer.Cell(record.cells[i]);
        writer.EndRecord();
        if (!out) return WriteFailed(err, out);
        if (progress != nullptr && summary.records % progressEvery == 0) progress(summary, progressContext);
    }
    if (reader.ReadFailed()) {
        writer.Flush();
        out.flush();
        return ReadFailed(err, in);
    }
    writer.Flush();
    out.flush();
    if (!out) return WriteFailed(err, out);
    summary.lines = reader.LinesRead();
    WriteSummary(err, summary);
    if (summaryOut != nullptr) *summaryOut = summary;
    return summary.errors > 0 ? ExitStatus::Failed : ExitStatus::Ok;
}
