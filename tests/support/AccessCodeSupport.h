#pragma once
#include <map>
#include <string>

#include "link/AccessCodes.h"
#include "link/LinkSettings.h"
#include "model/Configuration.h"
#include "support/FakePlatform.h"
#include "support/LinkTestBench.h"

namespace qm740::testing {

// The access codes of a saved dat file (ports "12468", "22468", "32468",
// lock "#", terminator "D", no new code waiting) with the access-code
// presenter on it, sending through the simulated controller on virtual time
// (over the cable, or as tones with `dtmf`).
struct AccessCodeWorld : LinkTestBench {
    explicit AccessCodeWorld(bool dtmf = false);
    TempFolder folder;
    LinkSettings settings;
    Configuration config;
    // The sound card a send plays through (`audio` unless set).
    AudioOut* sound = nullptr;
    AccessCodes codes;

    // The access code keys of [Unlock] in the dat file, lower-cased
    // ("currentportunlock(2)"); a key missing from the file is missing here.
    std::map<std::string, std::string> UnlockKeys() const;
};

inline constexpr CodeBox kPort1{AccessCode::PortUnlock, 1};
inline constexpr CodeBox kPort2{AccessCode::PortUnlock, 2};
inline constexpr CodeBox kPort3{AccessCode::PortUnlock, 3};
inline constexpr CodeBox kLockBox{AccessCode::Lock, 0};
inline constexpr CodeBox kTerminatorBox{AccessCode::Terminator, 0};

}  // namespace qm740::testing
