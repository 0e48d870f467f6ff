/*
 * Checks the loading of the RSSI thresholds and the port switches, which share the PortSwitches
 * section of the DAT text but have separate loaders. LoadRssiThresholds raises RSSIChanged for the
 * port concerned, while LoadPortSwitchSection raises the one flag PortSwitchesModified. The tests
 * start from a text without faults, or from one that lacks the section, and compare config values,
 * flags and log entries after the load. The table of switches and defaults drives both the
 * building of the text and the loops that check the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <string>

#include "model/DatKeys.h"
#include "model/DatSections.h"
#include "support/DatItems.h"
#include "support/DatLoadFixture.h"
#include "support/DatText.h"

namespace qm740 {
namespace {

using testing::DatLoadFixture;
using testing::DatText;
using testing::ErrorLogEntry;
using testing::Item;

// One row of the table below. The name is the key without its port number; DatKeyName adds the
// number.
struct SwitchDefault {
    const char* name;
    const char* defaultValue;
    bool silentWhenMissing;  // a missing key takes its value without an entry
};

// The per-port switches in reading order, with the value a bad or missing
// key gets.
constexpr std::array<SwitchDefault, 17> kPortSwitches{{
    {"TxEnable", "1", false},       {"RxEnable", "1", true},         {"FDup", "1", false},
    {"SpeechOverride", "1", false}, {"SpeechIDOverride", "1", false}, {"PLAccess", "0", false},
    {"DTMFEnable", "1", false},     {"DTMFNeedPL", "1", false},       {"DTMFMute", "1", false},
    {"DTMFCovertone", "1", true},   {"MonMix", "1", false},           {"Kerchunk", "1", false},
    {"CTCSSID", "0", false},        {"CTCSSCT", "1", false},          {"PLEncodePolarity", "0", false},
    {"COSClose", "0", true},        {"IDStartSelect", "0", false},
}};

// Every switch "0" and every threshold 40: a file that loads without entries.
DatText ValidSwitchFile() {
    // Makes 3 ports with 2 thresholds and 17 switches each, plus 2 controller-wide switches: 59
    // keys. The zeros let a test spot a single "1", and 40 differs from the threshold default of
    // 50, so a defaulted threshold would show.
    DatText dat;
    for (std::size_t port = 1; port <= 3; ++port) {
        dat.Set("PortSwitches", DatKeyName("RSSILow", port), "40");
        dat.Set("PortSwitches", DatKeyName("RSSIHigh", port), "40");
        for (const SwitchDefault& s : kPortSwitches) dat.Set("PortSwitches", DatKeyName(s.name, port), "0");
    }
    // These two apply to the whole controller, so their keys carry no port number.
    dat.Set("PortSwitches", "AllowTerminatorSpeech", "0");
    dat.Set("PortSwitches", "TxKeySelect", "0");
    return dat;
}

// Runs the thresholds before the switches. Tests that need to look at the state between the two
// call the loaders themselves.
void LoadBoth(DatLoadFixture& f) {
    LoadRssiThresholds(*f.load);
    LoadPortSwitchSection(*f.load);
}

TEST(PortSwitchLoad, FileWithoutTheSectionDefaultsEverything) {
    // The text has another section only, so every key of PortSwitches counts as missing.
    DatLoadFixture f("[Timers]\r\nFanTime=5\r\n");

    LoadRssiThresholds(*f.load);
    // Has to stand between the two loaders, since the second one raises this flag for the missing
    // switches.
    EXPECT_FALSE(f.config.PortSwitchesModified) << "thresholds flag their port, not the section";
    LoadPortSwitchSection(*f.load);

    // The 6 are two thresholds for each of three ports. The loop adds the 14 switches that are not
    // silent, three times over, so the total is 8 + 42 = 50.
    int expectedEntries = 6 + 2;  // thresholds, controller-wide switches
    for (std::size_t port = 1; port <= 3; ++port) {
        EXPECT_EQ(f.config.RSSILow[port], "50");
        EXPECT_EQ(f.config.RSSIHigh[port], "50");
        // One flag covers both thresholds of a port.
        EXPECT_TRUE(f.config.RSSIChanged[port]);
        for (const SwitchDefault& s : kPortSwitches) {
            EXPECT_EQ(Item(f.config, s.name, port), s.defaultValue) << s.name << "(" << port << ")";
            if (!s.silentWhenMissing) ++expectedEntries;
        }
    }
    EXPECT_EQ(f.config.AllowTerminatorSpeech, "0");
    EXPECT_EQ(f.config.TxKeySelect, "0");
    EXPECT_TRUE(f.config.PortSwitchesModified);
    // Defaulting a switch raises the section flag but not the switch's own changed flag.
    EXPECT_FALSE(f.config.TxEnableChanged[1]);
    const std::string log = f.LogText();
    // Counts entries by their asterisks, 42 to an entry, so 50 entries give 2100. A change to the
    // entry frame has to be matched here.
    EXPECT_EQ(std::count(log.begin(), log.end(), '*') / 42, expectedEntries);
    // Threshold entries are worded differently from switch entries: they lack "DAT item:" and put
    // the default in quotes.
    EXPECT_NE(log.find(ErrorLogEntry("RSSI Threshold Port: 1 not valid RSSILow(1)\r\n"
                                     "Value received is ''\r\nValue has been defaulted to '50'")),
              std::string::npos);
    EXPECT_NE(log.find(ErrorLogEntry("Port Switches: Port 3: Transmitter Enable not valid -- DAT item: TxEnable(3)\r\n"
                                     "Value received is ''\r\nValue has been defaulted to 1")),
              std::string::npos);
    // The three silent switches must leave no trace. An entry carries its key's name, so searching
    // for the name is enough.
    EXPECT_EQ(log.find("RxEnable"), std::string::npos);
    EXPECT_EQ(log.find("DTMFCovertone"), std::string::npos);
    EXPECT_EQ(log.find("COSClose"), std::string::npos);
}

// One key per load, set to "1" in a file of zeros: only that key's own
// model value may change, so a key read into a neighbour's value shows.
TEST(PortSwitchLoad, EveryKeyLandsInItsOwnValue) {
    // Holds 17 switches for each of three ports and the two controller-wide ones, 53 in all. Port
    // 0 marks a key that has no port number.
    std::vector<std::pair<std::string, std::size_t>> keys;
    for (std::size_t port = 1; port <= 3; ++port)
        for (const SwitchDefault& s : kPortSwitches) keys.emplace_back(s.name, port);
    keys.emplace_back("AllowTerminatorSpeech", 0);
    keys.emplace_back("TxKeySelect", 0);

    for (const auto& [name, port] : keys) {
        // Names the key under test in each failure, since the checks run in nested loops.
        SCOPED_TRACE(name + "(" + std::to_string(port) + ")");
        // A fresh text for each key keeps the "1" of the previous round out of this one.
        DatText dat = ValidSwitchFile();
        dat.Set("PortSwitches", port == 0 ? name : DatKeyName(name, port), "1");
        DatLoadFixture f(dat.Text());

        LoadBoth(f);

        for (const auto& [other, otherPort] : keys) {
            const std::string expected = (other == name && otherPort == port) ? "1" : "0";
            // Port 0 is only a mark of this list, so Item is given 1 in its place.
            EXPECT_EQ(Item(f.config, other, otherPort == 0 ? 1 : otherPort), expected)
                << other << "(" << otherPort << ")";
        }
        // "0" and "1" are both accepted for every switch, so neither the flag nor the log may
        // react.
        EXPECT_FALSE(f.config.PortSwitchesModified);
        EXPECT_EQ(f.LogEntries(), 0);
    }
}

struct SectionSwitchCase {
    const char* what;
    // The full key with its port number, where it has one, as it stands in the file.
    std::string key;
    std::optional<std::string> value;  // nullopt: no key in the file
    std::string stored;
    // Kept apart from the entry because the two can differ: the value 208 for SpeechOverride(1)
    // raises the flag without an entry.
    bool sectionFlag;
    std::optional<std::string> entry;  // the whole message, when one is expected
    friend void PrintTo(const SectionSwitchCase& c, std::ostream* os) { *os << c.what; }
};

class PortSwitchCases : public ::testing::TestWithParam<SectionSwitchCase> {};

// Changes one key in the valid text and runs both loaders, so a switch fault that spilled over to
// the threshold flags would show.
TEST_P(PortSwitchCases, StoresValueOrDefaultsWithEntry) {
    const SectionSwitchCase& c = GetParam();
    DatText dat = ValidSwitchFile();
    dat.SetOrRemove("PortSwitches", c.key, c.value);
    DatLoadFixture f(dat.Text());

    LoadBoth(f);

    // This form of Item takes the whole key, so keys with and without a port number can share the
    // check.
    EXPECT_EQ(Item(f.config, c.key), c.stored);
    EXPECT_EQ(f.config.PortSwitchesModified, c.sectionFlag);
    // The thresholds are valid in every case here, so no port may be flagged.
    for (std::size_t port = 1; port <= 3; ++port) EXPECT_FALSE(f.config.RSSIChanged[port]);
    EXPECT_EQ(f.LogText(), c.entry ? ErrorLogEntry(*c.entry) : "");
}

// Missing and bad values are told apart for the silent switches: a missing RxEnable(2) becomes "1"
// with neither flag nor entry, while "on" becomes "1" with both. Blanks around a value are dropped
// without a flag. The labels do not all place the port alike: most start with it, but polarity, ID
// start and closure end with it, and the ID start label has two blanks before "Port".
INSTANTIATE_TEST_SUITE_P(
    Cases, PortSwitchCases,
    ::testing::Values(
        SectionSwitchCase{"oldSpeechOverrideCode", "SpeechOverride(1)", "208", "1", true, std::nullopt},
        SectionSwitchCase{"speechOverrideOn", "SpeechOverride(1)", "1", "1", false, std::nullopt},
        SectionSwitchCase{"speechIdOverrideBad", "SpeechIDOverride(2)", "5", "1", true,
                   "Port Switches: Port 2: Speech ID Override not valid -- DAT item: SpeechIDOverride(2)\r\n"
                   "Value received is '5'\r\nValue has been defaulted to 1"},
        SectionSwitchCase{"accessModeToneAndCarrier", "PLAccess(1)", "1", "1", false, std::nullopt},
        SectionSwitchCase{"accessModeUnknown", "PLAccess(1)", "2", "0", true,
                   "Port Switches: Port 1: Access Mode not valid -- DAT item: PLAccess(1)\r\n"
                   "Value received is '2'\r\nValue has been defaulted to 0"},
        SectionSwitchCase{"dtmfMuteWord", "DTMFMute(3)", "yes", "1", true,
                   "Port Switches: Port 3: DTMF Mute not valid -- DAT item: DTMFMute(3)\r\n"
                   "Value received is 'yes'\r\nValue has been defaulted to 1"},
        SectionSwitchCase{"repeaterModeMissing", "FDup(2)", std::nullopt, "1", true,
                   "Port Switches: Port 2: Repeater Mode not valid -- DAT item: FDup(2)\r\n"
                   "Value received is ''\r\nValue has been defaulted to 1"},
        SectionSwitchCase{"toneEncodeOnDuringId", "CTCSSID(1)", "x", "0", true,
                   "Port Switches: Port 1: Tone Encode Control: ON During ID/Speech not valid -- DAT item: "
                   "CTCSSID(1)\r\nValue received is 'x'\r\nValue has been defaulted to 0"},
        SectionSwitchCase{"toneEncodeTimer", "CTCSSCT(2)", "x", "1", true,
                   "Port Switches: Port 2: Tone Encode Control: Timer Starts After not valid -- DAT item: "
                   "CTCSSCT(2)\r\nValue received is 'x'\r\nValue has been defaulted to 1"},
        SectionSwitchCase{"polarityLabelEndsWithPort", "PLEncodePolarity(3)", "2", "0", true,
                   "Port Switches: Tone Encode Polarity: Port 3 not valid -- DAT item: PLEncodePolarity(3)\r\n"
                   "Value received is '2'\r\nValue has been defaulted to 0"},
        SectionSwitchCase{"idStartTwoBlanks", "IDStartSelect(2)", "2", "0", true,
                   "Port Switches: ID Start Select:  Port 2 not valid -- DAT item: IDStartSelect(2)\r\n"
                   "Value received is '2'\r\nValue has been defaulted to 0"},
        SectionSwitchCase{"cosCloseMissing", "COSClose(1)", std::nullopt, "0", false, std::nullopt},
        SectionSwitchCase{"cosCloseBad", "COSClose(1)", "5", "0", true,
                   "Port Switches: DTMF Evaluate On Closure: Port 1 not valid -- DAT item: COSClose(1)\r\n"
                   "Value received is '5'\r\nValue has been defaulted to 0"},
        SectionSwitchCase{"receiverMissing", "RxEnable(2)", std::nullopt, "1", false, std::nullopt},
        SectionSwitchCase{"receiverOffKept", "RxEnable(2)", "0", "0", false, std::nullopt},
        SectionSwitchCase{"receiverBad", "RxEnable(2)", "on", "1", true,
                   "Port Switches: Port 2: Receiver Enable not valid -- DAT item: RxEnable(2)\r\n"
                   "Value received is 'on'\r\nValue has been defaulted to 1"},
        SectionSwitchCase{"covertoneMissing", "DTMFCovertone(3)", std::nullopt, "1", false, std::nullopt},
        SectionSwitchCase{"blanksAroundFlag", "Kerchunk(1)", "  1  ", "1", false, std::nullopt},
        SectionSwitchCase{"terminatorSpeech", "AllowTerminatorSpeech", "2", "0", true,
                   "Port Switches: Allow Speech w/ Terminator not valid -- DAT item: AllowTerminatorSpeech\r\n"
                   "Value received is '2'\r\nValue has been defaulted to 0"},
        SectionSwitchCase{"txTimerMissing", "TxKeySelect", std::nullopt, "0", true,
                   "Port Switches: Select Tx Timer not valid -- DAT item: TxKeySelect\r\n"
                   "Value received is ''\r\nValue has been defaulted to 0"}),
    [](const auto& info) { return std::string(info.param.what); });

struct RssiCase {
    const char* what;
    // The bare name, RSSILow or RSSIHigh; the port is held separately because the expected entry
    // also names it.
    std::string key;
    std::size_t port;
    std::optional<std::string> value;  // nullopt: no key in the file
    std::string stored;
    // Drives both the port flag and the log, which go together for thresholds.
    bool defaulted;
    friend void PrintTo(const RssiCase& c, std::ostream* os) { *os << c.what; }
};

class RssiThresholdCases : public ::testing::TestWithParam<RssiCase> {};

// Calls the threshold loader alone, so the section flag must stay down even when a value is
// defaulted.
TEST_P(RssiThresholdCases, RewritesAsPlainNumberOrDefaultsAndFlagsThePort) {
    const RssiCase& c = GetParam();
    DatText dat = ValidSwitchFile();
    dat.SetOrRemove("PortSwitches", DatKeyName(c.key, c.port), c.value);
    DatLoadFixture f(dat.Text());

    LoadRssiThresholds(*f.load);

    EXPECT_EQ(Item(f.config, c.key, c.port), c.stored);
    // Only the port of the changed key may be flagged: for RSSIHigh(3) with "101", port 3 is true
    // and ports 1 and 2 are false.
    for (std::size_t port = 1; port <= 3; ++port)
        EXPECT_EQ(f.config.RSSIChanged[port], c.defaulted && port == c.port) << "port " << port;
    EXPECT_FALSE(f.config.PortSwitchesModified);
    const std::string key = DatKeyName(c.key, c.port);
    // A missing key is reported as an empty value, hence value_or. The value is logged as
    // received, "-1" for example.
    EXPECT_EQ(f.LogText(), c.defaulted ? ErrorLogEntry("RSSI Threshold Port: " + std::to_string(c.port) +
                                                       " not valid " + key + "\r\nValue received is '" +
                                                       c.value.value_or("") + "'\r\nValue has been defaulted to '50'")
                                       : "");
}

// Thresholds run from 0 to 100, both ends included. "050" stores "50", which is also the default,
// so only the absent flag and entry show that the number was read and not replaced.
INSTANTIATE_TEST_SUITE_P(
    Cases, RssiThresholdCases,
    ::testing::Values(RssiCase{"leadingZero", "RSSILow", 2, "050", "50", false},
                      RssiCase{"noneBecomesZero", "RSSILow", 2, "NONE", "0", false},
                      RssiCase{"top", "RSSIHigh", 1, "100", "100", false},
                      RssiCase{"zero", "RSSILow", 3, "0", "0", false},
                      RssiCase{"overTop", "RSSIHigh", 3, "101", "50", true},
                      RssiCase{"negative", "RSSILow", 1, "-1", "50", true},
                      RssiCase{"missing", "RSSIHigh", 2, std::nullopt, "50", true}),
    [](const auto& info) { return std::string(info.param.what); });

// Six different values, 10, 15, 20, 25, 30 and 35, reveal a mix-up of low and high or of ports.
TEST(RssiThresholdLoad, LowAndHighOfEachPortLandInTheirOwnValues) {
    DatText dat = ValidSwitchFile();
    for (std::size_t port = 1; port <= 3; ++port) {
        // Port 2, for example, gets 20 for low and 25 for high.
        dat.Set("PortSwitches", DatKeyName("RSSILow", port), std::to_string(port * 10));
        dat.Set("PortSwitches", DatKeyName("RSSIHigh", port), std::to_string(port * 10 + 5));
    }
    DatLoadFixture f(dat.Text());

    LoadRssiThresholds(*f.load);

    for (std::size_t port = 1; port <= 3; ++port) {
        EXPECT_EQ(f.config.RSSILow[port], std::to_string(port * 10));
        EXPECT_EQ(f.config.RSSIHigh[port], std::to_string(port * 10 + 5));
    }
    EXPECT_EQ(f.LogEntries(), 0);
}

}  // namespace
}  // namespace qm740
