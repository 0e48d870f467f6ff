/*
 * Turns the argument list into one CommandLine value and composes the usage and version texts.
 * ParseCommandLine walks the arguments from left to right, and the first request for help or the
 * version, or the first argument it cannot take, ends the walk with its own result. If the walk
 * reaches the end, the default action Run stands, with the folder if one was given. Nothing is
 * printed here: the caller acts on the result.
 */
#include "shell/core/CommandLine.h"

#include <algorithm>
#include <string_view>

#include "shell/core/StartUp.h"

namespace qm740 {
namespace {

// Options the window toolkit takes from the command line before the program
// sees it; a user may pass them to choose a platform plugin or a style.
constexpr std::string_view kToolkitOptionsWithValue[] = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin",  "-qwindowgeometry", "-qwindowicon",
    "-qwindowtitle", "-style",         "-stylesheet",     "-session", "-display",         "-geometry",
};
// These take no value, so "-sync=1" matches neither table as a flag nor as an option with a value,
// and is refused.
constexpr std::string_view kToolkitFlags[] = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};

template <std::size_t N>
bool IsOneOf(std::string_view option, const std::string_view (&names)[N]) {
    return std::find(std::begin(names), std::end(names), option) != std::end(names);
}

// The toolkit accepts its options with one dash or two.
std::string_view OneDash(std::string_view option) {
    // Gives a view into the caller's characters, so the argument must outlive it.
    return option.starts_with("--") ? option.substr(1) : option;
}

CommandLine Refused(std::string why) { return {CommandLineAction::Refuse, {}, std::move(why)}; }

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Returns a fresh result, so a folder read earlier is dropped: "--folder X --help" gives
        // ShowHelp with an empty folder.
        if (argument == "--help" || argument == "-h") return {CommandLineAction::ShowHelp, {}, {}};
        if (argument == "--version" || argument == "-v") return {CommandLineAction::ShowVersion, {}, {}};
        if (argument == "--folder" || argument.starts_with("--folder=")) {
            std::string folder;
            if (argument == "--folder") {
                if (i + 1 >= arguments.size()) return Refused("--folder needs a folder: --folder DIR");
                // The next argument is taken as the folder whatever it looks like, and the step of
                // i keeps the loop from reading it again as an option.
                folder = arguments[++i];
            } else {
                folder = argument.substr(std::string_view("--folder=").size());
            }
            // Catches both "--folder=" and an empty argument after "--folder". An empty folder
            // stands for the default, so it must not come from an explicit option.
            if (folder.empty()) return Refused("--folder needs a folder: --folder DIR");
            // When the option is given twice, the last folder wins.
            line.folder = std::move(folder);
            continue;
        }
        // Only the part before "=" is compared: "--style=fusion" becomes "-style". Without "=",
        // find gives npos and the whole argument is kept.
        const std::string_view option = OneDash(std::string_view(argument).substr(0, argument.find('=')));
        if (IsOneOf(option, kToolkitFlags) && argument.find('=') == std::string::npos) continue;
        if (IsOneOf(option, kToolkitOptionsWithValue)) {
            if (argument.find('=') == std::string::npos) {
                if (i + 1 >= arguments.size()) return Refused(argument + " needs a value");
                // Skips the value unread; otherwise "fusion" in "-style fusion" would be refused
                // as an unexpected argument.
                ++i;
            }
            continue;
        }
        return Refused(argument.starts_with("-") ? "unknown option: " + argument : "unexpected argument: " + argument);
    }
    return line;
}

std::string UsageText(const std::string& programName) {
    return "Usage: " + programName + " [--folder DIR]\n"
           "\n"
           "The QM740 programmer: holds a QM740 repeater controller's configuration,\n"
           "edits it, stores it as a dat file and talks to the controller.\n"
           "It is a desktop program and needs a display.\n"
           "\n"
           "Options:\n"
           "  --folder DIR   keep mvk.ini, error.log and downloaded files in DIR\n"
           "                 (default: the per-user application data folder)\n"
           "  -h, --help     print this text and exit\n"
           "  -v, --version  print the version and exit\n";
}

std::string VersionText() {
    const VersionNumbers v = BuildVersion();
    return "QM740 Programmer " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
           std::to_string(v.revision) + "\n";
}

}  // namespace qm740
