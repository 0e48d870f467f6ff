#pragma once
#include <string>
#include <vector>

namespace qm740 {

// What the program is asked to do by its command line.
enum class CommandLineAction {
    Run,          // start the windows
    ShowHelp,     // print the usage and end (exit 0)
    ShowVersion,  // print the version and end (exit 0)
    Refuse,       // print `error` and the usage and end (exit 2)
};

struct CommandLine {
    CommandLineAction action = CommandLineAction::Run;
    std::string folder;  // --folder DIR: the program's folder; empty for the default
    std::string error;   // why the command line was refused
};

// Reads the arguments after the program's name. The program's own options
// are --folder DIR (or --folder=DIR), --help (-h) and --version (-v); the
// options the window toolkit reads itself (-platform NAME, -style NAME,
// -reverse ...) pass through. Anything else is refused.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The usage text, ending in a line break.
std::string UsageText(const std::string& programName);
// "QM740 Programmer 7.6.52", ending in a line break.
std::string VersionText();

}  // namespace qm740
