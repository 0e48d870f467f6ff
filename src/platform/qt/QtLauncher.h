/*
 * Hands an existing file to the desktop's program for it.
 */
#pragma once
#include "platform/Launcher.h"

namespace qm740 {

class QtLauncher : public Launcher {
public:
    LaunchResult OpenFile(const std::string& path) override;
};

}  // namespace qm740
