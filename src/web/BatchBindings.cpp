// The batch engine for the page's worker: the file is read and the result
// written through the worker's script; the report comes back as JSON with
// every text already worded in Japanese by the engine.

#include <emscripten.h>
#include <emscripten/bind.h>

#include <algorithm>
#include <string>

#include "batch/Batch.h"
#include "web/Json.h"

// The worker reads the file's next bytes into `buffer` (0 at its end, -1
// when the read failed), starts the file over, takes what the batch wrote,
// and hears how far it has got.
EM_JS(int, ReadFileChunk, (char* buffer, int size), { return Module.readChunk(buffer, size); });
EM_JS(int, RewindFile, (), { return Module.rewindFile(); });
EM_JS(void, WriteOutput, (const char* data, int size), { Module.writeChunk(data, size); });
EM_JS(void, ReportProgress, (int records), { Module.progress(records); });

namespace {

// The file the user gave, read through the worker.
class FileSource : public RewindableSource {
public:
    std::optional<std::size_t> Read(char* data, std::size_t size) override
    {
        const int got = ReadFileChunk(data, static_cast<int>(std::min<std::size_t>(size, 1u << 30)));
        if (got < 0) return std::nullopt;
        return static_cast<std::size_t>(got);
    }
    // A browser refuses to go on reading a file changed since it was picked.
    std::string FailureReason() const override { return "読み込みの途中でファイルが変更されたか、読めなくなりました"; }
    bool Rewind() override { return RewindFile() != 0; }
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

std::string Json(const BatchReport& report)
{
    const BatchSummary& s = report.summary;
    JsonWriter j;
    j.BeginObject().Key("status").Value(report.ExitStatus());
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
    j.EndObject();
    return j.Text();
}

// encoding: "utf-8", "cp932", or "auto" to tell from the file itself.
// Each read of the file costs the browser milliseconds whatever its size
// (Chromium most), so the worker asks for large pieces.
std::string RunFileBatch(const std::string& encoding, int progressEvery, int readChunkBytes)
{
    BatchOptions options;
    options.encoding = encoding == "cp932" ? TTextEncoding::Cp932 : TTextEncoding::Utf8;
    options.readChunkBytes = static_cast<std::size_t>(readChunkBytes);
    FileSource in;
    ResultSink out;
    const auto progress = [](const BatchSummary& s) { ReportProgress(static_cast<int>(s.records)); };
    const std::size_t every = static_cast<std::size_t>(progressEvery > 0 ? progressEvery : 10000);
    return Json(encoding == "auto" ? RunBatchInEitherEncoding(in, out, options, progress, every)
                                   : RunBatch(in, out, options, progress, every));
}

}  // namespace

EMSCRIPTEN_BINDINGS(ippatsumaru_batch) { emscripten::function("runBatch", &RunFileBatch); }
