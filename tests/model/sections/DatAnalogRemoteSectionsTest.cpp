/*
 * Checks how LoadAnalogRemoteSections turns the [Analog] and [Remote] text of a DAT file into
 * Configuration items, and what it logs and flags while doing so. AnalogRemoteDatWith writes a
 * complete valid text and lays a test's changes over it; Loaded puts the text in a fixture, sets
 * the clock option and runs the load, so a test has only to read the results. The table cases look
 * at one result, the two section flags and the log after a small change. The separate tests cover
 * what one item cannot show: missing sections, items that affect each other and the number of
 * memories read.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/DatSections.h"
#include "support/DatItems.h"
#include "support/DatLoadFixture.h"
#include "support/DatText.h"

namespace qm740 {
namespace {

using testing::DatLoadFixture;
using testing::DatText;
using testing::ExpectLogEntries;
using testing::Key;
using testing::kVersionHead;

using Changes = std::vector<testing::DatChange>;  // a nullopt value: the key is not in the file

// Gives the two-digit form in which CTCSS codes are held after a load: 5 becomes "05" and 40 stays
// "40". It is meant for 0 to 99; a negative number would get its zero in front of the sign.
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// A valid [Analog] and [Remote], every value different, so that a value
// landing in the wrong item shows.
std::string ValidFrequency(int n) { return "1460" + std::to_string(100 + n) + std::to_string(n % 3 + 1); }
// Odd numbers give the form with the A marker and even ones the plain form, so one valid file
// covers both: 1 gives "A10", 2 gives "2000" and 8 gives "8000".
std::string ValidSetPoint(int n) { return n % 2 == 1 ? "A" + std::to_string(10 * n) : std::to_string(1000 * n); }

// Builds the text in a fixed order: head, HasRTC line, the valid keys, and last the changes.
// hasRtc only alters the text; the option that the load sees in the configuration is set by
// Loaded, so a test without the clock has to pass false to both.
std::string AnalogRemoteDatWith(const Changes& changes, bool hasRtc = true) {
    DatText dat(kVersionHead + "HasRTC=" + (hasRtc ? "1" : "0") + "\r\n");
    for (int n = 1; n <= 8; ++n) {
        // The remainder keeps the unit within 0 to 6, so meter 7 gets "0" and meter 8 gets "1". A
        // 7 would be refused, as the case MeterUnitOutsideTable shows.
        dat.Set("Analog", Key("Meter", n), std::to_string(n % 7));
        dat.Set("Analog", Key("RealLow", n), std::to_string(100 + n));
        dat.Set("Analog", Key("MeterLow", n), std::to_string(200 + n));
        dat.Set("Analog", Key("RealHigh", n), std::to_string(3000 + n));
        dat.Set("Analog", Key("MeterHigh", n), std::to_string(4000 + n));
    }
    dat.Set("Analog", "Vref", "480");
    for (int n = 1; n <= 8; ++n) {
        dat.Set("Analog", Key("MeterAlarmType", n), std::to_string(n % 3));
        // Counts down from 8 to 1, so that an alarm's meter differs from its own number. Zero has
        // to be avoided here, because it would switch the alarm off and change MeterAlarmType as
        // well.
        dat.Set("Analog", Key("MeterNum", n), std::to_string(9 - n));
        dat.Set("Analog", Key("MeterSetPoint", n), ValidSetPoint(n));
        dat.Set("Analog", Key("MeterMacro", n), std::to_string(10 + n));
    }
    // The Yaesu model survives the load only beside a fitting radio type. With type "1" the "4" on
    // the next line would be loaded as "0", and the valid file would no longer come back as
    // written.
    dat.Set("Remote", "RadioType", "3");
    dat.Set("Remote", "YaesuType", "4");
    dat.Set("Remote", "RemoteBasePrefix", "A1*");
    for (int n = 1; n <= 40; ++n) {
        // The last digit is the offset and runs from 1 to 3. For n = 5 the parts are "1460", "105"
        // and "3", which gives "14601053".
        dat.Set("Remote", Key("FreqString", n), ValidFrequency(n));
        dat.Set("Remote", Key("CTCSS", n), TwoDigits(n % 50));
        dat.Set("Remote", Key("CTCSSMode", n), std::to_string(n % 3));
        // Runs from 1 to 5. A 0 would be valid too, but it is loaded as "4" and so could not be
        // compared with the written text.
        dat.Set("Remote", Key("RadioMode", n), std::to_string(n % 5 + 1));
    }
    // The changes must come after the valid keys. Applied earlier, they would be overwritten by
    // the loops above, and a key that a test wants missing would be written again.
    return dat.Apply(changes).Text();
}

// Runs the load in its constructor, so an object of this type shows the finished result. The
// fixture is held as a member because the configuration and the log are read from it after the
// load.
struct Loaded {
    explicit Loaded(const std::string& dat, bool hasRtc = true) : fixture(dat) {
        // Has to be set before the load, which uses it to decide how many remote base memories to
        // read.
        fixture.config.HasRTC = hasRtc;
        LoadAnalogRemoteSections(*fixture.load);
    }
    DatLoadFixture fixture;
    Configuration& config = fixture.config;
};

// Guards against false alarms: a file without faults must come through unchanged, with both
// section flags clear and an empty log. The loops start at 1 because the items are numbered as in
// the file. The memory checks print n on failure, since 40 rounds share the same four lines.
TEST(DatAnalogRemoteSections, ValidFileLoadsEveryValueAsWrittenAndLogsNothing) {
    Loaded loaded(AnalogRemoteDatWith({}));
    const Configuration& c = loaded.config;
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(c.Meter[n], std::to_string(n % 7));
        EXPECT_EQ(c.RealLow[n], std::to_string(100 + n));
        EXPECT_EQ(c.MeterLow[n], std::to_string(200 + n));
        EXPECT_EQ(c.RealHigh[n], std::to_string(3000 + n));
        EXPECT_EQ(c.MeterHigh[n], std::to_string(4000 + n));
        EXPECT_EQ(c.MeterAlarmType[n], std::to_string(n % 3));
        EXPECT_EQ(c.MeterNum[n], std::to_string(9 - n));
        EXPECT_EQ(c.MeterSetPoint[n], ValidSetPoint(n));
        EXPECT_EQ(c.MeterMacro[n], std::to_string(10 + n));
    }
    EXPECT_EQ(c.Vref, "480");
    EXPECT_EQ(c.RadioType, "3");
    EXPECT_EQ(c.YaesuType, "4");
    EXPECT_EQ(c.RemoteBasePrefix, "A1*");
    for (int n = 1; n <= 40; ++n) {
        EXPECT_EQ(c.FreqString[n], ValidFrequency(n)) << n;
        EXPECT_EQ(c.CTCSS[n], TwoDigits(n % 50)) << n;
        EXPECT_EQ(c.CTCSSMode[n], std::to_string(n % 3)) << n;
        EXPECT_EQ(c.RadioMode[n], std::to_string(n % 5 + 1)) << n;
    }
    EXPECT_FALSE(c.AnalogModified);
    EXPECT_FALSE(c.RemoteModified);
    EXPECT_EQ(loaded.fixture.LogEntries(), 0);
}

// The section flag that a case expects to be set. A case names one value, so it cannot expect both
// flags; None means that both must stay clear.
enum class Flag { None, Analog, Remote };

// One row of the tables below: the changes to the valid file and what the load must make of them.
// The name becomes part of the test name, so it has to be unique within its suite and made of
// letters, digits or underscores.
struct FieldCase {
    const char* name;
    Changes changes;
    // A plain function pointer, so the lambdas in the tables must not capture anything; the + in
    // front of them forces the conversion. It returns a string by value, which lets a case join
    // several items into one result.
    std::string (*item)(const Configuration&);
    std::string expected;
    int entries;
    std::string logPart;  // the whole entry (or its telling part), when one is expected
    Flag flag;
};

// GoogleTest finds this through the namespace of FieldCase and uses it when it shows the
// parameter. Without it the struct would be printed as raw bytes.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

std::string FieldCaseName(const ::testing::TestParamInfo<FieldCase>& info) { return info.param.name; }

class AnalogRemoteField : public ::testing::TestWithParam<FieldCase> {};

// Loads the valid file with the case's changes and compares item, flags and log. Three outcomes
// occur: Vref "521" is refused, so it becomes "500" with one entry and AnalogModified set;
// MeterMacro(1) "7" is merely rewritten as "07" without entry or flag; a missing MeterAlarmType(4)
// becomes "0" just as silently. A missing calibration value such as RealHigh(5), by contrast, is a
// logged fault.
TEST_P(AnalogRemoteField, LoadsCorrectsOrDefaults) {
    const FieldCase& param = GetParam();
    Loaded loaded(AnalogRemoteDatWith(param.changes));
    EXPECT_EQ(param.item(loaded.config), param.expected);
    // Comparing for equality checks both directions: the named flag must be set, and a fault in
    // one section must not mark the other.
    EXPECT_EQ(loaded.config.AnalogModified, param.flag == Flag::Analog);
    EXPECT_EQ(loaded.config.RemoteModified, param.flag == Flag::Remote);
    ExpectLogEntries(loaded.fixture, param.entries, param.logPart);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Analog, AnalogRemoteField, ::testing::Values(
    FieldCase{"MeterUnitOutsideTable", {{"Analog", "Meter(2)", "7"}},
              +[](const Configuration& c) { return c.Meter[2]; }, "0", 1,
              "Analog: Ch 2: Meter Type not valid -- DAT item: Meter(2)\r\nValue received is '7'\r\n"
              "Value has been defaulted to 0", Flag::Analog},
    FieldCase{"MeterUnitWithLeadingZero", {{"Analog", "Meter(3)", "01"}},
              +[](const Configuration& c) { return c.Meter[3]; }, "0", 1, "DAT item: Meter(3)", Flag::Analog},
    FieldCase{"CalibrationRefusesNone", {{"Analog", "RealLow(2)", "NONE"}},
              +[](const Configuration& c) { return c.RealLow[2]; }, "0", 1,
              "Analog: Ch 2: Actual Low Value not valid -- DAT item: RealLow(2)", Flag::Analog},
    FieldCase{"CalibrationAboveRange", {{"Analog", "MeterHigh(8)", "32768"}},
              +[](const Configuration& c) { return c.MeterHigh[8]; }, "0", 1,
              "Analog: Ch 8: Meter High Value not valid -- DAT item: MeterHigh(8)", Flag::Analog},
    FieldCase{"CalibrationMissing", {{"Analog", "RealHigh(5)", std::nullopt}},
              +[](const Configuration& c) { return c.RealHigh[5]; }, "0", 1,
              "Analog: Ch 5: Actual High Value not valid -- DAT item: RealHigh(5)\r\nValue received is ''", Flag::Analog},
    FieldCase{"VrefNonePasses", {{"Analog", "Vref", "NONE"}},
              +[](const Configuration& c) { return c.Vref; }, "NONE", 0, "", Flag::None},
    FieldCase{"VrefAboveRange", {{"Analog", "Vref", "521"}},
              +[](const Configuration& c) { return c.Vref; }, "500", 1,
              "Analog: Reference / Meter Alarms: Reference Voltage not valid -- DAT item: Vref\r\n"
              "Value received is '521'\r\nValue has been defaulted to 500", Flag::Analog},
    FieldCase{"AlarmTypeMissingIsSilentlyDisabled", {{"Analog", "MeterAlarmType(4)", std::nullopt}},
              +[](const Configuration& c) { return c.MeterAlarmType[4]; }, "0", 0, "", Flag::None},
    FieldCase{"AlarmTypeOutsideTable", {{"Analog", "MeterAlarmType(3)", "3"}},
              +[](const Configuration& c) { return c.MeterAlarmType[3]; }, "0", 1,
              "Analog: Reference / Meter Alarms: Alarm Number: 3: Alarm Type not valid -- DAT item: MeterAlarmType(3)",
              Flag::Analog},
    FieldCase{"MeterNumberMissingIsSilentlyOne", {{"Analog", "MeterNum(6)", std::nullopt}},
              +[](const Configuration& c) { return c.MeterNum[6]; }, "1", 0, "", Flag::None},
    FieldCase{"MeterNumberAboveEight", {{"Analog", "MeterNum(5)", "9"}},
              +[](const Configuration& c) { return c.MeterNum[5]; }, "1", 1,
              "Analog: Reference / Meter Alarms: Alarm Number: 5: Meter Number not valid -- DAT item: MeterNum(5)",
              Flag::Analog},
    FieldCase{"NegativeTripValueTakesTheMarker", {{"Analog", "MeterSetPoint(1)", "-250"}},
              +[](const Configuration& c) { return c.MeterSetPoint[1]; }, "A250", 0, "", Flag::None},
    FieldCase{"LowerCaseMarkerIsUpperCased", {{"Analog", "MeterSetPoint(2)", "a12"}},
              +[](const Configuration& c) { return c.MeterSetPoint[2]; }, "A12", 0, "", Flag::None},
    FieldCase{"TripValueAboveRangeSaysIsNotValid", {{"Analog", "MeterSetPoint(1)", "35001"}},
              +[](const Configuration& c) { return c.MeterSetPoint[1]; }, "0", 1,
              "Analog: Reference / Meter Alarms: Alarm Number: 1: Trip Value is not valid -- DAT item: MeterSetPoint(1)\r\n"
              "Value received is '35001'\r\nValue has been defaulted to 0", Flag::Analog},
    FieldCase{"LoneMarkerIsNoTripValue", {{"Analog", "MeterSetPoint(7)", "A"}},
              +[](const Configuration& c) { return c.MeterSetPoint[7]; }, "0", 1, "Value received is 'A'", Flag::Analog},
    FieldCase{"TripValueMissingIsSilentlyZero", {{"Analog", "MeterSetPoint(8)", std::nullopt}},
              +[](const Configuration& c) { return c.MeterSetPoint[8]; }, "0", 0, "", Flag::None},
    FieldCase{"MacroGetsTwoDigits", {{"Analog", "MeterMacro(1)", "7"}},
              +[](const Configuration& c) { return c.MeterMacro[1]; }, "07", 0, "", Flag::None},
    FieldCase{"MacroNoneIsZeroZero", {{"Analog", "MeterMacro(2)", "NONE"}},
              +[](const Configuration& c) { return c.MeterMacro[2]; }, "00", 0, "", Flag::None},
    FieldCase{"MacroMissingIsSilentlyNinety", {{"Analog", "MeterMacro(1)", std::nullopt}},
              +[](const Configuration& c) { return c.MeterMacro[1]; }, "90", 0, "", Flag::None},
    FieldCase{"MacroAboveRange", {{"Analog", "MeterMacro(3)", "106"}},
              +[](const Configuration& c) { return c.MeterMacro[3]; }, "90", 1,
              "Analog: Reference / Meter Alarms: Alarm Number: 3: Macro To Call not valid -- DAT item: MeterMacro(3)",
              Flag::Analog}), FieldCaseName);

// The valid file has radio type 3 with Yaesu model 4. Type "6" falls back to "2", and the model is
// then cleared to "0" although it was valid; the single entry shows that this clearing is not
// logged. With type "1" even the model "zz" raises no fault, while under type 3 the model "9" is
// one. The prefix is upper-cased before it is checked, so "1e" is quoted as '1E'; five characters
// pass and six do not.
INSTANTIATE_TEST_SUITE_P(Radio, AnalogRemoteField, ::testing::Values(
    FieldCase{"RadioTypeSixDoesNotExist", {{"Remote", "RadioType", "6"}},
              +[](const Configuration& c) { return c.RadioType; }, "2", 1,
              "Logic Alarms/R Base: Remote Base Setup: Radio Type not valid -- DAT item: RadioType\r\n"
              "Value received is '6'\r\nValue has been defaulted to 2", Flag::Remote},
    FieldCase{"DefaultedRadioTypeClearsYaesuModel", {{"Remote", "RadioType", "6"}},
              +[](const Configuration& c) { return c.YaesuType; }, "0", 1, "", Flag::Remote},
    FieldCase{"NonYaesuRadioIgnoresAnyModel", {{"Remote", "RadioType", "1"}, {"Remote", "YaesuType", "zz"}},
              +[](const Configuration& c) { return c.YaesuType; }, "0", 0, "", Flag::None},
    FieldCase{"YaesuModelOutsideTable", {{"Remote", "YaesuType", "9"}},
              +[](const Configuration& c) { return c.YaesuType; }, "1", 1,
              "Logic Alarms/R Base: Remote Base Setup: Yaesu Type not valid -- DAT item: YaesuType", Flag::Remote},
    FieldCase{"PrefixUpperCased", {{"Remote", "RemoteBasePrefix", "a1b#d"}},
              +[](const Configuration& c) { return c.RemoteBasePrefix; }, "A1B#D", 0, "", Flag::None},
    FieldCase{"PrefixOfSixCharacters", {{"Remote", "RemoteBasePrefix", "123456"}},
              +[](const Configuration& c) { return c.RemoteBasePrefix; }, "B2", 1,
              "Logic Alarms/R Base: Remote Base Setup: Remote Base Prefix not valid -- DAT item: RemoteBasePrefix\r\n"
              "Value received is '123456'\r\nValue has been defaulted to B2", Flag::Remote},
    FieldCase{"PrefixWithNonDtmfCharacter", {{"Remote", "RemoteBasePrefix", "1e"}},
              +[](const Configuration& c) { return c.RemoteBasePrefix; }, "B2", 1, "Value received is '1E'",
              Flag::Remote}), FieldCaseName);

// A bad offset costs only the last digit: "1465214" becomes "1465212" and the entry quotes just
// '4', whereas a letter among the digits replaces the whole frequency. NONE is a fault in memory 3
// but is kept in memory 12, and a missing value is a fault even there, so empty and NONE are
// different things above memory 10. These cases load with the clock option on; without it memory
// 12 would not be read.
INSTANTIATE_TEST_SUITE_P(Memories, AnalogRemoteField, ::testing::Values(
    FieldCase{"FrequencyBlanksRemoved", {{"Remote", "FreqString(5)", "1 4 6 5 2 0 2"}},
              +[](const Configuration& c) { return c.FreqString[5]; }, "1465202", 0, "", Flag::None},
    FieldCase{"FrequencyOffsetOutOfRange", {{"Remote", "FreqString(5)", "1465214"}},
              +[](const Configuration& c) { return c.FreqString[5]; }, "1465212", 1,
              "Logic Alarms/R Base: Remote Base Memories: Memory Number 5: Offset not valid -- DAT item: FreqString(5)\r\n"
              "Value received is '4'\r\nValue has been defaulted to 2", Flag::Remote},
    FieldCase{"FrequencyWithLetter", {{"Remote", "FreqString(6)", "14652O2"}},
              +[](const Configuration& c) { return c.FreqString[6]; }, "1465202", 1,
              "Logic Alarms/R Base: Remote Base Memories: Memory Number 6: Frequency not valid -- DAT item: FreqString(6)\r\n"
              "Value received is '14652O2'", Flag::Remote},
    FieldCase{"NoneInFixedMemory", {{"Remote", "FreqString(3)", "NONE"}},
              +[](const Configuration& c) { return c.FreqString[3]; }, "1465202", 1,
              "Logic Alarms/R Base: Memory Number 3: Ram_Freqstring(3) not valid -- DAT item: FreqString(3)\r\n"
              "Value received is 'NONE'\r\nValue has been defaulted to 1465202", Flag::Remote},
    FieldCase{"NoneAboveTenLoadsUnchanged",
              {{"Remote", "FreqString(12)", "none"}, {"Remote", "CTCSS(12)", "NONE"},
               {"Remote", "CTCSSMode(12)", "NONE"}, {"Remote", "RadioMode(12)", "NONE"}},
              +[](const Configuration& c) {
                  // Joins the four fields so that one case covers the whole memory. The frequency
                  // was written as "none" in lower case, so the result also shows that it is held
                  // in upper case.
                  return c.FreqString[12] + c.CTCSS[12] + c.CTCSSMode[12] + c.RadioMode[12];
              }, "NONENONENONENONE", 0, "", Flag::None},
    FieldCase{"EmptyCtcssAboveTen", {{"Remote", "CTCSS(12)", std::nullopt}},
              +[](const Configuration& c) { return c.CTCSS[12]; }, "10", 1,
              "Logic Alarms/R Base: Memory Number 12: Ram_CTCSS(12) not valid -- DAT item: CTCSS(12)\r\n"
              "Value received is ''", Flag::Remote},
    FieldCase{"CtcssPaddedToTwoDigits", {{"Remote", "CTCSS(1)", "5"}},
              +[](const Configuration& c) { return c.CTCSS[1]; }, "05", 0, "", Flag::None},
    FieldCase{"CtcssAboveRange", {{"Remote", "CTCSS(1)", "50"}},
              +[](const Configuration& c) { return c.CTCSS[1]; }, "10", 1,
              "Logic Alarms/R Base: Remote Base Memories: Memory Number 1: CTCSS Code not valid -- DAT item: CTCSS(1)",
              Flag::Remote},
    FieldCase{"CtcssModeAboveRange", {{"Remote", "CTCSSMode(4)", "3"}},
              +[](const Configuration& c) { return c.CTCSSMode[4]; }, "0", 1,
              "Logic Alarms/R Base: Remote Base Memories: Memory Number 4: CTCSS Off/En/Dec not valid -- DAT item: "
              "CTCSSMode(4)", Flag::Remote},
    FieldCase{"RadioModeZeroMeansFm", {{"Remote", "RadioMode(1)", "0"}},
              +[](const Configuration& c) { return c.RadioMode[1]; }, "4", 0, "", Flag::None},
    FieldCase{"RadioModeAboveRange", {{"Remote", "RadioMode(2)", "6"}},
              +[](const Configuration& c) { return c.RadioMode[2]; }, "4", 1,
              "Logic Alarms/R Base: Memory Number 2: Ram_RadioMode( not valid -- DAT item: RadioMode(2)\r\n"
              "Value received is '6'\r\nValue has been defaulted to 4", Flag::Remote}), FieldCaseName);
// clang-format on

TEST(DatAnalogRemoteSections, MeterNumberZeroSwitchesTheAlarmOffSilently) {
    // Meter number 0 means no meter: the number is loaded as "1" and the alarm type is forced to
    // "0", although the file gives the valid type "2". Alarm 5 keeps its type from the valid file,
    // 5 % 3 = 2.
    Loaded loaded(AnalogRemoteDatWith({{"Analog", "MeterNum(4)", "0"}, {"Analog", "MeterAlarmType(4)", "2"}}));
    EXPECT_EQ(loaded.config.MeterNum[4], "1");
    EXPECT_EQ(loaded.config.MeterAlarmType[4], "0");
    EXPECT_EQ(loaded.config.MeterAlarmType[5], "2");  // only its own alarm
    EXPECT_FALSE(loaded.config.AnalogModified);
    EXPECT_EQ(loaded.fixture.LogEntries(), 0);
}

TEST(DatAnalogRemoteSections, ShortFrequencyIsReplacedWithAWarningOnly) {
    Loaded loaded(AnalogRemoteDatWith({{"Remote", "FreqString(5)", "14652"}}));
    EXPECT_EQ(loaded.config.FreqString[5], "1465202");
    // A short frequency still marks the section as modified, because the held value differs from
    // the file. It counts as a warning, however, so DatHasErrors must stay clear.
    EXPECT_TRUE(loaded.config.RemoteModified);
    EXPECT_TRUE(loaded.config.DatHasWarnings);
    EXPECT_FALSE(loaded.config.DatHasErrors);
    const std::string log = loaded.fixture.LogText();
    EXPECT_NE(log.find("WARNING ONLY\r\n"
                       "Logic Alarms/R Base: Remote Base Memories: Memory Number 5: Frequency less than required "
                       "number of digits -- DAT item: FreqString(5)\r\n"
                       "Value received is '14652'\r\n"
                       "Value has been padded to 1465202"),
              std::string::npos)
        << log;
    EXPECT_EQ(loaded.fixture.LogEntries(), 1);
}

TEST(DatAnalogRemoteSections, WithoutTheClockOptionOnlyTenMemoriesAreRead) {
    // The first false goes into the text and the second into the configuration. The bad code in
    // memory 11 is a probe: if that memory were read, it would be defaulted and logged, and both
    // the empty item and the count of 0 would fail.
    Loaded loaded(AnalogRemoteDatWith({{"Remote", "CTCSS(11)", "bad"}}, false), false);
    EXPECT_EQ(loaded.config.FreqString[10], ValidFrequency(10));
    EXPECT_EQ(loaded.config.FreqString[11], "");
    EXPECT_EQ(loaded.config.CTCSS[11], "");
    EXPECT_EQ(loaded.fixture.LogEntries(), 0);
}

TEST(DatAnalogRemoteSections, MissingSectionsDefaultEverythingAndAlarmsSilently) {
    // The text is the head alone, and the fixture is used directly so that the clock option stays
    // as the fixture sets it. The memory loop below therefore stops at 10.
    DatLoadFixture fixture(kVersionHead);
    LoadAnalogRemoteSections(*fixture.load);
    const Configuration& c = fixture.config;
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(c.Meter[n] + c.RealLow[n] + c.MeterLow[n] + c.RealHigh[n] + c.MeterHigh[n], "00000");
        // The separators keep the four fields apart, so that a digit moving from one field to its
        // neighbour changes the joined text.
        EXPECT_EQ(c.MeterAlarmType[n] + "|" + c.MeterNum[n] + "|" + c.MeterSetPoint[n] + "|" + c.MeterMacro[n],
                  "0|1|0|90");
    }
    EXPECT_EQ(c.Vref, "500");
    EXPECT_EQ(c.RadioType, "2");
    // Follows from the radio type having been defaulted to 2, which is not a type with a Yaesu
    // model. It brings no entry of its own, so the total below does not count it.
    EXPECT_EQ(c.YaesuType, "0");
    EXPECT_EQ(c.RemoteBasePrefix, "B2");
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(c.FreqString[n] + "|" + c.CTCSS[n] + "|" + c.CTCSSMode[n] + "|" + c.RadioMode[n], "1465202|10|0|4");
    EXPECT_TRUE(c.AnalogModified);
    EXPECT_TRUE(c.RemoteModified);
    // 8 meters of 5 fields, Vref, radio type, prefix, 10 memories of 4 fields;
    // the empty alarm fields are not faults.
    EXPECT_EQ(fixture.LogEntries(), 8 * 5 + 1 + 2 + 10 * 4);
}

// The load reports corrections through the section flags and the log; the flags of single items
// must stay clear even when their values were replaced.
TEST(DatAnalogRemoteSections, SetsNoItemChangedFlags) {
    Loaded loaded(AnalogRemoteDatWith({{"Analog", "Meter(1)", "9"},
                           {"Analog", "MeterMacro(1)", "999"},
                           {"Remote", "RadioType", "x"},
                           {"Remote", "RemoteBasePrefix", "x"},
                           {"Remote", "CTCSS(1)", "x"}}));
    const Configuration& c = loaded.config;
    EXPECT_FALSE(c.MeterChanged[1]);
    EXPECT_FALSE(c.MeterAlarmChanged[1]);
    EXPECT_FALSE(c.RadioTypeChanged);
    EXPECT_FALSE(c.RemoteBasePrefixChanged);
    EXPECT_FALSE(c.RemoteMemoryChanged[1]);
    // Proves that the five bad values were really found, so the clear flags above are not due to a
    // load that corrected nothing. The radio type also clears the Yaesu model, but without a sixth
    // entry.
    EXPECT_EQ(loaded.fixture.LogEntries(), 5);
}

}  // namespace
}  // namespace qm740
