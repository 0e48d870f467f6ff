#pragma once
#include <string>

#include "tables/ListTable.h"

namespace qm740 {

// The numbers first..last as rows whose text and code are the number in
// decimal, zero-padded to at least `width` digits ("05" for minutes).
inline ListTable NumberList(int first, int last, std::size_t width = 1) {
    std::vector<ListRow> rows;
    for (int n = first; n <= last; ++n) {
        std::string digits = std::to_string(n);
        if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
        rows.push_back({digits, digits});
    }
    return ListTable(std::move(rows));
}

}  // namespace qm740
