// The batch engine for the page's worker: the file is read and the result
// written through the worker's script; the report comes back as JSON with
// every text already worded in Japanese by the engine (web/contract.d.ts,
// BatchReport).

#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <cstdint>
#include <string>
#include <vector>

#include "batch/Batch.h"
#include "batch/ExitStatus.h"
#include "batch/BatchTemplate.h"
#include "batch/RunWords.h"
#include "form/MonthFileWords.h"
#include "web/Json.h"
#include "workbook/Package.h"
#include "workbook/WorkbookJob.h"

// The worker reads the file's next bytes into `buffer` (0 at its end, -1
// when the read failed), starts the file over, takes what the batch wrote,
// and hears how far it has got.
EM_JS(int, ReadFileChunk, (char* buffer, int size), { return Module.readChunk(buffer, size); });
EM_JS(int, RewindFile, (), { return Module.rewindFile(); });
EM_JS(void, WriteOutput, (const char* data, int size), { Module.writeChunk(data, size); });
EM_JS(void, ReportProgress, (int phase, double records, double bytes, double total),
      { Module.progress(phase, records, bytes, total); });
// A workbook's bytes, held by the worker whole, from `offset`.
EM_JS(int, ReadWorkbookAt, (char* buffer, double offset, int size), { return Module.readAt(buffer, offset, size); });

namespace {

// A digest of the bytes of one reading of the file: two readings with the
// same digest read the same version of it.
class Digest {
public:
    void Add(const char* data, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= static_cast<unsigned char>(data[i]);
            hash_ *= 0x100000001b3u;  // FNV-1a
        }
        size_ += size;
    }
    bool operator==(const Digest&) const = default;

private:
    std::uint64_t hash_ = 0xcbf29ce484222325u;
    std::uint64_t size_ = 0;
};

// The file the user gave, read through the worker; every reading of it,
// from its start to its end, is digested.
class FileSource : public RewindableSource {
public:
    std::optional<std::size_t> Read(char* data, std::size_t size) override
    {
        const int got = ReadFileChunk(data, static_cast<int>(std::min<std::size_t>(size, 1u << 30)));
        if (got < 0) return std::nullopt;
        readings_.back().Add(data, static_cast<std::size_t>(got));
        return static_cast<std::size_t>(got);
    }
    // A browser refuses to go on reading a file changed since it was picked.
    std::string FailureReason() const override { return "読み込みの途中でファイルが変更されたか、読めなくなりました"; }
    bool Rewind() override
    {
        readings_.emplace_back();
        return RewindFile() != 0;
    }
    const std::vector<Digest>& Readings() const { return readings_; }

private:
    std::vector<Digest> readings_{1};
};

// The result, handed to the worker as it comes (the writer sends it in
// large blocks).
class ResultSink : public ByteSink {
public:
    bool Write(std::string_view bytes) override
    {
        WriteOutput(bytes.data(), static_cast<int>(bytes.size()));
        return true;
    }
    std::string FailureReason() const override { return {}; }
};

// The page's own words about a month file, beside the run's.
namespace words {
constexpr std::string_view ChangedWhileRead =
    "処理の途中でファイルが保存し直されました。どの時点の内容とも合わない結果になるため、結果のファイルは作っていません。"
    "ファイルを閉じてから、もう一度選んでください。";
constexpr std::string_view WorkerFailed =
    "ファイルを最後まで読めませんでした。ファイルが大きすぎるか、読み取れない場所にあります。";
constexpr std::string_view OneFileAtATime = "ファイルは 1 つずつドロップしてください。";
constexpr std::string_view Busy = "前のファイルを処理しています。終わるのを待つか、中止してから選び直してください。";
constexpr std::string_view ConfirmLeave =
    "まとめて検索が処理中か、その結果をまだダウンロードしていません。この結果を捨ててもよろしいですか？";
}  // namespace words

std::string Json(const BatchReport& report, bool changed, const std::string& sheet = {})
{
    const BatchSummary& s = report.summary;
    JsonWriter j;
    j.BeginObject().Key("status").Value(report.ExitStatus());
    j.Key("readAs").Value(ReadAsLine(report, sheet));
    // Refused as a whole, or stopped by a failed read or write: no result.
    j.Key("refused").Value(report.ExitStatus() == ExitStatus::Usage);
    j.Key("encoding").Value(report.encoding == TTextEncoding::Utf8 ? "utf-8" : "cp932");
    j.Key("records").Value(static_cast<int>(s.records));
    // A file saved again while it was read gives no result, whatever the run came to.
    j.Key("failure").Value(changed          ? std::string(words::ChangedWhileRead)
                           : report.failure ? InJapanese(*report.failure)
                                            : std::string());
    j.Key("summary").BeginArray();
    if (!report.failure) {
        for (const std::string& line : SummaryLines(s)) j.Value(line);
    }
    for (const BatchMessage& note : report.notes) j.Value(InJapanese(note));
    j.EndArray();
    j.Key("firstErrors").BeginArray();
    for (const auto& e : s.firstErrors) {
        j.BeginObject().Key("record").Value(static_cast<int>(e.record)).Key("line").Value(static_cast<int>(e.line));
        j.Key("message").Value(e.message).EndObject();
    }
    j.EndArray();
    j.Key("errorLines").BeginArray();
    for (const auto& e : s.firstErrors) j.Value(ErrorAtLine(e.record, e.line, e.message));
    j.EndArray();
    j.Key("progress").Value(ProgressLine(s.records, 100));
    j.Key("changed").Value(changed);
    j.EndObject();
    return j.Text();
}

// A run over the file the worker was given, a step at a time: between
// steps the worker comes back to its own loop, so that 中止 stops it at once
// (a browser stops a worker busy in one long call only seconds later).
// encoding: "utf-8", "cp932", or "auto" to tell from the file itself. Each
// read of the file costs the browser milliseconds whatever its size
// (Chromium most), so the worker asks for large pieces. Once the run is over
// the file is read once more: a browser that does not refuse a file saved
// again during the run (Firefox) would have mixed two versions of it, and
// the digests tell.
class WebBatch {
public:
    WebBatch(const std::string& encoding, int progressEvery, int readChunkBytes)
        : buffer_(static_cast<std::size_t>(std::max(readChunkBytes, 1 << 16)))
    {
        BatchOptions options;
        options.encoding = encoding == "cp932" ? TTextEncoding::Cp932 : TTextEncoding::Utf8;
        options.readChunkBytes = static_cast<std::size_t>(readChunkBytes);
        // The download opens right in Excel, which reads UTF-8 only with its mark.
        options.byteOrderMark = ByteOrderMark::Always;
        const auto progress = [](const BatchSummary& s) {
            ReportProgress(1, static_cast<double>(s.records), static_cast<double>(s.bytesRead), -1);
        };
        const std::size_t every = static_cast<std::size_t>(progressEvery > 0 ? progressEvery : 10000);
        if (encoding == "auto") {
            const auto sniffing = [](std::size_t bytes) { ReportProgress(0, 0, static_cast<double>(bytes), -1); };
            job_.emplace(in_, out_, options, BatchJob::EitherEncoding{}, progress, every, sniffing);
        } else {
            job_.emplace(in_, out_, options, progress, every);
        }
    }

    // About `bytes` of work; true once the run and its check are over.
    bool Step(double bytes)
    {
        const auto budget = static_cast<std::size_t>(std::max(bytes, 1.0));
        if (!ran_) {
            ran_ = job_->Step(budget);
            // A refused run offers no file, so nothing can be mixed;
            // otherwise every reading went to the file's end.
            if (ran_ && job_->Report().ExitStatus() != ExitStatus::Usage) {
                checking_ = true;
                if (!in_.Rewind()) return Changed();
            }
            return ran_ && !checking_;
        }
        if (!checking_) return true;
        for (std::size_t done = 0; done < budget;) {
            const std::optional<std::size_t> got = in_.Read(buffer_.data(), buffer_.size());
            if (!got) return Changed();
            if (*got == 0) {
                const std::vector<Digest>& readings = in_.Readings();
                changed_ = std::any_of(readings.begin(), readings.end() - 1,
                                       [&](const Digest& d) { return !(d == readings.back()); });
                checking_ = false;
                return true;
            }
            done += *got;
        }
        return false;
    }

    std::string Report() const { return Json(job_->Report(), changed_); }

private:
    bool Changed()
    {
        changed_ = true;
        checking_ = false;
        return true;
    }

    FileSource in_;
    ResultSink out_;
    std::optional<BatchJob> job_;
    std::vector<char> buffer_;
    bool ran_ = false;
    bool checking_ = false;
    bool changed_ = false;
};

// The workbook the worker holds, read where the package reader asks.
class HeldWorkbook : public workbook::RandomAccess {
public:
    explicit HeldWorkbook(double size)
        : size_(static_cast<std::uint64_t>(size))
    {
    }
    std::uint64_t Size() const override { return size_; }
    std::optional<std::size_t> ReadAt(std::uint64_t offset, char* data, std::size_t size) override
    {
        const int got = ReadWorkbookAt(data, static_cast<double>(offset), static_cast<int>(std::min<std::size_t>(size, 1u << 30)));
        if (got < 0) return std::nullopt;
        return static_cast<std::size_t>(got);
    }
    std::string FailureReason() const override { return "ファイルを読めませんでした"; }

private:
    std::uint64_t size_;
};

// A month kept in a workbook, a step at a time as the batch is: the worker
// holds the file's bytes whole (one version of it, however it changes on
// disk), and takes the new workbook whole at the end.
class WebWorkbook {
public:
    WebWorkbook(double size, const std::string& fileName, int progressEvery)
        : in_(size)
    {
        workbook::WorkbookOptions options;
        options.fileName = fileName;
        const auto progress = [this](const BatchSummary& s) {
            ReportProgress(1, static_cast<double>(s.records), static_cast<double>(job_->BytesDone()),
                           static_cast<double>(job_->BytesTotal()));
        };
        job_ = std::make_unique<workbook::WorkbookJob>(in_, out_, options, progress,
                                                       static_cast<std::size_t>(progressEvery > 0 ? progressEvery : 10000));
    }
    bool Step(double bytes) { return job_->Step(static_cast<std::size_t>(std::max(bytes, 1.0))); }
    std::string Report() const { return Json(job_->Report(), false, job_->Sheet()); }
    // The new workbook, a view of the module's memory: the worker copies it out.
    emscripten::val Output() const
    {
        const std::string& bytes = out_.Bytes();
        return emscripten::val(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())));
    }

private:
    HeldWorkbook in_;
    workbook::MemorySink out_;
    std::unique_ptr<workbook::WorkbookJob> job_;
};

// Whether a file's first bytes make it a workbook to read as one (or to
// refuse as an old or a locked one), not a CSV file.
bool IsWorkbook(const emscripten::val& first)
{
    const std::vector<unsigned char> bytes = emscripten::convertJSArrayToNumberVector<unsigned char>(first);
    const std::string head(bytes.begin(), bytes.end());
    workbook::MemoryAccess file(head);
    return workbook::KindOfFile(file) != workbook::PackageProblem::NotAZip;
}

// The template's bytes ("utf-8" or "cp932"), as a Uint8Array of its own.
emscripten::val TemplateBytes(const std::string& encoding)
{
    const std::string bytes = BatchTemplate(encoding == "cp932" ? TTextEncoding::Cp932 : TTextEncoding::Utf8);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    return emscripten::val::global("Uint8Array").new_(emscripten::typed_memory_view(bytes.size(), data));
}

// The columns a month file may use (web/contract.d.ts, ColumnGuideRow[]).
std::string ColumnGuideJson()
{
    JsonWriter j;
    j.BeginArray();
    for (const ColumnGuideRow& row : ColumnGuide()) {
        j.BeginObject().Key("japanese").Value(row.japanese).Key("english").Value(row.english);
        j.Key("values").Value(row.values).Key("example").Value(row.example).EndObject();
    }
    j.EndArray();
    return j.Text();
}

// The month file's words, as the page shows them: the section's, the
// run's and the page's own.
std::string BatchWords()
{
    JsonWriter j;
    j.BeginObject().Key("title").Value(form::month::Title).Key("encodingCaption").Value(form::month::EncodingCaption);
    j.Key("encodings").BeginArray();
    for (const std::string_view e : form::month::Encodings) j.Value(e);
    j.EndArray();
    j.Key("cancel").Value(form::month::Cancel).Key("reading").Value(ReadingWords).Key("cancelled").Value(CancelledWords);
    j.Key("firstErrors").Value(FirstErrorsHeading).Key("workerFailed").Value(words::WorkerFailed);
    j.Key("oneFileAtATime").Value(words::OneFileAtATime).Key("busy").Value(words::Busy);
    j.Key("confirmLeave").Value(words::ConfirmLeave);
    j.EndObject();
    return j.Text();
}

// How far a run has got: the bytes of `size` taken in; phase 0 while the
// encoding is told.
std::string ProgressWords(int phase, double records, double bytes, double size)
{
    const double share = size > 0 ? std::min(1.0, bytes / size) : 1.0;
    const int percent = static_cast<int>(share * 100);
    return phase == 0 ? SniffingLine(percent) : ProgressLine(static_cast<std::size_t>(records), percent);
}
}  // namespace

EMSCRIPTEN_BINDINGS(ippatsumaru_batch)
{
    emscripten::function("batchTemplate", &TemplateBytes);
    emscripten::function("batchWords", &BatchWords);
    emscripten::function("progressWords", &ProgressWords);
    emscripten::function("startedWords", emscripten::optional_override([](const std::string& name) { return StartedLine(name); }));
    emscripten::function("finishedWords", emscripten::optional_override([](const std::string& name) { return FinishedLine(name); }));
    emscripten::function("downloadWords", emscripten::optional_override([](const std::string& name) { return name + " をダウンロード"; }));
    emscripten::function("columnGuide", &ColumnGuideJson);
    emscripten::function("isWorkbook", &IsWorkbook);
    emscripten::function("resultName", emscripten::optional_override([](const std::string& name, bool workbook) {
                             return ResultFileName(name, workbook);
                         }));
    emscripten::function("templateName", emscripten::optional_override([](const std::string& encoding) {
                             return TemplateFileName(encoding == "cp932" ? TTextEncoding::Cp932 : TTextEncoding::Utf8);
                         }));
    emscripten::class_<WebWorkbook>("WebWorkbook")
        .constructor<double, std::string, int>()
        .function("step", &WebWorkbook::Step)
        .function("report", &WebWorkbook::Report)
        .function("output", &WebWorkbook::Output);
    emscripten::class_<WebBatch>("WebBatch")
        .constructor<std::string, int, int>()
        .function("step", &WebBatch::Step)
        .function("report", &WebBatch::Report);
}
