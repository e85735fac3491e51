/*
 * Runs one sheet of a workbook through the batch and writes the package out again in its stored
 * order, with that sheet's part made anew. Step drives State through its phases: Open checks the
 * file, picks the sheet, copies the parts before it and starts the sheet's part. The batch then
 * reads from SheetRows while its results go to SheetMerge, which is built on the package writer,
 * and Finish closes the part and copies the rest. Package, XML and merge errors go through
 * State::Fail, which puts one message in the report and ends the run; the batch's own failure
 * comes with its report.
 */
#include "workbook/WorkbookJob.h"

#include <optional>

#include "workbook/SheetMerge.h"
#include "workbook/SheetRows.h"
#include "workbook/Workbook.h"

namespace workbook {

namespace {

// Takes the batch's own output and drops it. Write answers true so that the batch never stops for
// a failed write, which leaves no reason to give.
class NoSink : public ByteSink {
public:
    bool Write(std::string_view) override { return true; }
    std::string FailureReason() const override { return {}; }
};

// Turns a package or XML error into the batch's kind of message. The message starts as
// WorkbookCorrupt with the file's name in column, so a kind that sets nothing more still gives a
// usable one.
BatchMessage Message(const WorkbookError& error, const std::string& file)
{
    BatchMessage m{.problem = BatchProblem::WorkbookCorrupt, .column = file};
    switch (error.kind) {
    case WorkbookError::Kind::Package:
        switch (error.package.problem) {
        case PackageProblem::NotAZip:
            m.problem = BatchProblem::WorkbookNotZip;
            break;
        case PackageProblem::OldExcel:
            m.problem = BatchProblem::WorkbookOldExcel;
            break;
        case PackageProblem::Encrypted:
            m.problem = BatchProblem::WorkbookEncrypted;
            break;
        case PackageProblem::TooLarge:
            m.problem = BatchProblem::WorkbookTooLarge;
            m.cell = error.package.detail;
            break;
        case PackageProblem::MissingPart:
        case PackageProblem::Corrupt:
        case PackageProblem::None:
            m.problem = BatchProblem::WorkbookCorrupt;
            m.cell = error.package.detail;
            break;
        case PackageProblem::ReadFailed:
            // Failed reads and writes return a fresh message without the file's name in column:
            // only the system's detail goes along.
            return {.problem = BatchProblem::ReadFailed, .cell = error.package.detail};
        case PackageProblem::WriteFailed:
            return {.problem = BatchProblem::WriteFailed, .cell = error.package.detail};
        }
        break;
    case WorkbookError::Kind::Xml:
        m.problem = BatchProblem::WorkbookXml;
        m.cell = error.part;
        m.line = static_cast<std::size_t>(error.line);
        m.names = {error.detail};
        break;
    case WorkbookError::Kind::Doctype:
        m.problem = BatchProblem::WorkbookDoctype;
        m.cell = error.part;
        break;
    case WorkbookError::Kind::NoWorkbook:
        m.problem = BatchProblem::WorkbookCorrupt;
        break;
    case WorkbookError::Kind::NoSheet:
        m.problem = BatchProblem::WorkbookNoSheet;
        break;
    case WorkbookError::Kind::None:
        break;
    }
    return m;
}

// Whether the batch finds a header in a sheet's first rows.
bool HasHeader(BatchProblem problem)
{
    // These three problems mean that no usable header was found. Any other failure counts as a
    // header found, so Choose settles on that sheet and the real run gets to report what is wrong
    // with it.
    return problem != BatchProblem::NoConditionColumn && problem != BatchProblem::JapaneseLost &&
           problem != BatchProblem::EmptyInput;
}

}  // namespace

struct WorkbookJob::State {
    enum class Phase { Opening, Records, Finishing, Done };

    RandomAccess& in;
    SeekableSink& out;
    WorkbookOptions options;
    BatchProgress progress;
    std::size_t progressEvery;
    Phase phase = Phase::Opening;
    BatchReport report;
    std::string sheetName;
    std::uint64_t total = 0;

    // One counter handed to each reader that Reader opens, so the three of them add to a single
    // count instead of each starting from zero.
    std::shared_ptr<std::uint64_t> inflated = std::make_shared<std::uint64_t>(0);
    // Members are destroyed in reverse order, so the batch goes before the merge and rows it was
    // built on, and those before the writer and readers.
    std::unique_ptr<PackageReader> parts, rowsReader, mergeReader;
    std::unique_ptr<PackageWriter> writer;
    std::optional<WorkbookInfo> book;
    // Points into book->sheets, so book must stay as it is once the sheet is chosen.
    const SheetInfo* sheet = nullptr;
    std::size_t sheetEntry = 0;  // the sheet's place among the package's parts
    std::unique_ptr<SheetRows> rows;
    std::unique_ptr<SheetMerge> merge;
    NoSink discard;
    std::unique_ptr<BatchJob> batch;

    State(RandomAccess& i, SeekableSink& o, WorkbookOptions opts, BatchProgress p, std::size_t every)
        : in(i)
        , out(o)
        , options(std::move(opts))
        , progress(std::move(p))
        , progressEvery(every)
    {
    }

    // Returns true, Step's answer for a run that is over, so that callers can write "return
    // Fail(...)". Only the failure is replaced: counts already taken from the batch stay in the
    // report.
    bool Fail(BatchMessage message)
    {
        report.failure = std::move(message);
        phase = Phase::Done;
        return true;
    }
    bool Fail(const WorkbookError& error) { return Fail(Message(error, options.fileName)); }
    bool Fail(const PackageError& error)
    {
        // Wrapped as a WorkbookError so that package errors get their message from the same switch
        // in Message.
        WorkbookError e;
        e.kind = WorkbookError::Kind::Package;
        e.package = error;
        return Fail(e);
    }

    std::unique_ptr<PackageReader> Reader(PackageError& error)
    {
        return PackageReader::Open(in, options.limits, inflated, error);
    }

    bool Open();
    std::optional<const SheetInfo*> Choose(WorkbookError& error);
    bool Finish();
};

// Has three outcomes: a sheet; a null pointer when the refusal is already in the report; and
// nullopt when reading failed and error says why, which the caller must still pass to Fail.
std::optional<const SheetInfo*> WorkbookJob::State::Choose(WorkbookError& error)
{
    if (!options.sheet.empty()) {
        for (const SheetInfo& s : book->sheets) {
            // A sheet asked for by name is taken even when hidden; only the search below skips
            // hidden ones.
            if (s.name == options.sheet) return &s;
        }
        BatchMessage m{.problem = BatchProblem::WorkbookNoSuchSheet, .column = options.fileName, .cell = options.sheet};
        for (const SheetInfo& s : book->sheets) m.names.push_back(s.name);
        Fail(std::move(m));
        return nullptr;
    }
    // The first sheet whose first rows hold a header, as the batch finds one.
    for (const SheetInfo& s : book->sheets) {
        if (s.hidden) continue;
        const std::optional<std::uint32_t> width = SheetWidth(*parts, s, error);
        if (!width) return std::nullopt;
        SheetRows first(*parts, s, *book, *width, options.batch.maxRecordBytes, HeaderSearchLines);
        BatchOptions probe = options.batch;
        // The trial run must not hand its results to a row receiver: it only looks at the first
        // HeaderSearchLines lines, and its output goes to discard.
        probe.rows = nullptr;
        const BatchReport looked = RunBatch(first, discard, probe);
        // The reader's error is looked at before the batch's verdict, since a sheet that could not
        // be read may look to the batch like one without a header.
        if (first.Error().kind != WorkbookError::Kind::None) {
            error = first.Error();
            return std::nullopt;
        }
        if (!looked.failure || HasHeader(looked.failure->problem)) return &s;
    }
    BatchMessage m{.problem = BatchProblem::WorkbookNoHeader, .column = options.fileName};
    for (const SheetInfo& s : book->sheets) {
        if (!s.hidden) m.names.push_back(s.name);
    }
    Fail(std::move(m));
    return nullptr;
}

bool WorkbookJob::State::Open()
{
    PackageError packageError;
    const PackageProblem kind = KindOfFile(in);
    // KindOfFile gives only the kind of problem, so the reason for a failed read is fetched from
    // the input itself.
    if (kind == PackageProblem::ReadFailed) return Fail({.problem = BatchProblem::ReadFailed, .cell = in.FailureReason()});
    if (kind != PackageProblem::None) return Fail(PackageError{kind, {}});
    parts = Reader(packageError);
    if (!parts) return Fail(packageError);
    WorkbookError error;
    book = ReadWorkbook(*parts, error);
    if (!book) return Fail(error);
    const std::optional<const SheetInfo*> chosen = Choose(error);
    if (!chosen) return Fail(error);
    if (*chosen == nullptr) return true;  // refused, and said why
    sheet = *chosen;
    sheetName = sheet->name;
    const std::optional<std::uint32_t> width = SheetWidth(*parts, *sheet, error);
    if (!width) return Fail(error);
    const PackageReader::Entry* entry = parts->Find(sheet->part);
    total = entry != nullptr ? entry->inflated : 0;

    rowsReader = Reader(packageError);
    // A failed first open leaves mergeReader null too, so the one test below covers both and
    // packageError still holds the first failure.
    mergeReader = rowsReader ? Reader(packageError) : nullptr;
    if (!mergeReader) return Fail(packageError);
    writer = PackageWriter::Create(out, packageError);
    if (!writer) return Fail(packageError);
    // The parts before the sheet as they are stored, then the sheet anew.
    const auto& entries = parts->Entries();
    // Stops at the sheet's own place, which Finish needs later. With the sheet at index 3, entries
    // 0 to 2 are copied here and Finish goes on from 4.
    for (sheetEntry = 0; sheetEntry < entries.size() && entries[sheetEntry].name != sheet->part; ++sheetEntry) {
        if (!writer->CopyPart(*parts, entries[sheetEntry], packageError)) return Fail(packageError);
    }
    if (!writer->StartPart(sheet->part, packageError)) return Fail(packageError);
    rows = std::make_unique<SheetRows>(*rowsReader, *sheet, *book, *width, options.batch.maxRecordBytes);
    merge = std::make_unique<SheetMerge>(*mergeReader, *sheet, *writer);
    BatchOptions run = options.batch;
    run.encoding = TTextEncoding::Utf8;  // the XML's
    run.byteOrderMark = ByteOrderMark::AsInput;
    run.noteOtherEncoding = false;
    // The coded results reach the workbook through this pointer, while the text the batch would
    // write goes to discard.
    run.rows = merge.get();
    batch = std::make_unique<BatchJob>(*rows, discard, run, progress, progressEvery);
    phase = Phase::Records;
    // False means the run goes on, so a successful Open is the one path here that does not return
    // true.
    return false;
}

// The order matters: the merge must finish before its part is closed, the part must be closed
// before others are copied, and the package is finished last. Both success and failure end the
// run, so every path returns true.
bool WorkbookJob::State::Finish()
{
    PackageError packageError;
    if (!merge->Finish()) return Fail(merge->Error());
    if (!writer->ClosePart(packageError)) return Fail(packageError);
    const auto& entries = parts->Entries();
    for (std::size_t i = sheetEntry + 1; i < entries.size(); ++i) {
        if (!writer->CopyPart(*parts, entries[i], packageError)) return Fail(packageError);
    }
    if (!writer->Finish(packageError)) return Fail(packageError);
    phase = Phase::Done;
    return true;
}

// Does no reading yet: the first Step opens the file. Both in and out are kept by reference and
// must outlive the job.
WorkbookJob::WorkbookJob(RandomAccess& in, SeekableSink& out, WorkbookOptions options, BatchProgress progress,
                         std::size_t progressEvery)
    : state_(std::make_unique<State>(in, out, std::move(options), std::move(progress), progressEvery))
{
}

WorkbookJob::~WorkbookJob() = default;

bool WorkbookJob::Step(std::size_t bytes)
{
    State& s = *state_;
    switch (s.phase) {
    case State::Phase::Opening:
        if (s.Open()) return true;
        return false;
    case State::Phase::Records: {
        const bool done = s.batch->Step(bytes);
        // Asked before the batch's own result, so that a merge that could not read or write is
        // reported with its own error and not with what the batch made of it.
        if (s.merge->Failed()) return s.Fail(s.merge->Error());
        if (!done) return false;
        s.report = s.batch->Report();
        s.report.encoding = TTextEncoding::Utf8;
        if (s.report.failure) {
            // A read of the sheet that failed is told as what went wrong with it.
            if (s.rows->Error().kind != WorkbookError::Kind::None) return s.Fail(s.rows->Error());
            s.phase = State::Phase::Done;
            return true;
        }
        // Finishing waits for the next call, so a caller can still stop between the last row and
        // the copying of the remaining parts.
        s.phase = State::Phase::Finishing;
        return false;
    }
    case State::Phase::Finishing:
        return s.Finish();
    case State::Phase::Done:
        return true;
    }
    return true;
}

const BatchReport& WorkbookJob::Report() const { return state_->report; }
const std::string& WorkbookJob::Sheet() const { return state_->sheetName; }
// Zero until Open has built the row reader, so progress can be asked for at any time.
std::uint64_t WorkbookJob::BytesDone() const { return state_->rows ? state_->rows->BytesRead() : 0; }
std::uint64_t WorkbookJob::BytesTotal() const { return state_->total; }

BatchReport RunWorkbook(RandomAccess& in, SeekableSink& out, const WorkbookOptions& options)
{
    WorkbookJob job(in, out, options);
    // Even with no real bound on bytes, a successful run takes at least three calls: opening,
    // records and finishing.
    while (!job.Step(SIZE_MAX)) {
    }
    return job.Report();
}

}  // namespace workbook
