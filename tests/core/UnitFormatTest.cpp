/*
 * Checks that unit counts are grouped in threes from the right with the regional separator,
 * whatever its length in bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "search/UnitFormat.h"

namespace {

TEST(FormatUnitCount, GroupsByThreeWithTheGivenSeparator)
{
    struct Case {
        std::int64_t units;
        const char* separator;
        const char* shown;
    };
    // The sign does not count as a digit: -123 stays without a separator and -1234 gets one after
    // the 1. 999 and 1000 mark where grouping begins.
    const Case cases[] = {
        {0, ",", "0"},
        {254, ",", "254"},
        {999, ",", "999"},
        {1000, ",", "1,000"},
        {1082, ",", "1,082"},
        {12262, ",", "12,262"},
        {123456, ",", "123,456"},
        {1234567, ",", "1,234,567"},
        {2147483647, ",", "2,147,483,647"},
        {-1234, ",", "-1,234"},
        {-123, ",", "-123"},
        {1460, "", "1,460"},  // no regional separator: a comma
        {1460, ".", "1.460"},
        {1234567, "\u00A0", "1\u00A0234\u00A0567"},  // a multi-byte separator
        {1460, "'", "1'460"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatUnitCount(c.units, c.separator), c.shown) << c.units << " sep '" << c.separator << "'";
    }
}

}  // namespace
