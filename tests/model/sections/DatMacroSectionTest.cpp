/*
 * Checks how LoadMacroSection reads the [Macros] keys of a DAT text into a Configuration: what it
 * keeps, corrects, flags and logs, and when it converts old three-digit macro bodies.
 * ValidMacroFile supplies a text that loads without correction; the tests change single keys in
 * it, set HasEEPROM and Converted on the fixture, then call the loader. Both settings must be in
 * place before the load, as they decide which keys are read and whether bodies are converted.
 * Results are compared as item text, one flag word, log text and message boxes.
 * ConvertOldMacroBody also has its own table of direct cases.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/DatSections.h"
#include "model/sections/MacroFormatConversion.h"
#include "support/DatItems.h"
#include "support/DatLoadFixture.h"
#include "support/DatText.h"

namespace qm740 {
namespace {

using testing::DatLoadFixture;
using testing::DatText;
using testing::ErrorLogEntry;
using testing::ExpectItemsAsWritten;
using testing::InLogOrder;
using testing::Item;
using testing::Key;
using testing::kVersionHead;

// Indexed with m % 7, so the sets are dealt out in a cycle: PortToAllow(1) gets "2",
// PortToAllow(7) gets "1" and PortToAllow(90) gets "123", as 90 % 7 is 6. The digits of a set must
// ascend, since the loader rejects "21". If the number of sets changes, both places that use % 7
// must change with it.
const char* const kPortSets[] = {"1", "2", "3", "12", "13", "23", "123"};

// Every key of [Macros] with a valid value in today's form, each different
// so that a value landing in the wrong item shows. Bodies of one- and
// two-digit numbers: an old-format conversion must leave them alone.
DatText ValidMacroFile() {
    DatText dat(kVersionHead);
    for (int n = 1; n <= 40; ++n) {
        // Gives for example "7 12 450 3" for Macro(7). The 12 and the 3 keep the body from
        // counting as an old one, which needs exactly three digits in each number, so the same
        // text also loads unchanged with Converted at "0".
        dat.Set("Macros", Key("Macro", n), std::to_string(n) + " 12 450 3");
        dat.Set("Macros", Key("MacroCode", n), "1" + std::to_string(n));
    }
    for (int n = 1; n <= 50; ++n) {
        dat.Set("Macros", Key("ShortMacro", n), std::to_string(n) + " 7");
        // The leading digit tells the classes apart: number 5 has the codes "15", "25*" and "35#".
        // The * and # also show that both signs are accepted in a code.
        dat.Set("Macros", Key("ShortMacroCode", n), "2" + std::to_string(n) + "*");
    }
    for (int n = 1; n <= 15; ++n) {
        dat.Set("Macros", Key("ExtendedMacro", n), "999 " + std::to_string(n));
        dat.Set("Macros", Key("ExtendedMacroCode", n), "3" + std::to_string(n) + "#");
    }
    for (int m = 1; m <= 105; ++m) dat.Set("Macros", Key("PortToAllow", m), kPortSets[m % 7]);
    for (int p = 1; p <= 3; ++p) {
        // Active entries hold 1 to 3 and inactive ones 101 to 103, so a mix-up of ports or of the
        // two arrays would show. None of them is 90, the value a rejected entry falls back to.
        dat.Set("Macros", Key("RcvMacroActive", p), std::to_string(p));
        dat.Set("Macros", Key("RcvMacroInactive", p), std::to_string(100 + p));
    }
    return dat;
}

// Builds the whole notice for a range such as "41-90". The line breaks and the long run of blanks
// are compared character for character by EachClassShowsOneNoticeAfterItsLastMacro, so the
// literals must not be reflowed.
std::string Notice(const std::string& range) {
    return "MVK has automatically updated Macro Functions " + range +
           " to the new format\r\n\r\n          PLEASE SAVE YOUR DAT FILE TO WRITE THESE UPDATED FUNCTIONS"
           "                                     NUMBERS BEFORE PROCEEDING";
}

// Bits in one word let a single comparison state what must be set and what must stay clear. Of the
// receive entries only active port 1 and inactive port 2 have their own bit, because the cases
// damage only those. A case for another port would report kMacroStray until it gets a bit here and
// in MacroFlagsOf.
enum MacroFlags {
    kNoMacroFlags = 0,
    kMacros = 1 << 0,
    kRcvActive1 = 1 << 1,
    kRcvInactive2 = 1 << 2,
    // Any flag the macro step must never set at load.
    kMacroStray = 1 << 3,
};

int MacroFlagsOf(const Configuration& c) {
    int flags = (c.MacrosModified ? kMacros : 0) | (c.RcvMacroActiveChanged[1] ? kRcvActive1 : 0) |
                (c.RcvMacroInactiveChanged[2] ? kRcvInactive2 : 0);
    bool stray = c.RcvMacroActiveChanged[2] || c.RcvMacroActiveChanged[3] || c.RcvMacroInactiveChanged[1] ||
                 c.RcvMacroInactiveChanged[3];
    // The arrays are read from index 1; element 0 is not looked at. A corrected body, code or port
    // set is expected to raise MacrosModified alone. If the load also set, say, MacroChanged[5],
    // the result would be kMacros | kMacroStray and the exact comparison would fail.
    for (std::size_t n = 1; n <= kMacroCount; ++n) stray = stray || c.MacroChanged[n] || c.MacroCodeChanged[n];
    for (std::size_t n = 1; n <= kShortMacroCount; ++n)
        stray = stray || c.ShortMacroChanged[n] || c.ShortMacroCodeChanged[n];
    for (std::size_t n = 1; n <= kExtendedMacroCount; ++n)
        stray = stray || c.ExtendedMacroChanged[n] || c.ExtendedMacroCodeChanged[n];
    for (std::size_t m = 1; m <= kMacroNumberMax; ++m) stray = stray || c.PortToAllowChanged[m];
    return flags | (stray ? kMacroStray : 0);
}

TEST(DatMacroSection, EveryValidValueIsKeptAsReadWithoutFlagOrLog) {
    const DatText dat = ValidMacroFile();
    // "750" leaves the conversion out and "0" lets it run; the valid text must give the same
    // result both ways. A new fixture in each pass keeps flags and log entries of the first out of
    // the second.
    for (const char* converted : {"750", "0"}) {
        SCOPED_TRACE(converted);
        DatLoadFixture fixture(dat.Text());
        fixture.config.HasEEPROM = true;
        fixture.config.Converted = converted;
        LoadMacroSection(*fixture.load);

        ExpectItemsAsWritten(fixture.config, dat);
        EXPECT_EQ(MacroFlagsOf(fixture.config), kNoMacroFlags);
        EXPECT_EQ(fixture.LogText(), "");
        // Holds for "0" as well: no body of the valid text qualifies for conversion, so no notice
        // is due.
        EXPECT_TRUE(fixture.dialogs.Messages().empty());
    }
}

// One change to the valid text. The optional keeps a key that is present with an empty value apart
// from a key that is absent.
struct Override {
    std::string key;
    std::optional<std::string> value;  // nullopt: the key is missing
};

// One row of the case tables: the changes made, then what a single item, the flags, the log and
// the message boxes must look like. The last two members have defaults, so rows without a
// conversion can stop at flags. As the rows are filled by position, one that lists notices must
// also spell out converted.
struct MacroCase {
    std::string name;
    std::vector<Override> overrides;
    std::string key;       // the item to look at
    std::string expected;  // its value after the load
    std::string message;   // the one log entry, empty when none
    int flags;
    std::string converted = "750";
    std::vector<std::string> notices = {};  // ranges of the conversion notices shown, in order
};

// GoogleTest finds this overload through the namespace of the type, so it has to stay beside
// MacroCase. Failures then show the case name instead of the raw bytes of the struct.
void PrintTo(const MacroCase& c, std::ostream* os) { *os << c.name; }

class DatMacroSectionCases : public ::testing::TestWithParam<MacroCase> {};

TEST_P(DatMacroSectionCases, LoadsCorrectsAndLogs) {
    const MacroCase& c = GetParam();
    DatText dat = ValidMacroFile();
    for (const Override& o : c.overrides) dat.SetOrRemove("Macros", o.key, o.value);
    DatLoadFixture fixture(dat.Text());
    fixture.config.HasEEPROM = true;
    fixture.config.Converted = c.converted;
    // The answers must be scripted before the load, because the boxes come up while it runs. The
    // text is a fragment of the notice, such as "Macro Functions 1-40 to", and the closing word
    // marks where the range ends.
    for (const std::string& range : c.notices)
        fixture.dialogs.ExpectMessage("", MessageAnswer::Ok, "Macro Functions " + range + " to");

    LoadMacroSection(*fixture.load);

    EXPECT_EQ(Item(fixture.config, c.key), c.expected);
    EXPECT_EQ(MacroFlagsOf(fixture.config), c.flags);
    EXPECT_EQ(fixture.LogText(), c.message.empty() ? "" : ErrorLogEntry(c.message));
    // Catches the notice that did not come: its scripted answer would be left over.
    EXPECT_TRUE(fixture.dialogs.AllAnswered());
}

// Stands in the message column of rows that expect no log entry. The test body then compares the
// log with an empty text instead of passing the message through ErrorLogEntry.
const std::string kNoMacroEntry;

// Messages number the macros across the classes: ShortMacro(3) is 40 + 3 = 43 and
// ExtendedMacro(15) is 90 + 15 = 105. The length limits of 15, 6 and 20 count bytes, not numbers:
// three times 300 fills the six bytes of a short macro, so two each, and five times 999 fills the
// twenty of an extended one, so four each. A further 1 is then too much. A missing body or "none"
// becomes NONE STORED with neither entry nor flag; a rejected body gets the same text with both.
INSTANTIATE_TEST_SUITE_P(
    Bodies, DatMacroSectionCases,
    ::testing::Values(
        MacroCase{"BlanksAreReducedToOne", {{"Macro(4)", "  1   2  3 "}}, "Macro(4)", "1 2 3", kNoMacroEntry, kNoMacroFlags},
        MacroCase{"NoneInLowerCaseIsNoneStored", {{"Macro(4)", "none"}}, "Macro(4)", "NONE STORED", kNoMacroEntry,
                  kNoMacroFlags},
        MacroCase{"NoneStoredInLowerCase", {{"ShortMacro(9)", "none stored"}}, "ShortMacro(9)", "NONE STORED",
                  kNoMacroEntry, kNoMacroFlags, "0"},
        MacroCase{"MissingBodyIsNoneStored", {{"ExtendedMacro(2)", std::nullopt}}, "ExtendedMacro(2)",
                  "NONE STORED", kNoMacroEntry, kNoMacroFlags, "0"},
        MacroCase{"CallOfMacro105PassesInAnyClass", {{"Macro(1)", "1005"}}, "Macro(1)", "1005", kNoMacroEntry, kNoMacroFlags},
        MacroCase{"FunctionNotInTable",
                  {{"Macro(5)", "1 255"}},
                  "Macro(5)",
                  "NONE STORED",
                  "Macros: Macro Number 5: Contains invalid macro functions -- DAT item: Macro(5)\r\n"
                  "Value received is 1 255\r\nValue has been defaulted to NONE STORED",
                  kMacros},
        MacroCase{"FunctionZero",
                  {{"ShortMacro(3)", "0"}},
                  "ShortMacro(3)",
                  "NONE STORED",
                  "Macros: Macro Number 43: Contains invalid macro functions -- DAT item: ShortMacro(3)\r\n"
                  "Value received is 0\r\nValue has been defaulted to NONE STORED",
                  kMacros},
        // The entry shows the body upper-cased.
        MacroCase{"LetterInBody",
                  {{"ExtendedMacro(15)", "12 abc"}},
                  "ExtendedMacro(15)",
                  "NONE STORED",
                  "Macros: Macro Number 105: Contains invalid macro functions -- DAT item: ExtendedMacro(15)\r\n"
                  "Value received is 12 ABC\r\nValue has been defaulted to NONE STORED",
                  kMacros},
        MacroCase{"FifteenBytesFitMacro", {{"Macro(2)", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15"}}, "Macro(2)",
                  "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15", kNoMacroEntry, kNoMacroFlags},
        MacroCase{"SixteenBytesAreTooLongForMacro",
                  {{"Macro(2)", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"}},
                  "Macro(2)",
                  "NONE STORED",
                  "Macros: Macro Number 2: Exceeds allowed number of macro functions -- DAT item: Macro(2)\r\n"
                  "Value received is 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\r\n"
                  "Value has been defaulted to NONE STORED",
                  kMacros},
        MacroCase{"SixBytesFitShortMacro", {{"ShortMacro(50)", "300 300 300"}}, "ShortMacro(50)", "300 300 300",
                  kNoMacroEntry, kNoMacroFlags},
        MacroCase{"SevenBytesAreTooLongForShortMacro",
                  {{"ShortMacro(50)", "300 300 300 1"}},
                  "ShortMacro(50)",
                  "NONE STORED",
                  "Macros: Macro Number 90: Exceeds allowed number of macro functions -- DAT item: ShortMacro(50)\r\n"
                  "Value received is 300 300 300 1\r\nValue has been defaulted to NONE STORED",
                  kMacros},
        MacroCase{"TwentyBytesFitExtendedMacro", {{"ExtendedMacro(1)", "999 999 999 999 999"}}, "ExtendedMacro(1)",
                  "999 999 999 999 999", kNoMacroEntry, kNoMacroFlags},
        MacroCase{"TwentyOneBytesAreTooLongForExtendedMacro",
                  {{"ExtendedMacro(1)", "999 999 999 999 999 1"}},
                  "ExtendedMacro(1)",
                  "NONE STORED",
                  "Macros: Macro Number 91: Exceeds allowed number of macro functions -- DAT item: "
                  "ExtendedMacro(1)\r\nValue received is 999 999 999 999 999 1\r\n"
                  "Value has been defaulted to NONE STORED",
                  kMacros}),
    [](const auto& info) { return info.param.name; });

// Converted at "737" still converts, "738" no longer does. "001 002 254" becomes "1 2 254 ", with
// a blank after each number, the last included. Notice and flag depend on zeros having been
// removed, not on the rebuilding: "150 300" only gains its trailing blank, so neither is expected.
// "001 255" brings both a notice and a log entry, because its zeros are already gone when 255 is
// found to be no function.
INSTANTIATE_TEST_SUITE_P(
    OldFormat, DatMacroSectionCases,
    ::testing::Values(
        MacroCase{"NewFormatFileIsNotConverted", {{"Macro(1)", "1 2 3"}}, "Macro(1)", "1 2 3", kNoMacroEntry, kNoMacroFlags},
        MacroCase{"PaddedNumbersLoseTheirZeros", {{"Macro(1)", "001 002 254"}}, "Macro(1)", "1 2 254 ", kNoMacroEntry,
                  kMacros, "0", {"1-40"}},
        MacroCase{"BelowFormat738IsConverted", {{"Macro(40)", "001 010"}}, "Macro(40)", "1 10 ", kNoMacroEntry, kMacros,
                  "737", {"1-40"}},
        // At 738 the padded numbers stand as they are, and "001" is no
        // function number.
        MacroCase{"FromFormat738NothingIsConverted",
                  {{"Macro(1)", "001 002"}},
                  "Macro(1)",
                  "NONE STORED",
                  "Macros: Macro Number 1: Contains invalid macro functions -- DAT item: Macro(1)\r\n"
                  "Value received is 001 002\r\nValue has been defaulted to NONE STORED",
                  kMacros,
                  "738"},
        MacroCase{"ShortMacroNoticeNamesItsRange", {{"ShortMacro(3)", "001 099"}}, "ShortMacro(3)", "1 99 ",
                  kNoMacroEntry, kMacros, "0", {"41-90"}},
        MacroCase{"ExtendedMacroNoticeNamesItsRange", {{"ExtendedMacro(15)", "009 999"}}, "ExtendedMacro(15)",
                  "9 999 ", kNoMacroEntry, kMacros, "0", {"91-105"}},
        MacroCase{"NumbersWithoutZerosAreRebuiltWithoutNotice", {{"Macro(6)", "150 300"}}, "Macro(6)", "150 300 ",
                  kNoMacroEntry, kNoMacroFlags, "0"},
        // Only bodies made entirely of three-digit numbers are old ones: any
        // other body is left exactly as it is.
        MacroCase{"MixedWidthsAreNotConverted", {{"Macro(7)", "12 450 3"}}, "Macro(7)", "12 450 3", kNoMacroEntry, kNoMacroFlags,
                  "0"},
        MacroCase{"FourDigitNumberIsNotConverted", {{"Macro(8)", "0010 002"}}, "Macro(8)", "NONE STORED",
                  "Macros: Macro Number 8: Contains invalid macro functions -- DAT item: Macro(8)\r\n"
                  "Value received is 0010 002\r\nValue has been defaulted to NONE STORED",
                  kMacros, "0"},
        // The conversion runs before the checks: their entries show the
        // converted body, trailing blank included.
        MacroCase{"ConvertedBodyIsCheckedAfterwards",
                  {{"Macro(3)", "001 255"}},
                  "Macro(3)",
                  "NONE STORED",
                  "Macros: Macro Number 3: Contains invalid macro functions -- DAT item: Macro(3)\r\n"
                  "Value received is 1 255 \r\nValue has been defaulted to NONE STORED",
                  kMacros,
                  "0",
                  {"1-40"}}),
    [](const auto& info) { return info.param.name; });

// A missing or rejected code is replaced by 5000 followed by the macro number counted across the
// classes: 7 gives 50007, ShortMacroCode(3) is macro 43 and gives 500043, ExtendedMacroCode(15)
// gives 5000105. Upper-casing comes before the check, so "a1#" is kept as "A1#" and "1e" is logged
// as 1E; E is not among the DTMF letters A to D. A missing code is logged as a pair of quotes,
// whereas a rejected one is logged without quotes.
INSTANTIATE_TEST_SUITE_P(
    Codes, DatMacroSectionCases,
    ::testing::Values(
        MacroCase{"CodeIsUpperCased", {{"MacroCode(1)", "a1#"}}, "MacroCode(1)", "A1#", kNoMacroEntry, kNoMacroFlags},
        MacroCase{"NineCharacters",
                  {{"MacroCode(7)", "123456789"}},
                  "MacroCode(7)",
                  "50007",
                  "Macros: Macro Number 7: Code not valid -- DAT item: MacroCode(7)\r\n"
                  "Value received is 123456789\r\nValue has been defaulted to 50007",
                  kMacros},
        MacroCase{"MissingShortMacroCodeQuotesTheValue",
                  {{"ShortMacroCode(3)", std::nullopt}},
                  "ShortMacroCode(3)",
                  "500043",
                  "Macros: Macro Number 43 (Short Macro 3): Code not valid -- DAT item: ShortMacroCode(3)\r\n"
                  "Value received is ''\r\nValue has been defaulted to 500043",
                  kMacros},
        MacroCase{"NonDtmfCharacterInExtendedMacroCode",
                  {{"ExtendedMacroCode(15)", "1e"}},
                  "ExtendedMacroCode(15)",
                  "5000105",
                  "Macros: Macro Number 105: Code not valid -- DAT item: ExtendedMacroCode(15)\r\n"
                  "Value received is 1E\r\nValue has been defaulted to 5000105",
                  kMacros}),
    [](const auto& info) { return info.param.name; });

// A port set must name at least one port, in ascending order, or it becomes 123. The number after
// "Port" in its message is the index of the item, as in Port 105, not a port. Receive macros
// outside the range, here 0 and 106, fall back to 90 and raise the flag of their own port and
// direction instead of MacrosModified. A missing one does the same but leaves the log empty, and
// NONE is a valid value.
INSTANTIATE_TEST_SUITE_P(
    PortsAndReceiveMacros, DatMacroSectionCases,
    ::testing::Values(
        MacroCase{"PortSetInOrderPasses", {{"PortToAllow(12)", "12"}}, "PortToAllow(12)", "12", kNoMacroEntry, kNoMacroFlags},
        MacroCase{"PortSetOutOfOrder",
                  {{"PortToAllow(12)", "21"}},
                  "PortToAllow(12)",
                  "123",
                  "Macros: Port Restrictions: Port 12 not valid -- DAT item: PortToAllow(12)\r\n"
                  "Value received is '21'\r\nValue has been defaulted to 123",
                  kMacros},
        MacroCase{"NoPortsIsNotAllowed",
                  {{"PortToAllow(105)", "0"}},
                  "PortToAllow(105)",
                  "123",
                  "Macros: Port Restrictions: Port 105 not valid -- DAT item: PortToAllow(105)\r\n"
                  "Value received is '0'\r\nValue has been defaulted to 123",
                  kMacros},
        MacroCase{"MissingReceiveMacroDefaultsSilentlyButIsFlagged", {{"RcvMacroInactive(2)", std::nullopt}},
                  "RcvMacroInactive(2)", "90", kNoMacroEntry, kRcvInactive2},
        MacroCase{"ReceiveMacroAboveRange",
                  {{"RcvMacroInactive(2)", "106"}},
                  "RcvMacroInactive(2)",
                  "90",
                  "Macros: Port 2 RcvMacroInactive not valid -- DAT item: RcvMacroInactive(2)\r\n"
                  "Value received is '106'\r\nValue has been defaulted to 90",
                  kRcvInactive2},
        MacroCase{"ActiveReceiveMacroZero",
                  {{"RcvMacroActive(1)", "0"}},
                  "RcvMacroActive(1)",
                  "90",
                  "Macros: Port 1 RcvMacroActive not valid -- DAT item: RcvMacroActive(1)\r\n"
                  "Value received is '0'\r\nValue has been defaulted to 90",
                  kRcvActive1},
        MacroCase{"ReceiveMacroNoneStays", {{"RcvMacroActive(1)", "NONE"}}, "RcvMacroActive(1)", "NONE", kNoMacroEntry,
                  kNoMacroFlags}),
    [](const auto& info) { return info.param.name; });

TEST(DatMacroSection, WithoutEepromMacros91To105AreNeitherReadNorLogged) {
    DatText dat = ValidMacroFile();
    // Values that the checks reject are planted in all 45 keys of macros 91 to 105, so reading
    // even one of them would leave a trace in the log.
    for (int n = 1; n <= 15; ++n) {
        dat.Set("Macros", Key("ExtendedMacro", n), "bad");
        dat.Set("Macros", Key("ExtendedMacroCode", n), "bad code");
    }
    for (int m = 91; m <= 105; ++m) dat.Set("Macros", Key("PortToAllow", m), "0");

    DatLoadFixture without(dat.Text());
    without.config.Converted = "750";
    without.config.HasEEPROM = false;
    LoadMacroSection(*without.load);
    for (std::size_t n = 1; n <= kExtendedMacroCount; ++n) {
        // The items must not even take their defaults: NONE STORED or a 5000 code here would mean
        // that the load had touched them.
        EXPECT_EQ(without.config.ExtendedMacro[n], "") << n;
        EXPECT_EQ(without.config.ExtendedMacroCode[n], "") << n;
    }
    for (std::size_t m = 91; m <= kMacroNumberMax; ++m) EXPECT_EQ(without.config.PortToAllow[m], "") << m;
    // The last port set still read without the EEPROM, which pins the boundary between 90 and 91.
    EXPECT_EQ(without.config.PortToAllow[90], kPortSets[90 % 7]);
    EXPECT_EQ(without.LogText(), "");
    EXPECT_FALSE(without.config.MacrosModified);

    // The same file with the EEPROM: every one of those keys is read and logged.
    DatLoadFixture with(dat.Text());
    with.config.Converted = "750";
    with.config.HasEEPROM = true;
    LoadMacroSection(*with.load);
    // One entry for each of the 15 bodies, 15 codes and 15 port sets. This half proves that the
    // planted values really are rejected, so the empty log above comes from the EEPROM setting and
    // not from a lenient check.
    EXPECT_EQ(with.LogEntries(), 15 * 3);
    EXPECT_EQ(with.config.ExtendedMacroCode[15], "5000105");
    EXPECT_EQ(with.config.PortToAllow[105], "123");
}

// The function check knows every function of the controller, whatever the
// option: without the EEPROM a macro of 1-90 may still call macro 105.
TEST(DatMacroSection, WithoutEepromTheFunctionCheckStillKnowsEveryFunction) {
    DatText dat = ValidMacroFile();
    dat.Set("Macros", "Macro(1)", "1005");
    // The neighbouring number 1006 is rejected in the same load, which shows that the check still
    // runs and does not simply let everything pass without the EEPROM.
    dat.Set("Macros", "ShortMacro(1)", "1006");
    DatLoadFixture fixture(dat.Text());
    fixture.config.Converted = "750";
    fixture.config.HasEEPROM = false;
    LoadMacroSection(*fixture.load);

    EXPECT_EQ(fixture.config.Macro[1], "1005");
    EXPECT_EQ(fixture.config.ShortMacro[1], "NONE STORED");
    EXPECT_EQ(fixture.LogText(),
              ErrorLogEntry("Macros: Macro Number 41: Contains invalid macro functions -- DAT item: ShortMacro(1)\r\n"
                            "Value received is 1006\r\nValue has been defaulted to NONE STORED"));
}

TEST(DatMacroSection, WithoutEepromAnOldExtendedMacroShowsNoNotice) {
    DatText dat = ValidMacroFile();
    // With the EEPROM this body would become "1 2 " and bring up the notice for 91-105. Here the
    // key is not read, so there is nothing to convert.
    dat.Set("Macros", "ExtendedMacro(1)", "001 002");
    DatLoadFixture fixture(dat.Text());
    fixture.config.Converted = "0";
    fixture.config.HasEEPROM = false;
    LoadMacroSection(*fixture.load);  // the scripted dialogs fail the test on any box
    EXPECT_EQ(fixture.config.ExtendedMacro[1], "");
    EXPECT_FALSE(fixture.config.MacrosModified);
}

TEST(DatMacroSection, EachClassShowsOneNoticeAfterItsLastMacro) {
    DatText dat = ValidMacroFile();
    // The first and the last macro of the class both need converting, yet a single box for 1-40 is
    // expected. The short macros repeat this with numbers 1 and 50.
    dat.Set("Macros", "Macro(1)", "001 002");
    dat.Set("Macros", "Macro(40)", "003");
    dat.Set("Macros", "ShortMacro(1)", "004");
    dat.Set("Macros", "ShortMacro(50)", "005 006");
    dat.Set("Macros", "ExtendedMacro(15)", "010");
    DatLoadFixture fixture(dat.Text());
    fixture.config.Converted = "7";
    fixture.config.HasEEPROM = true;
    // Three answers for five converted bodies. No text is given here because the loop below
    // compares each notice in full, in the order shown.
    fixture.dialogs.ExpectMessage("", MessageAnswer::Ok)
        .ExpectMessage("", MessageAnswer::Ok)
        .ExpectMessage("", MessageAnswer::Ok);

    LoadMacroSection(*fixture.load);

    const auto shown = fixture.dialogs.Messages();
    // Has to stop the test: the loop uses its index on ranges too, and a fourth box would read
    // past the end of that array.
    ASSERT_EQ(shown.size(), 3u);
    const char* ranges[] = {"1-40", "41-90", "91-105"};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].text, Notice(ranges[i]));
        EXPECT_EQ(shown[i].title, "");
        EXPECT_EQ(shown[i].buttons, MessageButtons::Ok);
        EXPECT_EQ(shown[i].icon, MessageIcon::None);
    }
    EXPECT_EQ(fixture.config.Macro[1], "1 2 ");
    EXPECT_EQ(fixture.config.Macro[40], "3 ");
    EXPECT_EQ(fixture.config.ShortMacro[50], "5 6 ");
    EXPECT_EQ(fixture.config.ExtendedMacro[15], "10 ");
    EXPECT_EQ(fixture.LogText(), "");
    // Nothing is written back: the file keeps its old form until saved.
    EXPECT_EQ(fixture.DatText(), dat.Text());
}

TEST(DatMacroSection, LogsInReadingOrder) {
    // The faults are planted in exactly the reverse of the expected log order, so the order of
    // these calls cannot be what makes the test pass.
    DatText dat = ValidMacroFile();
    dat.Set("Macros", "RcvMacroActive(3)", "x");
    dat.Set("Macros", "PortToAllow(1)", "x");
    dat.Set("Macros", "ExtendedMacroCode(1)", "x");
    dat.Set("Macros", "ExtendedMacro(1)", "x");
    dat.Set("Macros", "ShortMacroCode(1)", "x");
    dat.Set("Macros", "MacroCode(40)", "x");
    dat.Set("Macros", "Macro(40)", "x");
    dat.Set("Macros", "MacroCode(1)", "x");
    DatLoadFixture fixture(dat.Text());
    fixture.config.Converted = "750";
    fixture.config.HasEEPROM = true;
    LoadMacroSection(*fixture.load);

    const std::string log = fixture.LogText();
    // MacroCode(1) comes before Macro(40), so body and code are read together, number by number,
    // and not all bodies first. The three classes, the port sets and the receive macros then
    // follow one another.
    const std::vector<std::string> order = {"MacroCode(1)",     "Macro(40)",            "MacroCode(40)",
                                            "ShortMacroCode(1)", "ExtendedMacro(1)",     "ExtendedMacroCode(1)",
                                            "PortToAllow(1)",    "RcvMacroActive(3)"};
    // The leading text matters: "MacroCode(1)" is also the tail of "ShortMacroCode(1)" and
    // "ExtendedMacroCode(1)", and a bare search could match the wrong entry.
    ASSERT_TRUE(InLogOrder(log, order, "DAT item: ", "\r\n"));
}

// One direct call of ConvertOldMacroBody. zerosRemoved is compared only when a conversion is
// expected; in the other rows its value merely fills the place.
struct ConversionCase {
    std::string body;
    std::optional<std::string> converted;  // nullopt: not an old-format body
    bool zerosRemoved;
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << '"' << c.body << '"'; }

class MacroFormatConversionCases : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(MacroFormatConversionCases, ConvertsOnlyThreeDigitBodies) {
    const ConversionCase& c = GetParam();
    const auto result = ConvertOldMacroBody(c.body);
    // Must end the test on a mismatch, since the lines below dereference both optionals.
    ASSERT_EQ(result.has_value(), c.converted.has_value()) << c.body;
    if (!result) return;
    EXPECT_EQ(result->body, *c.converted);
    EXPECT_EQ(result->zerosRemoved, c.zerosRemoved);
}

// Each number loses its leading zeros and gets a blank after it: "001 010 150" gives "1 ", "10 "
// and "150 ". "000" keeps one digit, and the zeros of "100" are not leading ones, so zerosRemoved
// stays false there. A single number of another width, a letter, a double blank or an empty body
// rules out the conversion as a whole; nothing is converted in part.
INSTANTIATE_TEST_SUITE_P(Bodies, MacroFormatConversionCases,
                         ::testing::Values(ConversionCase{"001 010 150", "1 10 150 ", true},
                                           ConversionCase{"000", "0 ", true},
                                           ConversionCase{"150 300", "150 300 ", false},
                                           ConversionCase{"100", "100 ", false},
                                           ConversionCase{"12 450 3", std::nullopt, false},
                                           ConversionCase{"1 2 3", std::nullopt, false},
                                           ConversionCase{"0010", std::nullopt, false},
                                           ConversionCase{"001 02A", std::nullopt, false},
                                           ConversionCase{"001  002", std::nullopt, false},
                                           ConversionCase{"", std::nullopt, false}));

}  // namespace
}  // namespace qm740
