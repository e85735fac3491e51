#include "cli/Batch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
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

// The shortcuts (BatchOptions::shortcuts) rely on a record's cells being
// views of the reader's buffer that stay put until the next record, on a
// plain record having no quote (so its raw bytes are its cells joined by
// commas, and a stretch of them names its cells), and on the memory's
// outcomes never moving once stored (reserved up front). Off, every record
// is checked cell by cell, searched and written cell by cell. The tests in
// tests/cli/BatchBothWaysTest.cpp and the fuzz target run every input both
// ways and fail on the first byte that differs.

namespace {

constexpr std::string_view Program = "ippatsumaru-cli batch: ";

enum class Added { Status, Code, Name, Units, Message };
constexpr std::array<std::string_view, 5> AddedColumns = {"status", "code", "name", "units", "message"};

// Texts in the output's encoding, converted once per distinct text.
class OutputTexts {
public:
    OutputTexts(const TextCodec& codec, bool remember)
        : codec_(codec)
        , remember_(remember)
    {
    }

    std::string Get(const std::string& utf8, std::string_view fallback)
    {
        if (codec_.Encoding() == TTextEncoding::Utf8 || utf8.empty()) return utf8;
        if (!remember_) return Encode(utf8, fallback);
        auto found = cache_.find(utf8);
        if (found != cache_.end()) return found->second;
        std::string encoded = Encode(utf8, fallback);
        // Error messages quote user text; keep the cache from growing with it.
        if (cache_.size() > 4096) cache_.clear();
        return cache_.emplace(utf8, std::move(encoded)).first->second;
    }

private:
    std::string Encode(const std::string& utf8, std::string_view fallback) const
    {
        std::optional<std::string> encoded = codec_.Encode(utf8);
        if (!encoded) encoded = codec_.Encode(fallback).value_or(std::string(fallback));
        return std::move(*encoded);
    }

    const TextCodec& codec_;
    bool remember_;
    std::unordered_map<std::string, std::string> cache_;
};

enum class RecordStatus { Ok, Warning, Error };

// What a record gets: its added cells in the output's encoding, and the
// same cells in CSV form joined by commas, ready to follow its own cells.
struct RecordOutcome {
    RecordStatus status = RecordStatus::Ok;
    std::string message;  // UTF-8, for the summary
    std::array<std::string, AddedColumns.size()> added;
    std::string joined;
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
    // The condition columns stand side by side, from first to last: then a
    // record without quotes has them as one stretch of its bytes.
    bool conditionsSideBySide = false;
    std::size_t firstCondition = 0, lastCondition = 0;
    bool addedAppended = true;  // no output column is in the input already
};

Result<HeaderLayout> ReadHeader(const std::vector<std::string_view>& cells, const TextCodec& codec)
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
            if (name != AddedColumns[a]) continue;
            if (layout.addedAt[a] >= 0) {
                const auto first = static_cast<std::size_t>(layout.addedAt[a] + 1);
                return UsageError("the column " + name + " is given twice (columns " + std::to_string(first) + " and " +
                                      std::to_string(i + 1) +
                                      "), and the batch writes its result into a column of that name; rename one of "
                                      "them",
                                  batch_text::OutputColumnTwice(name, first, i + 1));
            }
            layout.addedAt[a] = static_cast<int>(i);
        }
    }
    // A file from an earlier run has every output column, once each: they
    // are replaced in place. Some of them only are the user's own columns
    // that happen to share a name: writing over them would lose data.
    const auto present = std::count_if(layout.addedAt.begin(), layout.addedAt.end(), [](int at) { return at >= 0; });
    if (present > 0 && static_cast<std::size_t>(present) < AddedColumns.size()) {
        std::string clashing;
        std::vector<std::pair<std::string_view, std::size_t>> columns;
        for (std::size_t a = 0; a < AddedColumns.size(); ++a) {
            if (layout.addedAt[a] < 0) continue;
            const auto column = static_cast<std::size_t>(layout.addedAt[a] + 1);
            if (!clashing.empty()) clashing += ", ";
            clashing += std::string(AddedColumns[a]) + " (column " + std::to_string(column) + ")";
            columns.emplace_back(AddedColumns[a], column);
        }
        return UsageError("the header has " + clashing +
                              ", a name the batch writes its result into; only a file from an earlier run, with all "
                              "of status, code, name, units and message once each, has them replaced: rename the "
                              "column",
                          batch_text::OutputColumnsClash(columns));
    }
    layout.addedAppended = present == 0;
    if (any) {
        int first = static_cast<int>(cells.size()), last = -1, count = 0;
        for (const int at : layout.conditionAt) {
            if (at < 0) continue;
            first = std::min(first, at);
            last = std::max(last, at);
            ++count;
        }
        layout.conditionsSideBySide = last - first + 1 == count;
        layout.firstCondition = static_cast<std::size_t>(first);
        layout.lastCondition = static_cast<std::size_t>(last);
    }
    if (!any) {
        return UsageError("no column of the header line is a condition column; the first line must name the "
                          "columns, among them some of " +
                              ExpectedColumns(),
                          batch_text::NoConditionColumn());
    }
    return layout;
}

// A record's outcome as the writer needs it.
struct Answer {
    RecordStatus status;
    std::string_view joined;       // the added cells in CSV form
    const RecordOutcome* outcome;  // all of it
};

// The outcomes of recently seen condition cells. Visits repeat their
// conditions, so most records are answered from here; the lookup touches a
// slot and the key and cells stored next to each other, which keeps it
// quick. A fixed number of entries keeps memory flat: when they are all
// used, it starts over. A key is found only by the same bytes in the same
// form, so an answer is never another record's.
class OutcomeMemory {
public:
    static constexpr std::size_t MaxKeyBytes = 256;  // longer keys are not remembered

    explicit OutcomeMemory(std::size_t capacity)
        : capacity_(capacity)
        , slotCount_(2 * capacity)           // at most half full: short probes
        , textBytes_(capacity * 128 + 4096)  // room for a few long messages in a small memory
        , slots_(slotCount_)
    {
        outcomes_.reserve(capacity_);  // never moves, so a found outcome stays put
        texts_.reserve(textBytes_);
    }

    bool Enabled() const { return capacity_ > 0; }

    // `form` tells the two forms of key apart.
    std::optional<Answer> Find(std::string_view key, bool form) const
    {
        if (!Enabled()) return std::nullopt;
        const std::uint64_t hash = Hash(key);
        for (std::size_t i = hash % slotCount_; slots_[i].outcome != 0; i = (i + 1) % slotCount_) {
            const Slot& slot = slots_[i];
            if (slot.hash == hash && slot.form == form && slot.keySize == key.size() &&
                std::memcmp(texts_.data() + slot.textAt, key.data(), key.size()) == 0) {
                return Answer{slot.status, std::string_view(texts_.data() + slot.textAt + key.size(), slot.joinedSize),
                              &outcomes_[slot.outcome - 1]};
            }
        }
        return std::nullopt;
    }

    // Whether an outcome with these key and cells can be kept at all.
    bool Fits(std::string_view key, const RecordOutcome& outcome) const
    {
        return Enabled() && key.size() <= MaxKeyBytes && key.size() + outcome.joined.size() <= textBytes_;
    }

    // Needs Fits().
    Answer Remember(std::string_view key, bool form, RecordOutcome outcome)
    {
        if (outcomes_.size() == capacity_ || texts_.size() + key.size() + outcome.joined.size() > textBytes_) {
            // Full: start over. Without this the probe below finds no free slot.
            outcomes_.clear();
            texts_.clear();
            std::fill(slots_.begin(), slots_.end(), Slot{});
        }
        const std::uint64_t hash = Hash(key);
        std::size_t i = hash % slotCount_;
        while (slots_[i].outcome != 0) i = (i + 1) % slotCount_;
        Slot& slot = slots_[i];
        slot.hash = hash;
        slot.textAt = static_cast<std::uint32_t>(texts_.size());
        slot.keySize = static_cast<std::uint32_t>(key.size());
        slot.joinedSize = static_cast<std::uint32_t>(outcome.joined.size());
        slot.status = outcome.status;
        slot.form = form;
        texts_ += key;
        texts_ += outcome.joined;
        outcomes_.push_back(std::move(outcome));
        slot.outcome = static_cast<std::uint32_t>(outcomes_.size());
        return {slot.status, std::string_view(texts_.data() + slot.textAt + key.size(), slot.joinedSize),
                &outcomes_.back()};
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t outcome = 0;  // outcome number + 1; 0 when free
        std::uint32_t textAt = 0;   // the key, then the joined cells, in texts_
        std::uint32_t keySize = 0;
        std::uint32_t joinedSize = 0;
        RecordStatus status = RecordStatus::Ok;
        bool form = false;
    };

    // Eight bytes at a time: the keys are short, and this runs per record.
    static std::uint64_t Hash(std::string_view key)
    {
        std::uint64_t hash = key.size() * 0x9E3779B97F4A7C15u;
        std::size_t i = 0;
        for (; i + 8 <= key.size(); i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, key.data() + i, 8);
            hash = Mix(hash ^ word);
        }
        std::uint64_t rest = 0;
        if (i < key.size()) std::memcpy(&rest, key.data() + i, key.size() - i);
        return Mix(hash ^ rest);
    }

    static std::uint64_t Mix(std::uint64_t x)
    {
        x *= 0xBF58476D1CE4E5B9u;
        return x ^ (x >> 31);
    }

    std::size_t capacity_;
    std::size_t slotCount_;
    std::size_t textBytes_;
    std::vector<Slot> slots_;
    std::vector<RecordOutcome> outcomes_;
    std::string texts_;
};

// Finds each record's outcome.
class BatchRun {
public:
    BatchRun(const TextCodec& codec, const HeaderLayout& layout, const BatchOptions& options)
        : codec_(codec)
        , layout_(layout)
        , shortcuts_(options.shortcuts)
        , texts_(codec, options.shortcuts)
        , memory_(options.shortcuts ? options.memoryEntries : 0)
    {
    }

    // The answer stays valid until the next call.
    Answer Process(const CsvReader::Record& record, std::size_t maxRecordBytes)
    {
        if (record.tooLong) return Keep(Error(batch_text::TooLong(maxRecordBytes), "too long"));
        if (record.error == CsvReader::MalformedQuote) return Keep(Error(batch_text::MalformedQuote(), "malformed"));
        if (record.error == CsvReader::LoneCarriageReturn)
            return Keep(Error(batch_text::LoneCarriageReturn(), "malformed"));
        if (!record.error.empty()) return Keep(Error(batch_text::QuoteNeverClosed(), "malformed"));
        if (record.cells.size() != layout_.width) {
            return Keep(Error(batch_text::CellCount(record.cells.size(), layout_.width), "cells"));
        }
        // ASCII is valid in both encodings, and commas never fall inside a
        // character in either, so a plain record is valid exactly when its
        // raw bytes are.
        const bool plain = shortcuts_ && record.plain;
        if (!plain || !(record.ascii || codec_.IsValid(record.raw))) {
            for (std::size_t i = 0; i < record.cells.size(); ++i) {
                if (!codec_.IsValid(record.cells[i]))
                    return Keep(Error(batch_text::InvalidBytes(i + 1, EncodingName()), "bytes"));
            }
        }
        if (!memory_.Enabled()) return Keep(Search(record));

        // The key names the condition cells so that no two sets of cells
        // share it. Without quotes, cells hold no commas, so the stretch of
        // bytes from the first condition cell to the last splits back into
        // exactly those cells; otherwise each cell is written after its
        // length. The two forms are kept apart in the memory.
        const bool stretch = plain && layout_.conditionsSideBySide;
        std::string_view key;
        if (stretch) {
            const std::string_view first = record.cells[layout_.firstCondition];
            const std::string_view last = record.cells[layout_.lastCondition];
            key = std::string_view(first.data(), static_cast<std::size_t>(last.data() + last.size() - first.data()));
        } else {
            std::size_t bytes = 0;
            for (const int at : layout_.conditionAt) {
                if (at >= 0) bytes += record.cells[static_cast<std::size_t>(at)].size() + 1;
            }
            if (bytes > OutcomeMemory::MaxKeyBytes) return Keep(Search(record));
            key_.clear();
            for (const int at : layout_.conditionAt) {
                if (at < 0) continue;
                const std::string_view cell = record.cells[static_cast<std::size_t>(at)];
                key_ += static_cast<char>(cell.size());  // below 256: bounded above
                key_ += cell;
            }
            key = key_;
        }
        if (const std::optional<Answer> known = memory_.Find(key, stretch)) return *known;
        RecordOutcome outcome = Search(record);
        if (!memory_.Fits(key, outcome)) return Keep(std::move(outcome));
        return memory_.Remember(key, stretch, std::move(outcome));
    }

private:
    Answer Keep(RecordOutcome outcome)
    {
        scratch_ = std::move(outcome);
        return {scratch_.status, scratch_.joined, &scratch_};
    }

    RecordOutcome Search(const CsvReader::Record& record)
    {
        TSearchConditions conditions;
        std::string totalTimeText;
        for (std::size_t f = 0; f < ConditionFields.size(); ++f) {
            if (layout_.conditionAt[f] < 0) continue;
            const std::string_view cell = record.cells[static_cast<std::size_t>(layout_.conditionAt[f])];
            std::string decoded;
            if (codec_.Encoding() != TTextEncoding::Utf8) decoded = codec_.Decode(cell).value_or(std::string());
            const std::string_view text = codec_.Encoding() == TTextEncoding::Utf8 ? cell : decoded;
            const Status set =
                SetConditionField(conditions, ConditionFields[f].field, text, ConditionFields[f].column, totalTimeText);
            if (!set) return Error(set.Error().japanese, ConditionFields[f].column);
        }
        if (const Status resolved = ResolveTotalTimeText(conditions, totalTimeText, "TotalTimeOption"); !resolved)
            return Error(resolved.Error().japanese, "TotalTimeOption");

        const TSearchOutcome outcome = SearchServiceCode(conditions);
        if (const auto* warning = std::get_if<TSearchWarning>(&outcome))
            return Make(RecordStatus::Warning, {}, {}, {}, warning->MessageText, "warning");
        const auto& result = std::get<TSearchResult>(outcome);
        return Make(RecordStatus::Ok, result.CodeText, result.ServiceName, std::to_string(result.UnitCount), {}, {});
    }

    RecordOutcome Error(std::string message, std::string_view fallback)
    {
        return Make(RecordStatus::Error, {}, {}, {}, std::move(message), fallback);
    }

    RecordOutcome Make(RecordStatus status, std::string code, const std::string& name, std::string units,
                       std::string message, std::string_view messageFallback)
    {
        static constexpr std::array<std::string_view, 3> StatusTexts = {"ok", "warning", "error"};
        RecordOutcome outcome;
        outcome.status = status;
        outcome.added = {std::string(StatusTexts[static_cast<std::size_t>(status)]), std::move(code),
                         texts_.Get(name, ""), std::move(units), texts_.Get(message, messageFallback)};
        outcome.message = std::move(message);
        for (const std::string& cell : outcome.added) {
            if (&cell != &outcome.added.front()) outcome.joined += ',';
            CsvWriter::AppendCell(outcome.joined, cell);
        }
        return outcome;
    }

    const char* EncodingName() const { return codec_.Encoding() == TTextEncoding::Utf8 ? "UTF-8" : "CP932"; }

    const TextCodec& codec_;
    const HeaderLayout& layout_;
    bool shortcuts_;
    OutputTexts texts_;
    std::string key_;
    OutcomeMemory memory_;
    RecordOutcome scratch_;
};

// One record: counted, answered and written.
void HandleRecord(const CsvReader::Record& record, BatchRun& run, const HeaderLayout& l, const BatchOptions& options,
                  CsvWriter& writer, BatchSummary& summary)
{
    ++summary.records;
    if (record.lines > 1 && summary.firstMultiLineRecordLine == 0 && record.error.empty())
        summary.firstMultiLineRecordLine = record.firstLine;
    const Answer answer = run.Process(record, options.maxRecordBytes);
    switch (answer.status) {
    case RecordStatus::Ok:
        ++summary.ok;
        break;
    case RecordStatus::Warning:
        ++summary.warnings;
        break;
    case RecordStatus::Error:
        ++summary.errors;
        if (summary.firstErrors.size() < BatchSummary::ErrorsKept)
            summary.firstErrors.push_back({summary.records, record.firstLine, answer.outcome->message});
        break;
    }

    if (options.shortcuts && record.plain && l.addedAppended && record.cells.size() == l.width) {
        // The common case: the record's own bytes, then the added cells.
        writer.Cells(record.raw);
        writer.Cells(answer.joined);
    } else {
        // The record's own cells, the output columns in their places,
        // then any cells beyond the header's width.
        for (std::size_t i = 0; i < l.width; ++i) {
            std::string_view cell = i < record.cells.size() ? record.cells[i] : std::string_view();
            for (std::size_t a = 0; a < AddedColumns.size(); ++a) {
                if (l.addedAt[a] == static_cast<int>(i)) cell = answer.outcome->added[a];
            }
            writer.Cell(cell);
        }
        for (std::size_t a = 0; a < AddedColumns.size(); ++a) {
            if (l.addedAt[a] < 0) writer.Cell(answer.outcome->added[a]);
        }
        for (std::size_t i = l.width; i < record.cells.size(); ++i) writer.Cell(record.cells[i]);
    }
    writer.EndRecord();
}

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
    CsvReader reader(in, CsvReader::Settings{.maxRecordBytes = options.maxRecordBytes,
                                             .chunkBytes = options.readChunkBytes,
                                             .oneLineShortcut = options.shortcuts});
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
    for (const std::string_view cell : header.cells) writer.Cell(cell);
    for (std::size_t a = 0; a < AddedColumns.size(); ++a) {
        if (layout.Value().addedAt[a] < 0) writer.Cell(AddedColumns[a]);
    }
    writer.EndRecord();

    // A header of one column makes an empty line a record with one empty cell.
    const HeaderLayout& l = layout.Value();
    const bool blankLinesAreRecords = l.width == 1;
    BatchRun run(codec, l, options);
    CsvReader::Record record;
    while (reader.Next(record)) {
        if (record.blank && !blankLinesAreRecords) {
            ++summary.blankLinesSkipped;
            continue;
        }
        HandleRecord(record, run, l, options, writer, summary);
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
