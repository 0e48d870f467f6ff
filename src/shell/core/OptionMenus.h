#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "model/Configuration.h"
#include "model/Settings.h"
#include "platform/Dialogs.h"

namespace qm740 {

// The controller options that live in the [Version] section of the dat file.
// Changing one rewrites its key and reloads the whole file with it in force.
enum class ControllerOption { RTC, AP1, EEPROM, DVRWrite };

bool OptionFlag(const Configuration& config, ControllerOption option);
// The [Version] key of the option: "HasRTC", "HasAP1", "HasEEPROM", "DVRWrite".
std::string_view OptionDatKey(ControllerOption option);

// The confirmation asked before an option is switched to `choice`: nothing
// when the flag already holds it (the key is written and the file reloaded
// all the same), and never for the DVR track setting.
std::optional<MessageBoxRequest> OptionConfirmation(const Configuration& config, ControllerOption option,
                                                    bool choice);

// Writes the option's key as "1" or "0" into the dat file.
WriteResult WriteOptionKey(const std::string& datPath, ControllerOption option, bool choice);

// The option lives in the dat file: with none loaded there is nothing to change.
MessageBoxRequest OptionNeedsDatFileBox();
// Asked when the model holds applied changes that the reload would drop.
MessageBoxRequest SaveBeforeReloadBox();

}  // namespace qm740
