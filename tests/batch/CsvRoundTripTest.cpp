/*
 * Feeds CSV text to CsvReader and compares the cells, flags and line numbers that come back with
 * what the input should give; the last two tests check TextCodec's UTF-8 validation and CP932
 * conversion. Most reader tests go through ReadAll, which picks the reader's settings, calls Next
 * until it returns false, and copies each record into a KeptRecord, checking Split, CellsFrom and
 * TailCells against one another on the way. The tests that need a source which never ends or which
 * fails drive a CsvReader directly over a small ByteSource of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "batch/CsvReader.h"
#include "batch/CsvWriter.h"
#include "batch/TextEncoding.h"
#include "text/Simd.h"

namespace {

// A record kept after the reader has moved on: its cells copied.
struct KeptRecord {
    std::vector<std::string> cells;  // every cell, those past the kept ones from the tail
    // Number of views in the record's own cells after Split. With KeepCells(2), a record of five
    // cells has kept 2 and five entries in cells, the last three from TailCells.
    std::size_t kept;
    std::string raw;
    bool plain;
    CsvProblem error;
    LineEnd lineEnd;
    bool tooLong, blank;
    // Line numbers count from 1. quoteLine names the line of a quote left open and stays 0
    // otherwise, also for a MalformedQuote.
    std::size_t firstLine, lines, quoteLine;
};

// How a test reads: the full parser alone, with the one-line shortcut, or
// with the shortcut counting a plain line's commas and splitting it when
// asked (thirty-two bytes at a time where the processor can, and sixteen).
enum class Way { Parser, Shortcut, OnDemand, OnDemandBy16 };
// Tests that loop over this array run once for each way of reading, so a new enumerator takes part
// in them only when it is listed here too.
constexpr Way ReadingWays[] = {Way::Parser, Way::Shortcut, Way::OnDemand, Way::OnDemandBy16};

std::string WayName(Way way)
{
    switch (way) {
    case Way::Parser:
        return "the parser";
    case Way::Shortcut:
        return "the shortcut";
    case Way::OnDemand:
        return "cells on demand";
    case Way::OnDemandBy16:
        return "cells on demand, 16 bytes at a time";
    }
    return {};
}

// Reads the whole text and returns a copy of each record. A keep of 0 leaves KeepCells uncalled;
// any other value is passed to it before the first record is read. The expectations inside run for
// every caller, so a test that calls this also checks that the reader's ways of handing out cells
// agree.
std::vector<KeptRecord> ReadAll(const std::string& text, std::size_t limit = CsvReader::DefaultMaxRecordBytes,
                                std::size_t chunkBytes = CsvReader::DefaultChunkBytes, Way way = Way::OnDemand,
                                std::size_t keep = 0)
{
    // A named object, so that it lives until the function returns and covers all of the reading
    // below. Only OnDemandBy16 passes false.
    const simd::WideAllowed width(way != Way::OnDemandBy16);
    StringSource in(text);
    CsvReader reader(in, CsvReader::Settings{.maxRecordBytes = limit,
                                             .chunkBytes = chunkBytes,
                                             .oneLineShortcut = way != Way::Parser,
                                             .cellsOnDemand = way == Way::OnDemand || way == Way::OnDemandBy16});
    if (keep > 0) reader.KeepCells(keep);
    std::vector<KeptRecord> records;
    CsvReader::Record r;
    std::string scratch;
    while (reader.Next(r)) {
        // A plain record's stretches of cells, asked for before its cells
        // are split and after.
        std::vector<std::string> stretches;
        // Six cells at most, because the loops below take every pair of first and last: three
        // cells give 6 stretches, six give 21, and a record of thousands would give millions. A
        // record that is not plain gets a span of 0 and skips both loops.
        const std::size_t span = r.plain ? std::min<std::size_t>(r.cellCount, 6) : 0;
        for (std::size_t first = 0; first < span; ++first) {
            // Each stretch is copied into a string, so what CellsFrom gave before Split can still
            // be compared after it.
            for (std::size_t last = first; last < span; ++last)
                stretches.emplace_back(CsvReader::CellsFrom(r, first, last));
        }
        // With cells on demand a plain record has only its commas counted until this call, so
        // cells and tail are read after it and not before.
        CsvReader::Split(r);
        // Asked again, nothing changes.
        const std::vector<std::string_view> cells = r.cells;
        const std::string_view tail = r.tail;
        CsvReader::Split(r);
        EXPECT_EQ(r.cells, cells);
        EXPECT_EQ(r.tail, tail);
        // The same Record is passed to every Next, so all that is needed later is copied into
        // strings and values here. kept is taken now, before the cells of the tail are appended to
        // k.cells.
        KeptRecord k{{r.cells.begin(), r.cells.end()},
                     r.cells.size(),
                     std::string(r.raw),
                     r.plain,
                     r.error,
                     r.lineEnd,
                     r.tooLong,
                     r.blank,
                     r.firstLine,
                     r.lines,
                     r.quoteLine};
        // Appends the cells that Split left in the tail, in order, so that cells ends up holding
        // the full record whatever keep was. The next line holds this against the reader's own
        // count.
        CsvReader::TailCells(r, scratch, [&](std::string_view cell) { k.cells.emplace_back(cell); });
        EXPECT_EQ(k.cells.size(), r.cellCount);
        // Runs through stretches in the order in which they were filled. For three cells that is
        // 0-0, 0-1, 0-2, 1-1, 1-2, 2-2, so the two pairs of loops must keep the same bounds and
        // nesting.
        std::size_t at = 0;
        for (std::size_t first = 0; first < span; ++first) {
            for (std::size_t last = first; last < span; ++last, ++at) {
                std::string joined;
                // Joining with bare commas gives back the record's bytes only because a plain
                // record has no quotes: cells 1 to 2 of a,b,c give "b,c".
                for (std::size_t i = first; i <= last; ++i) joined += (i == first ? "" : ",") + k.cells[i];
                EXPECT_EQ(stretches[at], joined) << "cells " << first << " to " << last << " of " << k.raw;
                EXPECT_EQ(CsvReader::CellsFrom(r, first, last), joined) << "split, cells " << first << " to " << last;
            }
        }
        records.push_back(std::move(k));
    }
    return records;
}

// Records far longer than one read chunk, with quotes, commas and line
// breaks at every position, come back exactly as written.
TEST(CsvReader, RoundTripsAcrossReadChunks)
{
    // A fixed seed gives the same records on each run, so a failing record number can be
    // reproduced.
    std::mt19937 random(12345);
    // Cells are built from single bytes of this string, and its last character takes three of
    // them, so a cell may hold a piece of a character. The reader has to return such bytes
    // untouched.
    const std::string alphabet = "ab,\"\r\n1身";
    std::vector<std::vector<std::string>> written;
    StringSink out;
    {
        // The inner block ends the writer's life before out.Text() is read below.
        CsvWriter writer(out, "\r\n");
        for (int r = 0; r < 3000; ++r) {
            std::vector<std::string> cells(1 + random() % 5);
            for (auto& cell : cells) {
                // About one cell in a hundred gets 70000 bytes, and the others 0 to 11, so empty
                // cells occur as well.
                const int length = random() % 100 == 0 ? 70000 : static_cast<int>(random() % 12);
                for (int i = 0; i < length; ++i) cell += alphabet[random() % alphabet.size()];
                writer.Cell(cell);
            }
            writer.EndRecord();
            written.push_back(cells);
        }
    }
    const auto records = ReadAll(out.Text());
    // An assertion that stops the test, since the loop indexes both vectors by the same number.
    ASSERT_EQ(records.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        ASSERT_EQ(records[i].cells, written[i]) << "record " << i;
        ASSERT_EQ(records[i].error, CsvProblem::None);
        ASSERT_EQ(records[i].lineEnd, LineEnd::CrLf);
        // The batch copies a plain record's bytes as they stand.
        std::string joined;
        bool quotes = false;
        for (const std::string& cell : written[i]) {
            // Comparing addresses finds the first cell, which gets no comma before it. Comparing
            // contents would not do, because two cells may be equal.
            joined += (&cell == &written[i].front() ? "" : ",") + cell;
            quotes = quotes || cell.find_first_of(",\"\r\n") != std::string::npos;
        }
        // Checked in both directions: a record is plain exactly when no cell holds a comma, a
        // quote or a line break. The cells ab and 1 give a plain record whose raw is "ab,1"; a
        // cell "a,b" makes its record not plain.
        ASSERT_EQ(records[i].plain, !quotes) << "record " << i;
        if (records[i].plain) {
            ASSERT_EQ(records[i].raw, joined) << "record " << i;
        }
    }
}

TEST(CsvReader, MalformedRecordsDoNotSwallowTheNextOnes)
{
    constexpr CsvProblem None = CsvProblem::None;
    // cells and errors run in parallel, one entry for each expected record.
    struct Case {
        const char* input;
        std::vector<std::vector<std::string>> cells;
        std::vector<CsvProblem> errors;
    };
    // A broken quote costs its own line and no more. In the input with "open, the quote is never
    // closed, so that line is split at its comma with the quote kept as a character, and ok and
    // fine are read as records of their own. A lone CR ends a record outside quotes and is part of
    // the cell inside them. A line end at the end of the input starts no further record, while a
    // lone "\n" is one record with one empty cell.
    const Case cases[] = {
        {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}, {None, None}},
        {"a,\"b\"\"c\"\n", {{"a", "b\"c"}}, {None}},
        // A quote inside a cell that did not open with one is its character.
        {"x\"y,z\nok\n", {{"x\"y", "z"}, {"ok"}}, {None, None}},
        {"5'8\",37°36'37.8\"N,a\"\"b\"\n", {{"5'8\"", "37°36'37.8\"N", "a\"\"b\""}}, {None}},
        {"\"ab\"c,d\nok\n", {{"\"ab\"c", "d"}, {"ok"}}, {CsvProblem::MalformedQuote, None}},
        {"\"open,a\nok\nfine\n", {{"\"open", "a"}, {"ok"}, {"fine"}}, {CsvProblem::QuoteNeverClosed, None, None}},
        {"a\rb\nok\n", {{"a"}, {"b"}, {"ok"}}, {None, None, None}},
        {"a\r\"b\rc\",d\re", {{"a"}, {"b\rc", "d"}, {"e"}}, {None, None, None}},
        {"\n", {{""}}, {None}},
        {"a,\n", {{"a", ""}}, {None}},
        {"\"\"", {{""}}, {None}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto records = ReadAll(c.input);
        ASSERT_EQ(records.size(), c.cells.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].cells, c.cells[i]);
            EXPECT_EQ(records[i].error, c.errors[i]);
        }
    }
}

TEST(CsvReader, UnclosedQuoteInAHugeInputStaysBounded)
{
    std::string input = "\"never closed\n";
    // Each row is 13 bytes, so 2,600,000 bytes follow the open quote.
    for (int i = 0; i < 200000; ++i) input += "row,12345678\n";
    const auto records = ReadAll(input);
    // With at least two records, the first and the last checked below are different ones.
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[0].error, CsvProblem::QuoteNeverClosed);
    EXPECT_EQ(records.back().cells, (std::vector<std::string>{"row", "12345678"}));
    // The records after the bad line that lie beyond the bound are read normally.
    EXPECT_EQ(records.back().error, CsvProblem::None);
}

// What one record should report besides its cells. The defaults describe a record without an
// error, so a case spells out the last two values only where a quote went wrong.
struct Shape {
    std::size_t firstLine, lines;
    bool blank, tooLong;
    CsvProblem error = CsvProblem::None;
    std::size_t quoteLine = 0;
};

// Where each record starts, how many lines it takes, and what it costs when
// it breaks the rules or the limit: never more than its first line.
TEST(CsvReader, LinesBlanksAndRecordsOverTheLimit)
{
    constexpr CsvProblem AtLimit = CsvProblem::QuoteOpenAtLimit;
    struct Case {
        const char* label;
        std::string input;
        std::size_t limit;
        std::vector<Shape> shapes;
    };
    std::string strayQuote = "h\n\"open,1\n";
    for (int i = 0; i < 300; ++i) strayQuote += "0,2\n";
    std::vector<Shape> strayShapes = {{1, 1, false, false}, {2, 1, false, false, AtLimit, 2}};
    for (std::size_t i = 0; i < 300; ++i) strayShapes.push_back({3 + i, 1, false, false});
    const Case cases[] = {
        {"one line each", "a\nb\r\nc", 100, {{1, 1, false, false}, {2, 1, false, false}, {3, 1, false, false}}},
        {"lone CRs, CR LF and LF mixed",
         "a\rb\r\nc\n\r\rd",
         100,
         {{1, 1, false, false},
          {2, 1, false, false},
          {3, 1, false, false},
          {4, 1, true, false},
          {5, 1, true, false},
          {6, 1, false, false}}},
        {"a quoted line break", "\"a\nb\",c\nd\n", 100, {{1, 2, false, false}, {3, 1, false, false}}},
        {"quoted lone CRs and CR LF count as lines", "\"a\rb\r\nc\",d\re\r", 100, {{1, 3, false, false}, {4, 1, false, false}}},
        {"blank lines",
         "\n\r\nx\n\"\"\n",
         100,
         {{1, 1, true, false}, {2, 1, true, false}, {3, 1, false, false}, {4, 1, false, false}}},
        {"over the limit in one chunk",
         "ab\n" + std::string(20, 'x') + "\ncd\n",
         10,
         {{1, 1, false, false}, {2, 1, false, true}, {3, 1, false, false}}},
        {"a stray quote: only its line is lost, the quote's line named",
         strayQuote, 100, strayShapes},
        {"a quote open at the limit on an over-long line",
         "h\n\"" + std::string(200000, 'q') + "\nq\",x\nok\n",
         1000,
         {{1, 1, false, false}, {2, 1, false, true, AtLimit, 2}, {3, 1, false, false},
          {4, 1, false, false}}},
        {"an over-long record with a quote beyond the limit",
         "h\n" + std::string(2000, 'z') + ",\"x\n0,1\n0,2\n\"\n",
         1000,
         {{1, 1, false, false}, {2, 1, false, true}, {3, 1, false, false}, {4, 1, false, false},
          {5, 1, false, false, CsvProblem::QuoteNeverClosed, 5}}},
        {"a broken quote over the limit",
         "\"x\"y" + std::string(300000, 'z') + "\nok\n",
         1000,
         {{1, 1, false, true, CsvProblem::MalformedQuote}, {2, 1, false, false}}},
        {"the limit counts no line end", std::string(10, 'x') + "\r\n" + std::string(10, 'y') + "\n" +
                                              std::string(10, 'z'),
         10, {{1, 1, false, false}, {2, 1, false, false}, {3, 1, false, false}}},
        {"one byte over the limit", std::string(11, 'x') + "\r\nok", 10, {{1, 1, false, true}, {2, 1, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Reads of seven bytes put quotes and line ends on the edges between reads, and make the
        // limit be reached over many reads; the expected shapes stay the same.
        for (const std::size_t chunk : {CsvReader::DefaultChunkBytes, std::size_t{7}}) {
            const auto records = ReadAll(c.input, c.limit, chunk);
            ASSERT_EQ(records.size(), c.shapes.size());
            for (std::size_t i = 0; i < records.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(records[i].firstLine, c.shapes[i].firstLine);
                EXPECT_EQ(records[i].lines, c.shapes[i].lines);
                EXPECT_EQ(records[i].blank, c.shapes[i].blank);
                EXPECT_EQ(records[i].tooLong, c.shapes[i].tooLong);
                EXPECT_EQ(records[i].error, c.shapes[i].error);
                EXPECT_EQ(records[i].quoteLine, c.shapes[i].quoteLine);
                if (records[i].tooLong) {
                    EXPECT_TRUE(records[i].cells.empty()) << "nothing of it is kept";
                }
            }
        }
    }
}

// Cells past the kept ones stay bytes until asked for, whatever the record:
// well-formed, quoted with doubled quotes and line breaks, or read leniently.
TEST(CsvReader, CellsPastTheKeptOnesComeFromTheTail)
{
    // Five records: 5000 commas make 5001 empty cells, and the quoted line break keeps the third
    // record in one piece. The fourth has text after a closing quote, so it is read leniently and
    // ends at its line end despite the open quote before p, leaving last as a record of its own.
    const std::string input = "a,b,c,d\n" + std::string(5000, ',') + "\n\"x\",\"y\"\"z\",\"p\nq\",,r\n\"m\"n,o,\"p\nlast";
    for (const Way way : ReadingWays) {
        SCOPED_TRACE(WayName(way));
        const auto all = ReadAll(input, CsvReader::DefaultMaxRecordBytes, 3, way);
        // Differs from the call above only in keeping two cells, so the comparison at the end
        // shows that the tail loses or changes nothing.
        const auto kept = ReadAll(input, CsvReader::DefaultMaxRecordBytes, 3, way, 2);
        ASSERT_EQ(all.size(), 5u);
        ASSERT_EQ(kept.size(), all.size());
        EXPECT_EQ(kept[1].cells.size(), 5001u);
        EXPECT_EQ(kept[1].kept, 2u) << "a record of commas keeps two views, not five thousand";
        EXPECT_EQ(kept[2].cells, (std::vector<std::string>{"x", "y\"z", "p\nq", "", "r"}));
        EXPECT_EQ(kept[3].error, CsvProblem::MalformedQuote);
        for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(kept[i].cells, all[i].cells) << "record " << i;
    }
}

// A header with no line end is read no further than the limit.
TEST(CsvReader, AnEndlessHeaderEndsAtTheLimit)
{
    // Never reports an end or a failure, so a reader that did not stop by itself would loop here
    // for good. given counts the bytes handed out.
    class Endless : public ByteSource {
    public:
        std::optional<std::size_t> Read(char* data, std::size_t size) override
        {
            std::fill_n(data, size, 'x');
            given += size;
            return size;
        }
        std::string FailureReason() const override { return {}; }
        std::size_t given = 0;
    };
    for (const bool quoted : {false, true}) {
        Endless in;
        CsvReader reader(in, CsvReader::Settings{.maxRecordBytes = 1000, .chunkBytes = 64});
        CsvReader::Record header;
        if (quoted) {
            // A malformed quote first: the lenient reading must stop too.
            class Quoted : public ByteSource {
            public:
                explicit Quoted(Endless& rest)
                    : rest_(rest)
                {
                }
                // The first call hands out two bytes whatever the size, so size must be at least
                // 2; the chunk of 64 used below sees to that. Later calls pass straight on to the
                // endless source, so given still counts what was read there.
                std::optional<std::size_t> Read(char* data, std::size_t size) override
                {
                    if (sent_) return rest_.Read(data, size);
                    sent_ = true;
                    data[0] = 'a';
                    data[1] = '"';
                    return 2;
                }
                std::string FailureReason() const override { return {}; }

            private:
                Endless& rest_;
                bool sent_ = false;
            } quotedIn(in);
            CsvReader quotedReader(quotedIn, CsvReader::Settings{.maxRecordBytes = 1000, .chunkBytes = 64});
            ASSERT_TRUE(quotedReader.NextHeader(header));
        } else {
            ASSERT_TRUE(reader.NextHeader(header));
        }
        EXPECT_TRUE(header.tooLong);
        // The limit of 1000 plus 200 bytes, a little more than three chunks of 64, for what is
        // read ahead before the reader stops.
        EXPECT_LE(in.given, 1200u);
    }
}

// Compares every field of KeptRecord. A field added to the struct has to be added here as well, or
// a difference in it between read sizes goes unnoticed.
bool operator==(const KeptRecord& a, const KeptRecord& b)
{
    return a.cells == b.cells && a.raw == b.raw && a.plain == b.plain && a.error == b.error &&
           a.tooLong == b.tooLong && a.blank == b.blank && a.firstLine == b.firstLine && a.lines == b.lines &&
           a.kept == b.kept && a.lineEnd == b.lineEnd && a.quoteLine == b.quoteLine;
}

// The parser stops wherever a read ends and resumes there: every read size,
// through each way of reading, gives the records of one read.
TEST(CsvReader, EveryReadSizeGivesTheSameRecords)
{
    const std::string input = "a,\"b\"\"c\",d\r\n\"x\ny\",,\"\"\r\n\n,\r\n"
                              "e\"f,g\nh,\"i\"j\nk\rl\n\"m\"\"\"\"\",n\r\n" +
                              std::string(40, 'p') + ",q\n\"" + std::string(30, 'r') + "\",s\n"
                              // Plain lines whose commas fall on every side of sixteen bytes.
                              "ab,cd,ef,gh,ij,kl,mn,op,qr,st,uv\n0123456789abcdefghij,k,,l\n山﨑 幸子,イ．身体介護,1,,2\n" +
                              // A lone CR far before the line feed: two lines, not one.
                              std::string(20, 'v') + "\r" + std::string(50, 'w') + ",x\n"
                              "\"open,t\nu\n\"\"";
    // The limits make different records too long. At 41, the line of forty p and ",q" is 42 bytes,
    // one over, while the quoted line of thirty r is 34 and fits.
    for (const std::size_t limit : {std::size_t{12}, std::size_t{41}, CsvReader::DefaultMaxRecordBytes}) {
        // The reference for this limit: the full parser alone, with a chunk larger than the input
        // so that no read edge falls inside it.
        const auto whole = ReadAll(input, limit, input.size() + 1, Way::Parser);
        // Small reads, and the whole input in one (the one-line shortcut sees whole lines).
        for (std::size_t chunk = 1; chunk <= 13; ++chunk) {
            // The pass for 13 is turned into the one with the whole input in a single read. The
            // new value is also far above 13, so the loop ends after it.
            if (chunk == 13) chunk = input.size() + 1;
            for (const Way way : ReadingWays) {
                SCOPED_TRACE("limit " + std::to_string(limit) + ", reads of " + std::to_string(chunk) + " through " +
                             WayName(way));
                const auto records = ReadAll(input, limit, chunk, way);
                ASSERT_EQ(records.size(), whole.size());
                for (std::size_t i = 0; i < records.size(); ++i) EXPECT_TRUE(records[i] == whole[i]) << "record " << i;
            }
        }
    }
}

// One long line read a byte at a time: parsed once, not again from its start
// after every read (which would take hours here, not a moment).
TEST(CsvReader, ALongRecordIsParsedOnce)
{
    const std::string cell(1 << 20, 'x');
    // One record for each way a long cell can be read: plain, quoted, with a quote never closed,
    // and with a quote inside a cell that did not open with one. In the third the lenient reading
    // splits at the comma, so all four have two cells.
    for (const std::string& record :
         {cell + ",y\n", "\"" + cell + "\",y\n", "\"" + cell + ",y\n", "x\"" + cell + ",y\n"}) {
        const auto records = ReadAll("h\n" + record, CsvReader::DefaultMaxRecordBytes, 1);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[1].cells.size(), 2u);
    }
}

// A source whose reads fail once `budget` bytes are given.
class FailingSource : public ByteSource {
public:
    FailingSource(std::string text, std::size_t budget)
        : text_(std::move(text))
        , budget_(budget)
    {
    }
    // Returns nullopt for a failure, but a count of 0 at the end of the text, and the reader has
    // to tell the two apart. The budget is checked first, so the call that uses it up still
    // succeeds and the next one fails.
    std::optional<std::size_t> Read(char* data, std::size_t size) override
    {
        if (given_ >= budget_) return std::nullopt;
        // given_ never passes the budget or the text's length, because count is held to what is
        // left of both; neither subtraction can wrap around.
        const std::size_t count = std::min({size, budget_ - given_, text_.size() - given_});
        std::copy_n(text_.data() + given_, count, data);
        given_ += count;
        return count;
    }
    std::string FailureReason() const override { return "Input/output error"; }

private:
    std::string text_;
    std::size_t budget_;
    std::size_t given_ = 0;
};

TEST(CsvReader, AReadFailureEndsTheRecordsWithoutTheCutOne)
{
    // The first two records take 8 bytes, so the budget of 10 gives "e," and then fails.
    FailingSource in("a,b\nc,d\ne,f\n", 10);  // fails inside "e,f"
    CsvReader reader(in);
    CsvReader::Record record;
    ASSERT_TRUE(reader.Next(record));
    ASSERT_TRUE(reader.Next(record));
    EXPECT_EQ(record.cells, (std::vector<std::string_view>{"c", "d"}));
    EXPECT_FALSE(reader.Next(record)) << "the cut record is not returned";
    // Next returns false at a normal end too; ReadFailed is what tells a caller that records are
    // missing.
    EXPECT_TRUE(reader.ReadFailed());
    EXPECT_EQ(reader.ReadFailureReason(), "Input/output error");
}

// The rejected inputs each break a different rule: two bytes of a three-byte character, "/"
// spelled in two bytes, the code point U+D800, and a first byte that may only continue a
// character.
TEST(TextCodec, Utf8Validation)
{
    EXPECT_TRUE(TextCodec::IsValidUtf8("身体介護1･2人"));
    EXPECT_TRUE(TextCodec::IsValidUtf8(""));
    EXPECT_FALSE(TextCodec::IsValidUtf8("\xE8\xBA"));          // cut short
    EXPECT_FALSE(TextCodec::IsValidUtf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(TextCodec::IsValidUtf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(TextCodec::IsValidUtf8("\x93\xFA\x96\x7B"));  // CP932 bytes
}

TEST(TextCodec, Cp932RoundTripOfTheSystemsCharacters)
{
    const TextCodec codec(TTextEncoding::Cp932);
    const std::string name = "身9生3･3級･2人･深夜･事Ⅲ";
    const auto encoded = codec.Encode(name);
    // Stops the test when encoding fails, since the lines below dereference the result.
    ASSERT_TRUE(encoded);
    EXPECT_EQ(encoded->substr(0, 2), "\x90\x67");             // 身
    EXPECT_NE(encoded->find('\xA5'), std::string::npos);      // the half-width middle dot is one byte
    EXPECT_NE(encoded->find("\x87\x56"), std::string::npos);  // Ⅲ
    // The name mixes kanji, half-width dots and a Roman numeral, so one- and two-byte forms both
    // have to survive the way there and back.
    EXPECT_EQ(codec.Decode(*encoded), name);
    EXPECT_FALSE(codec.Decode("\x81"));              // a lead byte alone
    // These four bytes are valid UTF-8, so the refusal comes from the CP932 side: Encode gives no
    // result rather than a substitute character.
    EXPECT_FALSE(codec.Encode("\xF0\x9F\x98\x80"));  // no CP932 form
}

}  // namespace
