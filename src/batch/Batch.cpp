#include "batch/Batch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "batch/BatchHeader.h"
#include "conditions/ConditionFields.h"
#include "batch/CsvWriter.h"
#include "batch/ExitStatus.h"
#include "batch/EncodingSniffer.h"
#include "batch/OutcomeMemory.h"
#include "catalogue/BaseUnits.h"
#include "search/ServiceCodeSearch.h"
#include "text/AsciiRun.h"

// The shortcuts (BatchOptions::shortcuts) rely on a record's cells being
// views of the reader's buffer that stay put until the next record, on a
// plain record having no quote (so its raw bytes are its cells joined by
// commas, and a stretch of them names its cells, so its cells are split
// only when a record needs them), on the sniffer having checked every line
// it has ended, and on the memory's outcomes never moving once stored
// (reserved up front). Off, every record is split and checked cell by cell,
// searched and written cell by cell. The tests in
// tests/batch/BatchBothWaysTest.cpp and the fuzz target run every input both
// ways and fail on the first byte that differs.

namespace {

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

// Reads on behalf of the reader and feeds what it reads to a sniffer, so
// that a file read as CP932 which is really UTF-8 can be told of.
class SniffingSource : public ByteSource {
public:
    SniffingSource(ByteSource& in, bool wholeLines)
        : in_(in)
        , sniffer_(wholeLines)
    {
    }
    std::optional<std::size_t> Read(char* data, std::size_t size) override
    {
        const std::optional<std::size_t> got = in_.Read(data, size);
        if (got) sniffer_.Feed(std::string_view(data, *got));
        return got;
    }
    std::string FailureReason() const override { return in_.FailureReason(); }
    const EncodingSniffer& Sniffer() const { return sniffer_; }

private:
    ByteSource& in_;
    EncodingSniffer sniffer_;
};

// Finds each record's outcome.
class BatchRun {
public:
    // `watched`: the sniffer that has seen every byte read so far, or none.
    BatchRun(const TextCodec& codec, const HeaderLayout& layout, const BatchOptions& options,
             const EncodingSniffer* watched)
        : codec_(codec)
        , watched_(options.shortcuts ? watched : nullptr)
        , layout_(layout)
        , shortcuts_(options.shortcuts)
        , texts_(codec, options.shortcuts)
        , memory_(options.shortcuts ? options.memoryEntries : 0)
        , minutesAt_(layout.conditionAt[static_cast<std::size_t>(TConditionField::BodyCareMinutes)])
        , minutesByClass_(minutesAt_ >= 0 &&
                          layout.conditionAt[static_cast<std::size_t>(TConditionField::StartTime)] < 0 &&
                          layout.conditionAt[static_cast<std::size_t>(TConditionField::EndTime)] < 0)
    {
        // In the output's encoding once, not once a search.
        for (std::size_t i = 0; i < statusTexts_.size(); ++i)
            statusTexts_[i] = texts_.Get(std::string((layout_.japanese ? JapaneseStatusTexts : StatusTexts)[i]), "?");
    }

    // The answer stays valid until the next call.
    Answer Process(CsvReader::Record& record, std::size_t maxRecordBytes)
    {
        // A quote left open says where it opened, even when the line it
        // opened on was over the limit too.
        const bool openQuote =
            record.error == CsvProblem::QuoteNeverClosed || record.error == CsvProblem::QuoteOpenAtLimit;
        if (record.tooLong && !openQuote)
            return Keep(Error({.problem = BatchProblem::RecordTooLong, .limit = maxRecordBytes}));
        if (record.error != CsvProblem::None) {
            return Keep(Error({.problem = BatchProblem::RecordMalformed,
                               .line = record.quoteLine,
                               .limit = maxRecordBytes,
                               .csvProblem = record.error}));
        }
        if (record.cellCount != layout_.width) {
            return Keep(
                Error({.problem = BatchProblem::CellCount, .count = record.cellCount, .expected = layout_.width}));
        }
        // ASCII is valid in both encodings, and commas never fall inside a
        // character in either, so a plain record is valid exactly when its
        // raw bytes are.
        const bool plain = shortcuts_ && record.plain;
        if (!plain || !(record.ascii || AllReadIsValid(record) || codec_.IsValid(record.raw))) {
            CsvReader::Split(record);
            for (std::size_t i = 0; i < record.cells.size(); ++i) {
                if (!codec_.IsValid(record.cells[i]))
                    return Keep(
                        Error({.problem = BatchProblem::InvalidBytes, .position = i + 1, .encoding = codec_.Encoding()}));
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
            key = CsvReader::CellsFrom(record, layout_.firstCondition, layout_.lastCondition);
        } else {
            CsvReader::Split(record);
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
        KeyForm form = stretch ? KeyForm::Stretch : KeyForm::Lengths;
        Answer known;
        if (memory_.Find(key, form, known)) return known;
        // Minutes typed for a long visit rarely repeat, but their class
        // does: such a record not met before is looked for, and kept, by
        // its class.
        if (stretch && minutesByClass_) {
            CsvReader::Split(record);
            const std::string_view minutes = record.cells[static_cast<std::size_t>(minutesAt_)];
            if (const std::optional<char> c = MinutesClassByte(minutes)) {
                const std::size_t before = static_cast<std::size_t>(minutes.data() - key.data());
                key_.assign(key.substr(0, before));
                key_ += *c;
                key_ += key.substr(before + minutes.size());
                key = key_;
                form = KeyForm::StretchByMinutesClass;
                if (memory_.Find(key, form, known)) return known;
            }
        }
        RecordOutcome outcome = Search(record);
        if (!memory_.Fits(key, outcome) || !memory_.Admits(key)) return Keep(std::move(outcome));
        return memory_.Remember(key, form, std::move(outcome));
    }

private:
    // A minutes cell that reads as a count the same way in every search
    // (three digits, the first not 0: no sign, blank or other form) as one
    // byte for its class; none for any other cell. The clock times read the
    // minutes cell too, so beside them a record keeps its own key.
    static std::optional<char> MinutesClassByte(std::string_view cell)
    {
        if (cell.size() != 3 || cell[0] < '1' || cell[0] > '9' || cell[1] < '0' || cell[1] > '9' || cell[2] < '0' ||
            cell[2] > '9')
            return std::nullopt;
        const std::int32_t minutes = (cell[0] - '0') * 100 + (cell[1] - '0') * 10 + (cell[2] - '0');
        // -1 up to 31 steps: a byte of its own each.
        return static_cast<char>(UnitConstants::LongCareMinutesClass(minutes) + 2);
    }

    // Every byte read so far, this record's among them, is valid text: the
    // sniffer watching the input has checked it already. A record that ends
    // in a line end lies in the lines the sniffer has ended.
    bool AllReadIsValid(const CsvReader::Record& record) const
    {
        if (watched_ == nullptr) return false;
        const bool ended = record.lineEnd != LineEnd::None;
        if (codec_.Encoding() == TTextEncoding::Utf8)
            return ended ? watched_->EndedLinesValidUtf8() : watched_->AllValidUtf8();
        return ended ? watched_->EndedLinesValidCp932() : watched_->AllValidCp932();
    }

    Answer Keep(RecordOutcome outcome)
    {
        scratch_ = std::move(outcome);
        return {scratch_.status, scratch_.joined, &scratch_};
    }

    RecordOutcome Search(CsvReader::Record& record)
    {
        CsvReader::Split(record);
        TSearchConditions conditions;
        TConditionTexts texts;
        for (std::size_t f = 0; f < ConditionFields.size(); ++f) {
            // A column the header lacks is named in the header's words.
            texts.labels[f] = layout_.ConditionName(f);
            if (layout_.conditionAt[f] < 0) continue;
            const std::string_view cell = record.cells[static_cast<std::size_t>(layout_.conditionAt[f])];
            std::string_view text = cell;
            // ASCII is itself in both encodings.
            if (codec_.Encoding() != TTextEncoding::Utf8 && ascii::RunLength(cell) != cell.size()) {
                if (!codec_.DecodeTo(cell, decoded_)) decoded_.clear();
                text = decoded_;
            }
            if (auto problem =
                    SetConditionField(conditions, ConditionFields[f].field, text, layout_.ConditionName(f), texts))
                return Error(*problem);
        }
        TTimesOutcome times;
        if (auto problem = FinishConditions(conditions, texts, times)) return Error(*problem);

        const TSearchOutcome outcome = SearchServiceCode(conditions);
        if (const auto* warning = std::get_if<TSearchWarning>(&outcome))
            return Make(RecordStatus::Warning, {}, {}, {}, warning->MessageText, "warning");
        const auto& result = std::get<TSearchResult>(outcome);
        // A cell that differs from the times, or a start whose hours hold
        // little of the visit: answered, and worth a look.
        if (!times.differing.empty() || times.checkTimeOfDay || times.unanswered) {
            return Make(RecordStatus::Warning, result.CodeText, result.ServiceName, std::to_string(result.UnitCount),
                        TimesNoteInJapanese(times), "warning");
        }
        return Make(RecordStatus::Ok, result.CodeText, result.ServiceName, std::to_string(result.UnitCount), {}, {});
    }

    // A message that quotes the user's text may have no form in the
    // output's encoding: then the column it concerns stands in for it.
    RecordOutcome Error(const BatchMessage& message)
    {
        return Make(RecordStatus::Error, {}, {}, {}, InJapanese(message),
                    message.column.empty() ? std::string_view("error") : std::string_view(message.column));
    }

    RecordOutcome Make(RecordStatus status, std::string code, const std::string& name, std::string units,
                       std::string message, std::string_view messageFallback)
    {
        RecordOutcome outcome;
        outcome.status = status;
        outcome.added = {statusTexts_[static_cast<std::size_t>(status)], std::move(code),
                         texts_.Get(name, ""), std::move(units), texts_.Get(message, messageFallback)};
        outcome.message = std::move(message);
        std::size_t bytes = outcome.added.size();  // the commas, and a quote pair or so
        for (const std::string& cell : outcome.added) bytes += cell.size() + 2;
        outcome.joined.reserve(bytes);
        for (const std::string& cell : outcome.added) {
            if (&cell != &outcome.added.front()) outcome.joined += ',';
            CsvWriter::AppendCell(outcome.joined, cell);
        }
        return outcome;
    }

    const TextCodec& codec_;
    const EncodingSniffer* watched_;
    const HeaderLayout& layout_;
    bool shortcuts_;
    OutputTexts texts_;
    std::array<std::string, StatusTexts.size()> statusTexts_;  // by RecordStatus
    std::string decoded_;                     // a cell in UTF-8, its room kept
    std::string key_;
    OutcomeMemory memory_;
    int minutesAt_;        // the minutes cell, -1 without one
    bool minutesByClass_;  // its records may be kept by the minutes' class
    RecordOutcome scratch_;
};

// A record's own cells, the output columns in their places (`outcome`'s
// cells, or empty ones), then any cells beyond the header's width.
void WriteBack(CsvReader::Record& record, const HeaderLayout& l, CsvWriter& writer, std::string& tailScratch,
               const RecordOutcome* outcome)
{
    const auto added = [&](std::size_t a) { return outcome != nullptr ? std::string_view(outcome->added[a]) : std::string_view(); };
    CsvReader::Split(record);
    for (std::size_t i = 0; i < l.width; ++i) {
        std::string_view cell = i < record.cells.size() ? record.cells[i] : std::string_view();
        for (std::size_t a = 0; a < OutputColumns.size(); ++a) {
            if (l.outputAt[a] == static_cast<int>(i)) cell = added(a);
        }
        writer.Cell(cell);
    }
    for (std::size_t a = 0; a < OutputColumns.size(); ++a) {
        if (l.outputAt[a] < 0) writer.Cell(added(a));
    }
    for (std::size_t i = l.width; i < record.cells.size(); ++i) writer.Cell(record.cells[i]);
    CsvReader::TailCells(record, tailScratch, [&](std::string_view cell) { writer.Cell(cell); });
    writer.EndRecord();
}

// Whether every cell of a well-formed record is empty or blanks (spaces,
// tabs, full-width spaces): a spreadsheet's empty row. Most records start
// with a letter, and are told at their first byte.
bool IsBlankRecord(CsvReader::Record& record, TTextEncoding encoding)
{
    if (record.error != CsvProblem::None || record.tooLong) return false;
    const std::string_view wide = encoding == TTextEncoding::Utf8 ? std::string_view("\xE3\x80\x80") : std::string_view("\x81\x40");
    const auto blank = [&](std::string_view cell) {
        for (std::size_t i = 0; i < cell.size();) {
            if (cell[i] == ' ' || cell[i] == '\t') {
                ++i;
            } else if (cell.substr(i, wide.size()) == wide) {
                i += wide.size();
            } else {
                return false;
            }
        }
        return true;
    };
    if (record.plain) {
        // Its bytes are its cells and commas.
        for (std::size_t i = 0; i < record.raw.size();) {
            const std::size_t comma = record.raw.find(',', i);
            const std::size_t end = comma == std::string_view::npos ? record.raw.size() : comma;
            if (!blank(record.raw.substr(i, end - i))) return false;
            i = end + 1;
        }
        return true;
    }
    CsvReader::Split(record);
    if (!std::all_of(record.cells.begin(), record.cells.end(), blank)) return false;
    bool rest = true;
    std::string scratch;
    CsvReader::TailCells(record, scratch, [&](std::string_view cell) { rest = rest && blank(cell); });
    return rest;
}

// One record: counted, answered and written.
// Inlined into the loop over the records: it is most of the time.
[[gnu::always_inline]] inline void HandleRecord(CsvReader::Record& record, BatchRun& run, const HeaderLayout& l,
                                                const BatchOptions& options, CsvWriter& writer, BatchSummary& summary,
                                                std::string& tailScratch)
{
    ++summary.records;
    if (record.lines > 1 && summary.firstMultiLineRecordLine == 0 && record.error == CsvProblem::None)
        summary.firstMultiLineRecordLine = record.firstLine;
    const Answer answer = run.Process(record, options.maxRecordBytes);
    if (options.rows != nullptr) options.rows->Row(&answer.outcome->added);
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

    if (options.shortcuts && record.plain && l.outputAppended && record.cellCount == l.width) {
        // The common case: the record's own bytes, then the added cells.
        writer.Cells(record.raw);
        writer.Cells(answer.joined);
        writer.EndRecord();
    } else {
        WriteBack(record, l, writer, tailScratch, answer.outcome);
    }
}

}  // namespace

int BatchReport::ExitStatus() const
{
    if (failure) return ExitStatus::Usage;
    return summary.errors > 0 ? ExitStatus::Failed : ExitStatus::Ok;
}

// Where a job stands: its phases, and everything a step leaves for the next.
struct BatchJob::State {
    enum class Phase { Sniffing, Starting, Records, Done };

    State(ByteSource& source, ByteSink& output, BatchOptions o, BatchProgress p, std::size_t every)
        : in(source)
        , out(output)
        , options(o)
        , progress(std::move(p))
        , progressEvery(every == 0 ? 1 : every)
        , sniffer(o.shortcuts)
        , sniffing(source, o.shortcuts)
        , codec(o.encoding)
    {
    }

    ByteSource& in;
    ByteSink& out;
    BatchOptions options;
    BatchProgress progress;
    std::size_t progressEvery;
    Phase phase = Phase::Starting;

    // Telling the encoding from the whole input first.
    RewindableSource* rewindable = nullptr;
    std::function<void(std::size_t)> sniffProgress;
    EncodingSniffer sniffer;
    std::vector<char> sniffBuffer;
    std::size_t sniffed = 0;

    SniffingSource sniffing;
    TextCodec codec;
    std::optional<CsvReader> reader;
    std::optional<CsvWriter> writer;
    HeaderLayout layout;
    std::optional<BatchRun> run;
    CsvReader::Record record;
    std::string tailScratch;
    bool blankLinesAreRecords = false;
    BatchReport report;

    bool Finish(BatchMessage failure)
    {
        report.failure = std::move(failure);
        return Done();
    }
    bool Done()
    {
        phase = Phase::Done;
        return true;
    }
    BatchMessage ReadFailed() const
    {
        return {.problem = BatchProblem::ReadFailed,
                .cell = reader ? reader->ReadFailureReason() : in.FailureReason()};
    }

    bool Sniff(std::size_t budget);
    bool Start();
    BatchMessage NoHeader(const std::vector<std::string>& lines) const;
    bool Records(std::size_t budget);
    bool Stopped(BatchMessage failure)
    {
        report.summary.lines = reader->LinesRead();
        report.summary.bytesRead = reader->BytesRead();
        return Finish(std::move(failure));
    }
};

namespace {

TTextEncoding Other(TTextEncoding encoding)
{
    return encoding == TTextEncoding::Utf8 ? TTextEncoding::Cp932 : TTextEncoding::Utf8;
}

// The cells of one line, read again.
std::vector<std::string> CellsOf(std::string_view line)
{
    StringSource source(line);
    CsvReader reader(source);
    CsvReader::Record record;
    std::vector<std::string> cells;
    if (reader.NextHeader(record)) cells.assign(record.cells.begin(), record.cells.end());
    return cells;
}

// A name that a save in the wrong encoding left as question marks: most of
// its letters are '?'.
bool LostToQuestionMarks(const std::vector<std::string>& lines, const TextCodec& codec)
{
    std::size_t marks = 0, letters = 0;
    for (const std::string& line : lines) {
        const std::optional<std::string> text = codec.Decode(line);
        if (!text) continue;
        for (const char c : *text) {
            if (c == ',' || c == '"' || c == ' ' || c == '\t' || (static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
            ++letters;
            if (c == '?') ++marks;
        }
    }
    return marks >= 2 && 2 * marks >= letters;
}

}  // namespace

// Why no header was found in `lines`, the lines looked at: a file in the
// other encoding, or none of them names a condition column.
BatchMessage BatchJob::State::NoHeader(const std::vector<std::string>& lines) const
{
    const TextCodec other(Other(codec.Encoding()));
    for (const std::string& line : lines) {
        if (!other.IsValid(line)) continue;
        std::vector<std::string> cells = CellsOf(line);
        const std::vector<std::string_view> views(cells.begin(), cells.end());
        if (std::holds_alternative<HeaderLayout>(ReadHeader(views, other)))
            return {.problem = BatchProblem::HeaderInOtherEncoding, .encoding = codec.Encoding()};
    }
    return {.problem = BatchProblem::NoConditionColumn, .count = lines.size()};
}

// Reads the input to its end, a chunk at a time, to tell its encoding;
// then goes back to its start.
bool BatchJob::State::Sniff(std::size_t budget)
{
    if (sniffBuffer.empty()) sniffBuffer.resize(std::size_t{1} << 20);
    for (std::size_t done = 0; done < budget;) {
        const std::optional<std::size_t> got = in.Read(sniffBuffer.data(), sniffBuffer.size());
        if (!got) return Finish({.problem = BatchProblem::ReadFailed, .cell = in.FailureReason()});
        if (*got > 0) {
            sniffer.Feed(std::string_view(sniffBuffer.data(), *got));
            sniffed += *got;
            done += *got;
            if (sniffProgress) sniffProgress(sniffed);
        }
        // It stops at the first NUL byte: such a file is no text, however long.
        if (*got > 0 && !sniffer.HasNulByte()) continue;
        const SniffedEncoding verdict = sniffer.Verdict();
        if (verdict == SniffedEncoding::Utf16) return Finish({.problem = BatchProblem::Utf16Text});
        if (verdict == SniffedEncoding::NotText) return Finish({.problem = BatchProblem::NotText});
        options.encoding = verdict == SniffedEncoding::Utf8 ? TTextEncoding::Utf8 : TTextEncoding::Cp932;
        codec = TextCodec(options.encoding);
        report.encoding = options.encoding;
        report.encodingDecided = true;
        // The reading was chosen by the same rule that would note the other.
        options.noteOtherEncoding = false;
        sniffBuffer = {};
        if (!rewindable->Rewind()) return Finish({.problem = BatchProblem::ReadFailed, .cell = in.FailureReason()});
        phase = Phase::Starting;
        return false;
    }
    return false;
}

// The input's start and its header: refused here as a whole, or the header
// written back with the output columns.
bool BatchJob::State::Start()
{
    ByteSource& source = options.noteOtherEncoding ? static_cast<ByteSource&>(sniffing) : in;
    reader.emplace(source, CsvReader::Settings{.maxRecordBytes = options.maxRecordBytes,
                                               .chunkBytes = options.readChunkBytes,
                                               .oneLineShortcut = options.shortcuts,
                                               .cellsOnDemand = options.shortcuts});
    report.encoding = options.encoding;
    // A spreadsheet's "Unicode text" reads as neither encoding, and a NUL
    // byte in the first line makes no text file: say so at once, rather
    // than read an endless stream of zeros to the limit.
    const std::string_view start = reader->Peek(std::min<std::size_t>(options.maxRecordBytes + 2, 4096));
    if (LooksLikeUtf16(start)) return Finish({.problem = BatchProblem::Utf16Text});
    if (start.substr(0, start.find_first_of("\r\n")).find('\0') != std::string_view::npos)
        return Finish({.problem = BatchProblem::NotText});
    bool byteOrderMark = false;
    std::size_t extraByteOrderMarks = 0;
    if (options.encoding == TTextEncoding::Utf8) {
        byteOrderMark = reader->SkipByteOrderMark();
        // A mark written twice (a file saved through two tools) would hide
        // the first column's name; it is no text, so it is dropped too.
        while (byteOrderMark && reader->SkipByteOrderMark()) ++extraByteOrderMarks;
    } else if (reader->StartsWithByteOrderMark()) {
        return Finish({.problem = BatchProblem::ByteOrderMarkInCp932});
    }

    // The header is the first line, among the first few, that names a
    // condition column: a sheet may have a title and blank lines above it,
    // which go back as they came.
    CsvReader::Record header;
    reader->KeepCells(MaxColumns + 1);
    std::vector<std::string> above;
    std::size_t aboveBytes = 0;
    for (;;) {
        if (!reader->NextHeader(header)) {
            if (reader->ReadFailed()) return Finish(ReadFailed());
            if (above.empty()) return Finish({.problem = BatchProblem::EmptyInput});
            return Finish(NoHeader(above));
        }
        if (header.raw.find('\0') != std::string_view::npos) return Finish({.problem = BatchProblem::NotText});
        if (header.tooLong) return Finish({.problem = BatchProblem::HeaderTooLong, .limit = options.maxRecordBytes});
        if (header.error != CsvProblem::None) {
            return Finish(
                {.problem = BatchProblem::HeaderMalformed, .line = header.quoteLine, .csvProblem = header.error});
        }
        if (header.cellCount > MaxColumns)
            return Finish({.problem = BatchProblem::TooManyColumns, .count = header.cellCount, .limit = MaxColumns});
        std::variant<HeaderLayout, BatchMessage> read =
            header.blank ? std::variant<HeaderLayout, BatchMessage>(BatchMessage{.problem = BatchProblem::NoConditionColumn})
                         : ReadHeader(header.cells, codec);
        if (auto* layoutRead = std::get_if<HeaderLayout>(&read)) {
            layout = std::move(*layoutRead);
            break;
        }
        BatchMessage& refusal = std::get<BatchMessage>(read);
        if (refusal.problem == BatchProblem::HeaderNotText) {
            // Read the other way, would the file make sense?
            if (TextCodec(Other(codec.Encoding())).IsValid(header.raw))
                return Finish({.problem = BatchProblem::HeaderInOtherEncoding,
                               .position = refusal.position,
                               .encoding = codec.Encoding()});
            return Finish(std::move(refusal));
        }
        if (refusal.problem != BatchProblem::NoConditionColumn) return Finish(std::move(refusal));
        // A sheet saved in an encoding without Japanese: its names are '?'.
        if (LostToQuestionMarks({std::string(header.raw)}, codec)) return Finish({.problem = BatchProblem::JapaneseLost});
        aboveBytes += header.raw.size();
        above.emplace_back(header.raw);
        if (above.size() == HeaderSearchLines || aboveBytes > options.maxRecordBytes) return Finish(NoHeader(above));
    }
    BatchSummary& summary = report.summary;
    for (std::size_t a = 0; a < OutputColumns.size(); ++a) {
        if (layout.outputAt[a] >= 0) summary.replacedColumns.emplace_back(layout.OutputName(a));
    }
    if (extraByteOrderMarks > 0)
        report.notes.push_back({.problem = BatchProblem::ExtraByteOrderMarks, .count = extraByteOrderMarks});
    // A file with lone CRs (an old spreadsheet's) gets CR LF, as Windows reads it.
    writer.emplace(out, header.lineEnd == LineEnd::Lf || header.lineEnd == LineEnd::None ? "\n" : "\r\n");
    if (byteOrderMark || (options.byteOrderMark == ByteOrderMark::Always && options.encoding == TTextEncoding::Utf8))
        writer->Raw("\xEF\xBB\xBF");
    for (const std::string& line : above) {
        writer->Raw(line);
        writer->EndRecord();
        if (options.rows != nullptr) options.rows->LineAbove();
    }
    summary.headerLine = header.firstLine;
    for (const std::string_view cell : header.cells) writer->Cell(cell);
    RowListener::Header told;
    told.width = layout.width;
    std::size_t appended = 0;
    for (std::size_t a = 0; a < OutputColumns.size(); ++a) {
        std::string name = codec.Encode(std::string(layout.OutputName(a))).value_or(std::string(OutputColumns[a]));
        if (layout.outputAt[a] < 0) {
            writer->Cell(name);
            told.at[a] = layout.width + appended++;
        } else {
            told.at[a] = static_cast<std::size_t>(layout.outputAt[a]);
        }
        told.names[a] = std::move(name);
    }
    writer->EndRecord();
    if (options.rows != nullptr) options.rows->HeaderRow(told);

    // A header of one column makes an empty line a record with one empty cell.
    blankLinesAreRecords = layout.width == 1;
    // Cells past the header's are only written back: they stay bytes, so
    // a record of commas costs no more than its size.
    reader->KeepCells(layout.width);
    run.emplace(codec, layout, options, options.noteOtherEncoding ? &sniffing.Sniffer() : nullptr);
    phase = Phase::Records;
    return false;
}

bool BatchJob::State::Records(std::size_t budget)
{
    BatchSummary& summary = report.summary;
    const std::size_t until = budget > SIZE_MAX - reader->BytesRead() ? SIZE_MAX : reader->BytesRead() + budget;
    while (reader->BytesRead() < until) {
        if (!reader->Next(record)) {
            writer->Flush();
            if (writer->Failed()) return Stopped({.problem = BatchProblem::WriteFailed, .cell = out.FailureReason()});
            if (reader->ReadFailed()) return Stopped(ReadFailed());
            summary.lines = reader->LinesRead();
            summary.bytesRead = reader->BytesRead();
            if (options.noteOtherEncoding) {
                // Read one way, the file would have fewer wrong lines the other.
                const EncodingSniffer& other = sniffing.Sniffer();
                const std::size_t asUtf8 = other.WrongLinesAsUtf8(), asCp932 = other.WrongLinesAsCp932();
                if (options.encoding == TTextEncoding::Cp932 && asUtf8 < asCp932)
                    report.notes.push_back({.problem = BatchProblem::Cp932LooksLikeUtf8});
                if (options.encoding == TTextEncoding::Utf8 && asCp932 < asUtf8)
                    report.notes.push_back({.problem = BatchProblem::Utf8LooksLikeCp932});
            }
            return Done();
        }
        if (record.blank && !blankLinesAreRecords) {
            ++summary.blankLinesSkipped;
            if (options.rows != nullptr) options.rows->BlankLine();
            continue;
        }
        if (IsBlankRecord(record, codec.Encoding()) && !blankLinesAreRecords) {
            // A spreadsheet's empty row (,,,,): no visit, and no word about it
            // but its count; it goes back as it came, the added cells empty.
            ++summary.blankRecords;
            WriteBack(record, layout, *writer, tailScratch, nullptr);
            if (writer->Failed()) return Stopped({.problem = BatchProblem::WriteFailed, .cell = out.FailureReason()});
            if (options.rows != nullptr) options.rows->Row(nullptr);
            continue;
        }
        HandleRecord(record, *run, layout, options, *writer, summary, tailScratch);
        if (writer->Failed()) return Stopped({.problem = BatchProblem::WriteFailed, .cell = out.FailureReason()});
        if (progress && summary.records % progressEvery == 0) {
            summary.bytesRead = reader->BytesRead();
            progress(summary);
        }
    }
    return false;
}

BatchJob::BatchJob(ByteSource& in, ByteSink& out, const BatchOptions& options, BatchProgress progress,
                   std::size_t progressEvery)
    : state_(std::make_unique<State>(in, out, options, std::move(progress), progressEvery))
{
    state_->report.encoding = options.encoding;
}

BatchJob::BatchJob(RewindableSource& in, ByteSink& out, const BatchOptions& options, EitherEncoding,
                   BatchProgress progress, std::size_t progressEvery, std::function<void(std::size_t)> sniffing)
    : BatchJob(in, out, options, std::move(progress), progressEvery)
{
    state_->phase = State::Phase::Sniffing;
    state_->rewindable = &in;
    state_->sniffProgress = std::move(sniffing);
}

BatchJob::~BatchJob() = default;

bool BatchJob::Step(std::size_t bytes)
{
    State& s = *state_;
    while (true) {
        switch (s.phase) {
        case State::Phase::Sniffing:
            if (s.Sniff(bytes)) return true;
            if (s.phase == State::Phase::Sniffing) return false;
            break;
        case State::Phase::Starting:
            if (s.Start()) return true;
            break;
        case State::Phase::Records:
            return s.Records(bytes);
        case State::Phase::Done:
            return true;
        }
    }
}

const BatchReport& BatchJob::Report() const { return state_->report; }

BatchReport RunBatch(ByteSource& in, ByteSink& out, const BatchOptions& options, const BatchProgress& progress,
                     std::size_t progressEvery)
{
    BatchJob job(in, out, options, progress, progressEvery);
    while (!job.Step(SIZE_MAX)) {
    }
    return job.Report();
}

BatchReport RunBatchInEitherEncoding(RewindableSource& in, ByteSink& out, BatchOptions options,
                                     const BatchProgress& progress, std::size_t progressEvery,
                                     const std::function<void(std::size_t)>& sniffing)
{
    BatchJob job(in, out, options, BatchJob::EitherEncoding{}, progress, progressEvery, sniffing);
    while (!job.Step(SIZE_MAX)) {
    }
    return job.Report();
}
