#pragma once
#include <string_view>

#include "tables/ListTable.h"

namespace qm740 {

// Macros 91 to 105 live in the external EEPROM; without it the controller
// has macros 1 to 90.
int HighestMacroNumber(bool hasEeprom);
// "1" .. "90", or "1" .. "105" with the external EEPROM.
const ListTable& MacroNumbers(bool hasEeprom);
// "NONE" coded "0", then the macro numbers: a list that may choose no macro.
const ListTable& MacroNumbersWithNone(bool hasEeprom);
// "1", "2", "3".
const ListTable& PortNumbers();

// The macro subset: six characters, the first and the last macro number in
// three digits each, both 1-105, first not above last. 0 valid, 8 invalid.
int ValidateMacroRange(std::string_view text);

}  // namespace qm740
