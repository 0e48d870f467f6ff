/*
 * Pins the twelve ID modes, whose code is one less than their row, and the lookup from code to
 * row.
 */
#include "tables/IdModes.h"

#include <gtest/gtest.h>

#include <string>

namespace qm740 {
namespace {

TEST(IdModesTest, TwelveModesWithTheirNumbers) {
    InitIdModes();
    // The texts are compared exactly, including the two blanks after "Time" in mode 10.
    EXPECT_EQ(IdModes().Rows(), (std::vector<ListRow>{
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
                                }));
}

// Outer blanks are dropped before the comparison, so " 10 " finds row 11. What remains must equal
// a code: "00" is not read as 0, and the inner blank in "1 0" makes it unknown.
TEST(IdModesTest, LookupTrimsTheCode) {
    const struct {
        std::string code;
        int row;
    } cases[] = {{" 10 ", 11}, {"0", 1}, {"11", 12}, {"12", -1}, {"", -1}, {"00", -1}, {"-1", -1}, {"1 0", -1}};
    for (const auto& c : cases) EXPECT_EQ(IdModeIndex(c.code), c.row) << "code '" << c.code << "'";
}

}  // namespace
}  // namespace qm740
