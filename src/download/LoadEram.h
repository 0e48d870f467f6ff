#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Configuration.h"
#include "platform/Dialogs.h"

namespace qm740 {

// How a decode of the main memory image ended. result is 0 when every field
// was decoded, 8 when it stopped; then label names the field group being
// decoded, line the line at fault (counting from 1; one past the last line
// when the capture ended too soon), lineText its text, and errorNumber and
// reason the fault.
struct EramOutcome {
    int result = 8;
    std::string label;
    std::size_t line = 0;
    std::string lineText;
    long errorNumber = 0;
    std::string reason;
};

// Called before each group of the map with the lines read so far and the
// lines the decode will read in all, so a progress window can follow.
using EramProgress = std::function<void(std::size_t linesRead, std::size_t linesTotal)>;

// Whether the controller's reply to the cable opening string says that the
// external EEPROM (macros 91-105) is fitted: exactly "YES".
bool EEPROMFitted(std::string_view reply);

// Decodes the controller's main memory image, one capture line per byte,
// into the model, without showing anything. Sets HasEEPROM from
// `hasEEPROM`; with it, reads bytes 4054-4487 too. What was decoded before
// a fault stays in the model.
EramOutcome DecodeEram(Configuration& config, const std::vector<std::string>& lines, bool hasEEPROM,
                       const EramProgress& progress = {});

// The same, and on a fault the system error box (module and procedure
// "LoadEram", the group's label as location).
EramOutcome LoadEram(Configuration& config, const std::vector<std::string>& lines, bool hasEEPROM,
                     Dialogs& dialogs, const EramProgress& progress = {});
// From a capture file; a file that cannot be read fails at "Open File".
EramOutcome LoadEram(Configuration& config, const std::string& fileName, bool hasEEPROM, Dialogs& dialogs,
                     const EramProgress& progress = {});

// The "Error = " text of the error box for a failed decode.
std::string EramFaultText(const EramOutcome& outcome);

}  // namespace qm740
