/*
 * Checks the table of .dat keys in memory, without writing a file. DatKeyGroups() yields groups of
 * keys that share a row count; Count(config) gives that number for the options set, and a key's
 * value function turns a configuration and an index starting at 1 into a reference to one value.
 * The tests walk this table to check totals, section order, lookup by name, changed flags and
 * write rules, and the last one checks the option counts directly. They share no state: those that
 * need a Configuration build their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/DatKeys.h"
#include "model/OptionCounts.h"

namespace qm740 {
namespace {

// The version keys stand outside the groups, so they are added first. A group adds rows times
// keys: four keys over 40 rows make 160, over 10 rows 40, which is the 120 that the RTC option
// accounts for.
std::size_t KeysWritten(const Configuration& c) {
    std::size_t total = kDatVersionKeys.size();
    for (const DatKeyGroup& group : DatKeyGroups()) total += group.Count(c) * group.keys.size();
    return total;
}

struct WrittenCase {
    bool hasRTC;
    const char* isdSelect;
    std::size_t keys;
};
// GoogleTest finds this through the argument's namespace, so it must stay beside the type; a
// failure then names the options.
void PrintTo(const WrittenCase& c, std::ostream* os) {
    *os << (c.hasRTC ? "RTC" : "NoRTC") << " ISDSelect \"" << c.isdSelect << '"';
}

class DatKeysWritten : public ::testing::TestWithParam<WrittenCase> {};

// With every option on, a save writes 1,845 keys. Without the RTC option
// 30 remote base memories (120 keys), 30 message macros and 30 DTMF memories
// fewer; without ISDSelect "1" 64 DVR rows fewer.
TEST_P(DatKeysWritten, CountFollowsTheOptions) {
    Configuration c;
    c.HasRTC = GetParam().hasRTC;
    c.ISDSelect = GetParam().isdSelect;
    // The table's counts follow RTC and ISDSelect only; that the writer
    // leaves the extended macros alone without the EEPROM is the writer's
    // own rule, tested with it.
    c.HasEEPROM = c.HasAP1 = false;
    EXPECT_EQ(KeysWritten(c), GetParam().keys);
}

// The two reductions are independent and add up: 1845 - 120 - 30 - 30 = 1665, 1845 - 64 = 1781,
// and with both 1845 - 180 - 64 = 1601.
INSTANTIATE_TEST_SUITE_P(Options, DatKeysWritten,
                         ::testing::Values(WrittenCase{true, "1", 1845}, WrittenCase{false, "1", 1665},
                                         WrittenCase{true, "0", 1781}, WrittenCase{false, "", 1601}));

TEST(DatKeys, SectionsFirstAppearInTheOrderANewFileGetsThem) {
    // A section takes its place from the first key that names it; later keys of the same section
    // add nothing. Moving a group can therefore change the layout of a new file.
    std::vector<std::string> sections{std::string(kDatVersionSection)};
    for (const DatKeyGroup& group : DatKeyGroups())
        for (const DatKey& key : group.keys)
            if (std::find(sections.begin(), sections.end(), key.section) == sections.end())
                sections.emplace_back(key.section);
    // Unlock stands in the middle although the access codes are in the last groups: an earlier key
    // of that section fixes its place.
    const std::vector<std::string> expected = {
        "Version", "Timers", "PortSwitches", "Alarms", "Scheduler", "Analog", "Remote", "ID",
        "IDExtras", "Unlock", "Autopatch", "PadTest", "PreAccess", "PreProgram", "MacroSubset",
        "DTMFMuteDigitSelect", "WindDirectionSelect", "ISDSelect", "DR1Select", "VoiceResponse",
        "Macros", "MessageMacros", "Courtesy", "DTMF", "DVR"};
    EXPECT_EQ(sections, expected);
}

TEST(DatKeys, AccessCodesAreWrittenLast) {
    std::vector<std::string> last;
    const auto groups = DatKeyGroups();
    // The two final groups are taken whole, so a group appended after them, or a key added to
    // them, fails here.
    for (const auto& group : groups.last(2))
        for (const DatKey& key : group.keys) last.emplace_back(key.name);
    EXPECT_EQ(last, (std::vector<std::string>{"CurrentPortUnlock", "NewPortUnlock", "Lock", "NewLock",
                                              "Terminator", "NewTerminator"}));
}

TEST(DatKeys, EveryKeyIsFoundByItsNameAndHasAValueOfItsOwn) {
    Configuration c;
    c.HasRTC = true;
    c.ISDSelect = "1";
    // Holds addresses, not texts: different values may hold equal text, but a shared address
    // shrinks the set below the number visited.
    std::set<const std::string*> values;
    std::size_t visited = 0;
    for (const DatKeyGroup& group : DatKeyGroups())
        for (const DatKey& key : group.keys) {
            // Comparing addresses also catches a duplicate name, as a lookup can return just one
            // of the two entries.
            EXPECT_EQ(FindDatKey(key.name), &key) << key.name;
            for (std::size_t i = 1; i <= group.Count(c); ++i, ++visited)
                values.insert(&key.value(c, i));
        }
    EXPECT_EQ(values.size(), visited) << "two keys address the same value";
    EXPECT_EQ(FindDatKey("InitialID1"), nullptr);
    // Lookup by name is case-sensitive, unlike the matching of keys already in a file, where
    // hangtime1(1) is replaced by HangTime1(1).
    EXPECT_EQ(FindDatKey("hangtime1"), nullptr);
}

struct KeysFlagCase {
    const char* key;
    std::size_t index;
    // Returns a reference so that the test can compare which flag it is, not whether it is set.
    bool& (*expected)(Configuration&);
};

TEST(DatKeys, SharedChangedFlagsCoverTheirValues) {
    // The index is not always the flag's own: Vref has the single index 1 but uses slot 9, after
    // the eight meters, and DSTEndHour ignores it for one common flag.
    const KeysFlagCase cases[] = {
        {"HangTime1", 2, [](Configuration& c) -> bool& { return c.HangTime1Changed[2]; }},
        {"P3MessageNum", 1, [](Configuration& c) -> bool& { return c.TailMessagesChanged[1]; }},
        {"Hours", 17, [](Configuration& c) -> bool& { return c.SetpointChanged[17]; }},
        {"DSTEndHour", 1, [](Configuration& c) -> bool& { return c.DSTChanged; }},
        {"MeterHigh", 8, [](Configuration& c) -> bool& { return c.MeterChanged[8]; }},
        {"Vref", 1, [](Configuration& c) -> bool& { return c.MeterChanged[9]; }},
        {"YaesuType", 1, [](Configuration& c) -> bool& { return c.RadioTypeChanged; }},
        {"RadioMode", 40, [](Configuration& c) -> bool& { return c.RemoteMemoryChanged[40]; }},
        {"DTMFSpeech", 3, [](Configuration& c) -> bool& { return c.DTMFRegenChanged[3]; }},
        {"P1Tone3", 4, [](Configuration& c) -> bool& { return c.CTSegment2Changed[4]; }},
        {"P1Dur4", 10, [](Configuration& c) -> bool& { return c.CTSegment4Changed[10]; }},
        {"RSSIHigh", 2, [](Configuration& c) -> bool& { return c.RSSIChanged[2]; }},
        {"NewPortUnlock", 3, [](Configuration& c) -> bool& { return c.NewPortUnlockChanged[3]; }},
    };
    Configuration c;
    for (const KeysFlagCase& flag : cases) {
        const DatKey* key = FindDatKey(flag.key);
        ASSERT_NE(key, nullptr) << flag.key;
        ASSERT_NE(key->changed, nullptr) << flag.key;
        EXPECT_EQ(&key->changed(c, flag.index), &flag.expected(c)) << flag.key;
    }
    // These keys have a null changed function, so code that walks the table must test it before
    // calling.
    for (const char* unflagged : {"CurrentPortUnlock", "Lock", "Terminator", "DVRSeconds", "DVRTracks"})
        EXPECT_EQ(FindDatKey(unflagged)->changed, nullptr) << unflagged;
}

TEST(DatKeys, OnlyTheConvertedKeysCarryAWriteRule) {
    const std::map<std::string, DatWriteRule> expected = {
        {"P1MessageNum", DatWriteRule::ZeroStoredAsNinety},
        {"P2MessageNum", DatWriteRule::ZeroStoredAsNinety},
        {"P3MessageNum", DatWriteRule::ZeroStoredAsNinety},
        {"Hours", DatWriteRule::HourNinetyNineAsZeroA},
        {"MessageMacro", DatWriteRule::EmptyStoredAsNoneStored}};
    // Collecting every key whose rule is not AsIs makes the comparison work both ways: a lost rule
    // and an unexpected one both fail.
    std::map<std::string, DatWriteRule> actual;
    for (const DatKeyGroup& group : DatKeyGroups())
        for (const DatKey& key : group.keys)
            if (key.rule != DatWriteRule::AsIs) actual.emplace(key.name, key.rule);
    EXPECT_EQ(actual, expected);
}

TEST(DatKeys, KeyNames) {
    EXPECT_EQ(DatKeyName("FanTime"), "FanTime");
    EXPECT_EQ(DatKeyName("HangTime1", 2), "HangTime1(2)");
    EXPECT_EQ(DatKeyName(*FindDatKey("P1Delay1"), 10), "P1Delay1(10)");
    EXPECT_EQ(DatKeyName(*FindDatKey("PortToAllow"), 105), "PortToAllow(105)");
    // A key with a single value gets no index even when one is passed, so a loop from 1 to Count
    // can name both kinds alike.
    EXPECT_EQ(DatKeyName(*FindDatKey("Vref"), 1), "Vref");
}

struct KeysCountCase {
    const char* name;
    void (*setOption)(Configuration&);
    std::size_t (*count)(const Configuration&);
    std::size_t without;
    std::size_t with;
};

TEST(OptionCounts, FollowTheirOption) {
    const KeysCountCase cases[] = {
        {"remote memories", [](Configuration& c) { c.HasRTC = true; }, RemoteMemoryCount, 10, 40},
        {"message macros", [](Configuration& c) { c.HasRTC = true; }, MessageMacroCount, 40, 70},
        {"DTMF memories", [](Configuration& c) { c.HasRTC = true; }, DTMFMemoryCount, 20, 50},
        {"macros", [](Configuration& c) { c.HasEEPROM = true; }, MacroCount, 90, 105},
        {"DVR rows", [](Configuration& c) { c.ISDSelect = "1"; }, DVRRowCount, 64, 128},
    };
    for (const KeysCountCase& option : cases) {
        // A fresh configuration for each case keeps an option set by one from raising the count of
        // the next. RTC and EEPROM start from their defaults, which must be off.
        Configuration c;
        c.ISDSelect = "0";
        EXPECT_EQ(option.count(c), option.without) << option.name;
        option.setOption(c);
        EXPECT_EQ(option.count(c), option.with) << option.name;
    }
    Configuration c;
    c.ISDSelect = " 1";  // only exactly "1" turns the long DVR table on
    EXPECT_EQ(DVRRowCount(c), 64u);
}

}  // namespace
}  // namespace qm740
