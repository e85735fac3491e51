#include "monthfile/MonthFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "batch/BatchMessages.h"
#include "batch/BatchTemplate.h"
#include "batch/ExitStatus.h"

namespace monthfile {

namespace {

std::FILE* OpenFile(const std::filesystem::path& path, bool write)
{
#ifdef _WIN32
    return _wfopen(path.c_str(), write ? L"wb" : L"rb");
#else
    return std::fopen(path.c_str(), write ? "wb" : "rb");
#endif
}

std::string Reason(int error) { return std::generic_category().message(error); }

class FileSource : public RewindableSource {
public:
    explicit FileSource(std::FILE* file)
        : file_(file)
    {
    }
    std::optional<std::size_t> Read(char* data, std::size_t size) override
    {
        const std::size_t got = std::fread(data, 1, size, file_);
        if (got == 0 && std::ferror(file_)) {
            error_ = errno;
            return std::nullopt;
        }
        return got;
    }
    std::string FailureReason() const override { return Reason(error_); }
    bool Rewind() override
    {
        std::clearerr(file_);
        return std::fseek(file_, 0, SEEK_SET) == 0;
    }

private:
    std::FILE* file_;
    int error_ = 0;
};

class FileSink : public ByteSink {
public:
    explicit FileSink(std::FILE* file)
        : file_(file)
    {
    }
    bool Write(std::string_view bytes) override
    {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size()) return true;
        error_ = errno;
        return false;
    }
    std::string FailureReason() const override { return Reason(error_); }

private:
    std::FILE* file_;
    int error_ = 0;
};

struct Closer {
    void operator()(std::FILE* file) const
    {
        if (file != nullptr) std::fclose(file);
    }
};
using File = std::unique_ptr<std::FILE, Closer>;

std::string ErrorAt(const BatchSummary::RecordError& e)
{
    return std::to_string(e.record) + " 件目（" + std::to_string(e.line) + " 行目）：" + e.message;
}

}  // namespace

const BoxLayout& Layout()
{
    static constexpr BoxLayout layout = {
        440,
        280,
        {12, 12, 416, 18},
        {12, 41, 90, 18},
        {104, 38, 160, 24},
        {12, 72, 416, 20},
        {12, 98, 416, 18},
        {12, 122, 416, 112},
        {12, 244, 90, 26},
        {108, 244, 140, 26},
        {338, 244, 90, 26},
    };
    return layout;
}

std::filesystem::path PathFromUtf8(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path ResultPathFor(const std::filesystem::path& input)
{
    const std::string stem = Utf8Of(input.stem()) + std::string(words::ResultSuffix);
    const std::filesystem::path folder = input.parent_path();
    for (int n = 1;; ++n) {
        const std::string name = stem + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ".csv";
        std::filesystem::path candidate = folder / PathFromUtf8(name);
        std::error_code error;
        if (!std::filesystem::exists(candidate, error) && !error) return candidate;
        if (n > 9999) return candidate;  // the rename below refuses it
    }
}

MonthFileJob::MonthFileJob(std::filesystem::path input, Encoding encoding)
    : input_(std::move(input))
    , encoding_(encoding)
{
}

Progress MonthFileJob::Now() const
{
    const std::lock_guard lock(mutex_);
    return progress_;
}

Outcome MonthFileJob::Run()
{
    Outcome outcome;
    File in(OpenFile(input_, false));
    if (!in) {
        outcome.kind = Outcome::Kind::Refused;
        outcome.exitStatus = ExitStatus::Usage;
        outcome.lines.push_back("ファイルを開けませんでした（" + Reason(errno) + "）。");
        return outcome;
    }
    std::error_code sizeError;
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(input_, sizeError));
    const bool sniff = encoding_ == Encoding::Auto;
    {
        const std::lock_guard lock(mutex_);
        progress_.bytesTotal = sizeError ? 0 : (sniff ? 2 * size : size);
    }

    // The result is written under a name of its own first, and takes its
    // real name only once it is whole.
    const std::filesystem::path result = ResultPathFor(input_);
    const std::filesystem::path partial = result.parent_path() / PathFromUtf8("." + Utf8Of(result.filename()) + ".part");
    File out(OpenFile(partial, true));
    if (!out) {
        outcome.kind = Outcome::Kind::Failed;
        outcome.exitStatus = ExitStatus::Usage;
        outcome.lines.push_back("結果のファイルを作れませんでした（" + Reason(errno) + "）。");
        return outcome;
    }
    const auto discard = [&] {
        out.reset();
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
    };

    FileSource source(in.get());
    FileSink sink(out.get());
    BatchOptions options;
    options.encoding = encoding_ == Encoding::Cp932 ? TTextEncoding::Cp932 : TTextEncoding::Utf8;
    std::size_t sniffed = 0;
    const BatchProgress heard = [&](const BatchSummary& s) {
        const std::lock_guard lock(mutex_);
        progress_.records = s.records;
        progress_.bytesDone = (sniff ? sniffed : 0) + s.bytesRead;
    };
    std::optional<BatchJob> job;
    if (sniff) {
        job.emplace(source, sink, options, BatchJob::EitherEncoding{}, heard, 1000, [&](std::size_t bytes) {
            sniffed = bytes;
            const std::lock_guard lock(mutex_);
            progress_.bytesDone = bytes;
        });
    } else {
        job.emplace(source, sink, options, heard, 1000);
    }
    while (!job->Step(StepBytes)) {
        if (cancelled_) {
            discard();
            outcome.kind = Outcome::Kind::Cancelled;
            outcome.lines.emplace_back(words::Cancelled);
            return outcome;
        }
    }
    const BatchReport& report = job->Report();
    outcome.summary = report.summary;
    outcome.exitStatus = report.ExitStatus();
    if (std::fflush(out.get()) != 0 && !report.failure) {
        discard();
        outcome.kind = Outcome::Kind::Failed;
        outcome.exitStatus = ExitStatus::Usage;
        outcome.lines.push_back("結果を書き込めませんでした（" + Reason(errno) + "）。");
        return outcome;
    }
    if (report.failure) {
        // The file is refused as a whole, or a read or write failed:
        // nothing is left of the result.
        discard();
        outcome.kind = report.failure->problem == BatchProblem::ReadFailed ||
                               report.failure->problem == BatchProblem::WriteFailed
                           ? Outcome::Kind::Failed
                           : Outcome::Kind::Refused;
        outcome.lines.push_back(InJapanese(*report.failure));
        return outcome;
    }
    out.reset();
    std::error_code exists;
    if (std::filesystem::exists(result, exists) || exists) {
        discard();
        outcome.kind = Outcome::Kind::Failed;
        outcome.exitStatus = ExitStatus::Usage;
        outcome.lines.push_back("結果と同じ名前のファイルが処理の途中でできました。もう一度選んでください。");
        return outcome;
    }
    std::error_code renamed;
    std::filesystem::rename(partial, result, renamed);
    if (renamed) {
        discard();
        outcome.kind = Outcome::Kind::Failed;
        outcome.exitStatus = ExitStatus::Usage;
        outcome.lines.push_back("結果のファイルに名前を付けられませんでした（" + renamed.message() + "）。");
        return outcome;
    }
    outcome.kind = Outcome::Kind::Done;
    outcome.result = result;
    outcome.lines.push_back("文字コード " +
                            std::string(report.encoding == TTextEncoding::Cp932 ? "Shift_JIS (CP932)" : "UTF-8") +
                            " として読み込みました。");
    for (const std::string& line : SummaryLines(report.summary)) outcome.lines.push_back(line);
    for (const BatchMessage& note : report.notes) outcome.lines.push_back(InJapanese(note));
    outcome.lines.push_back("結果は " + Utf8Of(result.filename()) + " に書きました。");
    for (const auto& e : report.summary.firstErrors) outcome.errors.push_back(ErrorAt(e));
    {
        const std::lock_guard lock(mutex_);
        progress_.bytesDone = progress_.bytesTotal;
        progress_.records = report.summary.records;
    }
    return outcome;
}

std::optional<std::string> SaveTemplate(const std::filesystem::path& path)
{
    File out(OpenFile(path, true));
    if (!out) return "ひな形を保存できませんでした（" + Reason(errno) + "）。";
    const std::string bytes = BatchTemplate(TTextEncoding::Utf8);
    if (std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size() || std::fflush(out.get()) != 0)
        return "ひな形を保存できませんでした（" + Reason(errno) + "）。";
    return std::nullopt;
}

}  // namespace monthfile
