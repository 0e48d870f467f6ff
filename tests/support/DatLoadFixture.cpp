#include "support/DatLoadFixture.h"

#include "editors/logic/MacroFunctions.h"
#include "model/Settings.h"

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
    log->Close();
    return ReadFileBytes(log->Path());
}

int DatLoadFixture::LogEntries() {
    const std::string text = LogText();
    int count = 0;
    const std::string stars(42, '*');
    for (std::size_t at = text.find(stars); at != std::string::npos; at = text.find(stars, at + 1)) ++count;
    return count;
}

}  // namespace qm740::testing
