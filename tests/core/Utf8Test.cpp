// The quick UTF-8 check that every batch record goes through, held to the
// plain one that decodes a character at a time.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "text/Simd.h"
#include "text/Utf8.h"

namespace {

// The plain path's valid prefix and whether it holds a character of three
// bytes or more.
std::size_t PlainPrefix(std::string_view bytes, bool& wide)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const utf8::Character c = utf8::DecodeOne(bytes.substr(i));
        if (c.length == 0) break;
        wide = wide || c.length >= 3;
        i += c.length;
    }
    return i;
}

// Thirty-two bytes at a time where the processor can, and sixteen: a text
// shorter than that many goes the one way there is.
void ExpectSameBothWays(const std::string& bytes)
{
    for (const bool wideVectors : {true, false}) {
        if (!wideVectors && bytes.size() < 32) break;
        const simd::WideAllowed width(wideVectors);
        bool quickWide = false, plainWide = false;
        const std::size_t quick = utf8::ValidPrefix(bytes, quickWide);
        const std::size_t plain = PlainPrefix(bytes, plainWide);
        ASSERT_EQ(quick, plain) << testing::PrintToString(bytes) << (wideVectors ? "" : ", 16 bytes at a time");
        ASSERT_EQ(quickWide, plainWide) << testing::PrintToString(bytes) << (wideVectors ? "" : ", 16 bytes at a time");
        ASSERT_EQ(utf8::IsValid(bytes), utf8::IsValidByDecoding(bytes)) << testing::PrintToString(bytes);
    }
}

// Every sequence of up to three bytes, alone, after ASCII and before a kanji
// and ASCII: the edges of every range (overlongs, surrogates, cut-off
// characters, lone continuations) come up.
TEST(Utf8, EveryShortSequenceGivesThePlainAnswer)
{
    for (std::uint32_t n = 0; n < (1u << 24); ++n) {
        const char b[3] = {static_cast<char>(n >> 16), static_cast<char>(n >> 8), static_cast<char>(n)};
        const std::string three(b, 3);
        if (n < 256) ExpectSameBothWays(std::string(1, b[2]));
        if (n < 65536) ExpectSameBothWays(std::string(b + 1, 2));
        if ((static_cast<unsigned char>(b[0]) & 0xF0) == 0xE0 || n % 4099 == 0) {
            ExpectSameBothWays(three);
            ExpectSameBothWays("abcdefghij" + three + "漢x");
            // Across the edge of a sixteen-byte block, with blocks after it.
            ExpectSameBothWays("abcdefghijklmn" + three + "漢字漢字漢字x");
        } else if (n % 97 == 0) {
            ExpectSameBothWays(three);
        }
    }
}

// Longer texts from the bytes that matter, four-byte characters included.
TEST(Utf8, MixedTextsGiveThePlainAnswer)
{
    const unsigned char pieces[] = {'a', ',', 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF,
                                    0xE0, 0xE3, 0xED, 0xEF, 0xF0, 0xF3, 0xF4, 0xF5, 0xFF, 0x81, 0xA4, 0x82};
    std::mt19937 random(20270101);
    for (int round = 0; round < 200000; ++round) {
        std::string text;
        const std::size_t length = random() % 24;
        for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(pieces[random() % std::size(pieces)]);
        ExpectSameBothWays(text);
    }
    for (const char* text : {"身体介護3･2人･夜朝", "𠮷野家", "イ．身体介護が中心,１時間以上１時間半未満,○", ""})
        ExpectSameBothWays(text);
}

// One character of three or four bytes anywhere among narrow ones, so that
// it falls in any block, first, last or between.
TEST(Utf8, OneWideCharacterAnywhereInALongText)
{
    for (const std::string wide : {"漢", "𠮷"}) {
        for (const std::string narrow : {"a", "é"}) {
            for (std::size_t before = 0; before < 40; ++before) {
                std::string text;
                for (std::size_t i = 0; i < before; ++i) text += narrow;
                text += wide;
                for (std::size_t i = 0; i < 40 - before; ++i) text += narrow;
                ExpectSameBothWays(text);
                bool isWide = false;
                EXPECT_EQ(utf8::ValidPrefix(text, isWide), text.size());
                EXPECT_TRUE(isWide) << testing::PrintToString(text);
            }
        }
    }
}

// Long runs of whole characters of every length and edge (where the check
// goes a block at a time), each then spoilt once: a byte changed, dropped,
// doubled or the text cut short, anywhere.
TEST(Utf8, LongValidTextsSpoiltOnceGiveThePlainAnswer)
{
    const char32_t edges[] = {0x00,   0x41,   0x7F,    0x80,    0x7FF,   0x800,    0xFFF,    0x1000,  0xD7FF,
                              0xE000, 0xFFFD, 0xFFFF,  0x10000, 0x3FFFF, 0x40000,  0xFFFFF,  0x100000, 0x10FFFF,
                              0x3042, 0x6F22, 0xFF11, 0xFF65, 0x2C, 0x20BB7};
    std::mt19937 random(20270102);
    for (int round = 0; round < 60000; ++round) {
        std::string text;
        const std::size_t characters = random() % 60;
        for (std::size_t i = 0; i < characters; ++i) utf8::Append(text, edges[random() % std::size(edges)]);
        ExpectSameBothWays(text);
        if (text.empty()) continue;
        const std::size_t at = random() % text.size();
        std::string spoilt = text;
        switch (random() % 4) {
        case 0: spoilt[at] = static_cast<char>(random() % 256); break;
        case 1: spoilt.erase(at, 1); break;
        case 2: spoilt.insert(at, 1, spoilt[at]); break;
        default: spoilt.resize(at); break;
        }
        ExpectSameBothWays(spoilt);
    }
}

}  // namespace
