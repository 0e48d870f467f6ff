#pragma once
#include <cstddef>
#include <string_view>

#include "tables/ListTable.h"

class QComboBox;
class QListWidget;

namespace qm740 {

// Appends every row of the table in row order: the row's text as the entry,
// the numeric value of its code as the entry's item data (Qt::UserRole, an
// int; a code that does not start with a number carries 0). The box is not
// emptied first and nothing is selected.
void FillList(QComboBox* combo, const ListTable& table);
void FillList(QListWidget* list, const ListTable& table);
// The same for rows 1..lastRow only (all rows when the table is shorter).
void FillList(QListWidget* list, const ListTable& table, std::size_t lastRow);

// Selects the first entry whose item data equals the numeric value of `text`
// (its leading number; 0 when it has none, the empty text included). When no
// entry matches, or the combo is empty, the selection stays as it was.
void SelectComboByItemData(QComboBox* combo, std::string_view text);

}  // namespace qm740
