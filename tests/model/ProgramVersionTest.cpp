#include "model/ProgramVersion.h"

#include <gtest/gtest.h>

namespace qm740 {
namespace {

TEST(ProgramVersionTest, VersionStringsOfSevenSixFiftyTwo) {
    const VersionNumbers v{7, 6, 52};
    EXPECT_EQ(ProgramVersionText(v), "7.652");
    EXPECT_EQ(ProgramFirmwareText(v), "76");
    EXPECT_EQ(VersionLabel(v), "Version 7.6.52");
    EXPECT_EQ(HelpFileName(v), "MVK_Programmer7_652.chm");
    // A two-digit minor keeps its digits; a revision below ten is not padded.
    EXPECT_EQ(ProgramVersionText({8, 10, 3}), "8.103");
    EXPECT_EQ(ProgramFirmwareText({8, 10, 3}), "810");
}

}  // namespace
}  // namespace qm740
