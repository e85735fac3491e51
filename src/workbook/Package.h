#pragma once

// A workbook's package (a zip file of XML parts) read part by part within
// set limits, and a new package written part by part: the parts a change
// does not touch copied as they are stored, byte for byte. Over minizip
// (zlib's); it reads and writes through the interfaces below, knowing no
// files.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace workbook {

// The workbook's bytes, read anywhere in them.
class RandomAccess {
public:
    virtual ~RandomAccess() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads `size` bytes at `offset` (fewer only at the end); none on a failed read.
    virtual std::optional<std::size_t> ReadAt(std::uint64_t offset, char* data, std::size_t size) = 0;
    virtual std::string FailureReason() const = 0;
};

// A workbook's bytes held in memory (the page's, a test's).
class MemoryAccess : public RandomAccess {
public:
    explicit MemoryAccess(std::string bytes)
        : bytes_(std::move(bytes))
    {
    }
    std::uint64_t Size() const override { return bytes_.size(); }
    std::optional<std::size_t> ReadAt(std::uint64_t offset, char* data, std::size_t size) override
    {
        return offset >= bytes_.size() ? 0 : bytes_.copy(data, size, static_cast<std::size_t>(offset));
    }
    std::string FailureReason() const override { return {}; }

private:
    std::string bytes_;
};

// Where the new package goes: written in order, with a look back now and
// then to finish a part's header.
class SeekableSink {
public:
    virtual ~SeekableSink() = default;
    virtual bool Write(std::string_view bytes) = 0;
    virtual bool Seek(std::uint64_t offset) = 0;
    virtual std::uint64_t Tell() const = 0;
    virtual std::string FailureReason() const = 0;
};

// The new package in memory (the page hands it to the browser whole).
class MemorySink : public SeekableSink {
public:
    bool Write(std::string_view bytes) override;
    bool Seek(std::uint64_t offset) override;
    std::uint64_t Tell() const override { return at_; }
    std::string FailureReason() const override { return {}; }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
    std::size_t at_ = 0;
};

// The most a package may hold when inflated: a small file that inflates
// to gigabytes (a zip bomb) is refused before it costs the memory or time.
struct Limits {
    std::uint64_t partBytes = std::uint64_t{512} << 20;   // any one part
    std::uint64_t totalBytes = std::uint64_t{2} << 30;    // all parts read, together
    std::uint64_t ratio = 200;                            // inflated to stored, for a part past ratioFrom
    std::uint64_t ratioFrom = std::uint64_t{1} << 20;
};

// What can be wrong with a package, before its XML is read.
enum class PackageProblem {
    None,
    NotAZip,          // no zip file at all
    OldExcel,         // an Excel 97-2003 .xls (an OLE compound file)
    Encrypted,        // a workbook saved with a password (an OLE file holding an encrypted package, or zip encryption)
    Corrupt,          // a zip file that cannot be read to its end
    TooLarge,         // past the limits: a part, all parts, or a part's ratio
    MissingPart,      // detail: the part
    ReadFailed,       // detail: the cause
    WriteFailed,      // detail: the cause
};

struct PackageError {
    PackageProblem problem = PackageProblem::None;
    std::string detail;
};

// What the first bytes of a file say it is: a zip, an old Excel file, an
// encrypted workbook, or none of them.
PackageProblem KindOfFile(RandomAccess& file);

class PackageReader {
public:
    struct Entry {
        std::string name;
        std::uint64_t stored = 0, inflated = 0;
        bool encrypted = false;
    };

    // Opens the package; none, and `error` set, when it cannot be read.
    // Every reader of one package shares `read`, the bytes inflated so far.
    static std::unique_ptr<PackageReader> Open(RandomAccess& file, const Limits& limits,
                                               std::shared_ptr<std::uint64_t> read, PackageError& error);
    ~PackageReader();
    PackageReader(const PackageReader&) = delete;
    PackageReader& operator=(const PackageReader&) = delete;

    const std::vector<Entry>& Entries() const { return entries_; }
    const Entry* Find(std::string_view name) const;

    // A part read a piece at a time: Open it, then Read until 0.
    bool OpenPart(std::string_view name, PackageError& error);
    // Bytes of the open part; 0 at its end; none on a failure (error set).
    std::optional<std::size_t> Read(char* data, std::size_t size, PackageError& error);
    void ClosePart();
    // A part whole, for the small ones (relationships, the workbook, styles, strings).
    std::optional<std::string> ReadWhole(std::string_view name, PackageError& error);

    // How far into the open part, inflated.
    std::uint64_t PartRead() const { return partRead_; }

    struct Stream;  // minizip's file functions' view of the file

private:
    friend class PackageWriter;
    PackageReader(RandomAccess& file, const Limits& limits, std::shared_ptr<std::uint64_t> read);
    bool Check(const Entry& entry, PackageError& error) const;

    std::unique_ptr<Stream> stream_;
    void* zip_ = nullptr;
    Limits limits_;
    std::shared_ptr<std::uint64_t> read_;
    std::vector<Entry> entries_;
    const Entry* open_ = nullptr;
    std::uint64_t partRead_ = 0;
};

class PackageWriter {
public:
    static std::unique_ptr<PackageWriter> Create(SeekableSink& sink, PackageError& error);
    ~PackageWriter();
    PackageWriter(const PackageWriter&) = delete;
    PackageWriter& operator=(const PackageWriter&) = delete;

    // A part of `from` copied as it is stored: its bytes, compressed as they were.
    bool CopyPart(PackageReader& from, const PackageReader::Entry& entry, PackageError& error);
    // A new part, written a piece at a time, then closed.
    bool StartPart(std::string_view name, PackageError& error);
    bool Write(std::string_view bytes, PackageError& error);
    bool ClosePart(PackageError& error);
    // The package's directory: written once every part is in.
    bool Finish(PackageError& error);

    struct Stream;  // minizip's file functions' view of the sink

private:
    explicit PackageWriter(SeekableSink& sink);
    std::unique_ptr<Stream> stream_;
    void* zip_ = nullptr;
};

}  // namespace workbook
