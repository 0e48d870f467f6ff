#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Configuration.h"
#include "model/DatErrorLog.h"
#include "model/DatLoad.h"
#include "model/IniDocument.h"
#include "support/FakePlatform.h"
#include "support/ScriptedDialogs.h"
#include "tables/ListTable.h"

namespace qm740::testing {

// A dat file on disk with the text given, and a DatLoad over it, ready for
// one section loader. The error log goes to error.log beside it.
class DatLoadFixture {
public:
    explicit DatLoadFixture(const std::string& datText);

    Configuration config;
    ScriptedDialogs dialogs;
    TempFolder folder;
    std::string datPath;
    IniDocument file;
    ListTable macroFunctions;
    std::unique_ptr<DatErrorLog> log;
    std::unique_ptr<DatLoad> load;

    // The log's entries so far, after the header-less start (closes the log).
    std::string LogText();
    // Number of entries (lines of 42 asterisks) in the log so far.
    int LogEntries();
    // The dat file's bytes now.
    std::string DatText() const { return ReadFileBytes(datPath); }
};

// Expects the fixture's log to hold `entries` entries, `part` among them
// when it is not empty.
void ExpectLogEntries(DatLoadFixture& fixture, int entries, const std::string& part = "");

// Whether `log` holds `before + key + after` for each of `keys`, each after
// the one before.
::testing::AssertionResult InLogOrder(const std::string& log, const std::vector<std::string>& keys,
                                      const std::string& before = "", const std::string& after = "");

}  // namespace qm740::testing
