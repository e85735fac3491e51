// The command line's batch for the page's worker: the same reading,
// searching, converting and writing, with the file read and the result
// written through the worker's script.

#include <emscripten.h>
#include <emscripten/bind.h>

#include <array>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/Batch.h"
#include "cli/BatchMessages.h"
#include "text/EncodingSniffer.h"
#include "web/Json.h"

// The worker reads the file's next bytes into `buffer` (0 at its end),
// takes what the batch wrote, and hears how far it has got.
EM_JS(int, ReadFileChunk, (char* buffer, int size), { return Module.readChunk(buffer, size); });
EM_JS(void, WriteOutput, (const char* data, int size), { Module.writeChunk(data, size); });
EM_JS(void, ReportProgress, (int records, int ok, int warnings, int errors),
      { Module.progress(records, ok, warnings, errors); });

namespace {

// Each read from the file costs the browser a few milliseconds whatever its
// size, so the file comes in large pieces.
constexpr std::size_t FileReadBytes = std::size_t{1} << 20;

class FileInBuf : public std::streambuf {
protected:
    int_type underflow() override
    {
        const int got = ReadFileChunk(buffer_.data(), static_cast<int>(buffer_.size()));
        setg(buffer_.data(), buffer_.data(), buffer_.data() + (got > 0 ? got : 0));
        return got > 0 ? traits_type::to_int_type(buffer_[0]) : traits_type::eof();
    }

private:
    std::vector<char> buffer_ = std::vector<char>(FileReadBytes);
};

class OutputBuf : public std::streambuf {
public:
    OutputBuf() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
    ~OutputBuf() override { sync(); }

protected:
    int sync() override
    {
        if (pptr() > pbase()) WriteOutput(pbase(), static_cast<int>(pptr() - pbase()));
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return 0;
    }
    int_type overflow(int_type c) override
    {
        sync();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

private:
    std::array<char, 1 << 16> buffer_{};
};

void Progress(const BatchSummary& s, void*)
{
    ReportProgress(static_cast<int>(s.records), static_cast<int>(s.ok), static_cast<int>(s.warnings),
                   static_cast<int>(s.errors));
}

// Reads the whole file once: "utf-8", "cp932", or "binary" for no text file.
std::string SniffEncoding()
{
    EncodingSniffer sniffer;
    std::vector<char> buffer(FileReadBytes);
    for (int got; (got = ReadFileChunk(buffer.data(), static_cast<int>(buffer.size()))) > 0;)
        sniffer.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    if (sniffer.HasNulByte()) return "binary";
    return sniffer.IsUtf8() ? "utf-8" : "cp932";
}

std::string RunFileBatch(const std::string& encoding, int maxRecordBytes, int progressEvery)
{
    BatchOptions options;
    options.encoding = encoding == "cp932" ? TTextEncoding::Cp932 : TTextEncoding::Utf8;
    options.maxRecordBytes = static_cast<std::size_t>(maxRecordBytes);
    FileInBuf inBuf;
    OutputBuf outBuf;
    std::istream in(&inBuf);
    std::ostream out(&outBuf);
    std::ostringstream err;
    BatchSummary s;
    const int status = RunBatch(in, out, err, options, &s, &Progress, nullptr,
                                static_cast<std::size_t>(progressEvery > 0 ? progressEvery : 10000));
    out.flush();
    JsonWriter j;
    j.BeginObject().Key("status").Value(status).Key("records").Value(static_cast<int>(s.records));
    j.Key("ok").Value(static_cast<int>(s.ok)).Key("warnings").Value(static_cast<int>(s.warnings));
    j.Key("errors").Value(static_cast<int>(s.errors)).Key("blankLines").Value(static_cast<int>(s.blankLinesSkipped));
    j.Key("lines")
        .Value(static_cast<int>(s.lines))
        .Key("firstMultiLine")
        .Value(static_cast<int>(s.firstMultiLineRecordLine));
    j.Key("refusal").Value(s.refusal);
    j.Key("replaced").BeginArray();
    for (const std::string& c : s.replacedColumns) j.Value(c);
    j.EndArray();
    j.Key("firstErrors").BeginArray();
    for (const auto& e : s.firstErrors) {
        j.BeginObject().Key("record").Value(static_cast<int>(e.record)).Key("line").Value(static_cast<int>(e.line));
        j.Key("message").Value(e.message).EndObject();
    }
    j.EndArray();
    j.Key("log").Value(err.str());
    // The summary in the batch's own words, as the command line writes it.
    j.Key("summary").BeginArray();
    j.Value(batch_text::Summary(s.records, s.ok, s.warnings, s.errors, s.blankLinesSkipped));
    if (!s.replacedColumns.empty()) j.Value(batch_text::ReplacedColumns(s.replacedColumns));
    if (s.firstMultiLineRecordLine != 0)
        j.Value(batch_text::MultiLineRecords(s.records, s.lines, s.firstMultiLineRecordLine));
    j.EndArray();
    j.EndObject();
    return j.Text();
}

}  // namespace

EMSCRIPTEN_BINDINGS(ippatsumaru_batch)
{
    emscripten::function("sniffEncoding", &SniffEncoding);
    emscripten::function("runBatch", &RunFileBatch);
}
