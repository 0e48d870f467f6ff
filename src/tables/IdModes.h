#pragma once
#include <string_view>

#include "tables/ListTable.h"

namespace qm740 {

// What the controller says around an identification: 12 rows, codes "0" to
// "11" (the ID mode number stored under ID1Extras..ID3Extras).
const ListTable& IdModes();
void InitIdModes();
// Row 1-12 of the code, compared with blanks trimmed and upper-cased; -1
// when no row carries it.
int IdModeIndex(std::string_view code);

}  // namespace qm740
