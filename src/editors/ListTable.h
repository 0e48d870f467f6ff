#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qm740 {

// One row of a list table: what a list box shows and the code stored in the
// configuration (always text, exactly as the dat file holds it).
struct ListRow {
    std::string text;
    std::string code;
    friend bool operator==(const ListRow&, const ListRow&) = default;
};

// Rows numbered from 1, as the editors and the dat reader count them.
class ListTable {
public:
    ListTable() = default;
    explicit ListTable(std::vector<ListRow> rows) : rows_(std::move(rows)) {}

    std::size_t Count() const { return rows_.size(); }
    // Row 1..Count(); out of range throws.
    const ListRow& Row(std::size_t row) const { return rows_.at(row - 1); }
    // The row whose code equals `code` exactly (case-sensitive), -1 when none.
    int IndexOfCode(std::string_view code) const {
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].code == code) return static_cast<int>(i + 1);
        return -1;
    }
    const std::vector<ListRow>& Rows() const { return rows_; }

private:
    std::vector<ListRow> rows_;
};

}  // namespace qm740
