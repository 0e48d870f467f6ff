/*
 * Checks the rules for a macro written as function numbers with blanks between them: normalizing,
 * validating, counting bytes, describing and inserting at a caret. The validator and the
 * description take the function list as an argument, so a small one stands in for the full table.
 * NONE STORED marks an empty macro; the validator accepts it only in capitals, the form that
 * normalizing produces.
 */
#include "tables/MacroTextRules.h"

#include <gtest/gtest.h>

#include <string>

#include "tables/CaretTextPrinter.h"

namespace qm740 {
namespace {

// A few rows shaped like the real function list, separator row included.
ListTable SmallFunctionList() {
    // The row with the empty code matters: a doubled blank leaves an empty part in the text, and
    // that part is looked up like any other.
    return ListTable({{"1 Port 1 Carrier & Tone Access", "1"},
                      {"5 Port 2 Carrier Only Access", "5"},
                      {" ", ""},
                      {"126 Play DVR Track 1", "126"},
                      {"901 Call Macro 1", "901"},
                      {"999 Call Macro 99", "999"},
                      {"1005 Call Macro 105", "1005"}});
}

struct RuleTextCase {
    std::string text;
    std::string expected;
};

// A marker is recognized only as the whole text, in any case and with outer blanks ignored;
// otherwise blank runs shrink to one.
TEST(NormalizeMacroText, MarkersAndBlankRuns) {
    const RuleTextCase cases[] = {
        {"", "NONE STORED"},
        {"    ", "NONE STORED"},
        {"none", "NONE STORED"},
        {"nOnE", "NONE STORED"},
        {"  None Stored  ", "NONE STORED"},
        {"NONE STORED", "NONE STORED"},
        {"  5   126  7 ", "5 126 7"},
        {"126", "126"},
        {"NONE 5", "NONE 5"},  // neither empty nor a marker
        {"05  abc", "05 abc"},  // parts are not checked or recased
    };
    for (const auto& c : cases) EXPECT_EQ(NormalizeMacroText(c.text), c.expected) << '"' << c.text << '"';
}

struct ResultCase {
    std::string text;
    int expected;
};

TEST(ValidateMacroFunctions, KnownNumbersOnly) {
    const auto list = SmallFunctionList();
    const ResultCase cases[] = {
        {"NONE STORED", 0},
        {"none stored", 8},
        {"", 8},
        {"126 5 901", 0},
        {"999", 0},
        {"255", 8},
        {"05", 8},       // no leading zeros
        {"126 700", 8},  // the unknown number need not come first
        {"126  5", 0},   // the empty part matches the separator row
        {" 5", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ValidateMacroFunctions(c.text, list), c.expected) << '"' << c.text << '"';
}

// "126  5" splits into "126", an empty part and "5", so the same text passes or fails with the
// list it is checked against.
TEST(ValidateMacroFunctions, EmptyPartNeedsASeparatorRowInTheList) {
    const ListTable noSeparator({{"5 Port 2 Carrier Only Access", "5"}, {"126 Play DVR Track 1", "126"}});
    EXPECT_EQ(ValidateMacroFunctions("126 5", noSeparator), 0);
    EXPECT_EQ(ValidateMacroFunctions("126  5", noSeparator), 8);
}

TEST(ValidateMacroFunctions, EmptyListKnowsNothing) {
    EXPECT_EQ(ValidateMacroFunctions("5", ListTable()), 8);
    EXPECT_EQ(ValidateMacroFunctions("NONE STORED", ListTable()), 0);
}

// Numbers up to 255 cost 1 byte, up to 510 2, up to 765 3, up to 1020 4, and higher ones 5. So
// "126 5 901" costs 1 + 1 + 4 = 6. Zero, negative and oversized numbers cost 5, but a part that is
// no number costs nothing.
TEST(MacroByteCount, CostPerFunctionNumber) {
    const ResultCase cases[] = {
        {"NONE STORED", 0},
        {"", 0},
        {"   ", 0},
        {"5", 1},
        {"255 256", 3},
        {"510 511", 5},
        {"765 766", 7},
        {"1020 1021", 9},
        {"0", 5},
        {"-3", 5},
        {"abc", 0},
        {"126 5 901", 6},
        {"5  5 ", 2},  // empty parts cost nothing
        {"99999999999999999999999", 5},
    };
    for (const auto& c : cases) EXPECT_EQ(MacroByteCount(c.text), c.expected) << '"' << c.text << '"';
}

TEST(MacroByteCount, FifteenOneByteFunctionsReachTheLimitOfTheFirstMacros) {
    std::string text = "1";
    for (int i = 1; i < 15; ++i) text += " 1";
    EXPECT_EQ(MacroByteCount(text), 15);
    EXPECT_EQ(MacroByteCount(text + " 1"), 16);
}

// The text is looked up part by part, so NONE STORED gives two errors, one for each word.
TEST(DescribeMacro, SpellsOutEachFunction) {
    const auto list = SmallFunctionList();
    const RuleTextCase cases[] = {
        {"", ""},
        {"NONE", ""},
        {"none", ""},
        {"None Selected", ""},
        {"700", "***ERROR*** | "},
        // A one-digit number loses the blank after it, longer ones keep it.
        {"5 126 700", "Port 2 Carrier Only Access |  Play DVR Track 1 | ***ERROR*** | "},
        {"1005", " Call Macro 105 | "},
        {"5  126", "Port 2 Carrier Only Access |  Play DVR Track 1 | "},
        // Callers keep the tooltip of an empty macro empty themselves.
        {"NONE STORED", "***ERROR*** | ***ERROR*** | "},
    };
    for (const auto& c : cases) EXPECT_EQ(DescribeMacro(c.text, list), c.expected) << '"' << c.text << '"';
}

struct InsertCase {
    CaretText box;
    CaretText expected;
};

// A marker is cleared first, whatever the caret and selection. Otherwise the selection goes and
// the number gets its own blanks: "5 7 9" with "7 " selected becomes "5 " + " 126 " + "9", caret
// 7. The blank after it is left out only when the caret itself stood at the end of a filled box.
TEST(InsertMacroFunctionAtCursor, PlacesTheNumberAsItsOwnEntry) {
    const InsertCase cases[] = {
        {{"", 0, 0}, {"126 ", 4, 0}},
        {{"5 7", 1, 0}, {"5 126  7", 6, 0}},
        {{"5 7", 3, 0}, {"5 7 126", 7, 0}},
        {{"5 7", 0, 1}, {"126  7", 4, 0}},
        {{"5 7 9", 2, 2}, {"5  126 9", 7, 0}},
        {{"NONE STORED", 5, 3}, {"126 ", 4, 0}},
        {{" NONE ", 6, 0}, {"126 ", 4, 0}},
        {{"5 7", 99, 4}, {"5 7 126", 7, 0}},  // a caret past the end is the end
        {{"5 7", 1, 99}, {"5 126 ", 6, 0}},   // a selection past the end stops there
    };
    for (const auto& c : cases) {
        // The comparison prints only the result and the expected box, so the trace adds the box
        // that went in.
        SCOPED_TRACE('"' + c.box.text + "\" caret " + std::to_string(c.box.caret));
        EXPECT_EQ(InsertMacroFunctionAtCursor(c.box, "126"), c.expected);
    }
}

}  // namespace
}  // namespace qm740
