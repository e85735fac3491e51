/*
 * Checks the three total-time texts offered for a body-care band: two half-hour ranges and an open
 * end, each starting half an hour after the one before. Bands 0 to 7 fix the start by themselves,
 * while band 8 takes it from the minutes. Input outside these rules gives an empty list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/TotalTimeOptions.h"

namespace {

using Texts = std::vector<std::string>;

TEST(BuildTotalTimeOptions, FromTheBand)
{
    const Texts expected[8] = {
        {"0.5時間以上1時間未満", "1時間以上1.5時間未満", "1.5時間以上"},
        {"1時間以上1.5時間未満", "1.5時間以上2時間未満", "2時間以上"},
        {"1.5時間以上2時間未満", "2時間以上2.5時間未満", "2.5時間以上"},
        {"2時間以上2.5時間未満", "2.5時間以上3時間未満", "3時間以上"},
        {"2.5時間以上3時間未満", "3時間以上3.5時間未満", "3.5時間以上"},
        {"3時間以上3.5時間未満", "3.5時間以上4時間未満", "4時間以上"},
        {"3.5時間以上4時間未満", "4時間以上4.5時間未満", "4.5時間以上"},
        {"4時間以上4.5時間未満", "4.5時間以上5時間未満", "5時間以上"},
    };
    for (int band = 0; band < 8; ++band) {
        EXPECT_EQ(BuildTotalTimeOptions(band, 0), expected[band]) << "band " << band;
        // Minutes are read only for band 8.
        EXPECT_EQ(BuildTotalTimeOptions(band, 999), expected[band]) << "band " << band;
    }
}

TEST(BuildTotalTimeOptions, FromTheMinutesOfBand8)
{
    struct Case {
        int minutes;
        Texts texts;
    };
    // The start is the next half hour above the minutes: 269 / 30 is 8 whole half hours, so the
    // first range starts at the ninth, 4.5 hours, and 270 moves it to 5.
    const Case cases[] = {
        {240, {"4.5時間以上5時間未満", "5時間以上5.5時間未満", "5.5時間以上"}},
        {250, {"4.5時間以上5時間未満", "5時間以上5.5時間未満", "5.5時間以上"}},
        {269, {"4.5時間以上5時間未満", "5時間以上5.5時間未満", "5.5時間以上"}},
        {270, {"5時間以上5.5時間未満", "5.5時間以上6時間未満", "6時間以上"}},
        {299, {"5時間以上5.5時間未満", "5.5時間以上6時間未満", "6時間以上"}},
        {300, {"5.5時間以上6時間未満", "6時間以上6.5時間未満", "6.5時間以上"}},
        {330, {"6時間以上6.5時間未満", "6.5時間以上7時間未満", "7時間以上"}},
        {999, {"17時間以上17.5時間未満", "17.5時間以上18時間未満", "18時間以上"}},
    };
    for (const auto& c : cases) EXPECT_EQ(BuildTotalTimeOptions(8, c.minutes), c.texts) << c.minutes;
}

TEST(BuildTotalTimeOptions, NoBandOrRefusedMinutesGiveNoTexts)
{
    EXPECT_TRUE(BuildTotalTimeOptions(-1, 0).empty());
    EXPECT_TRUE(BuildTotalTimeOptions(-1, 300).empty());
    EXPECT_TRUE(BuildTotalTimeOptions(8, 239).empty());
    EXPECT_TRUE(BuildTotalTimeOptions(8, -5).empty());
    EXPECT_TRUE(BuildTotalTimeOptions(9, 300).empty());
}

TEST(BuildTotalTimeOptions, UsesTheRegionalDecimalSeparator)
{
    EXPECT_EQ(BuildTotalTimeOptions(0, 0, ","), (Texts{"0,5時間以上1時間未満", "1時間以上1,5時間未満", "1,5時間以上"}));
    // An empty separator falls back to the point.
    EXPECT_EQ(BuildTotalTimeOptions(0, 0, ""), (Texts{"0.5時間以上1時間未満", "1時間以上1.5時間未満", "1.5時間以上"}));
    // The largest int must not overflow on the way: 2147483647 / 30 is 71582788 half hours, and
    // the third text starts three later, at 71582791 / 2 = 35791395.5.
    EXPECT_EQ(BuildTotalTimeOptions(8, 2147483647)[2], "35791395.5時間以上");
}

}  // namespace
