#pragma once
#include <functional>

#include "link/LinkSeams.h"
#include "link/LinkSettings.h"
#include "model/Configuration.h"
#include "platform/Dialogs.h"

namespace qm740 {

// What the main window hands an editor window it hosts.
struct EditorHost {
    Configuration& config;
    Dialogs& dialogs;
    // Marks the front tab of the main window's editor strip.
    std::function<void()> markFrontTab;
    // Runs an exchange with the controller under the main window's busy
    // guard, on the platform's ports and the current link settings; false
    // (after a beep) while another operation runs.
    using LinkOperation = std::function<void(const LinkSeams&, const LinkSettings&)>;
    std::function<bool(const LinkOperation&)> withLink;
    // Shows the access-code window modally and returns when it has closed;
    // empty while the program has none to show.
    std::function<void()> showUnlock;
};

}  // namespace qm740
