#pragma once
#include <string>

namespace qm740 {

class AppPaths {
public:
    virtual ~AppPaths() = default;
    // The folder holding mvk.ini, error.log, captures and downloaded dat files.
    virtual std::string ProgramFolder() const = 0;
};

// folder + separator + name, without doubling a separator already there.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace qm740
