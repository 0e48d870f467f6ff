/*
 * Makes dat file texts and filled configurations for tests, and compares two configurations key by
 * key. A complete configuration comes from a real load of a nearly empty file, which assigns the
 * defaults, followed by a spread of other values written straight into the model and a reset of
 * the change flags. Both the spread and the comparison reach most or all of their items through
 * the dat key table, by key name and index.
 */
#include "support/DatFileSupport.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "model/DatKeys.h"

namespace qm740::testing {

void SetProgramVersion(Configuration& config) {
    config.ProgramVersion = "7.652";
    config.ProgramFirmware = "76";
}

std::string VersionOnlyDat(bool rtc, bool ap1, bool eeprom, const std::string& isdSelect,
                           const std::string& dvrWrite) {
    auto flag = [](bool on) { return on ? "1" : "0"; };
    std::string text = "[Version]\r\nMVKVersion=7.652\r\nFirmwareVersion=764\r\nConverted=750\r\n";
    text += std::string("HasRTC=") + flag(rtc) + "\r\nHasEEPROM=" + flag(eeprom) + "\r\nHasAP1=" + flag(ap1) + "\r\n";
    text += "DVRWrite=" + dvrWrite + "\r\n";
    // An empty value leaves the whole section out, while "0" still writes it, so FullConfiguration
    // with its options off loads an explicit ISDSelect=0.
    if (!isdSelect.empty()) text += "[ISDSelect]\r\nISDSelect=" + isdSelect + "\r\n";
    return text;
}

namespace {

// Writes into the model through the key's accessor. A name the table does not hold throws at once,
// so a mistyped key stops the test setup instead of dereferencing null.
void Set(Configuration& config, std::string_view name, std::size_t index, std::string value) {
    const DatKey* key = FindDatKey(name);
    if (key == nullptr) throw std::logic_error("no dat key " + std::string(name));
    key->value(config, index) = std::move(value);
}

// Valid values other than the defaults, varied by index so that a key
// written or read under the wrong index shows.
void SpreadValues(Configuration& c) {
    // The offsets keep similar keys apart as well as ports: port 2 gets HangTime1 "12", HangTime2
    // "22", TimeOut "202", TailCounter "6" and CurrentPortUnlock "22468".
    for (std::size_t port = 1; port <= kPortCount; ++port) {
        const std::string n = std::to_string(port);
        Set(c, "HangTime1", port, std::to_string(10 + port));
        Set(c, "HangTime2", port, std::to_string(20 + port));
        Set(c, "HangTime3", port, "NONE");
        Set(c, "TimeOut", port, std::to_string(200 + port));
        Set(c, "TOTReset", port, n);
        Set(c, "TOTResetTimer", port, std::to_string(100 + port));
        Set(c, "IIDTime", port, std::to_string(30 + port));
        Set(c, "PIDTime", port, std::to_string(40 + port));
        Set(c, "InActiveTime", port, std::to_string(50 + port));
        Set(c, "InActivityMacro", port, std::to_string(10 + port));
        Set(c, "DTMFTime", port, std::to_string(port));
        Set(c, "CTCSSTime", port, std::to_string(60 + port));
        Set(c, "KerchunkTime", port, std::to_string(1500 + port));
        Set(c, "KerchunkTimeout", port, std::to_string(70 + port));
        Set(c, "IDSpeakTime", port, std::to_string(300 + port));
        Set(c, "TailMessageNum", port, n);
        Set(c, "AnnounceTime", port, std::to_string(600 + port));
        Set(c, "TailCounter", port, std::to_string(port * 3));
        Set(c, "AuxTime", port, std::to_string(80 + port));
        Set(c, "CWSpeed", port, std::to_string(20 + port));
        Set(c, "CurrentPortUnlock", port, n + "2468");
    }
    // Stored by the writer in another form.
    Set(c, "P2MessageNum", 2, "0");     // becomes "90"
    Set(c, "Hours", 3, "99");           // written as "0A"
    Set(c, "MessageMacro", 5, "");      // becomes "NONE STORED"
    Set(c, "NewPortUnlock", 2, "9876");  // new codes waiting to be sent
    c.NewLock = "*";
    c.NewTerminator = "C";
    for (std::size_t timer = 1; timer <= kGeneralTimerCount; ++timer) {
        Set(c, "GeneralTimer", timer, std::to_string(1000 + timer));
        Set(c, "GeneralTimerMacro", timer, std::to_string(20 + timer));
    }
    c.FanTime = "7";
    c.FanSelect = "1";
    c.XmtDelay = "1200";
    c.TimeoutLink = "1";
    for (std::size_t alarm = 1; alarm <= kLogicAlarmCount; ++alarm) {
        Set(c, "AlarmLowMacroNum", alarm, std::to_string(30 + alarm));
        Set(c, "AlarmHighMacroNum", alarm, std::to_string(40 + alarm));
        // Odd alarms get "1" and even ones "0", so an index that is off by one shows even in an
        // item with two values.
        Set(c, "Alarm", alarm, alarm % 2 == 0 ? "0" : "1");
    }
    Set(c, "DTMF", 3, "1 2 3 A");
    Set(c, "DTMF", 50, "# 0 *");
    Set(c, "RealLow", 4, "123");
    Set(c, "RealHigh", 4, "4567");
}

}  // namespace

std::string ValueDifferences(Configuration& a, Configuration& b) {
    std::string out;
    for (const DatKeyGroup& group : DatKeyGroups()) {
        // Taking the larger count compares the items that only one of the models has as well; with
        // the smaller one, extra items would go unreported.
        const std::size_t count = std::max(group.Count(a), group.Count(b));
        for (std::size_t i = 1; i <= count; ++i)
            for (const DatKey& key : group.keys)
                if (key.value(a, i) != key.value(b, i))
                    out += DatKeyName(key, i) + ": '" + key.value(a, i) + "' vs '" + key.value(b, i) + "'\n";
    }
    return out;
}

Configuration FullConfiguration(const std::string& path, bool optionsOn) {
    // The folder, dialogs, clock and launcher serve this one load and end with the call, so the
    // returned configuration must not keep a path into the folder.
    TempFolder folder;
    ScriptedDialogs dialogs;
    VirtualClock clock;
    RecordingLauncher launcher;
    DatLoadEnvironment env{dialogs, clock, clock, launcher, folder};
    // The load of a file without values defaults (and logs) every value.
    dialogs.ExpectMessage("DAT File Errors", MessageAnswer::No);

    const std::string source = folder.File("version-only.dat");
    // With valid access codes: the loader asks about each missing one.
    WriteFileBytes(source, VersionOnlyDat(optionsOn, optionsOn, optionsOn, optionsOn ? "1" : "0") +
                               "[Unlock]\r\nCurrentPortUnlock(1)=17403\r\nCurrentPortUnlock(2)=27403\r\n"
                               "CurrentPortUnlock(3)=37403\r\nLock=#\r\nTerminator=D\r\n");
    Configuration config;
    SetProgramVersion(config);
    // The load reads the scratch source and never opens `path`; a caller that needs the file on
    // disk has to save the result itself.
    config.DatFileName = source;
    const DatLoadOutcome outcome = LoadDatFile(config, env);
    if (outcome.result != DatLoadResult::Loaded) throw std::runtime_error("the defaults did not load");
    // Has to follow the load, because it replaces what the load assigned: the unlock code of port
    // 1 goes from 17403 to 12468.
    SpreadValues(config);

    // Flags are cleared after the load, since clearing them earlier would let the load raise some
    // again. The section flags are reset here and the flags of single items in the loop below,
    // where a key without a flag has a null accessor and is skipped.
    config.TimersModified = config.MacrosModified = config.IDModified = config.IDExtrasModified =
        config.MessageMacrosModified = config.AnalogModified = config.AlarmsModified = config.CourtesyModified =
            config.SchedulerModified = config.RemoteModified = config.AutopatchModified = config.DTMFModified =
                config.PortSwitchesModified = false;
    // Nothing waits to be sent: a defaulting load may raise an item's flag.
    for (const DatKeyGroup& group : DatKeyGroups())
        for (std::size_t i = 1; i <= group.Count(config); ++i)
            for (const DatKey& key : group.keys)
                if (key.changed != nullptr) key.changed(config, i) = false;
    // Swaps the scratch name for the caller's, so a later save goes to `path`, and drops the log
    // path set up during the load.
    config.DatFileName = path;
    config.ErrorLogPath.clear();
    return config;
}

}  // namespace qm740::testing
