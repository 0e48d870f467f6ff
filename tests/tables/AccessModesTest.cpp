/*
 * Pins the two access-mode rows in order and checks that a code is found only by its exact text,
 * giving a row number counted from 1, or -1 for no match.
 */
#include "tables/AccessModes.h"

#include <gtest/gtest.h>

#include <string>

namespace qm740 {
namespace {

TEST(AccessModesTest, CarrierThenToneAndCarrier) {
    InitAccessModes();
    EXPECT_EQ(AccessModes().Rows(), (std::vector<ListRow>{{"Carrier", "0"}, {"Tone & Carrier", "1"}}));
}

TEST(AccessModesTest, LookupComparesTheCodeExactly) {
    const struct {
        std::string code;
        int row;
    } cases[] = {{"0", 1}, {"1", 2}, {"2", -1}, {" 1", -1}, {"01", -1}, {"", -1}, {"Carrier", -1}};
    for (const auto& c : cases) EXPECT_EQ(AccessModeIndex(c.code), c.row) << "code '" << c.code << "'";
}

}  // namespace
}  // namespace qm740
