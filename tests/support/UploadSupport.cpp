/*
 * Builds the worlds in which upload tests run: a filled configuration, its dat file on disk, and a
 * link over simulated hardware. Both worlds start from the same configuration and call the same
 * upload function; they differ in the settings and in which of the two links they pass. The
 * configuration must be on disk before an upload starts, so the constructors write it.
 */
#include "support/UploadSupport.h"

#include "support/DatFileSupport.h"

namespace qm740::testing {

Configuration UploadConfiguration(const std::string& path, bool rtc, bool eeprom, bool ap1) {
    Configuration config = FullConfiguration(path);
    config.HasRTC = rtc;
    config.HasEEPROM = eeprom;
    config.HasAP1 = ap1;
    config.DVRWriteEnabled = false;
    // Memories count from 1 and their values vary with the index, so that neighbours differ:
    // memory 1 gets 146015, "11", "1" and "2", memory 2 gets 146030, "12", "2" and "3". The
    // remainders keep CTCSS within 10 to 39, CTCSSMode within 0 to 2 and RadioMode within 1 to 4.
    for (std::size_t i = 1; i <= kRemoteMemoryMax; ++i) {
        config.FreqString[i] = std::to_string(146000 + 15 * i);
        config.CTCSS[i] = std::to_string(10 + i % 30);
        config.CTCSSMode[i] = std::to_string(i % 3);
        config.RadioMode[i] = std::to_string(1 + i % 4);
    }
    // Texts that the upload converts, so the lines show the conversions.
    config.Macro[7] = "12 5 300";
    config.ShortMacro[7] = "12 5 300";
    config.MessageMacro[1] = "HELLO CONTROLLER ON";
    config.MessageMacro[45] = "GOOD MORNING";
    config.Monthly[5] = "1";
    config.Week[5] = "2";
    config.DOW[5] = "3";
    config.MonthToRun[5] = "0";
    config.Hours[5] = "0A";
    config.Minutes[5] = "15";
    config.MacroToRun[5] = "20";
    config.CWTone1[2] = "800";
    config.CWTone2[2] = "0";
    config.DTMF[21] = "7 7 #";
    return config;
}

// Items not taken add nothing; a taken item may add several lines, kept in its command's order.
std::vector<std::string> PlannedLines(const std::vector<PlannedItem>& plan) {
    std::vector<std::string> lines;
    for (const PlannedItem& item : plan)
        if (item.taken)
            for (const SerialLine& line : item.command.serial) lines.push_back(line.text);
    return lines;
}

}  // namespace qm740::testing

#include "model/DatKeys.h"
#include "model/DatFile.h"

namespace qm740::testing {

namespace {

LinkSettings CableSettings() {
    LinkSettings settings;
    settings.ComPort = 1;
    settings.SerialDelay = 0;
    return settings;
}

LinkSettings AirSettings() {
    LinkSettings settings;
    settings.ComPort = 0;
    settings.DTMFComPort = 2;
    settings.WhichSend = 1;
    settings.TxTemp = 300;
    settings.DTMFToneDelay = 0;
    return settings;
}

// The file on disk holds the model as saved, the new codes waiting to be
// sent included (as after the access code window's Save).
void WriteDatFile(Configuration& config) {
    // SaveDatFile may change the model it is given, so it works on a copy and the caller's flags
    // stay as they were.
    Configuration copy = config;
    // Has an empty script, so any box during the save fails the test.
    ScriptedDialogs quiet;
    if (!SaveDatFile(copy, quiet)) throw std::runtime_error("the dat file could not be written");
}

}  // namespace

// Members are built in the order the header declares them, not the order of this list: the folder
// must exist before config asks it for a path, and the port, clock, dialogs and settings before
// link is given them.
SerialUploadWorld::SerialUploadWorld(sim::ControllerConfig controller)
    : port(clock, std::move(controller)),
      settings(CableSettings()),
      config(UploadConfiguration(folder.File("upload.dat"))),
      link(port, clock, clock, dialogs, settings) {
    WriteDatFile(config);
}

// The null last argument is the place of the tone link, so only the cable is offered. The steps
// count runs on over repeated uploads.
int SerialUploadWorld::Upload(bool complete) {
    UploadEnvironment env{config, state, dialogs, clock, &link, nullptr};
    env.StepProgress = [this] { ++steps; };
    return fSendUpdate(complete, env);
}

std::vector<std::string> SerialUploadWorld::Received() const {
    std::vector<std::string> lines;
    for (const sim::TranscriptEntry& entry : port.Controller().Transcript()) lines.push_back(entry.line);
    return lines;
}

// Here link also takes the configuration, so config must stay declared before it.
DtmfUploadWorld::DtmfUploadWorld()
    : keying(clock),
      settings(AirSettings()),
      config(UploadConfiguration(folder.File("upload.dat"))),
      link(keying, audio, clock, dialogs, settings, config) {
    WriteDatFile(config);
}

// Mirrors the cable world with the two link arguments swapped: null for the serial one.
int DtmfUploadWorld::Upload(bool complete) {
    UploadEnvironment env{config, state, dialogs, clock, nullptr, &link};
    env.StepProgress = [this] { ++steps; };
    return fSendUpdate(complete, env);
}

// Walks each key group over its entries, from 1 up to the count this configuration gives. Keys
// without a changed accessor have no flag and are passed over.
void FlagEverything(Configuration& config) {
    for (const DatKeyGroup& group : DatKeyGroups())
        for (std::size_t i = 1; i <= group.Count(config); ++i)
            for (const DatKey& key : group.keys)
                if (key.changed != nullptr) key.changed(config, i) = true;
}

}  // namespace qm740::testing
