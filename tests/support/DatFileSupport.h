#pragma once
#include <string>

#include "model/Configuration.h"
#include "model/DatFile.h"
#include "support/FakePlatform.h"
#include "support/ScriptedDialogs.h"
#include "support/VirtualClock.h"

namespace qm740::testing {

// The seams of a whole dat load or save on a temporary program folder.
struct DatFileWorld {
    TempFolder folder;
    ScriptedDialogs dialogs;
    VirtualClock clock;
    RecordingLauncher launcher;
    DatLoadEnvironment env{dialogs, clock, clock, launcher, folder};

    std::string Path(const std::string& name) const { return folder.File(name); }
    std::string ErrorLogPath() const { return folder.File("error.log"); }
};

// The program's own version strings, as start-up sets them.
void SetProgramVersion(Configuration& config);

// The text of a dat file holding nothing but its [Version] block (firmware
// 764, the options as given) and, unless `isdSelect` is empty, [ISDSelect]
// with that value.
std::string VersionOnlyDat(bool rtc, bool ap1, bool eeprom, const std::string& isdSelect,
                           const std::string& dvrWrite = "1");

// A deterministic, complete configuration for the file `path`: every value
// that a load of a file without values assigns, then a spread of other valid
// values over the sections, among them the values the writer stores in
// another form. Every option on unless `optionsOn` is false. Loaded, saved
// state, no section flag set. The file itself is left as it was (missing
// when it was missing); the error log of the load that built it goes to a
// folder of its own.
Configuration FullConfiguration(const std::string& path, bool optionsOn = true);

// Every dat value of the two models that differs, as "Key(n): 'a' vs 'b'",
// one a line; empty when they hold the same configuration.
std::string ValueDifferences(Configuration& a, Configuration& b);

}  // namespace qm740::testing
