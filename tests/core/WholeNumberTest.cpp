/*
 * Fixes the grammar of whole numbers typed as text, decimal or hexadecimal, and that the three
 * functions reading it agree. One table of texts drives them: ParseInteger gives the value or
 * nullopt, IsInteger tells whether there is one, and StrToInt returns it or throws EConvertError.
 */
#include <gtest/gtest.h>

#include <optional>

#include "search/WholeNumber.h"

namespace {

struct GrammarCase {
    const char* text;
    std::optional<std::int32_t> value;  // nullopt: not a whole number
};

// Hexadecimal digits fill 32 bits first and the sign is applied afterwards: $FFFFFFFF reads as -1,
// so -$FFFFFFFF is 1, and -$80000000 stays at INT32_MIN. Leading zeros do not count towards the 32
// bits, but a ninth significant digit is refused.
const GrammarCase Cases[] = {
    // Decimal numerals, signs, leading zeros and leading spaces.
    {"0", 0},
    {"-0", 0},
    {"+0", 0},
    {"007", 7},
    {"240", 240},
    {"+240", 240},
    {"-24", -24},
    {" 24", 24},
    {"   -5", -5},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"00000000002147483647", 2147483647},
    {"2147483648", std::nullopt},
    {"+2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
    // Hexadecimal numerals with every prefix; 32 bits read as signed.
    {"$FF", 255},
    {"xF0", 240},
    {"XF0", 240},
    {"0xf0", 240},
    {"0X1a", 26},
    {"-$10", -16},
    {"+x10", 16},
    {" $ff", 255},
    {"$7FFFFFFF", 2147483647},
    {"$80000000", INT32_MIN},
    {"$FFFFFFFF", -1},
    {"-$FFFFFFFF", 1},
    {"-$80000000", INT32_MIN},
    {"$000000000FFFFFFFF", -1},
    {"$100000000", std::nullopt},
    // Refused texts.
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"-", std::nullopt},
    {"+", std::nullopt},
    {"$", std::nullopt},
    {"0x", std::nullopt},
    {"x", std::nullopt},
    {"-$", std::nullopt},
    {"$-5", std::nullopt},
    {"- 5", std::nullopt},
    {"+-5", std::nullopt},
    {"--5", std::nullopt},
    {"24 ", std::nullopt},
    {"\t24", std::nullopt},
    {"\xE3\x80\x80"
     "24",
     std::nullopt},  // ideographic space
    {"2.5", std::nullopt},
    {"240.", std::nullopt},
    {"１２", std::nullopt},  // full-width digits
    {"12a", std::nullopt},
    {"$G", std::nullopt},
    {"0x0x1", std::nullopt},
    {"00x1", std::nullopt},
    {"1,000", std::nullopt},
};

TEST(WholeNumber, GrammarAcceptsAndRefuses)
{
    for (const auto& c : Cases) {
        SCOPED_TRACE(testing::Message() << "text '" << c.text << "'");
        EXPECT_EQ(ParseInteger(c.text), c.value);
        EXPECT_EQ(IsInteger(c.text), c.value.has_value());
        if (c.value) {
            EXPECT_EQ(StrToInt(c.text), *c.value);
        } else {
            EXPECT_THROW(StrToInt(c.text), EConvertError);
        }
    }
}

// The length is given explicitly so that the NUL belongs to the text; built from the literal
// alone, the view would end before it and read as a valid 24.
TEST(WholeNumber, EmbeddedNulIsNotSkipped) { EXPECT_FALSE(IsInteger(std::string_view("24\0", 3))); }

}  // namespace
