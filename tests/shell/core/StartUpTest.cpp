#include "shell/core/StartUp.h"

#include <gtest/gtest.h>

#include "tables/MacroFunctions.h"
#include "tables/SpeechVocabulary.h"

namespace qm740 {
namespace {

TEST(StartUpTest, VersionStringsOfSevenSixFiftyTwo) {
    const VersionNumbers v{7, 6, 52};
    EXPECT_EQ(ProgramVersionText(v), "7.652");
    EXPECT_EQ(ProgramFirmwareText(v), "76");
    EXPECT_EQ(VersionLabel(v), "Version 7.6.52");
    EXPECT_EQ(HelpFileName(v), "MVK_Programmer7_652.chm");
    // A two-digit minor keeps its digits; a revision below ten is not padded.
    EXPECT_EQ(ProgramVersionText({8, 10, 3}), "8.103");
    EXPECT_EQ(ProgramFirmwareText({8, 10, 3}), "810");
}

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
