#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "tables/ListTable.h"

namespace qm740 {

// Port sets coded as the digits of their ports in ascending order: rows 1-7
// "1" .. "123"; row 8 "None" coded "0" and row 9 "None" coded "99".
const ListTable& PortChoices();
void InitPortChoices();

// Which "None" a port set field offers:
//   1: none at all (ports allowed to run a macro);
//   2: row 8, "0" (ports allowed to use the autopatch);
//   3: row 9, "99" (ports that receive regenerated DTMF).
// Any other mode offers rows 1-7 alone.
inline constexpr int kPortChoicesNoNone = 1;
inline constexpr int kPortChoicesNoneZero = 2;
inline constexpr int kPortChoicesNone99 = 3;

// The rows of PortChoices() a field of that mode offers, in list order.
std::vector<std::size_t> PortChoiceRows(int mode);

// Those rows as a list of their own, for a combo of a field of that mode.
const ListTable& PortChoiceList(int mode);

// The row of PortChoices() whose code equals the value exactly, among the
// rows the mode offers; -1 when none does.
int PortChoiceIndex(std::string_view value, int mode);

}  // namespace qm740
