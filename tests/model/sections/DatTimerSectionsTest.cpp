/*
 * Checks how LoadTimerSections turns the [Timers], [PortSwitches] and [Alarms] keys of a DAT text
 * into configuration items, section flags and log entries. Most tests start from ValidTimerFile,
 * which loads without a correction, so a flag or an entry that appears after a change to it can be
 * put down to that change. The path is the same throughout: complete the DatText, build a
 * DatLoadFixture from its text, run the loader, then read the fixture's configuration and log.
 * Rules about single values sit in the TimerCase table, while separate tests cover the order of
 * checks, the order of log entries and a file with no keys.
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

using testing::DatChange;
using testing::DatLoadFixture;
using testing::DatText;
using testing::ErrorLogEntry;
using testing::ExpectItemsAsWritten;
using testing::InLogOrder;
using testing::Item;
using testing::Key;
using testing::kVersionHead;

// Every key of these sections with a valid value in its stored form, a
// different one for each key so that a value landing in the wrong item shows.
DatText ValidTimerFile() {
    // The text is returned by value, so a test can change its own without touching another's. It
    // begins with the same head that EmptyFileTakesEveryDefault loads on its own.
    DatText dat(kVersionHead);
    for (int n = 1; n <= 3; ++n) {
        // Adds the index to a base, so base 10 gives "11", "12" and "13" for n = 1 to 3. Within
        // one section no two keys of this loop share a base; keep it that way when adding a key,
        // or a value read from the wrong key could go unnoticed.
        const auto num = [n](int base) { return std::to_string(base + n); };
        dat.Set("Timers", Key("HangTime1", n), num(10));
        dat.Set("Timers", Key("HangTime2", n), num(20));
        dat.Set("Timers", Key("HangTime3", n), num(30));
        // Gives 101 to 103. Values from 15 up are kept as they are, while one such as "5" would be
        // replaced by "180" and logged.
        dat.Set("Timers", Key("TimeOut", n), num(100));
        dat.Set("Timers", Key("TOTReset", n), num(0));
        dat.Set("Timers", Key("TOTResetTimer", n), num(40));
        dat.Set("Timers", Key("IIDTime", n), num(50));
        dat.Set("Timers", Key("PIDTime", n), num(60));
        dat.Set("Timers", Key("InActiveTime", n), num(70));
        // Macro numbers come back with at least two digits, "7" as "07". With 81 to 83 the stored
        // text equals the text written here, which the comparison in the first test needs.
        dat.Set("Timers", Key("InActivityMacro", n), num(80));
        dat.Set("Timers", Key("DTMFTime", n), num(90));
        dat.Set("Timers", Key("CTCSSTime", n), num(110));
        dat.Set("Timers", Key("KerchunkTime", n), num(1200));
        dat.Set("Timers", Key("KerchunkTimeout", n), num(130));
        // The speech timer is in seconds and PIDTime in minutes. For port 1 that is 141 against 61
        // * 60 = 3660, well inside the limit; lowering the PIDTime base to give 2 minutes (120
        // seconds) would make this file produce a correction.
        dat.Set("Timers", Key("IDSpeakTime", n), num(140));
        dat.Set("Timers", Key("AnnounceTime", n), num(150));
        // Yields the choices 1, 2 and 3. The next one, "4", is already rejected, so this base
        // cannot be raised.
        dat.Set("PortSwitches", Key("TailMessageNum", n), num(0));
        dat.Set("PortSwitches", Key("TailCounter", n), num(160));
        // In these three keys the digit after P is the port and the index is the message number,
        // so here n counts messages and not ports: P2MessageNum(3) is message 3 of port 2.
        dat.Set("PortSwitches", Key("P1MessageNum", n), num(10));
        dat.Set("PortSwitches", Key("P2MessageNum", n), num(20));
        dat.Set("PortSwitches", Key("P3MessageNum", n), num(30));
        dat.Set("Timers", Key("AuxTime", n), num(170));
    }
    // There are six general timers, against three ports above, hence the separate loop. The macros
    // 41 to 46 have two digits already and are stored without padding.
    for (int n = 1; n <= 6; ++n) {
        dat.Set("Alarms", Key("GeneralTimer", n), std::to_string(200 + n));
        dat.Set("Alarms", Key("GeneralTimerMacro", n), std::to_string(40 + n));
    }
    dat.Set("Timers", "FanTime", "3");
    dat.Set("Timers", "FanSelect", "1");
    dat.Set("Timers", "XmtDelay", "1500");
    dat.Set("Timers", "TimeoutLink", "1");
    // Five alarms, with low macros 51 to 55 and high macros 101 to 105. The case table shows "106"
    // being rejected for an alarm macro, so the high base has no room for a larger offset.
    for (int n = 1; n <= 5; ++n) {
        dat.Set("Alarms", Key("AlarmLowMacroNum", n), std::to_string(50 + n));
        dat.Set("Alarms", Key("AlarmHighMacroNum", n), std::to_string(100 + n));
        // A missing switch defaults to "1", so the "0" of alarms 2 and 4 shows that the value was
        // really read. The key lies in [PortSwitches], yet a correction to it raises the alarms
        // flag.
        dat.Set("PortSwitches", Key("Alarm", n), n % 2 == 0 ? "0" : "1");
    }
    return dat;
}

// Each value is a separate bit, so a combination fits in one int: timers and alarms together are 1
// | 4 = 5.
enum TimerFlags { kNoTimerFlags = 0, kTimersFlag = 1, kPortSwitchesFlag = 2, kAlarmsFlag = 4 };

// Folds the three section flags into one number. Comparing that number checks the flags that must
// stay clear along with those that must be set, so a correction booked to the wrong section fails
// the test.
int TimerFlagsOf(const Configuration& config) {
    return (config.TimersModified ? kTimersFlag : 0) | (config.PortSwitchesModified ? kPortSwitchesFlag : 0) |
           (config.AlarmsModified ? kAlarmsFlag : 0);
}

// This is the baseline for the case table: if the unchanged file already caused a correction, the
// expected flags and logs of the other cases would no longer fit. When this test fails together
// with others, look here first.
TEST(DatTimerSections, EveryValidValueIsKeptAsReadWithoutFlagOrLog) {
    const DatText dat = ValidTimerFile();
    DatLoadFixture fixture(dat.Text());
    LoadTimerSections(*fixture.load);

    // The comparison is with the text as written, so ValidTimerFile has to use the form in which
    // the loader stores a value, for instance two-digit macros and no leading zeros in the aux
    // timers.
    ExpectItemsAsWritten(fixture.config, dat);
    EXPECT_EQ(TimerFlagsOf(fixture.config), kNoTimerFlags);
    EXPECT_FALSE(fixture.config.DatHasErrors);
    EXPECT_EQ(fixture.LogText(), "");
}

// One row of the table: changes to the valid file, the item to read afterwards, and the complete
// outcome in log and flags. The message is given without the frame that ErrorLogEntry puts around
// it.
struct TimerCase {
    std::string name;
    // A list, because some rules tie two items together: the speech timer cases set both PIDTime
    // and IDSpeakTime of a port. A missing key and an empty value are separate inputs, though both
    // are reported as ''.
    std::vector<DatChange> overrides;  // a nullopt value: the key is missing
    std::string key;                   // the item to look at
    std::string expected;              // its value after the load
    std::string message;               // the one log entry, empty when none
    int flags;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name in its
// reports. Without it the struct would be shown as raw bytes.
void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

class DatTimerSectionCases : public ::testing::TestWithParam<TimerCase> {};

// Runs one row of the table. Value, flags and log are checked with EXPECT, so a failing case
// reports all three differences at once.
TEST_P(DatTimerSectionCases, LoadsCorrectsAndLogs) {
    const TimerCase& c = GetParam();
    DatText dat = ValidTimerFile();
    // The changes must be applied before the fixture is built, since the fixture is given the text
    // as it stands at that moment.
    dat.Apply(c.overrides);
    DatLoadFixture fixture(dat.Text());

    LoadTimerSections(*fixture.load);

    EXPECT_EQ(Item(fixture.config, c.key), c.expected);
    EXPECT_EQ(TimerFlagsOf(fixture.config), c.flags);
    // The whole log is compared, not searched, so an additional entry for some other item fails
    // the case too.
    EXPECT_EQ(fixture.LogText(), c.message.empty() ? "" : ErrorLogEntry(c.message));
}

// Marks the rows whose log must stay empty; the test recognises them by the empty message.
const std::string kNoTimerEntry;

// The speech timer rows work in seconds: PIDTime "10" allows 10 * 60 = 600, so "700" becomes "600"
// while "600" stays. PIDTime "0" lifts that comparison, but the range still ends at 255 * 60 =
// 15300, so "15301" is replaced, by 0 * 60 = "0". Message wording differs between groups ("Value
// received was" against "Value received is") and is compared exactly, so copy it from a row of the
// same group. The lambda at the end turns each name into part of the test name, which GoogleTest
// requires to be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, DatTimerSectionCases,
    ::testing::Values(
        TimerCase{"HangTimeNoneStays", {{"Timers", "HangTime1(1)", "NONE"}}, "HangTime1(1)", "NONE", kNoTimerEntry, kNoTimerFlags},
        TimerCase{"HangTimeAboveRange",
                  {{"Timers", "HangTime1(1)", "256"}},
                  "HangTime1(1)",
                  "50",
                  "Timers: Port 1: Hang Timer 1 not valid -- DAT item: HangTime1(1)\r\n"
                  "Value received was '256'\r\nDefaulted to 50",
                  kTimersFlag},
        TimerCase{"HangTimeMissing",
                  {{"Timers", "HangTime3(2)", std::nullopt}},
                  "HangTime3(2)",
                  "50",
                  "Timers: Port 2: Hang Timer 3 not valid -- DAT item: HangTime3(2)\r\n"
                  "Value received was ''\r\nDefaulted to 50",
                  kTimersFlag},
        // The time-out timer is checked only when its leading number is 1..14.
        TimerCase{"TimeOutBelowFifteen",
                  {{"Timers", "TimeOut(2)", "5"}},
                  "TimeOut(2)",
                  "180",
                  "Timers: Port 2: Timeout Timer not valid -- DAT item: TimeOut(2)\r\n"
                  "Value received was '5'\r\nDefaulted to 180",
                  kTimersFlag},
        TimerCase{"TimeOutNegative",
                  {{"Timers", "TimeOut(2)", "-3"}},
                  "TimeOut(2)",
                  "180",
                  "Timers: Port 2: Timeout Timer not valid -- DAT item: TimeOut(2)\r\n"
                  "Value received was '-3'\r\nDefaulted to 180",
                  kTimersFlag},
        TimerCase{"TimeOutFourteenWithText",
                  {{"Timers", "TimeOut(3)", "14x"}},
                  "TimeOut(3)",
                  "180",
                  "Timers: Port 3: Timeout Timer not valid -- DAT item: TimeOut(3)\r\n"
                  "Value received was '14x'\r\nDefaulted to 180",
                  kTimersFlag},
        TimerCase{"TimeOutZeroStays", {{"Timers", "TimeOut(2)", "0"}}, "TimeOut(2)", "0", kNoTimerEntry, kNoTimerFlags},
        TimerCase{"TimeOutFifteenStays", {{"Timers", "TimeOut(2)", "15"}}, "TimeOut(2)", "15", kNoTimerEntry, kNoTimerFlags},
        TimerCase{"TimeOutAboveRangeStays", {{"Timers", "TimeOut(2)", "40000"}}, "TimeOut(2)", "40000", kNoTimerEntry,
                  kNoTimerFlags},
        TimerCase{"TimeOutTextStays", {{"Timers", "TimeOut(2)", "abc"}}, "TimeOut(2)", "abc", kNoTimerEntry, kNoTimerFlags},
        TimerCase{"TimeOutMissingStaysEmpty", {{"Timers", "TimeOut(2)", std::nullopt}}, "TimeOut(2)", "", kNoTimerEntry,
                  kNoTimerFlags},
        TimerCase{"InActivityMacroTwoDigits", {{"Timers", "InActivityMacro(3)", "7"}}, "InActivityMacro(3)", "07",
                  kNoTimerEntry, kNoTimerFlags},
        TimerCase{"InActivityMacroNoneAsZeroZero", {{"Timers", "InActivityMacro(3)", "NONE"}}, "InActivityMacro(3)",
                  "00", kNoTimerEntry, kNoTimerFlags},
        TimerCase{"InActivityMacroZero",
                  {{"Timers", "InActivityMacro(3)", "0"}},
                  "InActivityMacro(3)",
                  "90",
                  "Timers: Port 3: Inactivity Timer Macro not valid -- DAT item: InActivityMacro(3)\r\n"
                  "Value received was '0'\r\nDefaulted to 90",
                  kTimersFlag},
        // The speech timer may not outlast the pending ID interval.
        TimerCase{"IdSpeechAbovePendingId",
                  {{"Timers", "PIDTime(1)", "10"}, {"Timers", "IDSpeakTime(1)", "700"}},
                  "IDSpeakTime(1)",
                  "600",
                  "Timers: Port 1: Pending ID Speech Timer not valid -- DAT item: IDSpeakTime(1)\r\n"
                  "Value received was '700'\r\nDefaulted to value of Pending ID Timer (in SECONDS) = 600",
                  kTimersFlag},
        TimerCase{"IdSpeechEqualToPendingIdStays",
                  {{"Timers", "PIDTime(1)", "10"}, {"Timers", "IDSpeakTime(1)", "600"}},
                  "IDSpeakTime(1)",
                  "600",
                  kNoTimerEntry,
                  kNoTimerFlags},
        TimerCase{"IdSpeechAnyWithPendingIdOff",
                  {{"Timers", "PIDTime(1)", "0"}, {"Timers", "IDSpeakTime(1)", "700"}},
                  "IDSpeakTime(1)",
                  "700",
                  kNoTimerEntry,
                  kNoTimerFlags},
        TimerCase{"IdSpeechAboveRangeWithPendingIdOff",
                  {{"Timers", "PIDTime(2)", "0"}, {"Timers", "IDSpeakTime(2)", "15301"}},
                  "IDSpeakTime(2)",
                  "0",
                  "Timers: Port 2: Pending ID Speech Timer not valid -- DAT item: IDSpeakTime(2)\r\n"
                  "Value received was '15301'\r\nDefaulted to value of Pending ID Timer (in SECONDS) = 0",
                  kTimersFlag},
        TimerCase{"IdSpeechAboveRangeWithLongPendingId",
                  {{"Timers", "PIDTime(2)", "255"}, {"Timers", "IDSpeakTime(2)", "15301"}},
                  "IDSpeakTime(2)",
                  "15300",
                  "Timers: Port 2: Pending ID Speech Timer not valid -- DAT item: IDSpeakTime(2)\r\n"
                  "Value received was '15301'\r\nDefaulted to value of Pending ID Timer (in SECONDS) = 15300",
                  kTimersFlag},
        // "NONE" passes the interval's check but has no seconds; its own
        // default (10 minutes) stands in.
        TimerCase{"IdSpeechWithPendingIdNone",
                  {{"Timers", "PIDTime(3)", "NONE"}, {"Timers", "IDSpeakTime(3)", "300"}},
                  "IDSpeakTime(3)",
                  "600",
                  "Timers: Port 3: Pending ID Speech Timer not valid -- DAT item: IDSpeakTime(3)\r\n"
                  "Value received was '300'\r\nDefaulted to value of Pending ID Timer (in SECONDS) = 600",
                  kTimersFlag},
        TimerCase{"TailMessageChoiceStays", {{"PortSwitches", "TailMessageNum(1)", "2"}}, "TailMessageNum(1)", "2",
                  kNoTimerEntry, kNoTimerFlags},
        TimerCase{"TailMessageChoiceWithLeadingZero",
                  {{"PortSwitches", "TailMessageNum(1)", "01"}},
                  "TailMessageNum(1)",
                  "0",
                  "Port Switches: Port 1: Tail Message: Msg Nbr not valid -- DAT item: TailMessageNum(1)\r\n"
                  "Value received is '01'\r\nValue has been defaulted to 0",
                  kPortSwitchesFlag},
        TimerCase{"TailMessageChoiceOutOfTable",
                  {{"PortSwitches", "TailMessageNum(2)", "4"}},
                  "TailMessageNum(2)",
                  "0",
                  "Port Switches: Port 2: Tail Message: Msg Nbr not valid -- DAT item: TailMessageNum(2)\r\n"
                  "Value received is '4'\r\nValue has been defaulted to 0",
                  kPortSwitchesFlag},
        TimerCase{"TailMessageChoiceEmpty",
                  {{"PortSwitches", "TailMessageNum(2)", ""}},
                  "TailMessageNum(2)",
                  "0",
                  "Port Switches: Port 2: Tail Message: Msg Nbr not valid -- DAT item: TailMessageNum(2)\r\n"
                  "Value received is ''\r\nValue has been defaulted to 0",
                  kPortSwitchesFlag},
        TimerCase{"TailCounterAboveRange",
                  {{"PortSwitches", "TailCounter(1)", "255"}},
                  "TailCounter(1)",
                  "0",
                  "Port Switches: Port 1: Tail Message: Tail Counter: not valid -- DAT item: TailCounter(1)\r\n"
                  "Value received is '255'\r\nValue has been defaulted to 0",
                  kPortSwitchesFlag},
        // The message number leads the prefix; the port follows "Msg Nbr".
        TimerCase{"TailMessageMacroZero",
                  {{"PortSwitches", "P2MessageNum(3)", "0"}},
                  "P2MessageNum(3)",
                  "90",
                  "Port Switches: Port 2: Tail Message: Msg Nbr: 3: Macro To Use not valid -- DAT item: "
                  "P2MessageNum(3)\r\nValue received is '0'\r\nValue has been defaulted to 90",
                  kPortSwitchesFlag},
        TimerCase{"TailMessageMacroTwoDigits", {{"PortSwitches", "P1MessageNum(2)", "5"}}, "P1MessageNum(2)", "05",
                  kNoTimerEntry, kNoTimerFlags},
        TimerCase{"TailMessageMacroNone", {{"PortSwitches", "P3MessageNum(1)", "NONE"}}, "P3MessageNum(1)", "00",
                  kNoTimerEntry, kNoTimerFlags},
        TimerCase{"AuxTimerLeadingZerosDropped", {{"Timers", "AuxTime(2)", "050"}}, "AuxTime(2)", "50", kNoTimerEntry,
                  kNoTimerFlags},
        TimerCase{"AuxTimerNoneAsZero", {{"Timers", "AuxTime(2)", "NONE"}}, "AuxTime(2)", "0", kNoTimerEntry, kNoTimerFlags},
        TimerCase{"AuxTimerAboveRange",
                  {{"Timers", "AuxTime(2)", "40000"}},
                  "AuxTime(2)",
                  "50",
                  "Timers: public: Aux Audio Timers 2 not valid -- DAT item: AuxTime(2)\r\n"
                  "Value received was '40000'\r\nDefaulted to '50",
                  kTimersFlag},
        // General timers live in [Alarms] but count as timers.
        TimerCase{"GeneralTimerAboveRange",
                  {{"Alarms", "GeneralTimer(3)", "40000"}},
                  "GeneralTimer(3)",
                  "0",
                  "Timers: public: General Timers: Timer 3 not valid -- DAT item: GeneralTimer(3)\r\n"
                  "Value received was '40000'\r\nDefaulted to 0",
                  kTimersFlag},
        TimerCase{"GeneralTimerMacroMissing",
                  {{"Alarms", "GeneralTimerMacro(6)", std::nullopt}},
                  "GeneralTimerMacro(6)",
                  "90",
                  "Timers: public: General Timers 6: Macro To Use not valid -- DAT item: GeneralTimerMacro(6)\r\n"
                  "Value received was ''\r\nDefaulted to 90",
                  kTimersFlag},
        TimerCase{"GeneralTimerMacroTwoDigits", {{"Alarms", "GeneralTimerMacro(6)", "5"}}, "GeneralTimerMacro(6)",
                  "05", kNoTimerEntry, kNoTimerFlags},
        TimerCase{"TimeoutLinkNotAFlag",
                  {{"Timers", "TimeoutLink", "2"}},
                  "TimeoutLink",
                  "0",
                  "Timers: public: Timeout Timer Control: Enable Linking Control not valid -- DAT item: "
                  "TimeoutLink\r\nValue received was '2'\r\nDefaulted to 0",
                  kTimersFlag},
        TimerCase{"FanSelectNotAFlag",
                  {{"Timers", "FanSelect", "yes"}},
                  "FanSelect",
                  "0",
                  "Timers: public: Fan: All Xmt Activity not valid -- DAT item: FanSelect\r\n"
                  "Value received was 'yes'\r\nDefaulted to 0",
                  kTimersFlag},
        // An alarm macro of "0" is "none chosen": the default, silently.
        TimerCase{"AlarmMacroZeroSilently", {{"Alarms", "AlarmLowMacroNum(4)", "0"}}, "AlarmLowMacroNum(4)", "90",
                  kNoTimerEntry, kNoTimerFlags},
        TimerCase{"AlarmMacroTwoDigits", {{"Alarms", "AlarmHighMacroNum(4)", "7"}}, "AlarmHighMacroNum(4)", "07",
                  kNoTimerEntry, kNoTimerFlags},
        TimerCase{"AlarmLowMacroAboveRange",
                  {{"Alarms", "AlarmLowMacroNum(4)", "106"}},
                  "AlarmLowMacroNum(4)",
                  "90",
                  "LgcAlrms/RBase/AuxAudio: Logic Alarm Setup: Alarm Number 4 Low-to-High Macro To Use not valid -- "
                  "DAT item: AlarmLowMacroNum(4)\r\nValue received was '106'\r\nDefaulted to 90",
                  kAlarmsFlag},
        TimerCase{"AlarmHighMacroDoubleZero",
                  {{"Alarms", "AlarmHighMacroNum(1)", "00"}},
                  "AlarmHighMacroNum(1)",
                  "90",
                  "LgcAlrms/RBase/AuxAudio: Logic Alarm Setup: Alarm Number 1 Alarm High-to-Low Macro not valid -- "
                  "DAT item: AlarmHighMacroNum(1)\r\nValue received was '00'\r\nDefaulted to 90",
                  kAlarmsFlag},
        TimerCase{"AlarmEnableMissing",
                  {{"PortSwitches", "Alarm(5)", std::nullopt}},
                  "Alarm(5)",
                  "1",
                  "LgcAlrms/RBase/AuxAudio: Logic Alarm Setup not valid -- DAT item: Alarm(5)\r\n"
                  "Value received is ''\r\nValue has been defaulted to 1",
                  kAlarmsFlag}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return info.param.name; });

// The pending ID interval of a port is checked (and defaulted) before the
// speech timer of the same port is measured against it.
TEST(DatTimerSections, SpeechTimerIsCheckedAgainstTheCorrectedPendingId) {
    // Both values of port 2 are out of bounds. "300" is replaced by the default of 10 minutes,
    // which is 600 seconds, and "900" exceeds that. Measured against the uncorrected 300 minutes,
    // or 18000 seconds, "900" would have passed, so the result "600" proves the order of the two
    // checks.
    DatText dat = ValidTimerFile();
    dat.Set("Timers", "PIDTime(2)", "300");
    dat.Set("Timers", "IDSpeakTime(2)", "900");
    DatLoadFixture fixture(dat.Text());

    LoadTimerSections(*fixture.load);

    // The item arrays are indexed by port number starting at 1, so [2] is the item of key
    // PIDTime(2).
    EXPECT_EQ(fixture.config.PIDTime[2], "10");
    EXPECT_EQ(fixture.config.IDSpeakTime[2], "600");
    // Two entries joined in this order: the interval's correction has to be logged before that of
    // the speech timer which depends on it.
    EXPECT_EQ(fixture.LogText(),
              ErrorLogEntry("Timers: Port 2: Pending ID Timer not valid -- DAT item: PIDTime(2)\r\n"
                            "Value received was '300'\r\nDefaulted to 10") +
                  ErrorLogEntry("Timers: Port 2: Pending ID Speech Timer not valid -- DAT item: "
                                "IDSpeakTime(2)\r\nValue received was '900'\r\n"
                                "Defaulted to value of Pending ID Timer (in SECONDS) = 600"));
}

// Entries follow the reading order: every key of port 1, then port 2, then
// the tail message macros port by port, the controller timers and the alarms.
TEST(DatTimerSections, LogsInReadingOrder) {
    // The bad values are set in a different order from the one expected in the log; Alarm(1) comes
    // first here and last there. The expected order thus reflects how the loader reads, not how
    // the test was written.
    DatText dat = ValidTimerFile();
    dat.Set("PortSwitches", "Alarm(1)", "x");
    dat.Set("Alarms", "GeneralTimer(1)", "x");
    // Together with the next line this pins the nesting of the macro loop. P3MessageNum(1) is
    // logged before P1MessageNum(2), so the message number advances slowest and the ports change
    // within it.
    dat.Set("PortSwitches", "P1MessageNum(2)", "x");
    dat.Set("PortSwitches", "P3MessageNum(1)", "x");
    dat.Set("Timers", "HangTime1(2)", "x");
    dat.Set("PortSwitches", "TailCounter(1)", "x");
    dat.Set("Timers", "AnnounceTime(1)", "x");
    DatLoadFixture fixture(dat.Text());

    LoadTimerSections(*fixture.load);

    const std::string log = fixture.LogText();
    // The last search text includes "DAT item: " so that it matches the item name at the end of
    // the entry's first line.
    const std::vector<std::string> keysInOrder = {"AnnounceTime(1)",  "TailCounter(1)",  "HangTime1(2)",
                                                  "P3MessageNum(1)", "P1MessageNum(2)", "GeneralTimer(1)",
                                                  "DAT item: Alarm(1)"};
    // An ASSERT, so a wrong order ends the test here and the count and flags below are not
    // reported as well.
    ASSERT_TRUE(InLogOrder(log, keysInOrder));
    // Seven bad values give seven entries, so no correction is logged twice and no valid item adds
    // one.
    EXPECT_EQ(fixture.LogEntries(), 7);
    // Each section flag has at least one cause: the hang, announce and general timers for the
    // first, the tail counter and message macros for the second, and Alarm(1) for the third.
    EXPECT_EQ(TimerFlagsOf(fixture.config), kTimersFlag | kPortSwitchesFlag | kAlarmsFlag);
}

// The text holds nothing but the head, so each item is read as missing. The number of entries
// expected below is 51 + 9 + 3 + 12 + 4 + 15 = 94; a new checked key in these sections changes
// that sum and the comment beside it.
TEST(DatTimerSections, EmptyFileTakesEveryDefault) {
    DatLoadFixture fixture(kVersionHead);

    LoadTimerSections(*fixture.load);

    const Configuration& c = fixture.config;
    for (std::size_t port = 1; port <= 3; ++port) {
        // Adds the port number to a failure message, which otherwise would not tell the three
        // passes of the loop apart.
        SCOPED_TRACE(port);
        EXPECT_EQ(c.HangTime2[port], "50");
        EXPECT_EQ(c.TimeOut[port], "");  // never checked when it reads as 0
        EXPECT_EQ(c.TOTResetTimer[port], "10");
        EXPECT_EQ(c.InActiveTime[port], "20");
        EXPECT_EQ(c.InActivityMacro[port], "90");
        EXPECT_EQ(c.DTMFTime[port], "7");
        EXPECT_EQ(c.KerchunkTime[port], "1000");
        EXPECT_EQ(c.KerchunkTimeout[port], "60");
        // Derived, not a fixed default: the missing PIDTime becomes 10 minutes first, and the
        // missing speech timer then takes 10 * 60 = 600 seconds. Changing the interval's default
        // changes this value too.
        EXPECT_EQ(c.IDSpeakTime[port], "600");
        EXPECT_EQ(c.P3MessageNum[port], "90");
        EXPECT_EQ(c.AuxTime[port], "50");
    }
    // The highest index is looked at here and for the alarms below, which shows that the loops
    // reach the last of the six timers and five alarms.
    EXPECT_EQ(c.GeneralTimer[6], "0");
    EXPECT_EQ(c.FanTime, "1");
    EXPECT_EQ(c.XmtDelay, "1000");
    EXPECT_EQ(c.AlarmHighMacroNum[5], "90");
    EXPECT_EQ(c.Alarm[5], "1");
    // 17 per port (TimeOut is kept), 3 per port of tail message macros,
    // 3 aux timers, 12 general timer values, 4 controller settings, 15 alarm values.
    EXPECT_EQ(fixture.LogEntries(), 17 * 3 + 9 + 3 + 12 + 4 + 15);
    // With no keys at all, corrections occur in all three groups, so the three flags are expected
    // together.
    EXPECT_EQ(TimerFlagsOf(c), kTimersFlag | kPortSwitchesFlag | kAlarmsFlag);
    EXPECT_FALSE(c.HangTime1Changed[1]);  // only the section flags are set
}

}  // namespace
}  // namespace qm740
