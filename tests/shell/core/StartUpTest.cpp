/*
 * Checks what start-up puts into the model and in which order the tables are built. StartUp fills
 * the version strings of the Configuration passed to it. StartUpTableOrder is compared as a whole
 * list, so a missing, extra or moved name fails.
 */
#include "shell/core/StartUp.h"

#include <gtest/gtest.h>

#include "tables/MacroFunctions.h"
#include "tables/SpeechVocabulary.h"

namespace qm740 {
namespace {

TEST(StartUpTest, SetsTheModelsVersionStringsFromTheBuild) {
    Configuration config;
    StartUp(config);
    EXPECT_EQ(config.ProgramVersion, "7.652");
    EXPECT_EQ(config.ProgramFirmware, "76");
}

TEST(StartUpTest, BuildsTheNineteenTablesInTheirFixedOrder) {
    const std::vector<std::string_view> expected{
        "InitCourtesyTonePositions", "InitRadioTypes",    "InitSchedulerHours",  "InitDaysOfWeek",
        "InitMonthsEvery",           "InitMonthsDisabled", "InitWeeksOfMonth",   "InitClockHours",
        "InitSetpointWeeks",         "InitMacroFunctions", "InitPortChoices",    "InitMeterUnits",
        "InitMeterAlarmTypes",       "InitSpeechVocabulary", "InitCwCharacters", "InitIdModes",
        "InitDtmfDigits",            "InitAccessModes",    "InitTimerPortChoices"};
    EXPECT_EQ(StartUpTableOrder(), expected);
}

}  // namespace
}  // namespace qm740
