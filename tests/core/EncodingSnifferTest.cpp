/*
 * Feeds byte strings to EncodingSniffer and checks its two verdicts, UTF-8 or not and NUL byte or
 * not. Each case runs through one sniffer in a single piece and through another byte by byte, and
 * both must agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/EncodingSniffer.h"

namespace {

struct Case {
    const char* label;
    // A std::string with an explicit length can carry the NUL case, which a plain literal would
    // end early.
    std::string bytes;
    bool utf8;
    bool nul;
};

// Every case fed whole and one byte at a time: the chunks' edges never matter.
TEST(EncodingSniffer, DecidesOnTheWholeFileWhateverTheChunks)
{
    const Case cases[] = {
        {"pure ASCII is CP932", "ServiceKind\n0\n", false, false},
        {"a byte-order mark is UTF-8",
         "\xEF\xBB\xBF"
         "ServiceKind\n0\n",
         true, false},
        {"a byte-order mark with invalid bytes after it", "\xEF\xBB\xBF\x81\n", true, false},
        {"valid UTF-8 with Japanese", "日付,ServiceKind\n12/01,イ．身体介護が中心\n", true, false},
        {"CP932 Japanese", "\x93\xFA\x95\x74,ServiceKind\n", false, false},
        {"UTF-8 cut off at the end", "ab\xE6\x97", false, false},
        {"valid UTF-8, then one bad byte far on", std::string("身体") + std::string(1000, 'a') + "\xFF", false, false},
        {"a NUL byte", std::string("a\0b", 3), false, true},
        {"empty", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EncodingSniffer whole;
        whole.Feed(c.bytes);
        EXPECT_EQ(whole.IsUtf8(), c.utf8);
        EXPECT_EQ(whole.HasNulByte(), c.nul);
        // Feeding adds to what a sniffer has already seen, so the second pass needs a fresh one.
        EncodingSniffer bytewise;
        for (const char b : c.bytes) bytewise.Feed(std::string_view(&b, 1));
        EXPECT_EQ(bytewise.IsUtf8(), c.utf8);
        EXPECT_EQ(bytewise.HasNulByte(), c.nul);
    }
}

}  // namespace
