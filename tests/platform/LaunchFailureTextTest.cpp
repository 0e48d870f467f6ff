// The box text for a file the desktop could not show.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Launcher.h"

namespace qm740 {
namespace {

TEST(LaunchFailureText, SaysWhyAndGivesTheWholePath) {
    // Built from the working directory with the platform's own separators, since a relative path
    // must come out absolute.
    const std::string full = (std::filesystem::current_path() / "logs" / "error.log").string();
    // The "." in the given path must be gone from the text, which shows the path is normalised.
    EXPECT_EQ(LaunchFailureText(LaunchResult::NoViewer, "error log", "text files", "logs/./error.log"),
              "No program for text files is set up on this computer, so the error log cannot be shown here."
              "\r\n\r\nYou can open it with any program for text files:\r\n\r\n" + full);
    EXPECT_EQ(LaunchFailureText(LaunchResult::FileMissing, "help file", "help files", "logs/error.log"),
              "The help file could not be found:\r\n\r\n" + full);
    // An empty path must not turn into the working directory.
    EXPECT_EQ(LaunchFailureText(LaunchResult::FileMissing, "error log", "text files", ""),
              "The error log could not be found:\r\n\r\n(no file)");
}

}  // namespace
}  // namespace qm740
