#pragma once
#include <string>

namespace qm740 {

// What became of a file handed to the desktop's viewer.
enum class LaunchResult {
    Opened,
    FileMissing,  // no such file
    NoViewer,     // the file is there, but no program to show it is set up
};

// Opens a file in the desktop's viewer (the error log, the help file).
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual LaunchResult OpenFile(const std::string& path) = 0;
};

// The box text for a file that could not be shown: `what` names the file
// ("error log"), `kind` the sort of program that would show it ("text
// files"). The path is given in full, so the user can open it by hand.
std::string LaunchFailureText(LaunchResult result, const std::string& what, const std::string& kind,
                              const std::string& path);

}  // namespace qm740
