#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "tables/ListTable.h"

// The inside of the macro function table, open to its tests and benchmarks.
// Everyone else reads the finished table through MacroFunctions().
namespace qm740::detail {

// One entry of the compact description of the table. Either a run of
// functions firstCode..lastCode, whose descriptions are `before`, a number
// that starts at firstNumber and rises by one with the code, and `after`; or,
// with firstNumber 0, a single function whose whole description is `before`;
// or, with firstCode 0, the end of a group, followed by `blankRows` blank rows.
struct MacroFunctionEntry {
    int firstCode = 0;
    int lastCode = 0;
    std::string_view before;
    int firstNumber = 0;
    std::string_view after;
    int blankRows = 0;
};

// The groups of related functions, in the order of the table.
std::span<const MacroFunctionEntry> MacroFunctionEntries();

// Expands the entries into the rows of the table: "<code> <description>" with
// the code as text, and " " with an empty code for a blank row.
std::vector<ListRow> BuildMacroFunctionRows();

}  // namespace qm740::detail
