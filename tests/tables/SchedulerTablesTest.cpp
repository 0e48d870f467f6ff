#include "tables/SchedulerTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace qm740 {
namespace {

TEST(SchedulerTables, HourTablesShareTheTwentyFourHours) {
    const auto& hours = SchedulerHourTable();
    ASSERT_EQ(hours.Count(), 26u);
    EXPECT_EQ(hours.Row(1), (ListRow{"Disabled", "25"}));
    EXPECT_EQ(hours.Row(2), (ListRow{"Every Hour", "99"}));
    EXPECT_EQ(hours.Row(3), (ListRow{"12 AM", "00"}));
    EXPECT_EQ(hours.Row(15), (ListRow{"12 PM", "12"}));
    EXPECT_EQ(hours.Row(26), (ListRow{"11 PM", "23"}));
    const auto& clock = ClockHourTable();
    ASSERT_EQ(clock.Count(), 24u);
    for (std::size_t row = 1; row <= 24; ++row) EXPECT_EQ(clock.Row(row), hours.Row(row + 2)) << row;
}

TEST(SchedulerTables, DaysMonthsAndWeeks) {
    const auto& days = DayOfWeekTable();
    ASSERT_EQ(days.Count(), 10u);
    EXPECT_EQ(days.Row(1), (ListRow{"Sunday", "7"}));
    EXPECT_EQ(days.Row(2), (ListRow{"Monday", "1"}));
    EXPECT_EQ(days.Row(10), (ListRow{"Everyday", "0"}));

    ASSERT_EQ(MonthTable().Count(), 13u);
    ASSERT_EQ(DSTMonthTable().Count(), 13u);
    EXPECT_EQ(MonthTable().Row(1), (ListRow{"EveryMonth", "0"}));
    EXPECT_EQ(DSTMonthTable().Row(1), (ListRow{"Disabled", "0"}));
    for (std::size_t row = 2; row <= 13; ++row) EXPECT_EQ(MonthTable().Row(row), DSTMonthTable().Row(row));
    EXPECT_EQ(MonthTable().Row(13), (ListRow{"December", "12"}));

    ASSERT_EQ(SetpointWeekTable().Count(), 5u);
    EXPECT_EQ(SetpointWeekTable().Rows(), DSTWeekTable().Rows());
    EXPECT_NE(&SetpointWeekTable(), &DSTWeekTable());
    EXPECT_EQ(SetpointWeekTable().Row(3), (ListRow{"3rd", "3"}));
}

TEST(SchedulerTables, SetpointsAndMinutes) {
    ASSERT_EQ(SetpointNumbers().Count(), 40u);
    EXPECT_EQ(SetpointNumbers().Row(40), (ListRow{"40", "40"}));
    ASSERT_EQ(Minutes().Count(), 60u);
    EXPECT_EQ(Minutes().Row(1), (ListRow{"00", "00"}));
    EXPECT_EQ(Minutes().Row(10), (ListRow{"09", "09"}));
    EXPECT_EQ(Minutes().Row(60), (ListRow{"59", "59"}));
}

struct SchedulerCheckCase {
    const char* name;
    std::function<int(std::string_view)> check;
    std::string text;
    int expected;
};

TEST(SchedulerChecks, ExactCodesOnly) {
    const SchedulerCheckCase cases[] = {
        {"day", IsInvalidDayOfWeek, "7", 0},
        {"day", IsInvalidDayOfWeek, "0", 0},
        {"day", IsInvalidDayOfWeek, "07", 8},
        {"day", IsInvalidDayOfWeek, "10", 8},
        {"day", IsInvalidDayOfWeek, "", 8},
        {"month", IsInvalidMonth, "0", 0},
        {"month", IsInvalidMonth, "12", 0},
        {"month", IsInvalidMonth, "NONE", 0},
        {"month", IsInvalidMonth, "00", 8},
        {"month", IsInvalidMonth, "13", 8},
        {"month", IsInvalidMonth, "none", 8},
        {"month", IsInvalidMonth, "", 8},
        {"hour", IsInvalidSchedulerHour, "25", 0},
        {"hour", IsInvalidSchedulerHour, "99", 0},
        {"hour", IsInvalidSchedulerHour, "00", 0},
        {"hour", IsInvalidSchedulerHour, "23", 0},
        {"hour", IsInvalidSchedulerHour, "0", 8},
        {"hour", IsInvalidSchedulerHour, "24", 8},
        {"hour", IsInvalidSchedulerHour, "0A", 8},
        {"hour", IsInvalidSchedulerHour, "254", 8},
        {"hour", IsInvalidSchedulerHour, "NONE", 8},
        {"week", IsInvalidWeekOfMonth, "1", 0},
        {"week", IsInvalidWeekOfMonth, "5", 0},
        {"week", IsInvalidWeekOfMonth, "0", 8},
        {"week", IsInvalidWeekOfMonth, "6", 8},
        {"week", IsInvalidWeekOfMonth, "01", 8},
        {"week", IsInvalidWeekOfMonth, " 1", 8},
    };
    for (const auto& c : cases) EXPECT_EQ(c.check(c.text), c.expected) << c.name << " \"" << c.text << '"';
}

}  // namespace
}  // namespace qm740
