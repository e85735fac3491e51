#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/EncodingSniffer.h"

namespace {

struct Case {
    const char* label;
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
        {"a NUL byte", std::string("a\0b", 3), SniffedEncoding::NotText},
        {"a NUL byte in UTF-8 text", std::string("身体\0", 7), SniffedEncoding::NotText},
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

TEST(EncodingSniffer, ReadsASourceToItsEnd)
{
    const std::string file = "利用者,ServiceKind\n" + std::string(3 << 20, 'a') + "\n";
    StringSource in(file);
    EXPECT_EQ(SniffEncoding(in), SniffedEncoding::Utf8);
    char byte = 0;
    EXPECT_EQ(in.Read(&byte, 1), std::optional<std::size_t>(0)) << "the whole file was read";
}

}  // namespace
