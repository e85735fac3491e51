#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "batch/EncodingSniffer.h"
#include "text/Simd.h"

namespace {

struct Case {
    const char* label;
    // A std::string because some inputs hold NUL bytes: those are built with an explicit length,
    // since a plain literal would end at its first NUL.
    std::string bytes;
    SniffedEncoding verdict;
};

// Every case fed whole and one byte at a time: the chunks' edges never matter.
TEST(EncodingSniffer, DecidesOnTheWholeFileWhateverTheChunks)
{
    constexpr auto Utf8 = SniffedEncoding::Utf8;
    constexpr auto Cp932 = SniffedEncoding::Cp932;
    const Case cases[] = {
        {"pure ASCII is CP932", "ServiceKind\n0\n", Cp932},
        {"a byte-order mark is UTF-8",
         "\xEF\xBB\xBF"
         "ServiceKind\n0\n",
         Utf8},
        {"a byte-order mark with invalid bytes after it", "\xEF\xBB\xBF\x81\n", Utf8},
        {"valid UTF-8 with Japanese", "日付,ServiceKind\n12/01,イ．身体介護が中心\n", Utf8},
        {"UTF-8 Japanese that also happens to be valid CP932 (佐藤)", "\xE4\xBD\x90\xE8\x97\xA4", Utf8},
        {"CP932 Japanese", "\x93\xFA\x95\x74,ServiceKind\n", Cp932},
        {"CP932 half-width katakana that reads as UTF-8 too (ﾆｼ)", "name\n\xC6\xBC,0\n", Cp932},
        {"two-byte UTF-8 that is no valid CP932 (a no-break space, C2 A0)", "a\xC2\xA0z", Utf8},
        {"two-byte UTF-8 valid both ways is read as CP932 (é, C3 A9, is ﾃｩ)", "caf\xC3\xA9", Cp932},
        {"UTF-8 cut off at the end", "ab\xE6\x97", Cp932},
        {"valid UTF-8, then one bad byte far on", std::string("身体") + std::string(1000, 'a') + "\xFF", Cp932},
        {"six Japanese lines as UTF-8, one with a bad byte: UTF-8 all the same",
         "ServiceKind,name\n0,佐藤\n0,鈴木\n0,高橋\n0,田中\n0,渡辺\n0,伊\xFF藤\n", Utf8},
        {"the same with lone CRs for line ends", "ServiceKind,name\r0,佐藤\r0,鈴木\r0,伊\xFF藤\r", Utf8},
        {"CP932 lines with one UTF-8 line among them: CP932",
         "name\n\x8d\xb2\x93\xa1\n\x97\xe9\x96\xd8\n\x8d\x82\x8b\xb4\n佐藤\n", Cp932},
        {"a NUL byte", std::string("a\0b", 3), SniffedEncoding::NotText},
        {"UTF-16 with its byte-order mark", std::string("\xFF\xFES\0e\0", 6), SniffedEncoding::Utf16},
        {"UTF-16 big-endian with its byte-order mark", std::string("\xFE\xFF\0S\0e", 6), SniffedEncoding::Utf16},
        {"UTF-16 without a byte-order mark", std::string("S\0e\0r\0v\0i\0c\0e\0K\0", 16), SniffedEncoding::Utf16},
        {"UTF-16 big-endian without a byte-order mark", std::string("\0S\0e\0r\0v\0i\0c\0e\0K", 16),
         SniffedEncoding::Utf16},
        {"a NUL byte in UTF-8 text", std::string("身体\0", 7), SniffedEncoding::NotText},
        {"one NUL byte on an odd place is no UTF-16", std::string("ServiceKind\n0\0\n", 15), SniffedEncoding::NotText},
        {"empty", "", Cp932},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EncodingSniffer whole;
        whole.Feed(c.bytes);
        EXPECT_EQ(whole.Verdict(), c.verdict);
        EncodingSniffer bytewise;
        for (const char b : c.bytes) bytewise.Feed(std::string_view(&b, 1));
        EXPECT_EQ(bytewise.Verdict(), c.verdict);
    }
}

// Whole lines checked at once count what the lines checked one by one
// count, whatever the lines and wherever the chunks end: files of lines of
// each kind (ASCII, UTF-8 with and without kana, CP932, bytes neither
// reads, empty lines, every line end), fed in chunks of many sizes.
TEST(EncodingSniffer, WholeLinesCountAsLinesOneByOne)
{
    const std::string lines[] = {
        "ServiceKind,BodyCareBand",
        "0,3",
        "イ．身体介護が中心,１時間以上１時間半未満",         // UTF-8, kana and kanji
        "caf\xC3\xA9,na\xC3\xAFve",                      // UTF-8 of two bytes, valid CP932 too
        "a\xC2\xA0z",                                      // UTF-8 of two bytes, no CP932
        "\x8d\xb2\x93\xa1 \x89\xd4\x8e\x71,\x88\xea",  // CP932 kanji
        "\xC6\xBC,\xB1\xB2",                              // CP932 half-width kana, UTF-8 too
        "\xB1\xB2\x8d\xb2",                                // CP932 half-width kana first: no UTF-8 from its first byte
        "\xE0\x40,\x8d\xb2",                               // CP932 whose first byte could start UTF-8
        "x\xC2\xB1,\xC1\xB1",                               // CP932 half-width kana; UTF-8 up to its overlong C1
        "\xC2\xB1",                                         // CP932 half-width kana, UTF-8 too
        "\x8d\xb2\x93",                                   // CP932 cut off at the line's end
        "\xFF\xFE\x80",                                   // neither
        "伊\xFF藤",                                          // UTF-8 spoilt once
        "佐藤",                                              // UTF-8 kanji, valid CP932 too
        "abcdefghijklmnopqrstuvwxyz0123456789,\x8d\xb2",   // CP932 past the first blocks
        "abcdefghijklmnopqrstuvwxyz0123456789,é",             // two-byte UTF-8 past the first blocks
        std::string("0,\0,1", 5),                            // a NUL byte
        "佐藤," + std::string(150, 'x'),                      // wide, then blocks of ASCII on the same line
        "\xC3\xA9" + std::string(140, 'y') + "\xC3\xA9",      // two-byte UTF-8 at both ends of a long line
        "\x8d\xb2" + std::string(130, 'z'),                   // CP932 kanji, then blocks of ASCII
        "",
    };
    const std::string ends[] = {"\n", "\r\n", "\r"};
    std::mt19937 random(20270102);
    for (int round = 0; round < 400; ++round) {
        std::string file;
        const std::size_t count = 1 + random() % 60;
        // Mostly one kind of line, as a file is; now and then another.
        const std::size_t usual = random() % std::size(lines);
        for (std::size_t i = 0; i < count; ++i) {
            file += lines[random() % 5 == 0 ? random() % std::size(lines) : usual];
            file += ends[round % 4 == 3 ? random() % 3 : static_cast<std::size_t>(round % 3)];
        }
        if (round % 2 == 1) file += lines[random() % std::size(lines)];  // a last line without its end
        const std::size_t chunk = 1 + random() % (round % 3 == 0 ? 8 : 300);
        // Blocks looked at thirty-two bytes at a time where the processor can, or sixteen.
        const simd::WideAllowed width((round / 2) % 2 == 0);
        EncodingSniffer whole(true), oneByOne(false);
        for (std::size_t at = 0; at < file.size(); at += chunk) {
            const std::string_view part = std::string_view(file).substr(at, chunk);
            whole.Feed(part);
            oneByOne.Feed(part);
            ASSERT_EQ(whole.WrongLinesAsUtf8(), oneByOne.WrongLinesAsUtf8()) << testing::PrintToString(file);
            ASSERT_EQ(whole.WrongLinesAsCp932(), oneByOne.WrongLinesAsCp932()) << testing::PrintToString(file);
            ASSERT_EQ(whole.AllValidUtf8(), oneByOne.AllValidUtf8()) << testing::PrintToString(file);
            ASSERT_EQ(whole.AllValidCp932(), oneByOne.AllValidCp932()) << testing::PrintToString(file);
            ASSERT_EQ(whole.EndedLinesValidUtf8(), oneByOne.EndedLinesValidUtf8()) << testing::PrintToString(file);
            ASSERT_EQ(whole.EndedLinesValidCp932(), oneByOne.EndedLinesValidCp932()) << testing::PrintToString(file);
            ASSERT_EQ(whole.HasNulByte(), oneByOne.HasNulByte()) << testing::PrintToString(file);
        }
        ASSERT_EQ(whole.Verdict(), oneByOne.Verdict()) << testing::PrintToString(file);
    }
}

// A character cut by a chunk's edge after the last line end leaves the
// lines before it valid; a bad line among them does not.
TEST(EncodingSniffer, EndedLinesAreValidWhateverFollowsThem)
{
    struct Fed {
        const char* label;
        std::vector<std::string> chunks;
        bool utf8, endedUtf8, cp932, endedCp932;
    };
    const Fed cases[] = {
        {"UTF-8 cut after a line end", {"佐藤,0\n\xE7\xA5"}, false, true, false, false},
        {"and its rest", {"佐藤,0\n\xE7\xA5", "\x9E\n"}, true, true, false, false},
        {"a bad line before it", {"\xFF\n佐藤\n\xE7"}, false, false, false, false},
        {"CP932 cut after its lead byte", {"\x8d\xb2,0\r\n\x93"}, false, false, false, true},
        {"and its trail byte", {"\x8d\xb2,0\r\n\x93", "\xa1\r\n"}, false, false, true, true},
        {"ASCII", {"a,b\nc"}, true, true, true, true},
    };
    for (const Fed& c : cases) {
        SCOPED_TRACE(c.label);
        for (const bool wholeLines : {true, false}) {
            EncodingSniffer sniffer(wholeLines);
            for (const std::string& chunk : c.chunks) sniffer.Feed(chunk);
            EXPECT_EQ(sniffer.AllValidUtf8(), c.utf8);
            EXPECT_EQ(sniffer.EndedLinesValidUtf8(), c.endedUtf8);
            EXPECT_EQ(sniffer.AllValidCp932(), c.cp932);
            EXPECT_EQ(sniffer.EndedLinesValidCp932(), c.endedCp932);
        }
    }
}

// An endless stream of zeros is no text: the sniffer stops at the first.
TEST(EncodingSniffer, StopsAtTheFirstNulByte)
{
    class Zeros : public ByteSource {
    public:
        std::optional<std::size_t> Read(char* data, std::size_t size) override
        {
            std::fill_n(data, size, '\0');
            ++reads;
            // The stream ends at the 101st call, so a sniffer that kept on reading would fail the
            // count below and not hang the test.
            return reads > 100 ? 0 : size;
        }
        std::string FailureReason() const override { return {}; }
        int reads = 0;
    } zeros;
    EXPECT_EQ(SniffEncoding(zeros), SniffedEncoding::NotText);
    EXPECT_EQ(zeros.reads, 1);
}

TEST(EncodingSniffer, ReadsASourceToItsEnd)
{
    // Only the first three characters are not ASCII, so the UTF-8 verdict rests on them and must
    // outlast the 3,145,728 letters that follow.
    const std::string file = "利用者,ServiceKind\n" + std::string(3 << 20, 'a') + "\n";
    StringSource in(file);
    EXPECT_EQ(SniffEncoding(in), SniffedEncoding::Utf8);
    char byte = 0;
    EXPECT_EQ(in.Read(&byte, 1), std::optional<std::size_t>(0)) << "the whole file was read";
}

}  // namespace
