/*
 * Writes the given text to a temporary file, loads it as an ini document, and joins both with an
 * open error log into a DatLoad that a section loader can run on. Afterwards the log is read back
 * as text, to be counted or searched. Run the loader before looking at the log, because the first
 * look closes it.
 */
#include "support/DatLoadFixture.h"

#include "model/Settings.h"
#include "tables/MacroFunctions.h"

namespace qm740::testing {

DatLoadFixture::DatLoadFixture(const std::string& datText) {
    datPath = folder.File("test.dat");
    WriteFileBytes(datPath, datText);
    config.DatFileName = datPath;
    file = LoadIniFile(datPath);
    LoadMacroFunctionList(macroFunctions);
    log = std::make_unique<DatErrorLog>(folder.File("error.log"), config.DatHasErrors, config.DatHasWarnings);
    log->Open();
    load = std::unique_ptr<DatLoad>(new DatLoad{config, file, *log, macroFunctions, dialogs, {}});
}

std::string DatLoadFixture::LogText() {
    // ExpectLogEntries reaches this twice, directly and through LogEntries, so Close must bear a
    // log that is already closed.
    log->Close();
    return ReadFileBytes(log->Path());
}

int DatLoadFixture::LogEntries() {
    const std::string text = LogText();
    int count = 0;
    const std::string stars(42, '*');
    // Stepping on by one character still counts a line of exactly 42 stars once, since no second
    // run of 42 fits in it.
    for (std::size_t at = text.find(stars); at != std::string::npos; at = text.find(stars, at + 1)) ++count;
    return count;
}

void ExpectLogEntries(DatLoadFixture& fixture, int entries, const std::string& part) {
    const std::string log = fixture.LogText();
    if (!part.empty()) {
        EXPECT_NE(log.find(part), std::string::npos) << log;
    }
    EXPECT_EQ(fixture.LogEntries(), entries) << log;
}

::testing::AssertionResult InLogOrder(const std::string& log, const std::vector<std::string>& keys,
                                      const std::string& before, const std::string& after) {
    std::size_t at = 0;
    for (const std::string& key : keys) {
        const std::size_t found = log.find(before + key + after, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << key << " missing or out of order in\n" << log;
        at = found;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace qm740::testing
