/*
 * Runs one input file, CSV or workbook, through the matching batch job and gives the result its
 * name only once it is whole. Run writes to a partial file that removes itself on every way out
 * until the move has succeeded, and looks for a cancel between steps. MonthFileBox runs the job on
 * a worker thread: Start begins it, Poll draws its progress, and Stop cancels and joins it. The
 * progress is shared under the job's mutex, while the box reads the outcome only after joining the
 * worker.
 */
#include "monthfile/MonthFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <stdio.h>
#endif

#include "conditions/Messages.h"
#include "batch/BatchTemplate.h"
#include "batch/ExitStatus.h"
#include "batch/RunWords.h"
#include "form/MonthFileWords.h"
#include "workbook/Package.h"
#include "workbook/WorkbookJob.h"

namespace monthfile {

namespace {

// Binary mode keeps Windows from changing line ends or stopping at a Ctrl+Z, and the wide call
// takes names outside the system's code page. Opening to write empties a file already there.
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
    // 0 means the end of the file and nullopt a failure. A read that got some bytes before failing
    // still hands those over.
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
        // An earlier error would otherwise stay set and make the end of the second reading look
        // like a failure.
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
    // True says only that the stream took the bytes; a full disk may not show until they are
    // flushed, which PartialFile::Close checks.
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

// Plain fseek takes a long, which has 32 bits on Windows and could not reach past 2 GB.
bool SeekTo(std::FILE* file, std::uint64_t offset)
{
#ifdef _WIN32
    return _fseeki64(file, static_cast<long long>(offset), SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

// A workbook's bytes, read anywhere in them.
class FileAccess : public workbook::RandomAccess {
public:
    explicit FileAccess(std::FILE* file)
        : file_(file)
    {
        // The size is where the end lies, and stays 0 when the seek fails. The file is left
        // standing at its end, so reading from the start needs a seek first.
        if (SeekTo(file_, 0) && std::fseek(file_, 0, SEEK_END) == 0) {
#ifdef _WIN32
            size_ = static_cast<std::uint64_t>(_ftelli64(file_));
#else
            size_ = static_cast<std::uint64_t>(ftello(file_));
#endif
        }
    }
    std::uint64_t Size() const override { return size_; }
    std::optional<std::size_t> ReadAt(std::uint64_t offset, char* data, std::size_t size) override
    {
        // The error flag stays set until cleared, and would turn a later short read at the end of
        // the file into a failure.
        std::clearerr(file_);
        if (!SeekTo(file_, offset)) {
            error_ = errno;
            return std::nullopt;
        }
        const std::size_t got = std::fread(data, 1, size, file_);
        if (got < size && std::ferror(file_)) {
            error_ = errno;
            return std::nullopt;
        }
        return got;
    }
    std::string FailureReason() const override { return Reason(error_); }

private:
    std::FILE* file_;
    std::uint64_t size_ = 0;
    int error_ = 0;
};

// The result's file, written with a look back now and then.
class FileSeekable : public workbook::SeekableSink {
public:
    explicit FileSeekable(std::FILE* file)
        : file_(file)
    {
    }
    bool Write(std::string_view bytes) override
    {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
            error_ = errno;
            return false;
        }
        // The position is kept here, so Tell need not ask the file. It moves only after a write or
        // seek that succeeded.
        at_ += bytes.size();
        return true;
    }
    bool Seek(std::uint64_t offset) override
    {
        if (!SeekTo(file_, offset)) {
            error_ = errno;
            return false;
        }
        at_ = offset;
        return true;
    }
    std::uint64_t Tell() const override { return at_; }
    std::string FailureReason() const override { return Reason(error_); }

private:
    std::FILE* file_;
    std::uint64_t at_ = 0;
    int error_ = 0;
};

// What fclose returns is lost here, so a writer that must know its bytes went out has to flush or
// close by hand first.
struct Closer {
    void operator()(std::FILE* file) const
    {
        if (file != nullptr) std::fclose(file);
    }
};
using File = std::unique_ptr<std::FILE, Closer>;


}  // namespace

// Making a hard link fails when the new name exists, which gives a move that cannot replace. Both
// names then stand for the same file until the old one is removed.
std::error_code MoveByLink(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code error;
    std::filesystem::create_hard_link(from, to, error);
    if (error) return error;
    std::filesystem::remove(from, error);
    return {};  // the result has its name; a partial name left over is hidden
}

std::error_code MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to)
{
#ifdef _WIN32
    // Without the flag for replacing, the call fails when the name is taken. Write-through makes
    // it return only once the move has reached the disk.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return {};
    const DWORD error = GetLastError();
    // Given as the portable error, because Run tells a taken name by comparing with
    // std::errc::file_exists.
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return std::make_error_code(std::errc::file_exists);
    return {static_cast<int>(error), std::system_category()};
#else
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    const int error = errno;
    // A file system or a kernel without the flag.
    if (error == EINVAL || error == ENOSYS || error == ENOTSUP) return MoveByLink(from, to);
    return {error, std::generic_category()};
#endif
}

// Goes by the content, not the extension. A file that cannot be opened counts as no workbook here,
// and Run then reports why it did not open.
bool IsWorkbookFile(const std::filesystem::path& input)
{
    File in(OpenFile(input, false));
    if (!in) return false;
    FileAccess access(in.get());
    return workbook::KindOfFile(access) != workbook::PackageProblem::NotAZip;
}

// Through u8string the bytes are read as UTF-8; a plain string would be read in the system's code
// page on Windows.
std::filesystem::path PathFromUtf8(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path ResultPathFor(const std::filesystem::path& input, bool workbook)
{
    const std::filesystem::path folder = input.parent_path();
    for (int n = 1;; ++n) {
        const std::string name = ResultFileName(Utf8Of(input.filename()), workbook, n);
        std::filesystem::path candidate = folder / PathFromUtf8(name);
        std::error_code error;
        // A name that could not be checked is passed over like a taken one. The limit below ends
        // the loop even if every check fails, as in a folder that cannot be read.
        if (!std::filesystem::exists(candidate, error) && !error) return candidate;
        if (n > 9999) return candidate;  // the rename below refuses it
    }
}

namespace {
// Shared by all jobs. Each job copies it when constructed, so a change reaches only the jobs made
// after it.
std::mutex everyJobMutex;
MonthFileJob::Pause everyJob;
}  // namespace

void MonthFileJob::PauseEveryJob(Pause pause)
{
    const std::lock_guard lock(everyJobMutex);
    everyJob = std::move(pause);
}

MonthFileJob::MonthFileJob(std::filesystem::path input, Encoding encoding)
    : MonthFileJob(std::move(input), JobOptions{.encoding = encoding})
{
}

MonthFileJob::MonthFileJob(std::filesystem::path input, JobOptions options)
    : input_(std::move(input))
    , options_(std::move(options))
{
    const std::lock_guard lock(everyJobMutex);
    pause_ = everyJob;
}

// A copy taken under the lock, so the records and bytes in it belong to the same moment.
Progress MonthFileJob::Now() const
{
    const std::lock_guard lock(mutex_);
    return progress_;
}

bool MonthFileJob::Stop(Stage stage, std::size_t step)
{
    // Called before the flag is read, so a cancel made during the pause takes effect at this very
    // step.
    if (pause_) pause_(*this, stage, step);
    return cancelled_;
}

namespace {

Outcome Ended(Outcome::Kind kind, std::string line, int exitStatus = ExitStatus::Usage)
{
    Outcome outcome;
    outcome.kind = kind;
    outcome.exitStatus = exitStatus;
    outcome.lines.push_back(std::move(line));
    return outcome;
}

Outcome CancelledOutcome() { return Ended(Outcome::Kind::Cancelled, std::string(CancelledWords), ExitStatus::Usage); }

// The result while it is written: a file under a name of its own, removed
// unless it is kept under the real name. It outlives every writer of it.
class PartialFile {
public:
    explicit PartialFile(std::filesystem::path path)
        : path_(std::move(path))
        , file_(OpenFile(path_, true))
    {
        if (!file_) error_ = errno;
    }
    ~PartialFile() { Discard(); }
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    std::FILE* Get() const { return file_.get(); }
    int Error() const { return error_; }
    const std::filesystem::path& Path() const { return path_; }

    // Writes out what is buffered and closes the file; the reason when that fails.
    std::optional<std::string> Close()
    {
        // Released first, so that the destructor does not close it again. The file must be open,
        // and Close is called once.
        std::FILE* file = file_.release();
        const bool flushed = std::fflush(file) == 0;
        // Saved before fclose, which may set errno anew and hide why the flush failed.
        const int flushError = errno;
        const bool closed = std::fclose(file) == 0;
        if (flushed && closed) return std::nullopt;
        return Reason(flushed ? errno : flushError);
    }
    // The file now has its real name: it is the user's.
    void Kept() { kept_ = true; }
    void Discard()
    {
        if (kept_) return;
        // Closed before it is removed, as Windows does not delete a file that is open this way.
        // Setting kept_ afterwards makes a second call do nothing.
        file_.reset();
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
        kept_ = true;
    }

private:
    std::filesystem::path path_;
    File file_;
    int error_ = 0;
    bool kept_ = false;
};

}  // namespace

// The order is what protects the user's files: write the partial file, close it, move it without
// replacing, and only then call it kept. Any return before that leaves the removal to
// PartialFile's destructor. It blocks until the job ends, so the box calls it from a thread.
Outcome MonthFileJob::Run()
{
    File in(OpenFile(input_, false));
    if (!in) return Ended(Outcome::Kind::Refused, "ファイルを開けませんでした（" + Reason(errno) + "）。");
    FileAccess access(in.get());
    const bool workbook = workbook::KindOfFile(access) != workbook::PackageProblem::NotAZip;
    std::error_code sizeError;
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(input_, sizeError));
    const bool sniff = !workbook && options_.encoding == Encoding::Auto;
    {
        const std::lock_guard lock(mutex_);
        // With the encoding to be found out, the bytes are counted twice, once for telling it and
        // once for the run: 500 bytes make a total of 1000. An unknown size gives 0, which the bar
        // shows as no share.
        progress_.bytesTotal = sizeError ? 0 : (sniff ? 2 * size : size);
    }

    // The result is written under a name of its own first, and takes its
    // real name only once it is whole.
    const bool named = !options_.output.empty();
    const std::filesystem::path result = named ? options_.output : ResultPathFor(input_, workbook);
    std::error_code taken;
    // A path that cannot be checked is refused as well, since it might be taken.
    if (named && (std::filesystem::exists(result, taken) || taken))
        return Ended(Outcome::Kind::Failed, Utf8Of(result.filename()) + " はすでにあります。上書きはしません。");
    // Beside the result, so that the move stays within one file system. For "a.csv" the name is
    // ".a.csv.part", hidden where a leading dot hides a file.
    PartialFile partial(result.parent_path() / PathFromUtf8("." + Utf8Of(result.filename()) + ".part"));
    if (partial.Get() == nullptr)
        return Ended(Outcome::Kind::Failed, "結果のファイルを作れませんでした（" + Reason(partial.Error()) + "）。");
    if (Stop(Stage::Opened)) return CancelledOutcome();

    BatchReport report;
    std::string sheet;
    BatchOptions options;
    // Auto becomes UTF-8 here; when the encoding is to be told from the text, the job below is
    // given EitherEncoding as well.
    options.encoding = options_.encoding == Encoding::Cp932 ? TTextEncoding::Cp932 : TTextEncoding::Utf8;
    options.byteOrderMark = options_.byteOrderMark;
    options.maxRecordBytes = options_.maxRecordBytes;
    if (workbook) {
        // The job and its writer end here, before the file they write to
        // is closed: the writer writes out what it holds as it ends.
        FileSeekable sink(partial.Get());
        workbook::WorkbookOptions book{.batch = options, .sheet = options_.sheet, .fileName = Utf8Of(input_.filename())};
        // The callback is made before the job it asks, so the pointer stays null, and only the
        // records are counted, until the job is constructed.
        const workbook::WorkbookJob* running = nullptr;
        const BatchProgress heard = [&](const BatchSummary& s) {
            const std::lock_guard lock(mutex_);
            progress_.records = s.records;
            if (running != nullptr && running->BytesTotal() > 0) {
                progress_.bytesTotal = running->BytesTotal();
                progress_.bytesDone = running->BytesDone();
            }
        };
        workbook::WorkbookJob job(access, sink, book, heard, 1000);
        running = &job;
        // A cancel is seen only between steps. Returning from here destroys the job and its sink
        // first and the partial file last, as they were declared.
        for (std::size_t step = 1; !job.Step(StepBytes); ++step) {
            if (Stop(Stage::Stepped, step)) return CancelledOutcome();
        }
        report = job.Report();
        sheet = job.Sheet();
    } else {
        // From the start again: telling its kind moved the reading.
        if (!SeekTo(in.get(), 0)) return Ended(Outcome::Kind::Failed, "ファイルを読めませんでした（" + Reason(errno) + "）。");
        FileSource source(in.get());
        FileSink sink(partial.Get());
        std::size_t sniffed = 0;
        const BatchProgress heard = [&](const BatchSummary& s) {
            const std::lock_guard lock(mutex_);
            progress_.records = s.records;
            // The second reading goes on from the first: 200 bytes into the run of a 500-byte file
            // is 700 of 1000.
            progress_.bytesDone = (sniff ? sniffed : 0) + s.bytesRead;
        };
        // Held in an optional because the job is constructed in one of two ways and then stepped
        // by one loop.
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
        for (std::size_t step = 1; !job->Step(StepBytes); ++step) {
            if (Stop(Stage::Stepped, step)) return CancelledOutcome();
        }
        report = job->Report();
    }
    Outcome outcome;
    outcome.report = report;
    outcome.sheet = sheet;
    outcome.summary = report.summary;
    outcome.exitStatus = report.ExitStatus();
    if (report.failure) {
        // The file is refused as a whole, or a read or write failed:
        // nothing is left of the result.
        const bool failed = report.failure->problem == BatchProblem::ReadFailed ||
                            report.failure->problem == BatchProblem::WriteFailed;
        Outcome ended = Ended(failed ? Outcome::Kind::Failed : Outcome::Kind::Refused, InJapanese(*report.failure),
                              outcome.exitStatus);
        ended.report = std::move(outcome.report);
        ended.summary = report.summary;
        return ended;
    }
    // Before the move, so that bytes still buffered cannot fail once the result has its name, and
    // because Windows does not rename a file that is open this way.
    if (const auto problem = partial.Close())
        return Ended(Outcome::Kind::Failed, "結果を書き込めませんでした（" + *problem + "）。");
    if (Stop(Stage::Written)) return CancelledOutcome();

    // The move never replaces: a file that took the result's name while
    // the job ran is the user's and stays as it is.
    if (const std::error_code moved = MoveWithoutReplacing(partial.Path(), result)) {
        if (moved == std::errc::file_exists) {
            return Ended(Outcome::Kind::Failed, "処理の途中で、結果と同じ名前のファイル（" + Utf8Of(result.filename()) +
                                                    "）ができました。そのファイルはそのままにして、結果は書きませんでした。"
                                                    "もう一度選んでください。");
        }
        return Ended(Outcome::Kind::Failed, "結果のファイルに名前を付けられませんでした（" + moved.message() + "）。");
    }
    // From here the partial name is no longer this run's, and the destructor must not touch it.
    partial.Kept();
    if (Stop(Stage::Moved)) {
        // Ours alone: the move made it and replaced nothing.
        std::error_code ignored;
        std::filesystem::remove(result, ignored);
        return CancelledOutcome();
    }

    outcome.kind = Outcome::Kind::Done;
    outcome.result = result;
    outcome.lines.push_back(ReadAsLine(report, sheet));
    for (const std::string& line : SummaryLines(report.summary)) outcome.lines.push_back(line);
    for (const BatchMessage& note : report.notes) outcome.lines.push_back(InJapanese(note));
    outcome.lines.push_back("結果は " + Utf8Of(result.filename()) + " に書きました。");
    outcome.errors = FirstErrorLines(report.summary);
    {
        const std::lock_guard lock(mutex_);
        // Set to the total, so the progress ends full even if the counts stopped short of it.
        progress_.bytesDone = progress_.bytesTotal;
        progress_.records = report.summary.records;
    }
    return outcome;
}

BoxPicture RunningPicture(const Progress& p)
{
    BoxPicture picture;
    picture.running = true;
    // In thousandths, worked out in floating point so that large sizes do not overflow: 250 of
    // 1000 bytes give 250, shown as 25 percent. The clamp holds the bar at its end if more bytes
    // are counted than the total.
    const int share =
        p.bytesTotal > 0 ? static_cast<int>(1000.0 * static_cast<double>(p.bytesDone) / static_cast<double>(p.bytesTotal))
                         : 0;
    picture.bar = std::clamp(share, 0, 1000);
    picture.count =
        p.bytesDone == 0 && p.records == 0 ? std::string(ReadingWords) : ProgressLine(p.records, picture.bar / 10);
    return picture;
}

// The lines that sum up the run come before its first errors, each ended as the caller asks. Only
// a finished run can be opened.
BoxPicture EndPicture(const Outcome& outcome, std::string_view lineEnd)
{
    BoxPicture picture;
    for (const std::string& line : outcome.lines) (picture.summary += line) += lineEnd;
    for (const std::string& line : outcome.errors) (picture.summary += line) += lineEnd;
    switch (outcome.kind) {
    case Outcome::Kind::Done:
        picture.bar = 1000;
        picture.count = ProgressLine(outcome.summary.records, 100);
        picture.canOpen = true;
        break;
    case Outcome::Kind::Cancelled:
        picture.count = "中止しました。";
        break;
    case Outcome::Kind::Refused:
        picture.count = "このファイルは処理できませんでした。";
        break;
    case Outcome::Kind::Failed:
        picture.count = "途中で止まりました。結果のファイルは作っていません。";
        break;
    }
    return picture;
}

// A file already at the path is replaced. The flush is done here so that its failure is reported,
// as closing through File would not tell.
std::optional<std::string> SaveTemplate(const std::filesystem::path& path)
{
    File out(OpenFile(path, true));
    if (!out) return "ひな形を保存できませんでした（" + Reason(errno) + "）。";
    const std::string bytes = BatchTemplate(TTextEncoding::Utf8);
    if (std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size() || std::fflush(out.get()) != 0)
        return "ひな形を保存できませんでした（" + Reason(errno) + "）。";
    return std::nullopt;
}

MonthFileBox::MonthFileBox(std::filesystem::path input)
    : input_(std::move(input))
    , workbook_(IsWorkbookFile(input_))
    , focus_(form::month::part::CloseOrCancel)
{
}

// The worker uses this object, and destroying a std::thread not yet joined would end the program.
MonthFileBox::~MonthFileBox() { Stop(); }

const form::BoxDescription& MonthFileBox::Description() const { return form::BoxOf(form::BoxId::MonthFile); }

form::BoxState MonthFileBox::State() const
{
    namespace p = form::month::part;
    form::BoxState state = form::InitialState(Description());
    const std::string name = Utf8Of(input_.filename());
    state.parts[p::File].text = name;
    state.parts[p::Encoding].selection = static_cast<int>(encoding_);
    // A workbook's text has no encoding to choose.
    state.parts[p::Encoding].enabled = !workbook_;
    state.parts[p::Progress].value = picture_.bar;
    state.parts[p::Progress].accessibleName = name;
    state.parts[p::Count].text = picture_.count;
    state.parts[p::Summary].text = picture_.summary;
    state.parts[p::Open].enabled = state.parts[p::OpenFolder].enabled = picture_.canOpen;
    state.parts[p::CloseOrCancel].text = std::string(picture_.running ? form::month::Cancel : form::month::Close);
    state.spoken = spoken_;
    state.utterance = utterance_;
    state.focus = focus_;
    state.focusMove = focusMove_;
    return state;
}

void MonthFileBox::Picked(std::size_t part, int index)
{
    // Keeps the cast within the enumeration, whose order must match the list's and whose last
    // value must stay Cp932. Picking the same encoding again starts the run over.
    if (part != form::month::part::Encoding || index < 0 || index > static_cast<int>(Encoding::Cp932)) return;
    // Another encoding is another reading of the same file.
    encoding_ = static_cast<Encoding>(index);
    Start();
}

form::BoxAnswer MonthFileBox::Pressed(std::size_t part)
{
    switch (part) {
    case form::month::part::Open:
        return result_.empty() ? form::BoxAnswer::Stay : form::BoxAnswer::OpenFile;
    case form::month::part::OpenFolder:
        return result_.empty() ? form::BoxAnswer::Stay : form::BoxAnswer::OpenFolder;
    case form::month::part::CloseOrCancel:
        if (!Running()) return form::BoxAnswer::Close;
        // The run stops, and the box stays to say what it came to.
        Stop();
        // The worker has been joined, so the outcome is settled. A run that ended just before the
        // cancel still shows as done, with its result.
        Show(outcome_);
        return form::BoxAnswer::Stay;
    default:
        return form::BoxAnswer::Stay;
    }
}

void MonthFileBox::Poll()
{
    if (!Running()) return;
    picture_ = RunningPicture(job_->Now());
    if (!finished_) return;
    // Joined before the outcome is read, so that all the worker wrote is visible here.
    worker_.join();
    Show(outcome_);
}

void MonthFileBox::Start()
{
    // The earlier worker must be gone first: it still uses job_ and outcome_, and assigning over a
    // std::thread not yet joined would end the program.
    Stop();
    result_.clear();
    job_ = std::make_unique<MonthFileJob>(input_, encoding_);
    // Reset before the thread starts, or it could wipe out the mark of a run that ends at once.
    finished_ = false;
    picture_ = RunningPicture(job_->Now());
    Say(StartedLine(Utf8Of(input_.filename())));
    worker_ = std::thread([this] {
        // Stored before finished_ is set, since Poll takes that mark as the sign that there is an
        // outcome to show.
        outcome_ = job_->Run();
        finished_ = true;
    });
    // 中止 is the one thing to do while it runs.
    MoveFocus(form::month::part::CloseOrCancel);
}

// Blocks until the worker has left Run, at the latest after the step in hand and the cleaning up.
// With no job or no thread it does nothing, so Start and the destructor can call it at any time.
void MonthFileBox::Stop()
{
    if (job_) job_->Cancel();
    if (worker_.joinable()) worker_.join();
}

void MonthFileBox::Show(const Outcome& outcome)
{
    picture_ = EndPicture(outcome, "\n");
    // Start cleared the path, so after a run that was not done the open buttons have nothing to
    // act on.
    if (picture_.canOpen) result_ = outcome.result;
    MoveFocus(picture_.canOpen ? form::month::part::Open : form::month::part::CloseOrCancel);
    Say(picture_.summary);
}

void MonthFileBox::Say(std::string words)
{
    spoken_ = std::move(words);
    // Counted even when the words are the same, so that a repeated message can be told from one
    // already spoken.
    ++utterance_;
}

void MonthFileBox::MoveFocus(std::size_t part)
{
    focus_ = part;
    ++focusMove_;
}

}  // namespace monthfile
