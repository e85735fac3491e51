#include <gtest/gtest.h>

// The C library's converter is the reference the tables were made from;
// Windows' C library has none, so there the tables stand on the tests below.
#if __has_include(<iconv.h>)
#include <iconv.h>
#define HAVE_ICONV 1
#endif

#include <cerrno>
#include <optional>
#include <random>
#include <vector>
#include <string>

#include "text/Cp932.h"
#include "text/Simd.h"
#include "text/Utf8.h"

namespace {

#ifdef HAVE_ICONV
// The C library's converter, the reference the tables were made from.
class Iconv {
public:
    // The target encoding comes first, as in iconv_open. Failure is not thrown, so callers ask Ok
    // before converting.
    Iconv(const char* to, const char* from)
        : cd_(iconv_open(to, from))
    {
    }
    ~Iconv()
    {
        if (Ok()) iconv_close(cd_);
    }
    bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    std::optional<std::string> operator()(const std::string& in) const
    {
        // A call without buffers returns the descriptor to its initial state, so a conversion that
        // failed halfway cannot affect the next.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // Ample for the inputs used here, which are at most four bytes long.
        char buffer[64];
        // iconv takes a non-const pointer by its signature but only reads the input.
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        // Invalid and cut-off input both end here and become an empty optional, the same form in
        // which cp932 refuses.
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
        return std::string(buffer, sizeof buffer - outLeft);
    }

private:
    iconv_t cd_;
};

#endif

std::string Bytes(unsigned a) { return std::string(1, static_cast<char>(a)); }
std::string Bytes(unsigned a, unsigned b) { return {static_cast<char>(a), static_cast<char>(b)}; }

#ifdef HAVE_ICONV
TEST(Cp932, DecodesEveryOneAndTwoByteSequenceAsTheCLibraryDoes)
{
    const Iconv reference("UTF-8", "CP932");
    ASSERT_TRUE(reference.Ok()) << "the C library has no CP932 converter";
    int mismatches = 0;
    for (unsigned a = 0; a < 0x100; ++a) {
        const std::string one = Bytes(a);
        EXPECT_EQ(cp932::Decode(one), reference(one)) << "byte " << std::hex << a;
        EXPECT_EQ(cp932::IsValid(one), reference(one).has_value());
        // After ten mismatches the pair checks stop, so a broken table does not flood the log.
        for (unsigned b = 0; b < 0x100 && mismatches < 10; ++b) {
            // Pairs of two single-byte characters are covered too, not only true double-byte ones.
            const std::string two = Bytes(a, b);
            const auto expected = reference(two);
            if (cp932::Decode(two) != expected || cp932::IsValid(two) != expected.has_value()) {
                ++mismatches;
                ADD_FAILURE() << "bytes " << std::hex << a << " " << b;
            }
        }
    }
}

TEST(Cp932, EncodesEveryCharacterAsTheCLibraryDoes)
{
    const Iconv reference("CP932", "UTF-8");
    ASSERT_TRUE(reference.Ok());
    int mismatches = 0;
    int mapped = 0;
    for (char32_t cp = 0; cp <= 0x10FFFF && mismatches < 10; ++cp) {
        // Surrogates are not characters and have no valid UTF-8 form.
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        std::string text;
        utf8::Append(text, cp);
        auto expected = reference(text);
        if (expected && expected->empty()) expected.reset();  // the C library drops some characters silently
        if (expected) ++mapped;
        if (cp932::Encode(text) != expected) {
            ++mismatches;
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(cp);
        }
    }
    // Guards against a reference that refuses nearly everything, with which agreement would prove
    // little.
    EXPECT_GT(mapped, 9000);
}
#endif

TEST(Cp932, EveryDecodedCharacterEncodesBackToTheSameText)
{
    for (unsigned a = 0x80; a < 0x100; ++a) {
        for (unsigned b = 0; b < 0x100; ++b) {
            // A byte that is complete by itself is tested alone; otherwise the second byte is
            // added.
            const std::string bytes = cp932::DecodeOne(Bytes(a)).length == 1 ? Bytes(a) : Bytes(a, b);
            const auto text = cp932::Decode(bytes);
            if (!text) continue;
            const auto encoded = cp932::Encode(*text);
            ASSERT_TRUE(encoded) << std::hex << a << " " << b;
            // Texts are compared, not bytes, because one character can have several codes: ED 40
            // decodes to 纊, which encodes to FA 5C.
            EXPECT_EQ(cp932::Decode(*encoded), text);
        }
    }
}

TEST(Cp932, ExtensionCharactersAndRefusals)
{
    // NEC special characters and IBM extensions, as Japanese Excel writes them.
    EXPECT_EQ(cp932::Encode("①㈱髙﨑"), "\x87\x40\x87\x8A\xFB\xFC\xFA\xB1");
    EXPECT_EQ(cp932::Decode("\xED\x40"), "纊") << "NEC-selected IBM extension decodes";
    EXPECT_EQ(cp932::Encode("纊"), "\xFA\x5C") << "and encodes to the IBM row";
    EXPECT_EQ(cp932::Decode("\x81"), std::nullopt) << "a lead byte cut off";
    EXPECT_EQ(cp932::Decode("\x81\x7F"), std::nullopt);
    EXPECT_EQ(cp932::Decode("\x80"), std::nullopt);
    EXPECT_EQ(cp932::Encode("\xE3\x81"), std::nullopt) << "invalid UTF-8";
    EXPECT_EQ(cp932::Encode("😀"), std::nullopt);
    EXPECT_EQ(cp932::Decode("ab\xB1"), "abｱ");
}

// The whole-file check, held to DecodeOne taken a character at a time.
std::size_t PlainPrefix(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const cp932::Character c = cp932::DecodeOne(bytes.substr(i));
        if (c.length == 0) break;
        i += c.length;
    }
    return i;
}

TEST(Cp932, ValidPrefixIsDecodingCharacterByCharacter)
{
    // Every pair, alone, behind ASCII, and before a character and ASCII.
    for (unsigned a = 0; a < 256; ++a) {
        for (unsigned b = 0; b < 256; ++b) {
            for (const std::string& text : {Bytes(a, b), "abcdefghi" + Bytes(a, b), Bytes(a, b) + "\x88\x9fxyz"}) {
                ASSERT_EQ(cp932::ValidPrefix(text), PlainPrefix(text)) << testing::PrintToString(text);
                ASSERT_EQ(cp932::IsValid(text), PlainPrefix(text) == text.size());
            }
        }
        ASSERT_EQ(cp932::ValidPrefix(Bytes(a)), PlainPrefix(Bytes(a)));
    }
    // Mixed texts of the bytes that matter.
    const unsigned char pieces[] = {'a', ',', 0x7F, 0x80, 0x81, 0x9F, 0xA0, 0xA1, 0xDF, 0xE0, 0xEF,
                                    0xF0, 0xFC, 0xFD, 0xFF, 0x40, 0x7E, 0x88, 0x9E, 0xEA, 0xA4};
    std::mt19937 random(20270103);
    for (int round = 0; round < 100000; ++round) {
        std::string text;
        const std::size_t length = random() % 40;
        for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(pieces[random() % std::size(pieces)]);
        ASSERT_EQ(cp932::ValidPrefix(text), PlainPrefix(text)) << testing::PrintToString(text);
    }
}

void CheckLongTexts();

// Long texts go by blocks of sixty-four bytes, where a character may stand
// across a block's edge: valid texts of every kind of character, each
// spoilt once at every place, against DecodeOne. Sixteen bytes at a time
// and, where the processor has it, thirty-two.
TEST(Cp932, LongTextsAreCheckedAsCharacterByCharacter)
{
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "32 bytes at a time where the processor can" : "16 bytes at a time");
        const simd::WideAllowed width(wide);
        CheckLongTexts();
    }
}

void CheckLongTexts()
{
    std::vector<std::string> valid, refused;  // characters, and sequences no character starts
    for (unsigned a = 0; a < 256; ++a) {
        if (cp932::DecodeOne(Bytes(a)).length == 1) valid.push_back(Bytes(a));
        for (unsigned b = 0; b < 256; ++b) {
            if (cp932::DecodeOne(Bytes(a, b)).length == 2) {
                valid.push_back(Bytes(a, b));
            } else if (cp932::DecodeOne(Bytes(a)).length == 0 && (b == ',' || b >= 0x40)) {
                refused.push_back(Bytes(a, b));  // a lead with no trail after it, or no lead at all
            }
        }
    }
    std::mt19937 random(20270101);
    const auto text = [&](std::size_t characters, bool japanese) {
        std::string t;
        for (std::size_t i = 0; i < characters; ++i) {
            // Japanese cells are mostly two-byte characters between commas.
            if (japanese && random() % 4 != 0) {
                const std::string& c = valid[valid.size() - 1 - random() % (valid.size() - 200)];
                t += c;
            } else {
                t += valid[random() % valid.size()];
            }
        }
        return t;
    };
    std::string reused;
    for (int round = 0; round < 3000; ++round) {
        const std::string whole = text(40 + random() % 160, round % 2 == 0);
        ASSERT_EQ(cp932::ValidPrefix(whole), whole.size()) << testing::PrintToString(whole);
        // And decoded whole as character by character.
        std::string decoded;
        for (std::size_t i = 0; i < whole.size();) {
            const cp932::Character c = cp932::DecodeOne(std::string_view(whole).substr(i));
            utf8::Append(decoded, c.codePoint);
            i += c.length;
        }
        ASSERT_EQ(cp932::Decode(whole), decoded) << testing::PrintToString(whole);
        // Into one string from round to round, longer texts and shorter.
        ASSERT_TRUE(cp932::DecodeTo(whole, reused));
        ASSERT_EQ(reused, decoded);
        const std::size_t at = random() % whole.size();
        std::string spoilt = whole;
        spoilt.insert(at, refused[random() % refused.size()]);
        ASSERT_EQ(cp932::ValidPrefix(spoilt), PlainPrefix(spoilt)) << testing::PrintToString(spoilt);
        // Cut off after a lead byte, at the end or anywhere.
        const std::string cut = whole.substr(0, at) + "\x88";
        ASSERT_EQ(cp932::ValidPrefix(cut), PlainPrefix(cut)) << testing::PrintToString(cut);
        ASSERT_EQ(cp932::DecodeTo(cut, reused), PlainPrefix(cut) == cut.size()) << testing::PrintToString(cut);
    }
    // Every pair that starts with a lead byte, at every edge of the registers
    // and the block, and the next byte looked at with it.
    for (unsigned a = 0x81; a <= 0xFC; ++a) {
        if (a >= 0xA0 && a < 0xE0) continue;
        for (unsigned b = 0; b < 256; ++b) {
            for (const int at : {0, 15, 16, 31, 32, 63}) {
                const std::string t =
                    std::string(static_cast<std::size_t>(at), 'a') + Bytes(a, b) + std::string(100, 'b');
                ASSERT_EQ(cp932::ValidPrefix(t), PlainPrefix(t)) << at << " " << testing::PrintToString(t);
            }
        }
    }
    // Every place of a pair across the first blocks' edges, with a lead in
    // the byte before: runs of lead-range bytes of every length.
    for (std::size_t ascii = 0; ascii < 140; ++ascii) {
        for (const char* run : {"\x88\x9F", "\x88\x88\x88\x9F", "\x83\x41", "\xE0\xE0\x40", "\x88\x88\x88"}) {
            const std::string t = std::string(ascii, 'a') + run + std::string(80, 'b');
            ASSERT_EQ(cp932::ValidPrefix(t), PlainPrefix(t)) << ascii << " " << testing::PrintToString(t);
        }
    }
}

}  // namespace
