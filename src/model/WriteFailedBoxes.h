#pragma once
#include <string>

#include "platform/Dialogs.h"

namespace qm740 {

// The boxes that say a file could not be written: the main window's menus
// and the upload window both show them.

// The settings file could not be written (at exit, or a window's place).
MessageBoxRequest SettingsNotWrittenBox(const std::string& why);
// A dat file could not be written by a menu.
MessageBoxRequest WriteFailedBox(const std::string& title, const std::string& why);

}  // namespace qm740
