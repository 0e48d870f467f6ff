/*
 * Builds a window caption from a file name with the program version held fixed, and pins where a
 * path stops being shown whole.
 */
#include "shell/core/Caption.h"

#include <gtest/gtest.h>

namespace qm740 {
namespace {

std::string CaptionFor(const std::string& file) {
    Configuration config;
    config.ProgramVersion = "7.652";
    config.DatFileName = file;
    return fGetCaption(config);
}

TEST(CaptionTest, NoFileEndsInTwoBlanks) { EXPECT_EQ(CaptionFor(""), "Velmar MVK Programmer  7.652  "); }

TEST(CaptionTest, PathOfFortyCharactersShowsWhole) {
    const std::string path = "C:\\Program Files\\QM740\\Data\\repeater.dat";
    ASSERT_EQ(path.size(), 40u);
    EXPECT_EQ(CaptionFor(path), "Velmar MVK Programmer  7.652  " + path);
}

TEST(CaptionTest, LongerPathShowsOnlyTheFileName) {
    // One character more than the path above, so 40 is the last length shown whole and 41 the
    // first cut to the name.
    const std::string path = "C:\\Program Files\\QM740\\Data\\repeater1.dat";
    ASSERT_EQ(path.size(), 41u);
    EXPECT_EQ(CaptionFor(path), "Velmar MVK Programmer  7.652  repeater1.dat");
    EXPECT_EQ(CaptionFor("/home/operator/controllers/site-north/repeater.dat"),
              "Velmar MVK Programmer  7.652  repeater.dat");
}

TEST(CaptionTest, LengthCountsCharactersNotBytes) {
    // 40 characters, more bytes: still shown whole.
    const std::string path = "/home/jos\xC3\xA9/qm740/data/the-repeater-1.dat";
    // The accented letter takes two bytes in UTF-8, giving 41 bytes; a limit counted in bytes
    // would cut this path.
    ASSERT_GT(path.size(), 40u);
    EXPECT_EQ(CaptionFor(path), "Velmar MVK Programmer  7.652  " + path);
}

}  // namespace
}  // namespace qm740
