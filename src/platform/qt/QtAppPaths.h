#pragma once
#include <string>

#include "platform/AppPaths.h"

namespace qm740 {

// The program's folder: the folder given with --folder DIR; otherwise on
// Windows the executable's folder when it is writable, and everywhere else
// the per-user application data folder (created when missing).
class QtAppPaths : public AppPaths {
public:
    explicit QtAppPaths(std::string overrideFolder = {});
    std::string ProgramFolder() const override { return folder_; }

private:
    std::string folder_;
};

}  // namespace qm740
