/*
 * Exercises a list of file names kept newest first, without duplicates and with room for ten. Push
 * does the ordering, and Remove takes out a single name. Most tests fill the list through With and
 * compare all of Entries, so a wrong order fails as well as a wrong member.
 */
#include "shell/core/RecentFiles.h"

#include <gtest/gtest.h>

namespace qm740 {
namespace {

using Files = std::vector<std::string>;

// Pushes in the order given, so Entries comes back reversed: a, b gives b, a.
RecentFiles With(const Files& newestLast) {
    RecentFiles recent;
    for (const auto& f : newestLast) recent.Push(f);
    return recent;
}

TEST(RecentFilesTest, NewFileGoesOnTop) {
    EXPECT_EQ(With({"a.dat", "b.dat"}).Entries(), (Files{"b.dat", "a.dat"}));
}

TEST(RecentFilesTest, ListedFileMovesToTopAndTheOthersShiftDown) {
    RecentFiles recent = With({"c", "b", "a", "x"});
    ASSERT_EQ(recent.Entries(), (Files{"x", "a", "b", "c"}));
    recent.Push("b");  // third
    EXPECT_EQ(recent.Entries(), (Files{"b", "x", "a", "c"}));
    recent.Push("b");  // already on top: nothing changes
    EXPECT_EQ(recent.Entries(), (Files{"b", "x", "a", "c"}));
}

TEST(RecentFilesTest, EleventhFilePushesOutTheLeastRecent) {
    RecentFiles recent;
    for (int i = 1; i <= 10; ++i) recent.Push("f" + std::to_string(i));
    ASSERT_EQ(recent.Count(), 10u);
    recent.Push("f11");
    ASSERT_EQ(recent.Count(), 10u);
    EXPECT_EQ(recent.Entries().front(), "f11");
    // f1 was pushed first and is the one dropped, which leaves f2 last.
    EXPECT_EQ(recent.Entries().back(), "f2");
}

TEST(RecentFilesTest, BlankNameChangesNothingAndCaseCounts) {
    RecentFiles recent = With({"C:\\a.dat"});
    recent.Push("   ");
    recent.Push("");
    EXPECT_EQ(recent.Entries(), (Files{"C:\\a.dat"}));
    // Names differing only in case are separate entries.
    recent.Push("c:\\A.DAT");
    EXPECT_EQ(recent.Entries(), (Files{"c:\\A.DAT", "C:\\a.dat"}));
}

TEST(RecentFilesTest, RemoveDropsOnlyThatFile) {
    RecentFiles recent = With({"a", "b", "c"});
    recent.Remove("b");
    EXPECT_EQ(recent.Entries(), (Files{"c", "a"}));
    recent.Remove("missing");
    EXPECT_EQ(recent.Entries(), (Files{"c", "a"}));
}

}  // namespace
}  // namespace qm740
