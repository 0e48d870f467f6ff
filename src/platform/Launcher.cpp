/*
 * Words the message for a file that could not be shown, choosing between two texts by the launch
 * result and ending both with the full path.
 */
#include "platform/Launcher.h"

#include <filesystem>
#include <system_error>

namespace qm740 {
namespace {

std::string FullPath(const std::string& path) {
    if (path.empty()) return "(no file)";
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    // The error-code overload does not throw, so an unresolvable path is shown as given.
    return error ? path : full.lexically_normal().string();
}

}  // namespace

std::string LaunchFailureText(LaunchResult result, const std::string& what, const std::string& kind,
                              const std::string& path) {
    const std::string full = FullPath(path);
    if (result == LaunchResult::NoViewer)
        return "No program for " + kind + " is set up on this computer, so the " + what +
               " cannot be shown here.\r\n\r\nYou can open it with any program for " + kind + ":\r\n\r\n" + full;
    // Any result but NoViewer gets this text.
    return "The " + what + " could not be found:\r\n\r\n" + full;
}

}  // namespace qm740
