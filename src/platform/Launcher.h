#pragma once
#include <string>

namespace qm740 {

// Opens a file in the desktop's viewer (the error log, the help file).
class Launcher {
public:
    virtual ~Launcher() = default;
    // False when the file is missing or no viewer could be started.
    virtual bool OpenFile(const std::string& path) = 0;
};

}  // namespace qm740
