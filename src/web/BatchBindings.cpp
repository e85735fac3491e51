// The batch engine for the page's worker: the file is read and the result
// written through the worker's script; the report comes back as JSON with
// every text already worded in Japanese by the engine (web/contract.d.ts,
// BatchReport).

#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <optional>
#include <cstdint>
#include <string>
#include <vector>

#include "batch/Batch.h"
#include "batch/ExitStatus.h"
#include "batch/BatchTemplate.h"
#include "web/Json.h"

// The worker reads the file's next bytes into `buffer` (0 at its end, -1
// when the read failed), starts the file over, takes what the batch wrote,
// and hears how far it has got.
EM_JS(int, ReadFileChunk, (char* buffer, int size), { return Module.readChunk(buffer, size); });
EM_JS(int, RewindFile, (), { return Module.rewindFile(); });
EM_JS(void, WriteOutput, (const char* data, int size), { Module.writeChunk(data, size); });
EM_JS(void, ReportProgress, (int phase, double records, double bytes), { Module.progress(phase, records, bytes); });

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

std::string Json(const BatchReport& report, bool changed)
{
    const BatchSummary& s = report.summary;
    JsonWriter j;
    j.BeginObject().Key("status").Value(report.ExitStatus());
    // Refused as a whole, or stopped by a failed read or write: no result.
    j.Key("refused").Value(report.ExitStatus() == ExitStatus::Usage);
    j.Key("encoding").Value(report.encoding == TTextEncoding::Utf8 ? "utf-8" : "cp932");
    j.Key("records").Value(static_cast<int>(s.records));
    j.Key("failure").Value(report.failure ? InJapanese(*report.failure) : std::string());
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
            ReportProgress(1, static_cast<double>(s.records), static_cast<double>(s.bytesRead));
        };
        const std::size_t every = static_cast<std::size_t>(progressEvery > 0 ? progressEvery : 10000);
        if (encoding == "auto") {
            const auto sniffing = [](std::size_t bytes) { ReportProgress(0, 0, static_cast<double>(bytes)); };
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

}  // namespace

EMSCRIPTEN_BINDINGS(ippatsumaru_batch)
{
    emscripten::function("batchTemplate", &TemplateBytes);
    emscripten::function("columnGuide", &ColumnGuideJson);
    emscripten::class_<WebBatch>("WebBatch")
        .constructor<std::string, int, int>()
        .function("step", &WebBatch::Step)
        .function("report", &WebBatch::Report);
}
