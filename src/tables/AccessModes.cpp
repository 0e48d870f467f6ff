/*
 * Keeps a fixed two-row list, built on first use, and turns a stored code into its row by exact
 * match.
 */
#include "tables/AccessModes.h"

namespace qm740 {

const ListTable& AccessModes() {
    static const ListTable table({{"Carrier", "0"}, {"Tone & Carrier", "1"}});
    return table;
}

void InitAccessModes() { (void)AccessModes(); }

int AccessModeIndex(std::string_view code) { return AccessModes().IndexOfCode(code); }

}  // namespace qm740
