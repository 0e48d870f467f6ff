#pragma once
#include "editors/ListTable.h"

namespace qm740 {

// The macro function table: 966 rows of (description, function number as
// text); separator rows hold an empty number.
const ListTable& MacroFunctions();
void InitMacroFunctions();

// The working list the dat reader and the macro editor check against: a copy
// of every row of the table, refreshed at the start of every dat load.
void LoadMacroFunctionList(ListTable& workingList);

}  // namespace qm740
