/*
 * Joins the version numbers set by the build into the texts the program shows, stores or uses as a
 * file name.
 */
#include "model/ProgramVersion.h"

namespace qm740 {

VersionNumbers BuildVersion() { return {QM740_VERSION_MAJOR, QM740_VERSION_MINOR, QM740_VERSION_PATCH}; }

std::string ProgramVersionText(const VersionNumbers& v) {
    // Nothing is padded: 7, 6, 5 gives "7.65".
    return std::to_string(v.major) + "." + std::to_string(v.minor) + std::to_string(v.revision);
}

// The revision is left out, so builds differing only in it give the same text.
std::string ProgramFirmwareText(const VersionNumbers& v) { return std::to_string(v.major) + std::to_string(v.minor); }

std::string VersionLabel(const VersionNumbers& v) {
    return "Version " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
}

std::string HelpFileName(const VersionNumbers& v) {
    return "MVK_Programmer" + std::to_string(v.major) + "_" + std::to_string(v.minor) + std::to_string(v.revision) +
           ".chm";
}

}  // namespace qm740
