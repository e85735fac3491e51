/*
 * Pins the built-in service code table by value, so that a change to a row, its place or its
 * spelling fails here. The SHA-256 helper is checked against known digests because the whole-table
 * test relies on it to sum up 1853 rows in one string. A changed digest does not say which row
 * differs, so the other tests narrow it down: order and uniqueness, lookup by name and by row, the
 * gaps in the numbering, and the rows of two regular blocks. They share nothing but the read-only
 * table behind Table().
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Sha256.h"
#include "catalogue/ServiceCodeTable.h"

namespace {

const TServiceCodeTable& Table() { return TServiceCodeTable::Builtin(); }

TEST(Sha256, KnownDigests)
{
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 1000 bytes make 15 full 64-byte blocks and a rest of 40, so this case carries the hash state
    // from block to block, which "abc" does not.
    EXPECT_EQ(Sha256Hex(std::string(1000, 'a')), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

TEST(ServiceCodeTable, WholeTableMatchesPinnedDigest)
{
    // The count is asserted before the digest, so a missing or extra row is reported as a number
    // and not just as a different hash.
    ASSERT_EQ(Table().Rows().size(), 1853u);
    std::string dump;
    // The digest covers exactly this form in table order: code, tab, name, newline. Another form
    // gives another digest even when the rows stay the same.
    for (const auto& row : Table().Rows()) dump += row.Code + "\t" + row.Name + "\n";
    EXPECT_EQ(Sha256Hex(dump), "bd65265eeca2320828f82c906edb613db6162d96de59a3bdd8cb99b11160104a");
}

TEST(ServiceCodeTable, CodesAscendAndCodesAndNamesAreUnique)
{
    std::set<std::string> names;
    std::string previous;
    for (const auto& row : Table().Rows()) {
        ASSERT_EQ(row.Code.size(), 6u) << row.Code;
        EXPECT_EQ(row.Code.substr(0, 2), "11");
        // Codes of one length compare as strings just as they do as numbers. Strictly greater also
        // rules out a repeated code, and the empty start value lets the first row pass.
        EXPECT_GT(row.Code, previous);
        previous = row.Code;
        EXPECT_TRUE(names.insert(row.Name).second) << row.Name;
    }
}

struct NameCase {
    const char* name;
    int row;
    const char* code;
};

TEST(ServiceCodeTable, IndexOfNameAndCodeAt)
{
    const NameCase cases[] = {
        {"身体介護1", 0, "111111"},
        {"身体介護1･3級･2人", 9, "111141"},
        {"身体介護3･2人･夜朝", 28, "111322"},
        {"身体1･事Ⅰ", 108, "112001"},
        {"身2生3･深夜･事Ⅲ", 1058, "112999"},
        {"身2生3･2人･事Ⅲ", 1059, "113000"},
        {"身9生3･3級･2人･深夜･事Ⅲ", 1403, "113368"},
        {"緊急時訪問介護加算", 1404, "114000"},
        {"訪問介護初回加算", 1405, "114001"},
        {"身体3生活1", 1478, "116111"},
        {"身体3生活2", 1490, "116123"},
        {"身体9生活3･3級･2人･深夜", 1729, "116746"},
        {"生活援助2･3級", 1736, "117231"},
        {"特別地域訪問介護加算", 1754, "118000"},
        {"訪問介護小規模事業所加算", 1827, "118100"},
        {"訪問介護中山間地域等提供加算", 1828, "118110"},
        {"通院等乗降介助･3級･深夜･事Ⅲ", 1852, "118183"},
        // Whole names only, exact characters only.
        {"身体介護1･事Ⅰ", -1, ""},
        {"身体介護1･2人･3級", -1, ""},
        {"身体介護", -1, ""},
        {"", -1, ""},
        {"身体介護1 ", -1, ""},
        {" 身体介護1", -1, ""},
        {"身体介護１", -1, ""},       // full-width digit
        {"身体介護1・夜朝", -1, ""},  // full-width middle dot U+30FB
        {"身体1･事I", -1, ""},        // Latin I for the Roman numeral
        {"身体1･事ⅰ", -1, ""},        // small Roman numeral: only ASCII case folds
        {"通院等乗降介助･2人", -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Table().IndexOfName(c.name), c.row);
        // The row found goes straight into CodeAt, so a refused name passes through -1 and must
        // come out as the empty string.
        EXPECT_EQ(Table().CodeAt(Table().IndexOfName(c.name)), c.code);
    }
}

TEST(ServiceCodeTable, CodeAtOutsideTableIsEmpty)
{
    // 1853 is the first index past the end, since the rows run from 0 to 1852.
    for (int index : {-1, -2, 1853, 100000}) EXPECT_EQ(Table().CodeAt(index), "") << index;
    EXPECT_EQ(Table().CodeAt(1852), "118183");
}

// The row must lie inside the table: CodeAt gives an empty string outside it, and std::stoi throws
// on that.
int CodeNumber(int row) { return std::stoi(Table().CodeAt(row)); }

TEST(ServiceCodeTable, ShortHeadCounterSkipsOnlyTheUnissuedValues)
{
    // Rows 108..1403 are numbered by one counter; consecutive rows differ by
    // one except across the 72 values that were never issued.
    std::set<int> skipped;
    for (int row = 109; row <= 1403; ++row) {
        // Collects the values strictly between two neighbours: 112210 followed by 112214 adds
        // 112211, 112212 and 112213, while codes that differ by one add nothing.
        for (int v = CodeNumber(row - 1) + 1; v < CodeNumber(row); ++v) skipped.insert(v);
    }
    std::set<int> expected;
    // Eight values of h with 6 tails give 48, and the two below with 12 tails give 24, together
    // 72. The ends of the range agree: 113368 - 112001 is 1367 for 1295 steps between rows, which
    // leaves 72.
    for (int h = 2; h <= 9; ++h)
        for (int tail : {11, 12, 13, 21, 22, 23}) expected.insert(112000 + 100 * h + tail);
    for (int h = 2; h <= 3; ++h)
        for (int tail : {11, 12, 13, 21, 22, 23, 31, 32, 33, 41, 42, 43}) expected.insert(113000 + 100 * h + tail);
    EXPECT_EQ(skipped, expected);
    EXPECT_EQ(skipped.size(), 72u);

    EXPECT_EQ(Table().CodeAt(Table().IndexOfName("身5生1･2人･深夜･事Ⅰ")), "112210");
    EXPECT_EQ(Table().CodeAt(Table().IndexOfName("身5生1･3級･事Ⅰ")), "112214");
}

TEST(ServiceCodeTable, FirstCodeOfEach48RowRun)
{
    // First codes of neighbouring runs can lie more than 48 apart: 112193 to 112247 is 54, because
    // six unissued values fall inside that run.
    const char* firstCodes[9][3] = {
        {"112001", "112451", "112907"}, {"112049", "112499", "112961"}, {"112097", "112553", "113009"},
        {"112145", "112601", "113057"}, {"112193", "112655", "113105"}, {"112247", "112703", "113153"},
        {"112295", "112757", "113201"}, {"112349", "112805", "113261"}, {"112397", "112859", "113309"},
    };
    const char* levels[3] = {"Ⅰ", "Ⅱ", "Ⅲ"};
    for (int n = 1; n <= 9; ++n) {
        for (int level = 0; level < 3; ++level) {
            // Nine runs of 48 rows make the 432 rows of a level. For n = 2 and level = 1 this
            // gives 108 + 432 + 48 = 588, whose code is 112499.
            const int row = 108 + level * 432 + (n - 1) * 48;
            SCOPED_TRACE(testing::Message() << "N " << n << " level " << level + 1);
            EXPECT_EQ(Table().CodeAt(row), firstCodes[n - 1][level]);
            EXPECT_EQ(Table().Rows()[static_cast<std::size_t>(row)].Name,
                      "身体" + std::to_string(n) + "･事" + levels[level]);
        }
    }
}

TEST(ServiceCodeTable, BoardingAssistanceRows)
{
    // Four groups of six rows. The codes jump between groups and also inside the first and the
    // last one, as from 118173 to 118181, so they are listed and not computed.
    const NameCase rows[] = {
        {"通院等乗降介助", 1829, "118111"},
        {"通院等乗降介助･夜朝", 1830, "118112"},
        {"通院等乗降介助･深夜", 1831, "118113"},
        {"通院等乗降介助･3級", 1832, "118121"},
        {"通院等乗降介助･3級･夜朝", 1833, "118122"},
        {"通院等乗降介助･3級･深夜", 1834, "118123"},
        {"通院等乗降介助･事Ⅰ", 1835, "118131"},
        {"通院等乗降介助･夜朝･事Ⅰ", 1836, "118132"},
        {"通院等乗降介助･深夜･事Ⅰ", 1837, "118133"},
        {"通院等乗降介助･3級･事Ⅰ", 1838, "118134"},
        {"通院等乗降介助･3級･夜朝･事Ⅰ", 1839, "118135"},
        {"通院等乗降介助･3級･深夜･事Ⅰ", 1840, "118136"},
        {"通院等乗降介助･事Ⅱ", 1841, "118151"},
        {"通院等乗降介助･夜朝･事Ⅱ", 1842, "118152"},
        {"通院等乗降介助･深夜･事Ⅱ", 1843, "118153"},
        {"通院等乗降介助･3級･事Ⅱ", 1844, "118154"},
        {"通院等乗降介助･3級･夜朝･事Ⅱ", 1845, "118155"},
        {"通院等乗降介助･3級･深夜･事Ⅱ", 1846, "118156"},
        {"通院等乗降介助･事Ⅲ", 1847, "118171"},
        {"通院等乗降介助･夜朝･事Ⅲ", 1848, "118172"},
        {"通院等乗降介助･深夜･事Ⅲ", 1849, "118173"},
        {"通院等乗降介助･3級･事Ⅲ", 1850, "118181"},
        {"通院等乗降介助･3級･夜朝･事Ⅲ", 1851, "118182"},
        {"通院等乗降介助･3級･深夜･事Ⅲ", 1852, "118183"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Table().Rows()[static_cast<std::size_t>(r.row)].Name, r.name) << r.row;
        EXPECT_EQ(Table().CodeAt(r.row), r.code) << r.row;
    }
}

}  // namespace
