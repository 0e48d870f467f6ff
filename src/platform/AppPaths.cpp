/*
 * Joins paths as text; an empty folder yields the bare name, not a root path.
 */
#include "platform/AppPaths.h"

namespace qm740 {

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    if (last == '/' || last == '\\') return folder + name;
    return folder + "/" + name;
}

}  // namespace qm740
