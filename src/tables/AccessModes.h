#pragma once
#include <string_view>

#include "tables/ListTable.h"

namespace qm740 {

// How a port's receiver grants access: ("Carrier", "0"), ("Tone & Carrier", "1").
const ListTable& AccessModes();
void InitAccessModes();
// 1 for "0", 2 for "1", -1 for any other text (compared exactly).
int AccessModeIndex(std::string_view code);

}  // namespace qm740
