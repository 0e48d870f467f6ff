/*
 * Keeps every port set in one master table and works out from it which rows a field may offer.
 * PortChoiceRows alone decides that for a mode; the combo list and the value search both go
 * through it, so they cannot disagree.
 */
#include "tables/PortChoices.h"

namespace qm740 {

const ListTable& PortChoices() {
    // PortChoiceRows names these rows by position, counted from 1, so their order must not change.
    static const ListTable table({{"Port 1", "1"},
                                  {"Port 2", "2"},
                                  {"Port 3", "3"},
                                  {"Ports 1 & 2", "12"},
                                  {"Ports 1 & 3", "13"},
                                  {"Ports 2 & 3", "23"},
                                  {"All Ports", "123"},
                                  {"None", "0"},
                                  {"None", "99"}});
    return table;
}

void InitPortChoices() { (void)PortChoices(); }

std::vector<std::size_t> PortChoiceRows(int mode) {
    std::vector<std::size_t> rows{1, 2, 3, 4, 5, 6, 7};
    if (mode == kPortChoicesNoneZero) rows.push_back(8);
    if (mode == kPortChoicesNone99) rows.push_back(9);
    return rows;
}

const ListTable& PortChoiceList(int mode) {
    static const auto build = [](int m) {
        std::vector<ListRow> rows;
        for (const std::size_t row : PortChoiceRows(m)) rows.push_back(PortChoices().Row(row));
        return ListTable(std::move(rows));
    };
    // The first call builds all three lists; being static, they outlive the returned references.
    static const ListTable noNone = build(kPortChoicesNoNone), noneZero = build(kPortChoicesNoneZero),
                           none99 = build(kPortChoicesNone99);
    if (mode == kPortChoicesNoneZero) return noneZero;
    if (mode == kPortChoicesNone99) return none99;
    return noNone;
}

int PortChoiceIndex(std::string_view value, int mode) {
    // The mode limits the match: "99" gives 9 in mode 3 but -1 in mode 2. The result counts master
    // rows, so that "None" is 9 here though it stands eighth in its combo list.
    for (const std::size_t row : PortChoiceRows(mode))
        if (PortChoices().Row(row).code == value) return static_cast<int>(row);
    return -1;
}

}  // namespace qm740
