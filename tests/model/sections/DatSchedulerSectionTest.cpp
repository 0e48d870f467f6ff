/*
 * Checks how LoadSchedulerSection reads the [Scheduler] keys into a Configuration: forty
 * setpoints, the daylight-saving rule and the clock settings. ValidScheduler supplies a text that
 * loads without correction, and the parameterised test changes or removes one key in it before
 * loading. Item text, two section flags and the exact log are then compared. Further tests cover a
 * text without the section, where the defaults and the number of log entries are checked, and the
 * order in which faults are logged.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/DatSections.h"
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

// Picked with n % 10, so DOW(1) is "1" and DOW(10) is "7". The codes are single digits; one with a
// leading zero such as "07" would be corrected to "0".
constexpr const char* kDayCodes[] = {"7", "1", "2", "3", "4", "5", "6", "8", "9", "0"};
// Picked with n % 7, so Hours(3) is "12" and Hours(7) is "25". "0A" and "254" are left out on
// purpose: both load as "99", and a comparison with the text as written would fail.
constexpr const char* kHourCodes[] = {"25", "00", "05", "12", "23", "10", "17"};

// The [Scheduler] keys with valid values in their stored form, different
// from setpoint to setpoint and from key to key.
DatText ValidScheduler() {
    DatText dat(kVersionHead);
    const auto set = [&dat](const std::string& key, const std::string& value) { dat.Set("Scheduler", key, value); };
    for (int n = 1; n <= 40; ++n) {
        // Minutes are stored with two digits, and a "5" would load as "05". Padding here keeps the
        // written text equal to the loaded one, which ExpectItemsAsWritten relies on.
        const std::string twoDigits = (n < 10 ? "0" : "") + std::to_string(n);
        set(Key("DOW", n), kDayCodes[n % 10]);
        set(Key("MonthToRun", n), std::to_string(n % 13));
        set(Key("Monthly", n), n % 2 == 0 ? "1" : "0");
        set(Key("Week", n), std::to_string(1 + n % 5));
        set(Key("Hours", n), kHourCodes[n % 7]);
        set(Key("Minutes", n), twoDigits);
        set(Key("MacroToRun", n), std::to_string(60 + n));
    }
    set("DSTMonthStart", "4");
    set("DSTMonthStop", "10");
    set("DSTWeekStart", "2");
    set("DSTWeekStop", "5");
    set("DSTStartHour", "02");
    set("DSTEndHour", "03");
    set("TwentyFour", "1");
    set("SayHour", "0");
    set("SayYear", "0");
    set("ClockCorrection", "A5");
    return dat;
}

enum SchedulerFlags { kNoSchedulerFlags = 0, kSchedulerFlag = 1, kDstFlag = 2 };

// Keeps the two flags apart: a fault in the daylight-saving keys is expected to raise DSTChanged
// alone, one in a setpoint or the clock SchedulerModified alone.
int SchedulerFlagsOf(const Configuration& config) {
    return (config.SchedulerModified ? kSchedulerFlag : 0) | (config.DSTChanged ? kDstFlag : 0);
}

// The load must leave these flags clear even when it corrects a setpoint; such a correction shows
// in SchedulerModified only. The tests therefore expect false here next to a raised
// kSchedulerFlag.
bool AnySetpointChanged(const Configuration& config) {
    for (bool changed : config.SetpointChanged)
        if (changed) return true;
    return false;
}

TEST(DatSchedulerSection, EveryValidValueIsKeptAsReadWithoutFlagOrLog) {
    const DatText dat = ValidScheduler();
    DatLoadFixture fixture(dat.Text());
    LoadSchedulerSection(*fixture.load);

    ExpectItemsAsWritten(fixture.config, dat);
    EXPECT_EQ(SchedulerFlagsOf(fixture.config), kNoSchedulerFlags);
    EXPECT_FALSE(AnySetpointChanged(fixture.config));
    EXPECT_FALSE(fixture.config.DatHasErrors);
    EXPECT_EQ(fixture.LogText(), "");
}

// One changed key with the outcome expected for it. Unlike the item, flags and message describe
// the whole load, so a side effect on any other key that raised a flag or wrote an entry would
// fail the case as well.
struct SchedulerCase {
    std::string name;
    std::string key;
    std::optional<std::string> value;  // nullopt: the key is missing
    std::string expected;
    std::string message;  // the one log entry, empty when none
    int flags;
};
void PrintTo(const SchedulerCase& c, std::ostream* os) { *os << c.name; }

class DatSchedulerSectionCases : public ::testing::TestWithParam<SchedulerCase> {};

// The rest of the text stays valid, so the single expected entry can only come from the key under
// test. The log is compared as a whole, which also catches a second entry.
TEST_P(DatSchedulerSectionCases, LoadsCorrectsAndLogs) {
    const SchedulerCase& c = GetParam();
    DatText dat = ValidScheduler();
    dat.SetOrRemove("Scheduler", c.key, c.value);
    DatLoadFixture fixture(dat.Text());

    LoadSchedulerSection(*fixture.load);

    EXPECT_EQ(Item(fixture.config, c.key), c.expected);
    EXPECT_EQ(SchedulerFlagsOf(fixture.config), c.flags);
    EXPECT_FALSE(AnySetpointChanged(fixture.config));
    EXPECT_EQ(fixture.LogText(), c.message.empty() ? "" : ErrorLogEntry(c.message));
}

// Marks the rows that expect an empty log. Several of them still change the value, such as "0A" to
// "99", so a silent load does not mean that the text was kept as written.
const std::string kNoSchedulerEntry;

// Padding differs by key: "5" becomes "05" for minutes and macros but is rejected for hours, which
// turn into "25". NONE is kept for months, gives "00" for minutes and macros, and "0" for the
// clock correction. That correction may start with the marker A in either case, and its number
// loses leading zeros: "a09" becomes "A9". The marker alone, a minus sign or 60 is rejected.
// Missing Monthly and Week keys take their defaults without entry or flag, while a missing month
// is logged.
INSTANTIATE_TEST_SUITE_P(
    Cases, DatSchedulerSectionCases,
    ::testing::Values(
        // "Every hour" is written as "0A"; older files hold "254".
        SchedulerCase{"HourZeroAIsEveryHour", "Hours(3)", "0A", "99", kNoSchedulerEntry, kNoSchedulerFlags},
        SchedulerCase{"HourLegacyCodeIsEveryHour", "Hours(3)", "254", "99", kNoSchedulerEntry, kNoSchedulerFlags},
        SchedulerCase{"HourLowerCaseZeroA", "Hours(3)", "0a", "25",
                      "Scheduler/Clock: Scheduler: Setpoint 3: Start Hours not valid -- DAT item: Hours(3)\r\n"
                      "Value received is '0a'\r\nValue has been defaulted to 25",
                      kSchedulerFlag},
        SchedulerCase{"HourWithoutLeadingZero", "Hours(3)", "5", "25",
                      "Scheduler/Clock: Scheduler: Setpoint 3: Start Hours not valid -- DAT item: Hours(3)\r\n"
                      "Value received is '5'\r\nValue has been defaulted to 25",
                      kSchedulerFlag},
        SchedulerCase{"MinutesTwoDigits", "Minutes(3)", "5", "05", kNoSchedulerEntry, kNoSchedulerFlags},
        SchedulerCase{"MinutesNoneAsZeroZero", "Minutes(3)", "NONE", "00", kNoSchedulerEntry, kNoSchedulerFlags},
        SchedulerCase{"MinutesAboveRange", "Minutes(40)", "60", "00",
                      "Scheduler/Clock: Scheduler: Setpoint 40: Start Minutes not valid -- DAT item: Minutes(40)\r\n"
                      "Value received is '60'\r\nValue has been defaulted to 00",
                      kSchedulerFlag},
        SchedulerCase{"MacroNoneAsZeroZero", "MacroToRun(1)", "NONE", "00", kNoSchedulerEntry, kNoSchedulerFlags},
        SchedulerCase{"MacroTwoDigits", "MacroToRun(1)", "5", "05", kNoSchedulerEntry, kNoSchedulerFlags},
        SchedulerCase{"MacroAboveRange", "MacroToRun(1)", "106", "90",
                      "Scheduler/Clock: Scheduler: Setpoint 1: Macro To Run not valid -- DAT item: MacroToRun(1)\r\n"
                      "Value received is '106'\r\nValue has been defaulted to 90",
                      kSchedulerFlag},
        SchedulerCase{"DayWithLeadingZero", "DOW(7)", "07", "0",
                      "Scheduler/Clock: Scheduler: Setpoint 7: Day Of The Week not valid -- DAT item: DOW(7)\r\n"
                      "Value received is '07'\r\nValue has been defaulted to 0",
                      kSchedulerFlag},
        SchedulerCase{"MonthNoneStays", "MonthToRun(1)", "NONE", "NONE", kNoSchedulerEntry, kNoSchedulerFlags},
        SchedulerCase{"MonthMissing", "MonthToRun(12)", std::nullopt, "0",
                      "Scheduler/Clock: Scheduler: Setpoint 12: Month To Run not valid -- DAT item: MonthToRun(12)\r\n"
                      "Value received is ''\r\nValue has been defaulted to 0",
                      kSchedulerFlag},
        SchedulerCase{"MonthlyMissingIsOff", "Monthly(2)", std::nullopt, "0", kNoSchedulerEntry, kNoSchedulerFlags},
        SchedulerCase{"MonthlyNotAFlag", "Monthly(2)", "2", "0",
                      "Scheduler/Clock: Scheduler: Setpoint 2: Monthly not valid -- DAT item: Monthly(2)\r\n"
                      "Value received is '2'\r\nValue has been defaulted to 0",
                      kSchedulerFlag},
        SchedulerCase{"WeekMissingIsFirst", "Week(2)", std::nullopt, "1", kNoSchedulerEntry, kNoSchedulerFlags},
        SchedulerCase{"WeekOutOfTable", "Week(2)", "6", "1",
                      "Scheduler/Clock: Scheduler: Setpoint 2: Week Of The Month not valid -- DAT item: Week(2)\r\n"
                      "Value received is '6'\r\nValue has been defaulted to 1",
                      kSchedulerFlag},
        SchedulerCase{"DstMonthNoneStays", "DSTMonthStart", "NONE", "NONE", kNoSchedulerEntry, kNoSchedulerFlags},
        SchedulerCase{"DstMonthStopOutOfTable", "DSTMonthStop", "13", "11",
                      "Scheduler/Clock: DST: Stop Month not valid -- DAT item: DSTMonthStop\r\n"
                      "Value received is '13'\r\nValue has been defaulted to 11",
                      kDstFlag},
        SchedulerCase{"DstWeekStopOutOfTable", "DSTWeekStop", "0", "2",
                      "Scheduler/Clock: DST: Stop Week not valid -- DAT item: DSTWeekStop\r\n"
                      "Value received is '0'\r\nValue has been defaulted to 2",
                      kDstFlag},
        // Any written DST hour is kept; only a missing one is a fault.
        SchedulerCase{"DstHourWithoutLeadingZeroStays", "DSTStartHour", "2", "2", kNoSchedulerEntry, kNoSchedulerFlags},
        SchedulerCase{"DstHourTextStays", "DSTStartHour", "noon", "noon", kNoSchedulerEntry, kNoSchedulerFlags},
        SchedulerCase{"DstEndHourMissing", "DSTEndHour", std::nullopt, "02",
                      "Scheduler/Clock: DST: Hour not valid -- DAT item: DSTEndHour\r\n"
                      "Value received is ''\r\nValue has been defaulted to 02",
                      kDstFlag},
        SchedulerCase{"SayHourNotAFlag", "SayHour", "2", "1",
                      "Scheduler/Clock: Real Time Clock: Say Hours not valid -- DAT item: SayHour\r\n"
                      "Value received is '2'\r\nValue has been defaulted to 1",
                      kSchedulerFlag},
        SchedulerCase{"ClockCorrectionMinusIsNoMarker", "ClockCorrection", "-5", "0",
                      "Scheduler/Clock: Real Time Clock: Clock Correction not valid -- DAT item: ClockCorrection\r\n"
                      "Value received is '-5'\r\nValue has been defaulted to 0",
                      kSchedulerFlag},
        SchedulerCase{"ClockCorrectionAboveRange", "ClockCorrection", "A60", "0",
                      "Scheduler/Clock: Real Time Clock: Clock Correction not valid -- DAT item: ClockCorrection\r\n"
                      "Value received is 'A60'\r\nValue has been defaulted to 0",
                      kSchedulerFlag},
        SchedulerCase{"ClockCorrectionLoneMarker", "ClockCorrection", "A", "0",
                      "Scheduler/Clock: Real Time Clock: Clock Correction not valid -- DAT item: ClockCorrection\r\n"
                      "Value received is 'A'\r\nValue has been defaulted to 0",
                      kSchedulerFlag},
        SchedulerCase{"ClockCorrectionMissing", "ClockCorrection", std::nullopt, "0",
                      "Scheduler/Clock: Real Time Clock: Clock Correction not valid -- DAT item: ClockCorrection\r\n"
                      "Value received is ''\r\nValue has been defaulted to 0",
                      kSchedulerFlag},
        SchedulerCase{"ClockCorrectionLowerCaseMarker", "ClockCorrection", "a09", "A9", kNoSchedulerEntry, kNoSchedulerFlags},
        SchedulerCase{"ClockCorrectionLeadingZero", "ClockCorrection", "07", "7", kNoSchedulerEntry, kNoSchedulerFlags},
        SchedulerCase{"ClockCorrectionPlain", "ClockCorrection", "30", "30", kNoSchedulerEntry, kNoSchedulerFlags},
        SchedulerCase{"ClockCorrectionNone", "ClockCorrection", "NONE", "0", kNoSchedulerEntry, kNoSchedulerFlags}),
    [](const ::testing::TestParamInfo<SchedulerCase>& info) { return info.param.name; });

TEST(DatSchedulerSection, MissingSectionTakesEveryDefault) {
    // The text holds just the version head, so the section itself is absent and each key counts as
    // missing.
    DatLoadFixture fixture(kVersionHead);

    LoadSchedulerSection(*fixture.load);

    const Configuration& c = fixture.config;
    for (std::size_t n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(c.DOW[n], "0");
        EXPECT_EQ(c.MonthToRun[n], "0");
        EXPECT_EQ(c.Monthly[n], "0");
        EXPECT_EQ(c.Week[n], "1");
        EXPECT_EQ(c.Hours[n], "25");
        EXPECT_EQ(c.Minutes[n], "00");
        EXPECT_EQ(c.MacroToRun[n], "90");
    }
    EXPECT_EQ(c.DSTMonthStart, "3");
    EXPECT_EQ(c.DSTMonthStop, "11");
    EXPECT_EQ(c.DSTWeekStart, "1");
    EXPECT_EQ(c.DSTWeekStop, "2");
    EXPECT_EQ(c.DSTStartHour, "02");
    EXPECT_EQ(c.DSTEndHour, "02");
    EXPECT_EQ(c.TwentyFour, "0");
    EXPECT_EQ(c.SayHour, "1");
    EXPECT_EQ(c.SayYear, "1");
    EXPECT_EQ(c.ClockCorrection, "0");
    // Both flags are expected, because missing keys are corrected in the daylight-saving rule as
    // well as in the setpoints and the clock.
    EXPECT_EQ(SchedulerFlagsOf(c), kSchedulerFlag | kDstFlag);
    EXPECT_FALSE(AnySetpointChanged(c));
    // Five keys of each setpoint are logged, 200 entries in all; Monthly and Week default
    // silently. The six daylight-saving keys and the four clock keys add ten, which makes 210.
    EXPECT_EQ(fixture.LogEntries(), 5 * 40 + 6 + 4);
}

// Each setpoint is read whole before the next; the daylight-saving rule and
// the clock follow.
TEST(DatSchedulerSection, LogsInReadingOrder) {
    // The faults are planted in the reverse of the expected order, so the order of these calls
    // cannot produce the result. DOW(2) after MacroToRun(1) is the telling pair: reading all days
    // first would put DOW(2) ahead of Hours(1).
    DatText dat = ValidScheduler();
    dat.Set("Scheduler", "ClockCorrection", "x");
    dat.Set("Scheduler", "DSTMonthStart", "x");
    dat.Set("Scheduler", "DOW(2)", "x");
    dat.Set("Scheduler", "MacroToRun(1)", "x");
    dat.Set("Scheduler", "Hours(1)", "x");
    dat.Set("Scheduler", "DOW(1)", "x");
    DatLoadFixture fixture(dat.Text());

    LoadSchedulerSection(*fixture.load);

    const std::string log = fixture.LogText();
    // The leading text ties each key to the place in an entry that names the item, so a mention
    // elsewhere in a message does not count.
    ASSERT_TRUE(InLogOrder(
        log, {"DOW(1)", "Hours(1)", "MacroToRun(1)", "DOW(2)", "DSTMonthStart", "ClockCorrection"}, "DAT item: "));
}

}  // namespace
}  // namespace qm740
