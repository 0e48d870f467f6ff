#pragma once
#include <functional>

#include "model/Configuration.h"
#include "platform/Dialogs.h"

namespace qm740 {

class SerialLink;

// What the main window hands an editor window it hosts.
struct EditorHost {
    Configuration& config;
    Dialogs& dialogs;
    // Marks the front tab of the main window's editor strip.
    std::function<void()> markFrontTab;
    // Runs an exchange with the controller over a fresh cable link under the
    // main window's busy guard; false (after a beep) while another operation
    // runs.
    std::function<bool(const std::function<void(SerialLink&)>&)> withSerialLink;
};

}  // namespace qm740
