#include "support/AccessCodeSupport.h"

#include <stdexcept>

#include "link/AccessCodeSend.h"
#include "model/DatFile.h"
#include "support/DatFileSupport.h"
#include "support/PythonConfigParser.h"

namespace qm740::testing {

namespace {

LinkSettings Settings(bool dtmf) {
    LinkSettings settings;
    settings.ComPort = dtmf ? 0 : 1;
    settings.DTMFComPort = 2;
    settings.WhichSend = 1;
    settings.TxTemp = 300;
    return settings;
}

Configuration SavedCodes(const std::string& path) {
    Configuration config = FullConfiguration(path);
    for (std::size_t port = 1; port <= kPortCount; ++port) config.NewPortUnlock[port].clear();
    config.NewLock.clear();
    config.NewTerminator.clear();
    ScriptedDialogs quiet;
    if (!SaveDatFile(config, quiet)) throw std::runtime_error("the dat file could not be written");
    return config;
}

}  // namespace

AccessCodeWorld::AccessCodeWorld(bool dtmf)
    : settings(Settings(dtmf)),
      config(SavedCodes(folder.File("codes.dat"))),
      codes(config, dialogs, [this] {
          LinkSeams seams = Seams();
          const LinkSeams played{seams.cable, seams.keying, sound != nullptr ? *sound : audio, seams.waiter,
                                 seams.clock, seams.dialogs};
          SendChangedCodes(config, played, settings);
      }) {
    codes.Form_Load();
}

std::map<std::string, std::string> AccessCodeWorld::UnlockKeys() const {
    std::map<std::string, std::string> keys;
    const auto read = ReadWithConfigParser(config.DatFileName);
    if (!read) return keys;
    for (const auto& [where, value] : *read)
        if (where.first == "Unlock") keys[where.second] = value;
    return keys;
}

}  // namespace qm740::testing
