#pragma once
#include <string>

#include "model/Configuration.h"
#include "support/DatFileSupport.h"

namespace qm740::testing {

// What a save of a model and a load of that file into a fresh model show.
struct SaveReloadResult {
    bool saved = false;
    bool loaded = false;
    std::string differences;  // "Key(n): 'saved' vs 'loaded'" per differing dat value
    std::string logEntries;   // the error log past its three header lines
};

// Saves `config` into its DatFileName, loads the file into a fresh model and
// compares every dat value. The editors' law: after any Apply this gives no
// difference and no log entry (and, with scripted dialogs, no box).
SaveReloadResult SaveAndReload(Configuration& config, Dialogs& dialogs, DatLoadEnvironment& env,
                               const std::string& errorLogPath);
inline SaveReloadResult SaveAndReload(Configuration& config, DatFileWorld& world) {
    return SaveAndReload(config, world.dialogs, world.env, world.ErrorLogPath());
}

// The editors' law as test failures: the file loads back, with every value
// as saved and nothing logged. A failed load is a fatal failure here; wrap
// the call in ASSERT_NO_FATAL_FAILURE to stop the test there.
void ExpectSameAfterSaveAndReload(Configuration& config, DatFileWorld& world);

}  // namespace qm740::testing
