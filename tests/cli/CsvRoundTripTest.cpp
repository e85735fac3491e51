/*
 * Checks the CSV reader and writer against each other and the text codec against known byte
 * sequences. Random cells go through CsvWriter into a string and come back through CsvReader,
 * which must restore the cells and report CR LF for each record. Hand-written malformed inputs
 * then pin down where a bad record ends and that reading resumes behind it. The codec tests cover
 * UTF-8 validation and a CP932 round trip.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "cli/CsvReader.h"
#include "cli/CsvWriter.h"
#include "cli/TextEncoding.h"

namespace {

// Collects records until Next returns false. A malformed record is kept too, with its error text,
// since Next goes on after one.
std::vector<CsvReader::Record> ReadAll(const std::string& text)
{
    std::istringstream in(text);
    CsvReader reader(in);
    std::vector<CsvReader::Record> records;
    CsvReader::Record record;
    while (reader.Next(record)) records.push_back(record);
    return records;
}

// Records far longer than one read chunk, with quotes, commas and line
// breaks at every position, come back exactly as written.
TEST(CsvReader, RoundTripsAcrossReadChunks)
{
    // The fixed seed gives the same cells on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    // Picks are made by byte, and the last character has three, so cells often hold broken UTF-8;
    // reader and writer must not care.
    const std::string alphabet = "ab,\"\r\n1身";
    std::vector<std::vector<std::string>> written;
    std::ostringstream out;
    {
        // The writer lives only inside this block and is gone before the text is read back.
        CsvWriter writer(out, "\r\n");
        for (int r = 0; r < 3000; ++r) {
            std::vector<std::string> cells(1 + random() % 5);
            for (auto& cell : cells) {
                // About one cell in a hundred is 70000 bytes long; the others have 0 to 11, so
                // empty cells occur as well.
                const int length = random() % 100 == 0 ? 70000 : static_cast<int>(random() % 12);
                for (int i = 0; i < length; ++i) cell += alphabet[random() % alphabet.size()];
                writer.Cell(cell);
            }
            writer.EndRecord();
            written.push_back(cells);
        }
    }
    const auto records = ReadAll(out.str());
    ASSERT_EQ(records.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        ASSERT_EQ(records[i].cells, written[i]) << "record " << i;
        ASSERT_TRUE(records[i].error.empty());
        ASSERT_TRUE(records[i].crlf);
    }
}

TEST(CsvReader, MalformedRecordsDoNotSwallowTheNextOnes)
{
    // Cells and errors hold one entry per expected record, and an empty error marks a well-formed
    // one.
    struct Case {
        const char* input;
        std::vector<std::vector<std::string>> cells;
        std::vector<std::string> errors;
    };
    // A malformed record keeps its quotes as plain text. With a quote that never closes, the
    // record is cut at its first line end and the next lines are read afresh.
    const Case cases[] = {
        {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}, {"", ""}},
        {"a,\"b\"\"c\"\n", {{"a", "b\"c"}}, {""}},
        {"x\"y,z\nok\n", {{"x\"y", "z"}, {"ok"}}, {"malformed quote", ""}},
        {"\"ab\"c,d\nok\n", {{"\"ab\"c", "d"}, {"ok"}}, {"malformed quote", ""}},
        {"\"open,a\nok\nfine\n", {{"\"open", "a"}, {"ok"}, {"fine"}}, {"quoted cell never closed", "", ""}},
        {"a\rb\nok\n", {{"a\rb"}, {"ok"}}, {"carriage return without a line feed", ""}},
        {"\n", {{""}}, {""}},
        {"a,\n", {{"a", ""}}, {""}},
        {"\"\"", {{""}}, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto records = ReadAll(c.input);
        // This must stop the test on a mismatch, because the loop indexes the expected lists by
        // the records found.
        ASSERT_EQ(records.size(), c.cells.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].cells, c.cells[i]);
            EXPECT_EQ(records[i].error.empty(), c.errors[i].empty());
            if (!c.errors[i].empty()) {
                EXPECT_EQ(records[i].error, c.errors[i]);
            }
        }
    }
}

TEST(CsvReader, UnclosedQuoteInAHugeInputStaysBounded)
{
    // The 200000 rows of 13 bytes put about 2.6 million bytes behind the open quote.
    std::string input = "\"never closed\n";
    for (int i = 0; i < 200000; ++i) input += "row,12345678\n";
    const auto records = ReadAll(input);
    // How many rows the bad record takes with it is left open; only the first and last records are
    // fixed.
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[0].error, "quoted cell never closed");
    EXPECT_EQ(records.back().cells, (std::vector<std::string>{"row", "12345678"}));
    // The records after the bad line that lie beyond the bound are read normally.
    EXPECT_TRUE(records.back().error.empty());
}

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
    ASSERT_TRUE(encoded);
    EXPECT_EQ(encoded->substr(0, 2), "\x90\x67");  // 身
    EXPECT_NE(encoded->find('\xA5'), std::string::npos);  // the half-width middle dot is one byte
    EXPECT_NE(encoded->find("\x87\x56"), std::string::npos);  // Ⅲ
    // Decode returns an optional, so this also fails when decoding is refused.
    EXPECT_EQ(codec.Decode(*encoded), name);
    EXPECT_FALSE(codec.Decode("\x81"));          // a lead byte alone
    EXPECT_FALSE(codec.Encode("\xF0\x9F\x98\x80"));  // no CP932 form
}

}  // namespace
