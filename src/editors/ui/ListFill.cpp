/*
 * Turns table rows into combo and list entries carrying their code as an int, and finds a combo
 * entry again by that number; both directions read it through LeadingNumber, so codes match by
 * value, not spelling.
 */
#include "editors/ui/ListFill.h"

#include <QComboBox>
#include <QListWidget>
#include <QVariant>
#include <algorithm>
#include <limits>

#include "model/LeadingNumber.h"

namespace qm740 {

namespace {

// Item data is an int: a code too large for one is held at the int's limit
// rather than wrapped into an unrelated value.
int CodeItemData(std::string_view code) {
    const double value = LeadingNumber(code);
    // Both limits are tested before the cast, because converting a double outside int's range is
    // undefined; within it the cast drops any fraction.
    if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

void FillList(QComboBox* combo, const ListTable& table) {
    for (const auto& row : table.Rows())
        combo->addItem(QString::fromStdString(row.text), QVariant(CodeItemData(row.code)));
}

void FillList(QListWidget* list, const ListTable& table) { FillList(list, table, table.Count()); }

void FillList(QListWidget* list, const ListTable& table, std::size_t lastRow) {
    lastRow = std::min(lastRow, table.Count());
    for (std::size_t row = 1; row <= lastRow; ++row) {
        const ListRow& r = table.Row(row);
        // Passing the list as parent appends the item and gives the list ownership, so no addItem
        // follows.
        auto* item = new QListWidgetItem(QString::fromStdString(r.text), list);
        item->setData(Qt::UserRole, QVariant(CodeItemData(r.code)));
    }
}

void SelectComboByItemData(QComboBox* combo, std::string_view text) {
    const double wanted = LeadingNumber(text);
    for (int i = 0; i < combo->count(); ++i) {
        // Compared as doubles with `wanted` unclamped: 3000000000 does not match an entry held at
        // 2147483647.
        if (combo->itemData(i).toDouble() == wanted) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

}  // namespace qm740
