/*
 * Sends a model through the dat file and back, then gathers what changed on the way and what the
 * error log says. The checking function builds on the gathering one and turns its result into test
 * failures.
 */
#include "support/SaveReload.h"

#include <gtest/gtest.h>

#include "model/DatFile.h"

namespace qm740::testing {

SaveReloadResult SaveAndReload(Configuration& config, Dialogs& dialogs, DatLoadEnvironment& env,
                               const std::string& errorLogPath) {
    SaveReloadResult result;
    result.saved = SaveDatFile(config, dialogs);
    Configuration loaded;
    // The fresh model gets the file name and the program's identity before the load; all else must
    // come from the file.
    loaded.ProgramVersion = config.ProgramVersion;
    loaded.ProgramFirmware = config.ProgramFirmware;
    loaded.DatFileName = config.DatFileName;
    // A failed save skips the load, so an older file cannot pass for this one.
    result.loaded = result.saved && LoadDatFile(loaded, env).result == DatLoadResult::Loaded;
    if (result.loaded) result.differences = ValueDifferences(config, loaded);
    std::string log = ReadFileBytes(errorLogPath);
    // Each pass drops one line with its CR LF. A log of fewer than three lines ends up empty,
    // which counts as no entries.
    for (int line = 0; line < 3; ++line) {
        const auto end = log.find("\r\n");
        log.erase(0, end == std::string::npos ? log.size() : end + 2);
    }
    result.logEntries = log;
    return result;
}

void ExpectSameAfterSaveAndReload(Configuration& config, DatFileWorld& world) {
    const auto result = SaveAndReload(config, world);
    ASSERT_TRUE(result.loaded);
    EXPECT_EQ(result.differences, "");
    EXPECT_EQ(result.logEntries, "");
}

}  // namespace qm740::testing
