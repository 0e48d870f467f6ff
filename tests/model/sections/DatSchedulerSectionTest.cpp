#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/DatKeys.h"
#include "model/DatSections.h"
#include "support/DatLoadFixture.h"

namespace qm740 {
namespace {

using testing::DatLoadFixture;

constexpr const char* kDayCodes[] = {"7", "1", "2", "3", "4", "5", "6", "8", "9", "0"};
constexpr const char* kHourCodes[] = {"25", "00", "05", "12", "23", "10", "17"};

// The [Scheduler] keys with valid values in their stored form, different
// from setpoint to setpoint and from key to key.
std::map<std::string, std::string> ValidScheduler() {
    std::map<std::string, std::string> keys;
    for (int n = 1; n <= 40; ++n) {
        const auto key = [n](const char* name) { return DatKeyName(name, static_cast<std::size_t>(n)); };
        const std::string twoDigits = (n < 10 ? "0" : "") + std::to_string(n);
        keys[key("DOW")] = kDayCodes[n % 10];
        keys[key("MonthToRun")] = std::to_string(n % 13);
        keys[key("Monthly")] = n % 2 == 0 ? "1" : "0";
        keys[key("Week")] = std::to_string(1 + n % 5);
        keys[key("Hours")] = kHourCodes[n % 7];
        keys[key("Minutes")] = twoDigits;
        keys[key("MacroToRun")] = std::to_string(60 + n);
    }
    keys["DSTMonthStart"] = "4";
    keys["DSTMonthStop"] = "10";
    keys["DSTWeekStart"] = "2";
    keys["DSTWeekStop"] = "5";
    keys["DSTStartHour"] = "02";
    keys["DSTEndHour"] = "03";
    keys["TwentyFour"] = "1";
    keys["SayHour"] = "0";
    keys["SayYear"] = "0";
    keys["ClockCorrection"] = "A5";
    return keys;
}

std::string DatFile(const std::map<std::string, std::string>& keys) {
    std::string text = "[Version]\r\nFirmwareVersion=764\r\n[Scheduler]\r\n";
    for (const auto& [key, value] : keys) text += key + "=" + value + "\r\n";
    return text;
}

const std::string& Item(const Configuration& config, const std::string& key) {
    const auto open = key.find('(');
    const std::string name = key.substr(0, open);
    const std::size_t index = open == std::string::npos ? 1 : std::stoul(key.substr(open + 1));
    const DatKey* descriptor = FindDatKey(name);
    if (descriptor == nullptr) throw std::invalid_argument("no model item for " + key);
    return descriptor->value(const_cast<Configuration&>(config), index);
}

std::string Entry(const std::string& message) { return "\r\n" + std::string(42, '*') + "\r\n" + message + "\r\n"; }

enum Flags { kNone = 0, kSchedulerFlag = 1, kDstFlag = 2 };

int FlagsOf(const Configuration& config) {
    return (config.SchedulerModified ? kSchedulerFlag : 0) | (config.DSTChanged ? kDstFlag : 0);
}

bool AnySetpointChanged(const Configuration& config) {
    for (bool changed : config.SetpointChanged)
        if (changed) return true;
    return false;
}

TEST(DatSchedulerSection, EveryValidValueIsKeptAsReadWithoutFlagOrLog) {
    const auto keys = ValidScheduler();
    DatLoadFixture fixture(DatFile(keys));
    LoadSchedulerSection(*fixture.load);

    for (const auto& [key, value] : keys) EXPECT_EQ(Item(fixture.config, key), value) << key;
    EXPECT_EQ(FlagsOf(fixture.config), kNone);
    EXPECT_FALSE(AnySetpointChanged(fixture.config));
    EXPECT_FALSE(fixture.config.DatHasErrors);
    EXPECT_EQ(fixture.LogText(), "");
}

struct SchedulerCase {
    std::string name;
    std::string key;
    std::optional<std::string> value;  // nullopt: the key is missing
    std::string expected;
    std::string message;  // the one log entry, empty when none
    int flags;
};

class DatSchedulerSectionCases : public ::testing::TestWithParam<SchedulerCase> {};

TEST_P(DatSchedulerSectionCases, LoadsCorrectsAndLogs) {
    const SchedulerCase& c = GetParam();
    auto keys = ValidScheduler();
    if (c.value)
        keys[c.key] = *c.value;
    else
        keys.erase(c.key);
    DatLoadFixture fixture(DatFile(keys));

    LoadSchedulerSection(*fixture.load);

    EXPECT_EQ(Item(fixture.config, c.key), c.expected);
    EXPECT_EQ(FlagsOf(fixture.config), c.flags);
    EXPECT_FALSE(AnySetpointChanged(fixture.config));
    EXPECT_EQ(fixture.LogText(), c.message.empty() ? "" : Entry(c.message));
}

const std::string kNoEntry;

INSTANTIATE_TEST_SUITE_P(
    Cases, DatSchedulerSectionCases,
    ::testing::Values(
        // "Every hour" is written as "0A"; older files hold "254".
        SchedulerCase{"HourZeroAIsEveryHour", "Hours(3)", "0A", "99", kNoEntry, kNone},
        SchedulerCase{"HourLegacyCodeIsEveryHour", "Hours(3)", "254", "99", kNoEntry, kNone},
        SchedulerCase{"HourLowerCaseZeroA", "Hours(3)", "0a", "25",
                      "Scheduler/Clock: Scheduler: Setpoint 3: Start Hours not valid -- DAT item: Hours(3)\r\n"
                      "Value received is '0a'\r\nValue has been defaulted to 25",
                      kSchedulerFlag},
        SchedulerCase{"HourWithoutLeadingZero", "Hours(3)", "5", "25",
                      "Scheduler/Clock: Scheduler: Setpoint 3: Start Hours not valid -- DAT item: Hours(3)\r\n"
                      "Value received is '5'\r\nValue has been defaulted to 25",
                      kSchedulerFlag},
        SchedulerCase{"MinutesTwoDigits", "Minutes(3)", "5", "05", kNoEntry, kNone},
        SchedulerCase{"MinutesNoneAsZeroZero", "Minutes(3)", "NONE", "00", kNoEntry, kNone},
        SchedulerCase{"MinutesAboveRange", "Minutes(40)", "60", "00",
                      "Scheduler/Clock: Scheduler: Setpoint 40: Start Minutes not valid -- DAT item: Minutes(40)\r\n"
                      "Value received is '60'\r\nValue has been defaulted to 00",
                      kSchedulerFlag},
        SchedulerCase{"MacroNoneAsZeroZero", "MacroToRun(1)", "NONE", "00", kNoEntry, kNone},
        SchedulerCase{"MacroTwoDigits", "MacroToRun(1)", "5", "05", kNoEntry, kNone},
        SchedulerCase{"MacroAboveRange", "MacroToRun(1)", "106", "90",
                      "Scheduler/Clock: Scheduler: Setpoint 1: Macro To Run not valid -- DAT item: MacroToRun(1)\r\n"
                      "Value received is '106'\r\nValue has been defaulted to 90",
                      kSchedulerFlag},
        SchedulerCase{"DayWithLeadingZero", "DOW(7)", "07", "0",
                      "Scheduler/Clock: Scheduler: Setpoint 7: Day Of The Week not valid -- DAT item: DOW(7)\r\n"
                      "Value received is '07'\r\nValue has been defaulted to 0",
                      kSchedulerFlag},
        SchedulerCase{"MonthNoneStays", "MonthToRun(1)", "NONE", "NONE", kNoEntry, kNone},
        SchedulerCase{"MonthMissing", "MonthToRun(12)", std::nullopt, "0",
                      "Scheduler/Clock: Scheduler: Setpoint 12: Month To Run not valid -- DAT item: MonthToRun(12)\r\n"
                      "Value received is ''\r\nValue has been defaulted to 0",
                      kSchedulerFlag},
        SchedulerCase{"MonthlyMissingIsOff", "Monthly(2)", std::nullopt, "0", kNoEntry, kNone},
        SchedulerCase{"MonthlyNotAFlag", "Monthly(2)", "2", "0",
                      "Scheduler/Clock: Scheduler: Setpoint 2: Monthly not valid -- DAT item: Monthly(2)\r\n"
                      "Value received is '2'\r\nValue has been defaulted to 0",
                      kSchedulerFlag},
        SchedulerCase{"WeekMissingIsFirst", "Week(2)", std::nullopt, "1", kNoEntry, kNone},
        SchedulerCase{"WeekOutOfTable", "Week(2)", "6", "1",
                      "Scheduler/Clock: Scheduler: Setpoint 2: Week Of The Month not valid -- DAT item: Week(2)\r\n"
                      "Value received is '6'\r\nValue has been defaulted to 1",
                      kSchedulerFlag},
        SchedulerCase{"DstMonthNoneStays", "DSTMonthStart", "NONE", "NONE", kNoEntry, kNone},
        SchedulerCase{"DstMonthStopOutOfTable", "DSTMonthStop", "13", "11",
                      "Scheduler/Clock: DST: Stop Month not valid -- DAT item: DSTMonthStop\r\n"
                      "Value received is '13'\r\nValue has been defaulted to 11",
                      kDstFlag},
        SchedulerCase{"DstWeekStopOutOfTable", "DSTWeekStop", "0", "2",
                      "Scheduler/Clock: DST: Stop Week not valid -- DAT item: DSTWeekStop\r\n"
                      "Value received is '0'\r\nValue has been defaulted to 2",
                      kDstFlag},
        // Any written DST hour is kept; only a missing one is a fault.
        SchedulerCase{"DstHourWithoutLeadingZeroStays", "DSTStartHour", "2", "2", kNoEntry, kNone},
        SchedulerCase{"DstHourTextStays", "DSTStartHour", "noon", "noon", kNoEntry, kNone},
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
        SchedulerCase{"ClockCorrectionLowerCaseMarker", "ClockCorrection", "a09", "A9", kNoEntry, kNone},
        SchedulerCase{"ClockCorrectionLeadingZero", "ClockCorrection", "07", "7", kNoEntry, kNone},
        SchedulerCase{"ClockCorrectionPlain", "ClockCorrection", "30", "30", kNoEntry, kNone},
        SchedulerCase{"ClockCorrectionNone", "ClockCorrection", "NONE", "0", kNoEntry, kNone}),
    [](const ::testing::TestParamInfo<SchedulerCase>& info) { return info.param.name; });

TEST(DatSchedulerSection, MissingSectionTakesEveryDefault) {
    DatLoadFixture fixture("[Version]\r\nFirmwareVersion=764\r\n");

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
    EXPECT_EQ(FlagsOf(c), kSchedulerFlag | kDstFlag);
    EXPECT_FALSE(AnySetpointChanged(c));
    EXPECT_EQ(fixture.LogEntries(), 5 * 40 + 6 + 4);
}

// Each setpoint is read whole before the next; the daylight-saving rule and
// the clock follow.
TEST(DatSchedulerSection, LogsInReadingOrder) {
    auto keys = ValidScheduler();
    keys["ClockCorrection"] = "x";
    keys["DSTMonthStart"] = "x";
    keys["DOW(2)"] = "x";
    keys["MacroToRun(1)"] = "x";
    keys["Hours(1)"] = "x";
    keys["DOW(1)"] = "x";
    DatLoadFixture fixture(DatFile(keys));

    LoadSchedulerSection(*fixture.load);

    const std::string log = fixture.LogText();
    std::size_t at = 0;
    for (const std::string key : {"DOW(1)", "Hours(1)", "MacroToRun(1)", "DOW(2)", "DSTMonthStart", "ClockCorrection"}) {
        const std::size_t found = log.find("DAT item: " + key, at);
        ASSERT_NE(found, std::string::npos) << key << " missing or out of order in\n" << log;
        at = found;
    }
}

}  // namespace
}  // namespace qm740
