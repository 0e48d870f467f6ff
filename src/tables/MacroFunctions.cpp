/*
 * Expands the compact group entries into the full macro function table and serves it as one static
 * list. The first call to MacroFunctions does the expansion; later calls return the same object.
 * Lookups run on a list the caller passes in, normally the working copy filled from that table.
 */
#include "tables/MacroFunctions.h"

#include <string>

#include "tables/MacroFunctionGroups.h"

namespace qm740 {

namespace detail {

std::vector<ListRow> BuildMacroFunctionRows() {
    const auto entries = MacroFunctionEntries();

    // A first pass adds up the rows, with both ends of a code range included, so the vector is
    // allocated once.
    std::size_t count = 0;
    for (const MacroFunctionEntry& entry : entries)
        count += entry.firstCode == 0 ? static_cast<std::size_t>(entry.blankRows)
                                      : static_cast<std::size_t>(entry.lastCode - entry.firstCode + 1);

    std::vector<ListRow> rows;
    rows.reserve(count);
    for (const MacroFunctionEntry& entry : entries) {
        if (entry.firstCode == 0) {
            // A blank row shows one blank and has no number: the macro editor
            // gives it item data 0 and lookups of real numbers never hit it.
            for (int i = 0; i < entry.blankRows; ++i) rows.push_back({" ", ""});
            continue;
        }
        for (int code = entry.firstCode; code <= entry.lastCode; ++code) {
            // The number is kept as its own string because it serves twice, as the start of the
            // text and as the row's code.
            std::string number = std::to_string(code);
            std::string text = number;
            text += ' ';
            text += entry.before;
            if (entry.firstNumber != 0) {
                // The printed number keeps step with the code: a run starting at code 20 with
                // firstNumber 1 shows 3 for code 22.
                text += std::to_string(entry.firstNumber + (code - entry.firstCode));
                text += entry.after;
            }
            rows.push_back({std::move(text), std::move(number)});
        }
    }
    return rows;
}

}  // namespace detail

const ListTable& MacroFunctions() {
    static const ListTable table(detail::BuildMacroFunctionRows());
    return table;
}

void InitMacroFunctions() { (void)MacroFunctions(); }

// Assignment copies the rows and both indexes, so later changes to the working list leave the
// shared table alone.
void LoadMacroFunctionList(ListTable& workingList) { workingList = MacroFunctions(); }

int MacroFunctionRow(const ListTable& functionList, std::string_view value) { return functionList.IndexOfCode(value); }

}  // namespace qm740
