#pragma once
#include <cstddef>
#include <string_view>

#include "tables/ListTable.h"

namespace qm740 {

// The macro function table: 966 rows of (description, function number as
// text); separator rows hold an empty number.
const ListTable& MacroFunctions();
void InitMacroFunctions();

// Rows 952-966 are "Call Macro 91" .. "Call Macro 105", which only a
// controller with the external EEPROM has; without it the editor's list
// stops after row 951 ("990 Call Macro 90").
inline constexpr std::size_t kMacroFunctionRowsWithoutEeprom = 951;

// The working list the dat reader and the macro editor check against: a copy
// of every row of the table, refreshed at the start of every dat load.
void LoadMacroFunctionList(ListTable& workingList);

// The first row of the working list whose number equals `value` exactly
// ("05", "5.0" and " 5" find nothing); -1 when none does. All rows count,
// whatever the EEPROM option, and the empty text meets the first separator
// row (row 7).
int MacroFunctionRow(const ListTable& functionList, std::string_view value);

}  // namespace qm740
