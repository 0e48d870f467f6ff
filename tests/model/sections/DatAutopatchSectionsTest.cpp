/*
 * Checks how LoadAutopatchSections loads the autopatch settings, the DTMF regenerate rows and a
 * group of small one-setting sections, and which flags and log entries result. ValidAutopatchFile
 * supplies a complete text, and a case overrides a key in it, so that a fault stands alone and the
 * log can be compared as a whole. FlagsOf folds the changed flags into one number, which lets a
 * single comparison catch both a missing flag and an unexpected one. HasEEPROM belongs to the
 * input: where a case depends on it, it must be set in the configuration before the load.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/DatSections.h"
#include "support/DatItems.h"
#include "support/DatLoadFixture.h"
#include "support/DatText.h"

namespace qm740 {
namespace {

using testing::DatChange;
using testing::DatLoadFixture;
using testing::DatText;
using testing::ErrorLogEntry;
using testing::ExpectItemsAsWritten;
using testing::InLogOrder;
using testing::Item;
using testing::Key;
using testing::kVersionHead;

// Every key of these sections with a valid value in its stored form, each
// different from its default so that a value defaulted by mistake shows.
DatText ValidAutopatchFile() {
    // The load may rewrite a valid value, for example "7" to "07" or "a#" to "A#". The values here
    // must already be in the rewritten form, because one test compares the loaded items with this
    // text.
    DatText dat(kVersionHead);
    // The three arrays are read by row, with row n at index n - 1. Between them they cover
    // prefixes of one to three characters, a port list, the value 99, a single port, and macros
    // from "00" for none up to the highest, "105".
    const char* regenPrefixes[] = {"1", "2A", "3*#"};
    const char* regenPorts[] = {"12", "99", "3"};
    const char* regenMacros[] = {"05", "00", "105"};
    for (int n = 1; n <= 3; ++n) {
        dat.Set("Unlock", Key("DTMFRegenPrefix", n), regenPrefixes[n - 1]);
        dat.Set("Unlock", Key("DTMFPort", n), regenPorts[n - 1]);
        dat.Set("Unlock", Key("DTMFSpeech", n), regenMacros[n - 1]);
    }
    dat.Set("Autopatch", "APHangUpPrefix", "91");
    dat.Set("Autopatch", "APOffHookPrefix", "92");
    dat.Set("Autopatch", "APAutoDialPrefix", "93");
    dat.Set("Autopatch", "APTimerExtendPrefix", "94");
    dat.Set("Autopatch", "AnswerCode", "1234");
    // Just the first and last entries of the two lists are written, which checks both ends of
    // their numbering. The entries between are missing from the file; a missing auto-dial number
    // loads as empty text without a log entry.
    dat.Set("Autopatch", Key("AutoDial", 1), "5551234");
    dat.Set("Autopatch", Key("AutoDial", 200), "5559876");
    dat.Set("Autopatch", Key("TollRestrict", 1), "1900");
    dat.Set("Autopatch", Key("TollRestrict", 100), "976");
    dat.Set("Autopatch", "RingNumber", "4");
    dat.Set("Autopatch", "APTimeOut", "300");
    // A list of ports in rising order, 2 and 3. The value 99, which is valid for a regenerate
    // port, would be a fault here.
    dat.Set("Autopatch", "EnablePatch", "23");
    dat.Set("Autopatch", "PatchMute", "0");
    dat.Set("PadTest", "DTMFTestPrefix", "A9");
    dat.Set("PreAccess", "PreAccessPrefix", "12");
    dat.Set("PreProgram", "PreProgramPrefix", "345");
    // Two macro numbers of three digits each, first and last: "010050" means macros 10 to 50. Both
    // lie below 90, so this value loads the same with or without the EEPROM.
    dat.Set("MacroSubset", "MacroSubset", "010050");
    dat.Set("MacroSubset", "MacroSubsetEnable", "1");
    dat.Set("DTMFMuteDigitSelect", "DTMFMuteDigitSelect", "2");
    dat.Set("WindDirectionSelect", "WindDirectionSelect", "0");
    dat.Set("ISDSelect", "ISDSelect", "1");
    dat.Set("DR1Select", "DR1Select", "1");
    dat.Set("VoiceResponse", "VoiceResponse", "0");
    return dat;
}

// One bit for each flag or group of flags, so that several can be expected together with |. The
// three regenerate rows have separate bits because a fault must mark its own row and no other.
enum Flags {
    kNone = 0,
    kRegen1 = 1 << 0,
    kRegen2 = 1 << 1,
    kRegen3 = 1 << 2,
    kAutopatch = 1 << 3,
    kMuteSelect = 1 << 4,
    kWindSelect = 1 << 5,
    kIsdSelect = 1 << 6,
    kDr1Select = 1 << 7,
    kVoiceSelect = 1 << 8,
    // Any flag these sections must never set at load.
    kStray = 1 << 9,
};

// Reads the flags after a load into one number built from the bits above. A failed comparison
// shows that number: 8, for instance, is kAutopatch alone, and 10 is kAutopatch with kRegen2.
int FlagsOf(const Configuration& c) {
    int flags = (c.DTMFRegenChanged[1] ? kRegen1 : 0) | (c.DTMFRegenChanged[2] ? kRegen2 : 0) |
                (c.DTMFRegenChanged[3] ? kRegen3 : 0) | (c.AutopatchModified ? kAutopatch : 0) |
                (c.DTMFMuteDigitSelectChanged ? kMuteSelect : 0) | (c.WindDirectionSelectChanged ? kWindSelect : 0) |
                (c.ISDSelectChanged ? kIsdSelect : 0) | (c.DR1SelectChanged ? kDr1Select : 0) |
                (c.VoiceResponseChanged ? kVoiceSelect : 0);
    // These flags belong to single items, or to the macros, and must stay clear even when the load
    // corrects such an item. They share one bit because no case expects any of them; a failure
    // with kStray in it means looking through this list for the one that was set.
    const bool stray = c.APHangUpPrefixChanged || c.APOffHookPrefixChanged || c.APAutoDialPrefixChanged ||
                       c.APTimerExtendPrefixChanged || c.AnswerCodeChanged || c.RingNumberChanged ||
                       c.APTimeOutChanged || c.EnablePatchChanged || c.PatchMuteChanged ||
                       c.DTMFTestPrefixChanged || c.PreAccessPrefixChanged || c.PreProgramPrefixChanged ||
                       c.MacroSubsetChanged || c.MacroSubsetEnableChanged || c.MacrosModified;
    return flags | (stray ? kStray : 0);
}

// The counterpart to the fault cases: nothing may be rewritten, flagged or logged when the whole
// file is valid. A new check in the load that is too strict shows up here first.
TEST(DatAutopatchSections, EveryValidValueIsKeptAsReadWithoutFlagOrLog) {
    const DatText dat = ValidAutopatchFile();
    DatLoadFixture fixture(dat.Text());
    // Must come before the load, which looks at this option when it decides whether to cut the
    // macro subset back to 90.
    fixture.config.HasEEPROM = true;
    LoadAutopatchSections(*fixture.load);

    ExpectItemsAsWritten(fixture.config, dat);
    EXPECT_EQ(FlagsOf(fixture.config), kNone);
    EXPECT_FALSE(fixture.config.DatHasErrors);
    // Comparing the text instead of counting entries makes a failure print the unexpected entry,
    // and with it the key that was refused.
    EXPECT_EQ(fixture.LogText(), "");
}

// One row of the tables below: a small change to the valid file, the item to look at, and the
// flags and log that must follow. Fields are filled by position, so a new one belongs at the end
// with a default; otherwise the existing rows would shift.
struct AutopatchCase {
    std::string name;
    std::vector<DatChange> overrides;  // a nullopt value: the key is missing
    // Written as in the file, with its number where it has one, such as "DTMFPort(3)". It names
    // the item in the configuration, so it carries no section name.
    std::string key;                   // the item to look at
    std::string expected;              // its value after the load
    // Holds the part of the entry that differs between cases: the item, the value received and the
    // default used. ErrorLogEntry adds the rest, which keeps the common wording of an entry out of
    // the tables.
    std::string message;               // the one log entry, empty when none
    int flags;
    // Rows that leave this out load with the EEPROM present, so macros up to 105 are allowed. With
    // false, "095100" is cut at both ends to "090090" and "001105" to "001090". The cut follows
    // the range check: "001106" is first refused and logged with the default 001105, and then held
    // as "001090".
    bool hasEeprom = true;
};

// Lets GoogleTest show a failing case by its name instead of dumping the contents of the struct.
void PrintTo(const AutopatchCase& c, std::ostream* os) { *os << c.name; }

// Has no state of its own; the text and the fixture are built anew in the test body, so no case
// can see the configuration or the log of another.
class DatAutopatchSectionCases : public ::testing::TestWithParam<AutopatchCase> {};

// Runs one case from text to result. The override goes into the text before the fixture is made
// from it, and the EEPROM option is set before the load. Then the item, the flags and the log are
// compared.
TEST_P(DatAutopatchSectionCases, LoadsCorrectsAndLogs) {
    const AutopatchCase& c = GetParam();
    DatText dat = ValidAutopatchFile();
    dat.Apply(c.overrides);
    DatLoadFixture fixture(dat.Text());
    fixture.config.HasEEPROM = c.hasEeprom;

    LoadAutopatchSections(*fixture.load);

    // The item is looked up by its key, so a case needs no access code of its own. The value is
    // the held form, which may differ from the text even without a fault: a ring number of "08" is
    // held as "8".
    EXPECT_EQ(Item(fixture.config, c.key), c.expected);
    EXPECT_EQ(FlagsOf(fixture.config), c.flags);
    // The whole log must match, not just contain the message. A second entry, caused by a side
    // effect on some other key, would therefore fail the case.
    EXPECT_EQ(fixture.LogText(), c.message.empty() ? "" : ErrorLogEntry(c.message));
}

// Passed as the message of a case that must not log, which makes such rows easy to spot in the
// tables. It is defined ahead of the suites, because variables in one source file are initialised
// in the order of their definition.
const std::string kNoEntry;

// A fault takes the default and sets the flag of its own row. The prefix default depends on the
// row, "C", "CC" or "CCC", while the port falls back to "1" in rows 1 and 3 alike. A port list
// must rise, so "21" is refused where the valid file has "12". Macros are brought to at least two
// digits, "7" to "07" and "0042" to "42"; above 105 they become "00", which the entry words as '0'
// (NONE).
INSTANTIATE_TEST_SUITE_P(
    Regenerate, DatAutopatchSectionCases,
    ::testing::Values(
        AutopatchCase{"PrefixIsUpperCased", {{"Unlock", "DTMFRegenPrefix(2)", "a1d"}}, "DTMFRegenPrefix(2)", "A1D",
                      kNoEntry, kNone},
        AutopatchCase{"PrefixTooLongTakesItsRowsDefault",
                      {{"Unlock", "DTMFRegenPrefix(2)", "1234567"}},
                      "DTMFRegenPrefix(2)",
                      "CC",
                      "Special Codes/Autopatch: User DTMF Regenerate: User DTMF Prefix not valid -- DAT item: "
                      "DTMFRegenPrefix(2)\r\nValue received is '1234567'\r\nValue has been defaulted to CC",
                      kRegen2},
        AutopatchCase{"MissingPrefixOfRowThree",
                      {{"Unlock", "DTMFRegenPrefix(3)", std::nullopt}},
                      "DTMFRegenPrefix(3)",
                      "CCC",
                      "Special Codes/Autopatch: User DTMF Regenerate: User DTMF Prefix not valid -- DAT item: "
                      "DTMFRegenPrefix(3)\r\nValue received is ''\r\nValue has been defaulted to CCC",
                      kRegen3},
        // The entry quotes the value as upper-cased before the check.
        AutopatchCase{"PrefixWithNonDtmfLetterIsLoggedUpperCased",
                      {{"Unlock", "DTMFRegenPrefix(1)", "1e"}},
                      "DTMFRegenPrefix(1)",
                      "C",
                      "Special Codes/Autopatch: User DTMF Regenerate: User DTMF Prefix not valid -- DAT item: "
                      "DTMFRegenPrefix(1)\r\nValue received is '1E'\r\nValue has been defaulted to C",
                      kRegen1},
        AutopatchCase{"PortZeroIsNotNoneHere",
                      {{"Unlock", "DTMFPort(1)", "0"}},
                      "DTMFPort(1)",
                      "1",
                      "Special Codes/Autopatch: User DTMF Regenerate: Send To Port not valid -- DAT item: "
                      "DTMFPort(1)\r\nValue received is '0'\r\nValue has been defaulted to 1",
                      kRegen1},
        AutopatchCase{"PortSetOutOfOrder",
                      {{"Unlock", "DTMFPort(3)", "21"}},
                      "DTMFPort(3)",
                      "1",
                      "Special Codes/Autopatch: User DTMF Regenerate: Send To Port not valid -- DAT item: "
                      "DTMFPort(3)\r\nValue received is '21'\r\nValue has been defaulted to 1",
                      kRegen3},
        AutopatchCase{"MacroGetsTwoDigits", {{"Unlock", "DTMFSpeech(3)", "7"}}, "DTMFSpeech(3)", "07", kNoEntry,
                      kNone},
        AutopatchCase{"MacroLosesExtraZeros", {{"Unlock", "DTMFSpeech(1)", "0042"}}, "DTMFSpeech(1)", "42",
                      kNoEntry, kNone},
        AutopatchCase{"MacroNoneIsHeldAsZeroZero", {{"Unlock", "DTMFSpeech(2)", "NONE"}}, "DTMFSpeech(2)", "00",
                      kNoEntry, kNone},
        AutopatchCase{"MacroAboveRangeIsLoggedAsNone",
                      {{"Unlock", "DTMFSpeech(3)", "106"}},
                      "DTMFSpeech(3)",
                      "00",
                      "Special Codes/Autopatch: User DTMF Regenerate: Macro To Use not valid -- DAT item: "
                      "DTMFSpeech(3)\r\nValue received is '106'\r\nValue has been defaulted to '0' (NONE)",
                      kRegen3}),
    [](const auto& info) { return info.param.name; });

// The faults here share one flag, kAutopatch. Missing values are not treated alike: a missing
// prefix is logged, but a missing answer code, ring number or timeout takes its default silently.
// The limits are tested from both sides: 15 characters pass as an answer code and 16 do not, ring
// number 8 passes and 9 does not, and timeout 32767 passes while 0 is refused. Auto-dial and
// toll-restrict entries are free text, so "call *911 now" is kept as it stands.
INSTANTIATE_TEST_SUITE_P(
    Autopatch, DatAutopatchSectionCases,
    ::testing::Values(
        // Unlike the regenerate prefixes the autopatch prefixes are not upper-cased.
        AutopatchCase{"LowerCasePrefixIsAFault",
                      {{"Autopatch", "APHangUpPrefix", "b5"}},
                      "APHangUpPrefix",
                      "A2",
                      "Special Codes/Autopatch: Prefix not valid -- DAT item: APHangUpPrefix\r\n"
                      "Value received is 'b5'\r\nValue has been defaulted to A2",
                      kAutopatch},
        AutopatchCase{"OffHookPrefixTooLong",
                      {{"Autopatch", "APOffHookPrefix", "123456"}},
                      "APOffHookPrefix",
                      "A1",
                      "Special Codes/Autopatch: Prefix not valid -- DAT item: APOffHookPrefix\r\n"
                      "Value received is '123456'\r\nValue has been defaulted to A1",
                      kAutopatch},
        AutopatchCase{"MissingAutoDialPrefix",
                      {{"Autopatch", "APAutoDialPrefix", std::nullopt}},
                      "APAutoDialPrefix",
                      "A3",
                      "Special Codes/Autopatch: Prefix not valid -- DAT item: APAutoDialPrefix\r\n"
                      "Value received is ''\r\nValue has been defaulted to A3",
                      kAutopatch},
        AutopatchCase{"TimerExtendPrefixWithBadCharacter",
                      {{"Autopatch", "APTimerExtendPrefix", "1E"}},
                      "APTimerExtendPrefix",
                      "A4",
                      "Special Codes/Autopatch: Prefix not valid -- DAT item: APTimerExtendPrefix\r\n"
                      "Value received is '1E'\r\nValue has been defaulted to A4",
                      kAutopatch},
        AutopatchCase{"MissingAnswerCodeDefaultsSilently", {{"Autopatch", "AnswerCode", std::nullopt}},
                      "AnswerCode", "6093", kNoEntry, kNone},
        AutopatchCase{"AnswerCodeOfFifteenPasses", {{"Autopatch", "AnswerCode", "123456789ABCD*#"}}, "AnswerCode",
                      "123456789ABCD*#", kNoEntry, kNone},
        AutopatchCase{"AnswerCodeOfSixteenIsAFault",
                      {{"Autopatch", "AnswerCode", "1234567890123456"}},
                      "AnswerCode",
                      "6093",
                      "Special Codes/Autopatch: Answer Code not valid -- DAT item: AnswerCode\r\n"
                      "Value received is '1234567890123456'\r\nValue has been defaulted to 6093",
                      kAutopatch},
        AutopatchCase{"AutoDialIsFreeText", {{"Autopatch", "AutoDial(200)", "call *911 now"}}, "AutoDial(200)",
                      "call *911 now", kNoEntry, kNone},
        AutopatchCase{"MissingAutoDialIsEmpty", {{"Autopatch", "AutoDial(1)", std::nullopt}}, "AutoDial(1)", "",
                      kNoEntry, kNone},
        AutopatchCase{"TollRestrictIsFreeText", {{"Autopatch", "TollRestrict(100)", "x-y"}}, "TollRestrict(100)",
                      "x-y", kNoEntry, kNone},
        AutopatchCase{"RingNumberLosesLeadingZero", {{"Autopatch", "RingNumber", "08"}}, "RingNumber", "8",
                      kNoEntry, kNone},
        AutopatchCase{"RingNumberNoneIsHeldAsZero", {{"Autopatch", "RingNumber", "NONE"}}, "RingNumber", "0",
                      kNoEntry, kNone},
        AutopatchCase{"MissingRingNumberDefaultsSilently", {{"Autopatch", "RingNumber", std::nullopt}},
                      "RingNumber", "2", kNoEntry, kNone},
        AutopatchCase{"RingNumberAboveRange",
                      {{"Autopatch", "RingNumber", "9"}},
                      "RingNumber",
                      "2",
                      "Special Codes/Autopatch: Number of Rings to Answer not valid -- DAT item: RingNumber\r\n"
                      "Value received is '9'\r\nValue has been defaulted to 2",
                      kAutopatch},
        AutopatchCase{"TimeOutZero",
                      {{"Autopatch", "APTimeOut", "0"}},
                      "APTimeOut",
                      "120",
                      "Special Codes/Autopatch: Timeout not valid -- DAT item: APTimeOut\r\n"
                      "Value received is '0'\r\nValue has been defaulted to 120",
                      kAutopatch},
        AutopatchCase{"TimeOutAtTopOfRangeLosesZeros", {{"Autopatch", "APTimeOut", "032767"}}, "APTimeOut",
                      "32767", kNoEntry, kNone},
        AutopatchCase{"MissingTimeOutDefaultsSilently", {{"Autopatch", "APTimeOut", std::nullopt}}, "APTimeOut",
                      "120", kNoEntry, kNone},
        AutopatchCase{"PatchPortsNoneIsZero", {{"Autopatch", "EnablePatch", "0"}}, "EnablePatch", "0", kNoEntry,
                      kNone},
        AutopatchCase{"PatchPortsNinetyNineIsAFault",
                      {{"Autopatch", "EnablePatch", "99"}},
                      "EnablePatch",
                      "1",
                      "Special Codes/Autopatch: Ports To Allow not valid -- DAT item: EnablePatch\r\n"
                      "Value received is '99'\r\nValue has been defaulted to 1",
                      kAutopatch},
        AutopatchCase{"PatchMuteNotAFlag",
                      {{"Autopatch", "PatchMute", "2"}},
                      "PatchMute",
                      "1",
                      "Special Codes/Autopatch: Patch Muting not valid -- DAT item: PatchMute\r\n"
                      "Value received is '2'\r\nValue has been defaulted to 1",
                      kAutopatch}),
    [](const auto& info) { return info.param.name; });

// The prefixes report through kAutopatch, whereas the five select settings have a flag each. Two
// settings with the same default differ when missing: PreAccessPrefix is logged, PreProgramPrefix
// is not. For the macro subset, NONE, 0 and a missing key mean the full range "001105" and are no
// fault, but "050040" is one because its first macro, 50, lies above its last, 40.
INSTANTIATE_TEST_SUITE_P(
    SingleSettings, DatAutopatchSectionCases,
    ::testing::Values(
        AutopatchCase{"PadTestPrefixTooLong",
                      {{"PadTest", "DTMFTestPrefix", "123456"}},
                      "DTMFTestPrefix",
                      "B1",
                      "Special Codes/Autopatch: DTMF Pad Test: Prefix not valid -- DAT item: DTMFTestPrefix\r\n"
                      "Value received is '123456'\r\nValue has been defaulted to B1",
                      kAutopatch},
        AutopatchCase{"PreAccessIsUpperCased", {{"PreAccess", "PreAccessPrefix", "a#"}}, "PreAccessPrefix", "A#",
                      kNoEntry, kNone},
        AutopatchCase{"MissingPreAccessIsLogged",
                      {{"PreAccess", "PreAccessPrefix", std::nullopt}},
                      "PreAccessPrefix",
                      "0",
                      "Special Codes/Autopatch: Pre Access Code not valid -- DAT item: PreAccessPrefix\r\n"
                      "Value received is ''\r\nValue has been defaulted to 0",
                      kAutopatch},
        AutopatchCase{"MissingPreProgramDefaultsSilently", {{"PreProgram", "PreProgramPrefix", std::nullopt}},
                      "PreProgramPrefix", "0", kNoEntry, kNone},
        AutopatchCase{"PreProgramTooLongIsLoggedUpperCased",
                      {{"PreProgram", "PreProgramPrefix", "abcd1"}},
                      "PreProgramPrefix",
                      "0",
                      "Special Codes/Autopatch: Pre Program Prefix not valid -- DAT item: PreProgramPrefix\r\n"
                      "Value received is 'ABCD1'\r\nValue has been defaulted to 0",
                      kAutopatch},
        AutopatchCase{"SubsetNoneMeansAllMacros", {{"MacroSubset", "MacroSubset", "NONE"}}, "MacroSubset",
                      "001105", kNoEntry, kNone},
        AutopatchCase{"SubsetZeroMeansAllMacros", {{"MacroSubset", "MacroSubset", "0"}}, "MacroSubset", "001105",
                      kNoEntry, kNone},
        AutopatchCase{"MissingSubsetMeansAllMacros", {{"MacroSubset", "MacroSubset", std::nullopt}}, "MacroSubset",
                      "001105", kNoEntry, kNone},
        // A subset fault is logged but sets no flag at all.
        AutopatchCase{"SubsetFirstAboveLast",
                      {{"MacroSubset", "MacroSubset", "050040"}},
                      "MacroSubset",
                      "001105",
                      "Special Codes/Autopatch: Macro Subset: Range not valid -- DAT item: MacroSubset\r\n"
                      "Value received is '050040'\r\nValue has been defaulted to 001105",
                      kNone},
        AutopatchCase{"SubsetEnableNotAFlag",
                      {{"MacroSubset", "MacroSubsetEnable", "yes"}},
                      "MacroSubsetEnable",
                      "0",
                      "Special Codes/Autopatch: Macro Subset: Enable not valid -- DAT item: MacroSubsetEnable\r\n"
                      "Value received is 'yes'\r\nValue has been defaulted to 0",
                      kNone},
        AutopatchCase{"MissingMuteSelectDefaultsSilently",
                      {{"DTMFMuteDigitSelect", "DTMFMuteDigitSelect", std::nullopt}}, "DTMFMuteDigitSelect", "1",
                      kNoEntry, kNone},
        AutopatchCase{"MuteSelectThree",
                      {{"DTMFMuteDigitSelect", "DTMFMuteDigitSelect", "3"}},
                      "DTMFMuteDigitSelect",
                      "1",
                      "Special Codes/Autopatch: DTMF Mute Select not valid -- DAT item: DTMFMuteDigitSelect\r\n"
                      "Value received is '3'\r\nValue has been defaulted to 1",
                      kMuteSelect},
        AutopatchCase{"WindSelectTwo",
                      {{"WindDirectionSelect", "WindDirectionSelect", "2"}},
                      "WindDirectionSelect",
                      "1",
                      "Special Codes/Autopatch: Wind Direction Select not valid -- DAT item: WindDirectionSelect\r\n"
                      "Value received is '2'\r\nValue has been defaulted to 1",
                      kWindSelect},
        AutopatchCase{"IsdSelectTwo",
                      {{"ISDSelect", "ISDSelect", "2"}},
                      "ISDSelect",
                      "0",
                      "Special Codes/Autopatch: ISD Select not valid -- DAT item: ISDSelect\r\n"
                      "Value received is '2'\r\nValue has been defaulted to 0",
                      kIsdSelect},
        AutopatchCase{"MissingDr1SelectIsLogged",
                      {{"DR1Select", "DR1Select", std::nullopt}},
                      "DR1Select",
                      "0",
                      "Special Codes/Autopatch: DR1Select not valid -- DAT item: DR1Select\r\n"
                      "Value received is ''\r\nValue has been defaulted to 0",
                      kDr1Select},
        AutopatchCase{"VoiceResponseFive",
                      {{"VoiceResponse", "VoiceResponse", "5"}},
                      "VoiceResponse",
                      "1",
                      "Special Codes/Autopatch: Voice Response Select not valid -- DAT item: VoiceResponse\r\n"
                      "Value received is '5'\r\nValue has been defaulted to 1",
                      kVoiceSelect}),
    [](const auto& info) { return info.param.name; });

// Macros 91 to 105 need the external EEPROM: without it the subset is cut
// back to 90 at either end, after the check.
INSTANTIATE_TEST_SUITE_P(
    SubsetWithoutEeprom, DatAutopatchSectionCases,
    ::testing::Values(
        AutopatchCase{"AllMacrosEndAtNinety", {{"MacroSubset", "MacroSubset", "001105"}}, "MacroSubset", "001090",
                      kNoEntry, kNone, false},
        AutopatchCase{"BothEndsAboveNinety", {{"MacroSubset", "MacroSubset", "095100"}}, "MacroSubset", "090090",
                      kNoEntry, kNone, false},
        AutopatchCase{"EndsAtNinetyStay", {{"MacroSubset", "MacroSubset", "090090"}}, "MacroSubset", "090090",
                      kNoEntry, kNone, false},
        AutopatchCase{"SubsetBelowNinetyStays", {{"MacroSubset", "MacroSubset", "010050"}}, "MacroSubset", "010050",
                      kNoEntry, kNone, false},
        AutopatchCase{"DefaultedSubsetIsCutToo",
                      {{"MacroSubset", "MacroSubset", "001106"}},
                      "MacroSubset",
                      "001090",
                      "Special Codes/Autopatch: Macro Subset: Range not valid -- DAT item: MacroSubset\r\n"
                      "Value received is '001106'\r\nValue has been defaulted to 001105",
                      kNone,
                      false},
        AutopatchCase{"WithEepromTheSubsetStays", {{"MacroSubset", "MacroSubset", "095100"}}, "MacroSubset",
                      "095100", kNoEntry, kNone, true}),
    [](const auto& info) { return info.param.name; });

// Checks the order in which several faults reach the log. They are set below in a different order
// from the one expected, so the result cannot simply follow the order of these calls.
TEST(DatAutopatchSections, LogsEveryFaultInReadingOrder) {
    DatText dat = ValidAutopatchFile();
    dat.Set("Unlock", "DTMFSpeech(1)", "x");
    // An empty value instead of a missing key. It counts as a fault too, since this prefix has no
    // silent default.
    dat.Set("Unlock", "DTMFRegenPrefix(2)", "");
    dat.Set("Autopatch", "PatchMute", "x");
    dat.Set("Autopatch", "APHangUpPrefix", "x");
    dat.Set("VoiceResponse", "VoiceResponse", "x");
    dat.Set("PadTest", "DTMFTestPrefix", "x");
    DatLoadFixture fixture(dat.Text());
    // The EEPROM option is not set here. The valid file's subset of 10 to 50 lies below the limit
    // of 90, so it has no effect on the log or the flags.
    LoadAutopatchSections(*fixture.load);

    const std::string log = fixture.LogText();
    // The macro of row 1 comes before the prefix of row 2 because the regenerate settings are read
    // row by row, not first the prefixes and then the macros. The [Autopatch] faults follow, the
    // hang-up prefix ahead of the muting, and then the one-setting sections.
    const std::vector<std::string> order = {"DTMFSpeech(1)", "DTMFRegenPrefix(2)", "APHangUpPrefix",
                                            "PatchMute",     "DTMFTestPrefix",     "VoiceResponse"};
    // Looks for the keys between "DAT item: " and the line end, so a name that turns up elsewhere
    // in an entry does not count. ASSERT ends the test on failure; the flags are then not
    // compared.
    ASSERT_TRUE(InLogOrder(log, order, "DAT item: ", "\r\n"));
    // Six faults give four bits, because the hang-up prefix, the patch muting and the pad test
    // prefix share kAutopatch. As a number this is 1 + 2 + 8 + 256 = 267.
    EXPECT_EQ(FlagsOf(fixture.config), kRegen1 | kRegen2 | kAutopatch | kVoiceSelect);
}

}  // namespace
}  // namespace qm740
