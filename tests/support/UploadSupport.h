#pragma once
#include <string>
#include <vector>

#include "link/UploadPlan.h"
#include "model/Configuration.h"

namespace qm740::testing {

// The full configuration of the dat file at `path` (every option as given),
// with every remote base memory complete, DVR writing off and nothing
// flagged: what a complete upload sends in full.
Configuration UploadConfiguration(const std::string& path, bool rtc = true, bool eeprom = true, bool ap1 = true);

// The serial lines an upload plan sends, in order ("" for a bare CR).
std::vector<std::string> PlannedLines(const std::vector<PlannedItem>& plan);

}  // namespace qm740::testing

#include "link/DtmfLink.h"
#include "link/LinkSettings.h"
#include "link/SerialLink.h"
#include "link/UploadDriver.h"
#include "support/FakePlatform.h"
#include "support/ScriptedDialogs.h"
#include "support/SimSerialPort.h"
#include "support/VirtualClock.h"

namespace qm740::testing {

// A complete or selective upload over the cable into the simulated
// controller, on virtual time, with the full configuration of a dat file in
// a temporary folder (written there first, so [Unlock] can be checked).
struct SerialUploadWorld {
    explicit SerialUploadWorld(sim::ControllerConfig controller = {});
    TempFolder folder;
    ScriptedDialogs dialogs;
    VirtualClock clock;
    SimSerialPort port;
    LinkSettings settings;
    Configuration config;
    LinkState state;
    SerialLink link;
    int steps = 0;

    int Upload(bool complete);
    // The command lines the controller received, bare CRs as "".
    std::vector<std::string> Received() const;
};

// The same over the air: the keying line on a test port, the tones into a
// recording sink.
struct DtmfUploadWorld {
    DtmfUploadWorld();
    TempFolder folder;
    ScriptedDialogs dialogs;
    VirtualClock clock;
    SimSerialPort keying;
    RecordingAudio audio;
    LinkSettings settings;
    Configuration config;
    LinkState state;
    DtmfLink link;
    int steps = 0;

    int Upload(bool complete);
};

// Every changed flag of the model set.
void FlagEverything(Configuration& config);

}  // namespace qm740::testing
