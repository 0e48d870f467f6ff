#include "tables/MeterTables.h"

#include <gtest/gtest.h>

#include <string>

namespace qm740 {
namespace {

TEST(MeterTables, RowsAndCodes) {
    ASSERT_EQ(MeterUnitTable().Count(), 7u);
    EXPECT_EQ(MeterUnitTable().Row(1), (ListRow{"OFF", "0"}));
    EXPECT_EQ(MeterUnitTable().Row(6), (ListRow{"MPH", "5"}));
    EXPECT_EQ(MeterUnitTable().Row(7), (ListRow{"Percent", "6"}));
    ASSERT_EQ(MeterAlarmTypeTable().Count(), 3u);
    EXPECT_EQ(MeterAlarmTypeTable().Row(3), (ListRow{"High", "2"}));
    ASSERT_EQ(MeterNumbers().Count(), 8u);
    EXPECT_EQ(MeterNumbers().Row(8), (ListRow{"8", "8"}));
}

TEST(MeterLookups, ExactCodes) {
    EXPECT_EQ(MeterUnitIndex("0"), 1);
    EXPECT_EQ(MeterUnitIndex("6"), 7);
    EXPECT_EQ(MeterUnitIndex("7"), -1);
    EXPECT_EQ(MeterUnitIndex("00"), -1);
    EXPECT_EQ(MeterUnitIndex(" 1"), -1);
    EXPECT_EQ(MeterUnitIndex(""), -1);
    EXPECT_EQ(MeterAlarmTypeIndex("2"), 3);
    EXPECT_EQ(MeterAlarmTypeIndex("3"), -1);
    EXPECT_EQ(MeterAlarmTypeIndex(""), -1);
}

TEST(ValidateMeterValue, DigitsUpTo35000WithOneOptionalA) {
    const struct {
        std::string text;
        int expected;
    } cases[] = {
        {"35000", 0}, {"A35000", 0}, {"a12", 0}, {"0", 0},   {"A0", 0},     {"35001", 8}, {"A35001", 8},
        {"A", 8},     {"AA5", 8},    {"-5", 8},  {"1.5", 8}, {"NONE", 8},   {"", 8},      {" 5", 8},
        {"5A", 8},    {"B5", 8},
    };
    for (const auto& c : cases) EXPECT_EQ(ValidateMeterValue(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
}  // namespace qm740
