#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/ByteStreams.h"
#include "conditions/Problems.h"

// How a line ends: LF, CR LF and a lone CR (old spreadsheet exports) are
// each one line end outside quotes, in any mix.
enum class LineEnd : std::uint8_t { None, Lf, CrLf, Cr };

// Reads RFC 4180 records one at a time from a source of bytes: quoted cells,
// doubled quotes, any line ends. Memory stays bounded by the longest record
// read (at most the record limit) plus one read chunk, whatever the record's
// shape: only the first cells (KeepCells) are kept as views, the rest stay
// bytes. A record is parsed once however many reads it takes: the parser
// stops where the bytes end and resumes there.
//
// A fault costs only the lines it touches. A malformed record, or a quoted
// cell that is still open at the input's end or at the limit (a stray
// quote), comes back as its first line read leniently, with `error` set,
// and reading goes on with the next line. A record longer than the limit
// comes back once, cells empty and `tooLong` set, and reading goes on after
// its first line, so a quote inside it cannot swallow the lines after it.
class CsvReader {
public:
    static constexpr std::size_t DefaultMaxRecordBytes = std::size_t{64} << 20;
    static constexpr std::size_t DefaultChunkBytes = std::size_t{1} << 16;

    // A record's cells are views into the reader's buffers: they stay valid
    // until the next call of Next, and a record is not copied, so a view
    // never outlives its bytes.
    struct Record {
        Record() = default;
        Record(const Record&) = delete;
        Record& operator=(const Record&) = delete;

        std::vector<std::string_view> cells;  // the first KeepCells() of them
        std::size_t cellCount = 0;            // all its cells
        // Its bytes from the first cell not kept to its end, when it has
        // more cells than are kept (TailCells reads them).
        std::string_view tail;
        std::string_view raw;  // its bytes as read, without the line end
        bool plain = false;    // well-formed, no quote: raw is the cells joined by commas
        // The cells and tail are filled. Not yet, for a plain line read with
        // cellsOnDemand: then Split() fills them from raw.
        bool split = true;
        std::size_t keepCells = 0;  // with split false: how many cells Split() keeps
        bool ascii = false;    // plain and all ASCII (unknown otherwise)
        CsvProblem error = CsvProblem::None;
        LineEnd lineEnd = LineEnd::None;
        bool tooLong = false;       // over the limit: its cells were not kept
        bool blank = false;         // an empty line
        std::size_t firstLine = 0;  // 1-based line of the input it starts on
        std::size_t lines = 0;      // lines it spans (more than one: a quoted line break)
        std::size_t quoteLine = 0;  // with QuoteNeverClosed or QuoteOpenAtLimit: where that quote opened
    };

    struct Settings {
        std::size_t maxRecordBytes = DefaultMaxRecordBytes;  // a record's bytes, its line end not counted
        std::size_t chunkBytes = DefaultChunkBytes;          // bytes asked of the stream per read
        // A record that is one line without quotes is split in one pass;
        // off, every record goes through the full parser (same records).
        bool oneLineShortcut = true;
        // With the shortcut: a plain line's commas are only counted, and its
        // cells are split when asked (Split), as most records need only
        // their bytes.
        bool cellsOnDemand = false;
    };

    explicit CsvReader(ByteSource& in, std::size_t maxRecordBytes = DefaultMaxRecordBytes);
    CsvReader(ByteSource& in, const Settings& settings);

    // How many cells of a record are kept as views (at least one); the rest
    // are counted and left in `tail`. All of them unless told.
    void KeepCells(std::size_t count) { keep_ = count == 0 ? 1 : count; }

    // Fills `record` with the next record; false at the end of the input or
    // when reading failed (then ReadFailed() tells, and the record that was
    // cut off is not returned).
    bool Next(Record& record);
    // The same for a header line: one over the limit comes back with
    // `tooLong` set and nothing read past the limit, so an endless line
    // ends there.
    bool NextHeader(Record& record);

    bool ReadFailed() const { return readFailed_; }
    // Why, in the source's words.
    std::string ReadFailureReason() const { return in_.FailureReason(); }
    // Lines read so far.
    std::size_t LinesRead() const { return line_ - 1; }
    // Bytes of the input consumed so far.
    std::size_t BytesRead() const { return consumedBefore_ + pos_; }

    // Up to `size` bytes at the reading position, fewer only at the input's
    // end or when a read failed; they stay unread.
    std::string_view Peek(std::size_t size);
    // Whether the input goes on with a UTF-8 byte-order mark; Skip drops it.
    bool StartsWithByteOrderMark();
    bool SkipByteOrderMark();

    // Fills the cells and tail of a record read with cellsOnDemand; nothing
    // to do for any other.
    static void Split(Record& record);
    // A plain record's bytes from the start of cell `first` to the end of
    // cell `last` (first <= last < cellCount), split or not.
    static std::string_view CellsFrom(const Record& record, std::size_t first, std::size_t last);

    // Calls `cell` for every cell of `record` that is not kept as a view,
    // in order. `scratch` holds an undoubled quoted cell while it is told.
    template <typename Cell>
    static void TailCells(const Record& record, std::string& scratch, const Cell& cell);

private:
    enum class Outcome { Complete, NeedMore, TooLong, MalformedQuote, QuoteNeverClosed };

    // Where the parser stands in the record that begins at pos_. Every
    // place is an offset, from pos_ into buffer_ or into unescaped_, so the
    // state survives the buffer moving when a read grows it.
    struct CellAt {
        std::size_t begin;
        std::size_t size;
        bool unescaped;  // in unescaped_, not in the buffer
    };
    enum class Where { CellStart, Unquoted, Quoted, AfterQuote, Separator };
    struct ParseState {
        Where where = Where::CellStart;
        std::size_t at = 0;  // the next byte to look at
        std::size_t cellBegin = 0;
        bool doubled = false;  // the quoted cell has a doubled quote: it is built in unescaped_
        std::size_t unescapedBegin = 0;
        std::size_t breaks = 0;     // line ends inside quoted cells so far
        bool afterCr = false;       // the last byte counted was a CR (a LF after it ends no new line)
        std::size_t quoteLine = 0;  // the open quoted cell's line, from the record's first
        bool plain = true;
        std::size_t count = 0;   // cells so far
        std::size_t tailAt = 0;  // where the first cell not kept begins
        std::vector<CellAt> cells;
    };
    struct LineEndAt {
        std::size_t stop;  // where the line end starts
        std::size_t next;  // just past it
        LineEnd kind;
    };

    bool Fill();
    bool ReadPlainLine(Record& record);
    void TakePlainLine(Record& record, const char* begin, const char* lineFeed, bool ascii);
    Outcome Parse(Record& record, std::size_t& end);
    void StartParse();
    std::optional<LineEndAt> FindLineEnd(std::size_t from, std::size_t before) const;
    bool ReadLineLeniently(Record& record);
    void SkipFirstLine(Record& record);
    bool NextRecord(Record& record, bool header);

    ByteSource& in_;
    Settings settings_;
    std::size_t keep_ = std::numeric_limits<std::size_t>::max();
    std::string buffer_;
    std::string unescaped_;  // quoted cells with doubled quotes, undoubled
    ParseState parse_;
    std::size_t pos_ = 0;
    std::size_t consumedBefore_ = 0;  // bytes dropped from the buffer's front
    std::size_t line_ = 1;
    bool eof_ = false;
    bool readFailed_ = false;
};

template <typename Cell>
void CsvReader::TailCells(const Record& record, std::string& scratch, const Cell& cell)
{
    if (record.cellCount <= record.cells.size()) return;
    const std::string_view t = record.tail;
    std::size_t i = 0;
    while (true) {
        if (record.error == CsvProblem::None && i < t.size() && t[i] == '"') {
            // A well-formed quoted cell: up to its closing quote, doubled ones undoubled.
            scratch.clear();
            ++i;
            while (true) {
                const std::size_t quote = t.find('"', i);
                if (quote == std::string_view::npos) {
                    scratch.append(t.substr(i));
                    i = t.size();
                    break;
                }
                if (quote + 1 < t.size() && t[quote + 1] == '"') {
                    scratch.append(t.substr(i, quote + 1 - i));
                    i = quote + 2;
                    continue;
                }
                scratch.append(t.substr(i, quote - i));
                i = quote + 1;
                break;
            }
            cell(std::string_view(scratch));
        } else {
            // Unquoted, or a record read leniently: up to the next comma.
            std::size_t comma = t.find(',', i);
            if (comma == std::string_view::npos) comma = t.size();
            cell(t.substr(i, comma - i));
            i = comma;
        }
        if (i >= t.size()) return;
        ++i;  // the comma
    }
}
