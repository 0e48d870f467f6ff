// The desktop viewer adapter: a missing file and a desktop without a viewer
// are told apart.
#include <gtest/gtest.h>

#include "platform/qt/QtLauncher.h"
#include "support/FakePlatform.h"

namespace qm740::testing {
namespace {

// The offscreen platform that runs these tests has no desktop services: like
// a desktop with no program set up for the file.
TEST(QtLauncher, AFileThatIsThereButHasNoViewerIsNotCalledMissing) {
    TempFolder folder;
    const std::string log = folder.File("error.log");
    WriteFileBytes(log, "RESULTS OF dat EDIT/VALIDATION\r\n");
    QtLauncher launcher;
    EXPECT_EQ(launcher.OpenFile(log), LaunchResult::NoViewer);
    EXPECT_EQ(launcher.OpenFile(folder.File("gone.log")), LaunchResult::FileMissing);
    EXPECT_EQ(launcher.OpenFile(folder.ProgramFolder()), LaunchResult::FileMissing) << "a folder is no file to show";
}

}  // namespace
}  // namespace qm740::testing
