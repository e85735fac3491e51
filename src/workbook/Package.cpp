/*
 * Runs minizip over the caller's byte interfaces, to read a zip within limits and to write a new
 * one. Callbacks turn minizip's calls into RandomAccess and SeekableSink calls and keep a lasting
 * failed flag, by which a failed read is told from a damaged package. A reader lists the directory
 * on opening, then has one part open at a time and counts what it inflates. A writer takes parts
 * one after another, copied raw or deflated anew between StartPart and ClosePart, and Finish
 * writes the directory last. The file or sink must outlive the object over it.
 */
#include "workbook/Package.h"

#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <cstring>

namespace workbook {

bool MemorySink::Write(std::string_view bytes)
{
    // Grows by what passes the end and no more: with 100 bytes held and at_ at 40, writing 30
    // replaces bytes 40 to 69 and the size stays 100. A header can so be finished without losing
    // the data after it.
    if (at_ + bytes.size() > bytes_.size()) bytes_.resize(at_ + bytes.size());
    std::memcpy(bytes_.data() + at_, bytes.data(), bytes.size());
    at_ += bytes.size();
    return true;
}

bool MemorySink::Seek(std::uint64_t offset)
{
    // The end itself is a valid place, where writing goes on after a look back; beyond it there
    // would be a gap.
    if (offset > bytes_.size()) return false;
    at_ = static_cast<std::size_t>(offset);
    return true;
}

// Tells a zip by its first four bytes and an OLE file by its first eight. An OLE file may then be
// scanned to its end for the stream's name. None means that it starts as a zip, not that it will
// open.
PackageProblem KindOfFile(RandomAccess& file)
{
    char head[8] = {};
    const std::optional<std::size_t> got = file.ReadAt(0, head, sizeof head);
    if (!got) return PackageProblem::ReadFailed;
    const std::string_view start(head, *got);
    // The second signature is the end of a directory, with which a zip without entries begins.
    if (start.rfind("PK\x03\x04", 0) == 0 || start.rfind("PK\x05\x06", 0) == 0) return PackageProblem::None;
    if (start != std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) return PackageProblem::NotAZip;
    // An OLE compound file: an Excel 97-2003 workbook, or an encrypted
    // workbook's package inside one, told by the streams it names (their
    // names are UTF-16 in its directory).
    static constexpr char16_t Encrypted[] = u"EncryptedPackage";
    // Each character goes in low byte first, as the directory stores it: 16 characters make 32
    // bytes.
    std::string needle;
    for (const char16_t c : std::u16string_view(Encrypted)) {
        needle += static_cast<char>(c & 0xFF);
        needle += static_cast<char>(c >> 8);
    }
    std::string block(std::size_t{1} << 16, '\0');
    const std::uint64_t size = file.Size();
    // Blocks overlap by the needle's 32 bytes, so the step is 65504. A name starting at 65520 is
    // cut by the first block's end at 65536, but is whole in the second, from its byte 16.
    for (std::uint64_t at = 0; at < size; at += block.size() - needle.size()) {
        const std::optional<std::size_t> read = file.ReadAt(at, block.data(), block.size());
        if (!read) return PackageProblem::ReadFailed;
        if (std::string_view(block.data(), *read).find(needle) != std::string_view::npos) return PackageProblem::Encrypted;
        if (*read < block.size()) break;
    }
    return PackageProblem::OldExcel;
}

// minizip's file functions over the interfaces: one stream, its place.
struct PackageReader::Stream {
    RandomAccess& file;
    std::uint64_t at = 0;
    bool failed = false;
};

namespace {

// What opening returns comes back as `stream` in the other callbacks, so this hands on the Stream
// set as opaque.
voidpf ZCALLBACK OpenReading(voidpf opaque, const void*, int) { return opaque; }

uLong ZCALLBACK ReadBytes(voidpf, voidpf stream, void* buf, uLong size)
{
    auto* s = static_cast<PackageReader::Stream*>(stream);
    const std::optional<std::size_t> got = s->file.ReadAt(s->at, static_cast<char*>(buf), size);
    // To minizip this looks like a file cut short; the flag is what later makes it ReadFailed
    // instead of Corrupt.
    if (!got) {
        s->failed = true;
        return 0;
    }
    s->at += *got;
    return static_cast<uLong>(*got);
}

uLong ZCALLBACK WriteNothing(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK TellReading(voidpf, voidpf stream) { return static_cast<PackageReader::Stream*>(stream)->at; }

long ZCALLBACK SeekReading(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* s = static_cast<PackageReader::Stream*>(stream);
    const std::uint64_t size = s->file.Size();
    std::uint64_t to = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        to = offset;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        to = s->at + offset;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        to = size + offset;
        break;
    default:
        return -1;
    }
    // The end is allowed, as minizip seeks there to look for the directory. A refused seek leaves
    // the place as it was.
    if (to > size) return -1;
    s->at = to;
    return 0;
}

// Nothing to close: the Stream belongs to the reader or writer, and both use this callback.
int ZCALLBACK CloseStream(voidpf, voidpf) { return 0; }

int ZCALLBACK ReadError(voidpf, voidpf stream) { return static_cast<PackageReader::Stream*>(stream)->failed ? 1 : 0; }

// Returns false, so that a caller can set the error and leave in one statement.
bool Fail(PackageError& error, PackageProblem problem, std::string detail = {})
{
    error = {problem, std::move(detail)};
    return false;
}

}  // namespace

PackageReader::PackageReader(RandomAccess& file, const Limits& limits, std::shared_ptr<std::uint64_t> read)
    : stream_(std::make_unique<Stream>(Stream{file}))
    , limits_(limits)
    , read_(std::move(read))
{
}

// Also ends a failed Open, where zip_ may be null. minizip is closed here in the body, while
// stream_ is still alive for its callbacks.
PackageReader::~PackageReader()
{
    if (zip_ != nullptr) {
        if (open_ != nullptr) unzCloseCurrentFile(zip_);
        unzClose(zip_);
    }
}

std::unique_ptr<PackageReader> PackageReader::Open(RandomAccess& file, const Limits& limits,
                                                   std::shared_ptr<std::uint64_t> read, PackageError& error)
{
    std::unique_ptr<PackageReader> reader(new PackageReader(file, limits, std::move(read)));
    zlib_filefunc64_def functions{};
    functions.zopen64_file = OpenReading;
    functions.zread_file = ReadBytes;
    functions.zwrite_file = WriteNothing;
    functions.ztell64_file = TellReading;
    functions.zseek64_file = SeekReading;
    functions.zclose_file = CloseStream;
    functions.zerror_file = ReadError;
    // The Stream is on the heap, so this address holds for the reader's whole life.
    functions.opaque = reader->stream_.get();
    reader->zip_ = unzOpen2_64("package", &functions);
    if (reader->zip_ == nullptr) {
        Fail(error, reader->stream_->failed ? PackageProblem::ReadFailed : PackageProblem::Corrupt,
             reader->stream_->failed ? file.FailureReason() : std::string());
        return nullptr;
    }
    // The sizes gathered here are those the package states. The list does not change after Open,
    // so that pointers from Find, and open_, stay valid.
    for (int at = unzGoToFirstFile(reader->zip_); at == UNZ_OK; at = unzGoToNextFile(reader->zip_)) {
        unz_file_info64 info{};
        char name[1024] = {};
        // One byte is held back because minizip adds no closing zero to a name that fills the
        // space it is given.
        if (unzGetCurrentFileInfo64(reader->zip_, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) {
            Fail(error, PackageProblem::Corrupt);
            return nullptr;
        }
        reader->entries_.push_back({name, info.compressed_size, info.uncompressed_size, (info.flag & 1) != 0});
    }
    // A failed read ends the loop just as the last entry does, so the flag has to be asked
    // afterwards.
    if (reader->stream_->failed) {
        Fail(error, PackageProblem::ReadFailed, file.FailureReason());
        return nullptr;
    }
    return reader;
}

const PackageReader::Entry* PackageReader::Find(std::string_view name) const
{
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    return found == entries_.end() ? nullptr : &*found;
}

// Refuses a part by its stated sizes before anything is inflated; Read checks the real ones. With
// the default limits, 10,240 stored bytes may inflate to 2,048,000, while a part of up to 1 MiB is
// not held to the ratio.
bool PackageReader::Check(const Entry& entry, PackageError& error) const
{
    if (entry.encrypted) return Fail(error, PackageProblem::Encrypted);
    if (entry.inflated > limits_.partBytes ||
        (entry.inflated > limits_.ratioFrom && entry.inflated > limits_.ratio * std::max<std::uint64_t>(entry.stored, 1)))
        return Fail(error, PackageProblem::TooLarge, entry.name);
    return true;
}

bool PackageReader::OpenPart(std::string_view name, PackageError& error)
{
    ClosePart();
    const Entry* entry = Find(name);
    if (entry == nullptr) return Fail(error, PackageProblem::MissingPart, std::string(name));
    if (!Check(*entry, error)) return false;
    if (unzLocateFile(zip_, entry->name.c_str(), 1) != UNZ_OK || unzOpenCurrentFile(zip_) != UNZ_OK)
        return Fail(error, stream_->failed ? PackageProblem::ReadFailed : PackageProblem::Corrupt,
                    stream_->failed ? stream_->file.FailureReason() : entry->name);
    // Set once minizip has the part open. After a failed OpenPart no part is open and Read gives 0
    // without an error, so the caller must heed this method's result.
    open_ = entry;
    partRead_ = 0;
    return true;
}

std::optional<std::size_t> PackageReader::Read(char* data, std::size_t size, PackageError& error)
{
    if (open_ == nullptr) return 0;
    // `size` must be above 0, since a read of nothing returns 0 and is taken for the part's end.
    // The cap of 1 GiB keeps the count within an int.
    const int got = unzReadCurrentFile(zip_, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
    if (got < 0) {
        Fail(error, stream_->failed ? PackageProblem::ReadFailed : PackageProblem::Corrupt,
             stream_->failed ? stream_->file.FailureReason() : open_->name);
        return std::nullopt;
    }
    if (got == 0) {
        // The end: its checksum says whether what was read is what was stored.
        const int closed = unzCloseCurrentFile(zip_);
        // Cleared before the result is judged: the part is closed either way, and ClosePart or the
        // destructor must not close it again.
        open_ = nullptr;
        if (closed != UNZ_OK) {
            Fail(error, PackageProblem::Corrupt);
            return std::nullopt;
        }
        return 0;
    }
    // partRead_ starts again with each part, while read_ runs on over all parts and the readers
    // sharing it; a part read twice counts twice.
    partRead_ += static_cast<std::uint64_t>(got);
    *read_ += static_cast<std::uint64_t>(got);
    // The sizes a package states may lie: what it inflates to counts.
    if (partRead_ > limits_.partBytes || *read_ > limits_.totalBytes ||
        (partRead_ > limits_.ratioFrom && partRead_ > limits_.ratio * std::max<std::uint64_t>(open_->stored, 1))) {
        Fail(error, PackageProblem::TooLarge, open_->name);
        return std::nullopt;
    }
    return static_cast<std::size_t>(got);
}

// Does nothing when no part is open. The checksum is judged in Read, at the end, so a part given
// up early closes without a verdict.
void PackageReader::ClosePart()
{
    if (open_ == nullptr) return;
    unzCloseCurrentFile(zip_);
    open_ = nullptr;
}

// Goes on until Read gives 0, by which time the checksum has been compared. A failure drops what
// was gathered; an empty part gives an empty string, not none.
std::optional<std::string> PackageReader::ReadWhole(std::string_view name, PackageError& error)
{
    if (!OpenPart(name, error)) return std::nullopt;
    std::string whole;
    char block[1 << 15];
    while (true) {
        const std::optional<std::size_t> got = Read(block, sizeof block, error);
        if (!got) return std::nullopt;
        if (*got == 0) return whole;
        whole.append(block, *got);
    }
}

struct PackageWriter::Stream {
    SeekableSink& sink;
    bool failed = false;
};

namespace {

voidpf ZCALLBACK OpenWriting(voidpf opaque, const void*, int) { return opaque; }

uLong ZCALLBACK ReadNothing(voidpf, voidpf, void*, uLong) { return 0; }

uLong ZCALLBACK WriteBytes(voidpf, voidpf stream, const void* buf, uLong size)
{
    auto* s = static_cast<PackageWriter::Stream*>(stream);
    // After one failure nothing more goes to the sink, as later bytes would land in the wrong
    // place.
    if (s->failed || !s->sink.Write(std::string_view(static_cast<const char*>(buf), size))) {
        s->failed = true;
        return 0;
    }
    return size;
}

ZPOS64_T ZCALLBACK TellWriting(voidpf, voidpf stream) { return static_cast<PackageWriter::Stream*>(stream)->sink.Tell(); }

long ZCALLBACK SeekWriting(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* s = static_cast<PackageWriter::Stream*>(stream);
    const std::uint64_t to = origin == ZLIB_FILEFUNC_SEEK_CUR ? s->sink.Tell() + offset : offset;
    // A sink does not tell its size, so a seek from the end cannot be worked out and counts as a
    // failure.
    if (origin == ZLIB_FILEFUNC_SEEK_END || !s->sink.Seek(to)) {
        s->failed = true;
        return -1;
    }
    return 0;
}

int ZCALLBACK WriteError(voidpf, voidpf stream) { return static_cast<PackageWriter::Stream*>(stream)->failed ? 1 : 0; }

}  // namespace

PackageWriter::PackageWriter(SeekableSink& sink)
    : stream_(std::make_unique<Stream>(Stream{sink}))
{
}

// Closes minizip when Finish was not called and drops the result. Bytes in the sink are a finished
// package just when Finish has returned true.
PackageWriter::~PackageWriter()
{
    if (zip_ != nullptr) zipClose(zip_, nullptr);
}

std::unique_ptr<PackageWriter> PackageWriter::Create(SeekableSink& sink, PackageError& error)
{
    std::unique_ptr<PackageWriter> writer(new PackageWriter(sink));
    zlib_filefunc64_def functions{};
    functions.zopen64_file = OpenWriting;
    functions.zread_file = ReadNothing;
    functions.zwrite_file = WriteBytes;
    functions.ztell64_file = TellWriting;
    functions.zseek64_file = SeekWriting;
    functions.zclose_file = CloseStream;
    functions.zerror_file = WriteError;
    functions.opaque = writer->stream_.get();
    writer->zip_ = zipOpen2_64("package", APPEND_STATUS_CREATE, nullptr, &functions);
    if (writer->zip_ == nullptr) {
        Fail(error, PackageProblem::WriteFailed, sink.FailureReason());
        return nullptr;
    }
    return writer;
}

// Copies raw: the part is neither inflated nor compared with its checksum, and does not count
// towards the reader's limits.
bool PackageWriter::CopyPart(PackageReader& from, const PackageReader::Entry& entry, PackageError& error)
{
    const auto failedRead = [&] {
        return Fail(error, from.stream_->failed ? PackageProblem::ReadFailed : PackageProblem::Corrupt,
                    from.stream_->failed ? from.stream_->file.FailureReason() : entry.name);
    };
    const auto failedWrite = [&] { return Fail(error, PackageProblem::WriteFailed, stream_->sink.FailureReason()); };
    // The reader's handle has one current part, so a part being read from `from` is given up here.
    from.ClosePart();
    if (entry.encrypted) return Fail(error, PackageProblem::Encrypted);
    if (unzLocateFile(from.zip_, entry.name.c_str(), 1) != UNZ_OK) return failedRead();
    unz_file_info64 info{};
    // Zip files store these lengths in 16 bits, so 65536 bytes hold the longest, 65535, with a
    // closing zero for the comment.
    std::vector<char> globalExtra(65536), comment(65536);
    char name[1024] = {};
    if (unzGetCurrentFileInfo64(from.zip_, &info, name, sizeof name - 1, globalExtra.data(),
                                static_cast<uLong>(globalExtra.size()), comment.data(),
                                static_cast<uLong>(comment.size() - 1)) != UNZ_OK)
        return failedRead();
    int method = 0, level = 0;
    // The last 1 asks for the stored bytes as they are; method and level are filled in for the new
    // header, which must describe them.
    if (unzOpenCurrentFile2(from.zip_, &method, &level, 1) != UNZ_OK) return failedRead();
    std::vector<char> localExtra(65536);
    // The local header's extra field can differ from the directory's, so each is carried to its
    // own place. It can be read once the part is open; a negative result is treated as no field.
    const int localSize = unzGetLocalExtrafield(from.zip_, localExtra.data(), static_cast<unsigned>(localExtra.size()));
    zip_fileinfo zi{};
    zi.dosDate = info.dosDate;
    zi.internal_fa = info.internal_fa;
    zi.external_fa = info.external_fa;
    // 0xFFFFFFFF in a 32-bit size field is the mark of a zip64 entry, so a size of that value
    // already needs the larger form.
    const bool large = info.uncompressed_size >= 0xFFFFFFFFu || info.compressed_size >= 0xFFFFFFFFu;
    if (zipOpenNewFileInZip2_64(zip_, name, &zi, localSize > 0 ? localExtra.data() : nullptr,
                                static_cast<uInt>(std::max(localSize, 0)), info.size_file_extra > 0 ? globalExtra.data() : nullptr,
                                static_cast<uInt>(info.size_file_extra), info.size_file_comment > 0 ? comment.data() : nullptr,
                                method, level, 1, large ? 1 : 0) != ZIP_OK) {
        unzCloseCurrentFile(from.zip_);
        return failedWrite();
    }
    std::vector<char> block(std::size_t{1} << 16);
    while (true) {
        const int got = unzReadCurrentFile(from.zip_, block.data(), static_cast<unsigned>(block.size()));
        if (got < 0) {
            unzCloseCurrentFile(from.zip_);
            return failedRead();
        }
        if (got == 0) break;
        if (zipWriteInFileInZip(zip_, block.data(), static_cast<unsigned>(got)) != ZIP_OK) {
            unzCloseCurrentFile(from.zip_);
            return failedWrite();
        }
    }
    unzCloseCurrentFile(from.zip_);
    // Raw writing sees compressed bytes alone, so the inflated size and checksum come from the
    // source's directory.
    if (zipCloseFileInZipRaw64(zip_, info.uncompressed_size, info.crc) != ZIP_OK) return failedWrite();
    return true;
}

// The part stays open for Write until ClosePart; no other part may be started or copied in
// between.
bool PackageWriter::StartPart(std::string_view name, PackageError& error)
{
    zip_fileinfo zi{};
    // Deflated fast: the one part written anew is the sheet, the largest.
    if (zipOpenNewFileInZip64(zip_, std::string(name).c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1, 0) !=
        ZIP_OK)
        return Fail(error, PackageProblem::WriteFailed, stream_->sink.FailureReason());
    return true;
}

bool PackageWriter::Write(std::string_view bytes, PackageError& error)
{
    while (!bytes.empty()) {
        // minizip takes a 32-bit length, so 3 GiB go in three pieces.
        const auto piece = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (zipWriteInFileInZip(zip_, bytes.data(), piece) != ZIP_OK)
            return Fail(error, PackageProblem::WriteFailed, stream_->sink.FailureReason());
        bytes.remove_prefix(piece);
    }
    return true;
}

// Compressed bytes still held back are written here and the header is completed, so a failed write
// may first show now.
bool PackageWriter::ClosePart(PackageError& error)
{
    if (zipCloseFileInZip(zip_) != ZIP_OK) return Fail(error, PackageProblem::WriteFailed, stream_->sink.FailureReason());
    return true;
}

bool PackageWriter::Finish(PackageError& error)
{
    const int closed = zipClose(zip_, nullptr);
    // zipClose frees the handle even when it fails; the destructor must not close it again.
    zip_ = nullptr;
    if (closed != ZIP_OK || stream_->failed)
        return Fail(error, PackageProblem::WriteFailed, stream_->sink.FailureReason());
    return true;
}

}  // namespace workbook
