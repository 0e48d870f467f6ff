/*
 * Fills the per-port switches and RSSI thresholds of load.config from the "PortSwitches" section
 * of a DAT file, putting a default in place of a value that fails its check. LoadPortSwitchSection
 * walks a table of switch descriptions for each port, then reads two switches that have no port
 * number. Each switch goes through LoadSwitch, which reads the text, lets ApplyBefore translate
 * old or missing values, and only then checks it. The thresholds have their own entry point,
 * LoadRssiThresholds, and record corrections in a flag per port instead of the section-wide
 * PortSwitchesModified.
 */
#include <array>
#include <string>
#include <string_view>

#include "model/DatKeys.h"
#include "model/DatSections.h"
#include "model/sections/DatNumberText.h"
#include "tables/AccessModes.h"
#include "tables/Validators.h"

namespace qm740 {

namespace {

constexpr std::string_view kSection = "PortSwitches";

// What a read value goes through before its check. Files from older versions
// lack a few keys and stored an old code for speech override; those are
// taken over silently rather than reported as faults.
enum class Before {
    Nothing,
    EmptyIsOn,              // a missing key means "1"
    EmptyIsOff,             // a missing key means "0"
    OldSpeechOverrideCode,  // "208" means "1"; the section counts as modified
};

// Selects the test in Checked: an on/off flag, or a value that AccessModeIndex must recognise.
enum class Check { Flag, AccessMode };

// One per-port switch. The log label is `labelHead`, the port number, then
// `labelTail`.
struct PortSwitchKey {
    // Points at the per-port array inside the configuration, so one loop can fill every switch;
    // the array is indexed with the port number, starting at 1.
    PortTexts PortSwitchValues::*values;
    std::string_view name;
    Check check;
    std::string_view defaultValue;
    // Holds everything up to the port number, because some labels put the port last: for port 2,
    // TxEnable logs "Port Switches: Port 2: Transmitter Enable", while PLEncodePolarity logs "Port
    // Switches: Tone Encode Polarity: Port 2" with an empty tail.
    std::string_view labelHead;
    std::string_view labelTail;
    Before before;
};

constexpr std::string_view kPortLabel = "Port Switches: Port ";

// In the order the keys of one port are read; the log entries follow it.
constexpr std::array<PortSwitchKey, 17> kPortSwitchKeys{{
    {&PortSwitchValues::TxEnable, "TxEnable", Check::Flag, "1", kPortLabel, ": Transmitter Enable", Before::Nothing},
    {&PortSwitchValues::RxEnable, "RxEnable", Check::Flag, "1", kPortLabel, ": Receiver Enable", Before::EmptyIsOn},
    {&PortSwitchValues::FDup, "FDup", Check::Flag, "1", kPortLabel, ": Repeater Mode", Before::Nothing},
    {&PortSwitchValues::SpeechOverride, "SpeechOverride", Check::Flag, "1", kPortLabel, ": Speech Override",
     Before::OldSpeechOverrideCode},
    {&PortSwitchValues::SpeechIDOverride, "SpeechIDOverride", Check::Flag, "1", kPortLabel, ": Speech ID Override",
     Before::Nothing},
    {&PortSwitchValues::PLAccess, "PLAccess", Check::AccessMode, "0", kPortLabel, ": Access Mode", Before::Nothing},
    {&PortSwitchValues::DTMFEnable, "DTMFEnable", Check::Flag, "1", kPortLabel, ": DTMF Enable", Before::Nothing},
    {&PortSwitchValues::DTMFNeedPL, "DTMFNeedPL", Check::Flag, "1", kPortLabel, ": DTMF Require Tone",
     Before::Nothing},
    {&PortSwitchValues::DTMFMute, "DTMFMute", Check::Flag, "1", kPortLabel, ": DTMF Mute", Before::Nothing},
    {&PortSwitchValues::DTMFCovertone, "DTMFCovertone", Check::Flag, "1", kPortLabel, ": DTMF Covertone",
     Before::EmptyIsOn},
    {&PortSwitchValues::MonMix, "MonMix", Check::Flag, "1", kPortLabel, ": Monitor Mix", Before::Nothing},
    {&PortSwitchValues::Kerchunk, "Kerchunk", Check::Flag, "1", kPortLabel, ": Kerchunk Filter", Before::Nothing},
    {&PortSwitchValues::CTCSSID, "CTCSSID", Check::Flag, "0", kPortLabel, ": Tone Encode Control: ON During ID/Speech",
     Before::Nothing},
    {&PortSwitchValues::CTCSSCT, "CTCSSCT", Check::Flag, "1", kPortLabel, ": Tone Encode Control: Timer Starts After",
     Before::Nothing},
    {&PortSwitchValues::PLEncodePolarity, "PLEncodePolarity", Check::Flag, "0",
     "Port Switches: Tone Encode Polarity: Port ", "", Before::Nothing},
    {&PortSwitchValues::COSClose, "COSClose", Check::Flag, "0", "Port Switches: DTMF Evaluate On Closure: Port ", "",
     Before::EmptyIsOff},
    {&PortSwitchValues::IDStartSelect, "IDStartSelect", Check::Flag, "0", "Port Switches: ID Start Select:  Port ", "",
     Before::Nothing},
}};

// Changes the text in place before it is checked. Filling in an empty value leaves sectionFlag
// alone, whereas replacing "208" sets it, so only the second counts as a change to the section.
void ApplyBefore(Before before, std::string& item, bool& sectionFlag) {
    switch (before) {
        case Before::Nothing:
            break;
        case Before::EmptyIsOn:
            if (item.empty()) item = "1";
            break;
        case Before::EmptyIsOff:
            if (item.empty()) item = "0";
            break;
        case Before::OldSpeechOverrideCode:
            if (item == "208") {
                item = "1";
                sectionFlag = true;
            }
            break;
    }
}

int Checked(Check check, const std::string& item) {
    // AccessModeIndex reports an unknown mode as -1, and any other result is a match, so the
    // answer is turned into the kValid/kInvalid form that the flag check also gives.
    if (check == Check::AccessMode) return AccessModeIndex(item) == -1 ? kInvalid : kValid;
    return IsInvalidFlag(item);
}

// Reads one switch into `item`; a value that fails its check is replaced by
// the default and logged.
void LoadSwitch(DatLoad& load, std::string& item, const std::string& key, Check check, Before before,
                std::string_view defaultValue, const std::string& label) {
    // The same flag goes to ApplyBefore and to CheckStored, so a translated code and a defaulted
    // value both mark the whole section.
    bool& sectionFlag = load.config.PortSwitchesModified;
    item = load.Read(kSection, key);
    // This must come before the check: otherwise a missing key or a "208" would be judged as it
    // stands in the file instead of by its replacement.
    ApplyBefore(before, item, sectionFlag);
    CheckStored(
        load, item, key, [check](const std::string& value) { return Checked(check, value); }, defaultValue, label,
        kReceivedIs, sectionFlag);
}

// Takes 0 to 100. A good value is rewritten as a plain number without raising any flag, so "075"
// becomes "75" and "NONE" becomes "0"; "150" is logged and becomes "50".
void LoadRssiThreshold(DatLoad& load, PortTexts PortSwitchValues::*values, std::string_view name, std::size_t port) {
    Configuration& config = load.config;
    const std::string key = DatKeyName(name, port);
    std::string& item = (config.*values)[port];
    item = load.Read(kSection, key);
    if (IsInvalidNumber(item, 0, 100) == kValid) {
        item = PlainNumberText(item);
        return;
    }
    // item refers to the configuration entry itself, so the text from the file is copied before
    // the default overwrites it; the log entry needs both.
    const std::string received = item;
    item = "50";
    load.log.LogDatError("RSSI Threshold Port: " + std::to_string(port) + " not valid " + key +
                             "\r\nValue received is '" + received + "'\r\nValue has been defaulted to '50'",
                         1);
    // The thresholds of a port are sent together, so the port's own flag
    // gets the corrected pair to the controller.
    config.RSSIChanged[port] = true;
}

}  // namespace

void LoadRssiThresholds(DatLoad& load) {
    // Both thresholds of a port share RSSIChanged[port], so one bad value is enough to mark the
    // pair.
    for (std::size_t port = 1; port <= kPortCount; ++port) {
        LoadRssiThreshold(load, &PortSwitchValues::RSSILow, "RSSILow", port);
        LoadRssiThreshold(load, &PortSwitchValues::RSSIHigh, "RSSIHigh", port);
    }
}

void LoadPortSwitchSection(DatLoad& load) {
    Configuration& config = load.config;
    // The port is the outer loop, so all log entries for port 1 come before those for port 2.
    for (std::size_t port = 1; port <= kPortCount; ++port) {
        for (const PortSwitchKey& field : kPortSwitchKeys) {
            const std::string label =
                std::string(field.labelHead) + std::to_string(port) + std::string(field.labelTail);
            LoadSwitch(load, (config.*field.values)[port], DatKeyName(field.name, port), field.check, field.before,
                       field.defaultValue, label);
        }
    }
    // These two switches exist once for the whole controller configuration, so their keys are
    // built without a number and their labels name no port.
    LoadSwitch(load, config.AllowTerminatorSpeech, DatKeyName("AllowTerminatorSpeech"), Check::Flag, Before::Nothing,
               "0", "Port Switches: Allow Speech w/ Terminator");
    LoadSwitch(load, config.TxKeySelect, DatKeyName("TxKeySelect"), Check::Flag, Before::Nothing, "0",
               "Port Switches: Select Tx Timer");
}

}  // namespace qm740
