#pragma once
#include <string_view>

#include "tables/ListTable.h"

namespace qm740 {

// Radio types of the remote base. There is no code "6", so from row 6 on the
// row is not the code.
const ListTable& RadioTypeTable();
// Yaesu models; only radio type "3" (Yaesu) uses one.
const ListTable& YaesuModelTable();
// Builds both tables.
void InitRadioTypes();

// Row whose code equals the text exactly ("03" and " 3" match nothing); -1
// for the empty text or no match.
int RadioTypeIndex(std::string_view text);
int YaesuModelIndex(std::string_view text);

// Checks of one remote base memory; 0 valid, 8 invalid.
// Frequency digits: one or more of "0" to "9", any length; the memory number
// plays no part.
int IsAllDigits(std::string_view text, int memoryNumber);
// CTCSS code 0-49, CTCSS mode 0-2 and radio mode 1-5, leading zeros
// allowed. "NONE" marks an unused memory and is allowed only above memory 10.
int ValidateCtcssCode(std::string_view text, int memoryNumber);
int ValidateCtcssMode(std::string_view text, int memoryNumber);
int ValidateRadioMode(std::string_view text, int memoryNumber);

}  // namespace qm740
