#pragma once
#include <string>
#include <string_view>

namespace qm740 {

inline constexpr std::string_view kProgramTitle = "MVK";

struct VersionNumbers {
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// The version this program was built as.
VersionNumbers BuildVersion();
// "7.652" for 7.6.52: one point only, as the dat files and the caption carry it.
std::string ProgramVersionText(const VersionNumbers& v);
// "76": the firmware family this program serves.
std::string ProgramFirmwareText(const VersionNumbers& v);
// "Version 7.6.52", as the splash and About windows show it.
std::string VersionLabel(const VersionNumbers& v);
// The help file's name, which carries the version: "MVK_Programmer7_652.chm".
std::string HelpFileName(const VersionNumbers& v);

}  // namespace qm740
