/*
 * Sets up access-code sends against a dat file that really exists on disk. Construction saves the
 * file first, then builds the presenter on the same configuration and loads its form; a send goes
 * through the bench's seams. UnlockKeys reads the file back afresh, so a test sees what was stored
 * rather than what the model holds.
 */
#include "support/AccessCodeSupport.h"

#include <cctype>
#include <stdexcept>

#include "link/AccessCodeSend.h"
#include "model/DatFile.h"
#include "support/DatFileSupport.h"
#include "model/DatKeys.h"
#include "model/Settings.h"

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
    // FullConfiguration leaves new codes waiting ("9876" for port 2, "*" and "C"), so they are
    // emptied before the save.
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
          // Runs at each send, so a sound card assigned after construction is still picked up; the
          // seams are rebuilt to exchange the audio alone.
          LinkSeams seams = Seams();
          const LinkSeams played{seams.cable, seams.keying, sound != nullptr ? *sound : audio, seams.waiter,
                                 seams.clock, seams.dialogs};
          SendChangedCodes(config, played, settings);
      }) {
    codes.Form_Load();
}

std::map<std::string, std::string> AccessCodeWorld::UnlockKeys() const {
    std::map<std::string, std::string> keys;
    const IniDocument file = LoadIniFile(config.DatFileName);
    auto read = [&](const std::string& key) {
        std::string lower = key;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (auto value = file.Get("Unlock", key)) keys[lower] = *value;
    };
    for (std::size_t port = 1; port <= kPortCount; ++port) {
        read(DatKeyName("CurrentPortUnlock", port));
        read(DatKeyName("NewPortUnlock", port));
    }
    for (const char* key : {"Lock", "NewLock", "Terminator", "NewTerminator"}) read(key);
    return keys;
}

}  // namespace qm740::testing
