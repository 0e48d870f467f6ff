/*
 * Checks that text becomes a number only as a whole, so 640px and nan are refused, and that whole
 * numbers are written without a decimal point.
 */
#include "model/WindowSettings.h"

#include <gtest/gtest.h>

namespace qm740 {
namespace {

TEST(WholeTextAsNumberTest, WholeTextOnly) {
    EXPECT_EQ(WholeTextAsNumber("640"), 640.0);
    EXPECT_EQ(WholeTextAsNumber("-20"), -20.0);
    EXPECT_FALSE(WholeTextAsNumber(""));
    EXPECT_FALSE(WholeTextAsNumber("640px"));
    EXPECT_FALSE(WholeTextAsNumber("nan"));
    EXPECT_EQ(GeometryValueText(640), "640");
    EXPECT_EQ(GeometryValueText(-8), "-8");
    EXPECT_EQ(GeometryValueText(15.5), "15.5");
}

}  // namespace
}  // namespace qm740
