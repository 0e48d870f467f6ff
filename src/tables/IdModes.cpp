/*
 * Lists the announcement modes that go with an ID and finds the row of a stored mode number. The
 * list is a static table built on first use.
 */
#include "tables/IdModes.h"

#include "tables/LookupText.h"

namespace qm740 {

const ListTable& IdModes() {
    // Row 11 has two blanks after "Time": that is how the window has always
    // shown it.
    static const ListTable table({
        {"None Selected", "0"},
        {"Good M/A/E Before ID", "1"},
        {"Good M/A/E After ID", "2"},
        {"Time Before ID", "3"},
        {"Time After ID", "4"},
        {"Good M/A/E & Time Before ID", "5"},
        {"Good M/A/E & Time After ID", "6"},
        {"Good M/A/E Before & Time After ID", "7"},
        {"Time Before & Good M/A/E After ID", "8"},
        {"Time & Good M/A/E Before ID", "9"},
        {"Time  & Good M/A/E After ID", "10"},
        {"Random Rotation", "11"},
    });
    return table;
}

void InitIdModes() { (void)IdModes(); }

int IdModeIndex(std::string_view code) {
    // Trimming lets " 10 " find row 11. An empty key needs no test of its own, because no row has
    // an empty code and the walk ends in -1.
    const std::string key = LookupForm(code);
    const auto& rows = IdModes().Rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (UpperAscii(rows[i].code) == key) return static_cast<int>(i + 1);
    return -1;
}

}  // namespace qm740
