/*
 * Checks the long list of macro functions against a reference file and against rules counted out
 * in the tests themselves. The list holds numbered functions in ascending order, with blank rows
 * between groups, so a function's row is usually higher than its number. Lookups run on a working
 * list that LoadMacroFunctionList must fill first; until then they find nothing. Rows count from
 * 1, and -1 means that no row has the code.
 */
#include "tables/MacroFunctions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestData.h"
#include "tables/MacroFunctionGroups.h"

namespace qm740 {
namespace {

struct ExpectedRow {
    int row = 0;
    ListRow content;
};

// tests/data/macro_functions.tsv: a header line, then "row<TAB>text<TAB>code"
// per row, blanks kept exactly (a blank row is "n<TAB> <TAB>").
std::vector<ExpectedRow> ReadExpectedRows() {
    // Binary mode keeps the bytes as they stand, so that texts with trailing or doubled blanks are
    // compared exactly.
    std::ifstream in(TestDataPath("macro_functions.tsv"), std::ios::binary);
    EXPECT_TRUE(in) << "cannot open macro_functions.tsv";
    std::vector<ExpectedRow> rows;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        const auto firstTab = line.find('\t');
        // On a line without a tab, firstTab is npos and adding 1 wraps to 0. The second search
        // then also finds nothing, so one check on secondTab catches both a missing first and a
        // missing second tab.
        const auto secondTab = line.find('\t', firstTab + 1);
        EXPECT_NE(secondTab, std::string::npos) << "bad line: " << line;
        // EXPECT_NE only records the failure; skipping the line keeps substr and stoi away from
        // positions that do not exist.
        if (secondTab == std::string::npos) continue;
        rows.push_back({std::stoi(line.substr(0, firstTab)),
                        {line.substr(firstTab + 1, secondTab - firstTab - 1), line.substr(secondTab + 1)}});
    }
    return rows;
}

// A blank row is known by its empty code; its text is not empty but a single blank.
bool IsBlank(const ListRow& row) { return row.code.empty(); }

TEST(MacroFunctionsTest, EveryRowMatchesTheReferenceData) {
    const auto expected = ReadExpectedRows();
    const ListTable& table = MacroFunctions();
    ASSERT_EQ(expected.size(), 966u);
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(table.Count(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(expected[i].row, static_cast<int>(i + 1)) << "reference data out of order";
        EXPECT_EQ(table.Row(i + 1).text, expected[i].content.text) << "row " << i + 1;
        EXPECT_EQ(table.Row(i + 1).code, expected[i].content.code) << "row " << i + 1;
    }
}

TEST(MacroFunctionsTest, BlankRowsSeparateEightyEightGroups) {
    const ListTable& table = MacroFunctions();
    std::vector<std::size_t> blankRows;
    for (std::size_t row = 1; row <= table.Count(); ++row) {
        const ListRow& r = table.Row(row);
        if (IsBlank(r)) {
            EXPECT_EQ(r.text, " ") << "row " << row;
            blankRows.push_back(row);
        }
    }
    EXPECT_EQ(blankRows.size(), 88u);
    // The list has 966 rows, and 966 - 88 leaves 878 functions.
    EXPECT_EQ(table.Count() - blankRows.size(), 878u);
    EXPECT_FALSE(IsBlank(table.Row(1)));
    EXPECT_FALSE(IsBlank(table.Row(table.Count())));

    // Exactly one pair of neighbouring blank rows: 616 and 617, after 559.
    std::vector<std::size_t> pairs;
    // A pair is recorded by its first row. Since one pair is doubled, the 88 blank rows make 87
    // separations, and so 88 groups.
    for (std::size_t i = 1; i < blankRows.size(); ++i)
        if (blankRows[i] == blankRows[i - 1] + 1) pairs.push_back(blankRows[i - 1]);
    EXPECT_EQ(pairs, std::vector<std::size_t>{616});
    EXPECT_EQ(table.Row(615).text, "559 Port 3 TX Timer Reset");
    EXPECT_EQ(table.Row(618).text, "560 RSSI (Sig. Strength) Readback");

    // Eighty-seven group ends in the compact description, none after the last.
    const auto entries = detail::MacroFunctionEntries();
    const auto groupEnds =
        std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.firstCode == 0; });
    // An entry with firstCode 0 closes a group. The last group has no such entry, hence the 1
    // added to the 87 counted.
    EXPECT_EQ(groupEnds + 1, 88);
    EXPECT_NE(entries.back().firstCode, 0);
}

TEST(MacroFunctionsTest, FunctionsAscendOnceEachWithTheKnownGaps) {
    const ListTable& table = MacroFunctions();
    std::vector<int> codes;
    for (const ListRow& row : table.Rows()) {
        if (IsBlank(row)) continue;
        codes.push_back(std::stoi(row.code));
        // Writing the number back out must give the same text, which rules out leading zeros and
        // trailing characters that stoi would ignore.
        EXPECT_EQ(std::to_string(codes.back()), row.code) << "code not in plain decimal: " << row.code;
        // rfind with start 0 can match only at the beginning, so this is a prefix test.
        EXPECT_EQ(row.text.rfind(row.code + " ", 0), 0u) << "text does not start with its number: " << row.text;
    }
    std::vector<int> expected;
    for (int code = 1; code <= 1005; ++code) {
        // The gaps are 4 single numbers, 112 from 698 to 809 and 11 from 890 to 900. That leaves
        // 1005 - 127 = 878 codes, the number of rows that are not blank.
        const bool missing = code == 255 || code == 510 || code == 568 || code == 569 ||
                             (code >= 698 && code <= 809) || (code >= 890 && code <= 900);
        if (!missing) expected.push_back(code);
    }
    EXPECT_EQ(codes, expected);
}

struct LookupCase {
    const char* code;
    int row;
};
// GoogleTest finds this by argument type and shows the code as the parameter of a failed case, not
// the bytes of the struct.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.code; }

class MacroFunctionLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(MacroFunctionLookupTest, FindsTheRowOfAnExactCode) {
    // A fresh list for each case keeps the lookups independent of one another.
    ListTable workingList;
    LoadMacroFunctionList(workingList);
    EXPECT_EQ(MacroFunctionRow(workingList, GetParam().code), GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, MacroFunctionLookupTest,
    ::testing::Values(LookupCase{"1", 1}, LookupCase{"126", 143}, LookupCase{"990", 951}, LookupCase{"991", 952},
                    LookupCase{"999", 960}, LookupCase{"1005", 966},
                    // The empty text meets the first blank row.
                    LookupCase{"", 7},
                    // Numbers the controller lacks, and texts that only look like numbers.
                    LookupCase{"255", -1}, LookupCase{"510", -1}, LookupCase{"568", -1}, LookupCase{"569", -1},
                    LookupCase{"700", -1}, LookupCase{"895", -1}, LookupCase{"0", -1}, LookupCase{"1006", -1},
                    LookupCase{"05", -1}, LookupCase{"5.0", -1}, LookupCase{" 5", -1}, LookupCase{"abc", -1}));

TEST(MacroFunctionsTest, CallMacroFunctionsCoverAllHundredAndFiveMacros) {
    const ListTable& table = MacroFunctions();
    EXPECT_EQ(table.Row(951).text, "990 Call Macro 90");
    EXPECT_EQ(table.Row(960).text, "999 Call Macro 99");
    EXPECT_EQ(table.Row(966).text, "1005 Call Macro 105");
    // Macro n is called by function 900 + n. From macro 90 at row 951 the rows run on without a
    // blank one: macro 91 is code 991 at row 952, macro 105 is code 1005 at row 966.
    for (int macro = 91; macro <= 105; ++macro)
        EXPECT_EQ(table.IndexOfCode(std::to_string(900 + macro)), 951 + (macro - 90)) << "macro " << macro;
}

// Irregular blanks are part of the texts, so tidying "Port 1Courtesy" or a trailing blank in the
// table would fail here.
TEST(MacroFunctionsTest, KeepsTheControllersOwnSpacing) {
    const ListTable& table = MacroFunctions();
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"2", "2 Port 2 Carrier & Tone  Access"},
        {"58", "58 Port 1Courtesy Tone 10"},
        {"60", "60 Port 2 Courtesy Tone 2  "},
        {"90", "90 Read ADC Channel 4  "},
        {"122", "122 Unlink Port1 from Port 2"},
        {"334", "334 NOT USED "},
        {"335", "335 NOT USED"},
        {"580", "580 Read ADC Channel 3 HighValue"},
        {"630", "630 Port 1 Next Courtesy Tone 1 "},
        {"689", "689 Port 3 Following Courtesy Tone 10 "},
    };
    for (const auto& [code, text] : cases) {
        const int row = table.IndexOfCode(code);
        // A code not found gives -1, which the cast below would turn into a huge row number, so
        // the test stops here.
        ASSERT_GT(row, 0) << code;
        EXPECT_EQ(table.Row(static_cast<std::size_t>(row)).text, text);
    }
}

TEST(MacroFunctionsTest, LoadingTheWorkingListReplacesWhatItHeld) {
    InitMacroFunctions();
    // The old list is longer than the new one, so rows left over would show in the count. Its code
    // 700 lies in a gap of the real list and could be found only in a stale row.
    ListTable workingList(std::vector<ListRow>(1200, ListRow{"stale", "700"}));
    LoadMacroFunctionList(workingList);
    EXPECT_EQ(workingList.Count(), 966u);
    EXPECT_EQ(workingList.Rows(), MacroFunctions().Rows());
    EXPECT_EQ(workingList.IndexOfCode("700"), -1);

    ListTable small(std::vector<ListRow>{{"5 Port 2 Carrier Only Access", "5"}});
    LoadMacroFunctionList(small);
    EXPECT_EQ(small.Count(), 966u);
    EXPECT_EQ(small.IndexOfCode("5"), 5);
}

TEST(MacroFunctionsTest, WorkingListStartsEmptyAndFindsNothing) {
    ListTable workingList;
    EXPECT_EQ(MacroFunctionRow(workingList, "126"), -1);
    // The empty code finds row 7 in a loaded list, but here there is no blank row to match.
    EXPECT_EQ(MacroFunctionRow(workingList, ""), -1);
    LoadMacroFunctionList(workingList);
    EXPECT_EQ(MacroFunctionRow(workingList, "126"), 143);
}

TEST(MacroFunctionsTest, ListWithoutEepromEndsAtCallMacroNinety) {
    // The shorter list is a leading part of the full one, so the constant is both its length and
    // the row of its last function, 951.
    EXPECT_EQ(MacroFunctions().Row(kMacroFunctionRowsWithoutEeprom).text, "990 Call Macro 90");
    EXPECT_EQ(MacroFunctions().Row(kMacroFunctionRowsWithoutEeprom + 1).text, "991 Call Macro 91");
}

}  // namespace
}  // namespace qm740
