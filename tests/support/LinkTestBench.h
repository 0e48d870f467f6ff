#pragma once
#include <string>
#include <utility>
#include <vector>

#include "link/LinkSeams.h"
#include "support/FakePlatform.h"
#include "support/ScriptedDialogs.h"
#include "support/SimSerialPort.h"
#include "support/VirtualClock.h"

namespace qm740::testing {

// One link operation's surroundings on virtual time: the simulated controller
// behind the cable port, a separate keying port, the sound card that records
// and the scripted boxes. Fixtures take it as a base next to ::testing::Test.
struct LinkTestBench {
    VirtualClock clock;
    ScriptedDialogs dialogs;
    SimSerialPort cable{clock};
    SimSerialPort keying{clock};
    RecordingAudio audio;

    LinkSeams Seams() { return {cable, keying, audio, clock, clock, dialogs}; }

    // The command lines the controller received, the bare CRs left out.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const auto& entry : cable.Controller().Transcript())
            if (!entry.line.empty()) lines.push_back(entry.line);
        return lines;
    }
    // The same with the time each arrived.
    std::vector<std::pair<std::string, double>> TimedLines() const {
        std::vector<std::pair<std::string, double>> lines;
        for (const auto& entry : cable.Controller().Transcript())
            if (!entry.line.empty()) lines.emplace_back(entry.line, entry.AtMs());
        return lines;
    }
};

}  // namespace qm740::testing
