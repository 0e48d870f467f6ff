// Whole loads of files that lack every value or hold only bad ones: every
// item gets its default, every fault one log entry in the reader's order,
// the group flags and the summary box.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "model/DatFile.h"
#include "model/DatKeys.h"
#include "model/Settings.h"
#include "support/DatFileSupport.h"
#include "support/TestData.h"

namespace qm740 {
namespace {

using testing::DatFileWorld;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

const char* const kSummaryTitle = "DAT File Errors";

// The access-code section asks about each bad code.
void ExpectAccessCodeBoxes(testing::ScriptedDialogs& dialogs) {
    for (int port = 1; port <= 3; ++port)
        dialogs.ExpectMessage("INVALID UNLOCK CODE", MessageAnswer::Ok, "Unlock Code for Port " + std::to_string(port));
    dialogs.ExpectMessage("INVALID LOCK CODE", MessageAnswer::Ok);
    dialogs.ExpectMessage("INVALID TERMINATOR CODE", MessageAnswer::Ok);
}

// The model a file with nothing but its [Version] block loads as: every
// value its default.
Configuration DefaultsModel(DatFileWorld& world) {
    ExpectAccessCodeBoxes(world.dialogs);
    world.dialogs.ExpectMessage(kSummaryTitle, MessageAnswer::No);
    Configuration config;
    testing::SetProgramVersion(config);
    config.DatFileName = world.Path("version-only.dat");
    WriteFileBytes(config.DatFileName, testing::VersionOnlyDat(true, true, true, ""));
    EXPECT_EQ(LoadDatFile(config, world.env).result, DatLoadResult::Loaded);
    return config;
}

// "Key(n)" of every value whose text differs between the two models.
std::vector<std::string> DifferingKeys(Configuration& a, Configuration& b) {
    std::vector<std::string> keys;
    for (const DatKeyGroup& group : DatKeyGroups())
        for (std::size_t i = 1; i <= group.Count(a); ++i)
            for (const DatKey& key : group.keys)
                if (key.value(a, i) != key.value(b, i))
                    keys.push_back(DatKeyName(key, i) + "=" + key.value(a, i));
    return keys;
}

void ExpectEveryGroupFlag(const Configuration& c) {
    EXPECT_TRUE(c.TimersModified);
    EXPECT_TRUE(c.PortSwitchesModified);
    EXPECT_TRUE(c.AlarmsModified);
    EXPECT_TRUE(c.SchedulerModified);
    EXPECT_TRUE(c.AnalogModified);
    EXPECT_TRUE(c.RemoteModified);
    EXPECT_TRUE(c.IDModified);
    EXPECT_TRUE(c.IDExtrasModified);
    EXPECT_TRUE(c.AutopatchModified);
    EXPECT_TRUE(c.MacrosModified);
    EXPECT_TRUE(c.MessageMacrosModified);
    EXPECT_TRUE(c.CourtesyModified);
    EXPECT_TRUE(c.DTMFModified);
}

// The log after its header (whose second line names the file).
std::string LogEntries(const std::string& log) {
    std::size_t at = 0;
    for (int line = 0; line < 3; ++line) {
        at = log.find("\r\n", at);
        if (at == std::string::npos) return {};
        at += 2;
    }
    return log.substr(at);
}

std::size_t CountEntries(const std::string& log) {
    std::size_t count = 0;
    for (auto at = log.find(std::string(42, '*')); at != std::string::npos; at = log.find(std::string(42, '*'), at + 1))
        ++count;
    return count;
}

TEST(DatFileDefaultsTest, EmptyFileLoadsEveryDefault) {
    DatFileWorld defaultsWorld;
    Configuration defaults = DefaultsModel(defaultsWorld);
    const std::string defaultsLog = LogEntries(ReadFileBytes(defaults.ErrorLogPath));

    DatFileWorld world;
    const std::string path = world.Path("empty.dat");
    WriteFileBytes(path, "");
    world.dialogs.ExpectMessage("VERSION DIFFERENCE", MessageAnswer::No)
        .ExpectMessage("VERSION DIFFERENCE", MessageAnswer::Ok)
        .ExpectMessage("RTC Installed?", MessageAnswer::Yes)
        .ExpectMessage("AP1 Installed?", MessageAnswer::Yes)
        .ExpectMessage("EEPROM Installed?", MessageAnswer::Yes);
    ExpectAccessCodeBoxes(world.dialogs);
    world.dialogs.ExpectMessage(kSummaryTitle, MessageAnswer::Yes);
    Configuration config;
    testing::SetProgramVersion(config);
    config.DatFileName = path;

    const DatLoadOutcome outcome = LoadDatFile(config, world.env);
    ASSERT_EQ(outcome.result, DatLoadResult::Loaded);
    EXPECT_TRUE(world.dialogs.AllAnswered());
    EXPECT_TRUE(config.DatLoaded);
    EXPECT_FALSE(config.DatHasErrors);
    EXPECT_EQ(DifferingKeys(config, defaults), std::vector<std::string>{});
    ExpectEveryGroupFlag(config);
    // The answers, and nothing else, went into the file.
    EXPECT_EQ(ReadFileBytes(path), "[Version]\r\nHasRTC=1\r\nHasAP1=1\r\nHasEEPROM=1\r\n");

    const std::string log = ReadFileBytes(world.ErrorLogPath());
    EXPECT_EQ(log.rfind("RESULTS OF dat EDIT/VALIDATION\r\nLoad of file: " + path + "\r\nInitiated at: 20261208 0905\r\n", 0), 0u);
    EXPECT_EQ(LogEntries(log), defaultsLog);
    EXPECT_GT(CountEntries(log), 1000u);

    const auto summary = world.dialogs.Messages().back();
    EXPECT_EQ(summary.text,
              "There were errors and/or warnings in your dat file and default values have been assigned.\r\n\r\n"
              "RESAVE YOUR DAT FILE IN ORDER TO UPDATE IT WITH THOSE CHANGES AND THEN DO A COMPLETE UPLOAD TO "
              "PROGRAM CONTROLLER WITH THOSE CHANGES\r\n\r\nThe error log is located at \r\n" +
                  world.ErrorLogPath() +
                  "\r\n\r\nDo you want to view the error log now?\r\n  YES to view error log\r\n  NO to bypass "
                  "viewing for now\r\n  (you can always view it later by clicking File|View Error Log\r\n   or by "
                  "opening it with Notepad or some other text editor)");
    EXPECT_EQ(summary.buttons, MessageButtons::YesNo);
    EXPECT_EQ(summary.icon, MessageIcon::Exclamation);
    EXPECT_EQ(world.launcher.opened, std::vector<std::string>{world.ErrorLogPath()});
}

// Every key the writer writes, at every index any option allows, holding a
// value no check accepts; the [Version] block is valid.
std::string EveryValueInvalidDat() {
    Configuration all;
    all.HasRTC = all.HasEEPROM = true;
    all.ISDSelect = "1";
    std::string text = testing::VersionOnlyDat(true, true, true, "");
    IniDocument file = IniDocument::Parse(text);
    for (const DatKeyGroup& group : DatKeyGroups())
        for (std::size_t i = 1; i <= group.Count(all); ++i)
            for (const DatKey& key : group.keys) file.Set(key.section, DatKeyName(key, i), "?");
    return file.Serialize();
}

TEST(DatFileDefaultsTest, EveryInvalidValueIsDefaultedAndLoggedOnce) {
    DatFileWorld defaultsWorld;
    Configuration defaults = DefaultsModel(defaultsWorld);

    DatFileWorld world;
    const std::string path = world.Path("invalid.dat");
    WriteFileBytes(path, EveryValueInvalidDat());
    ExpectAccessCodeBoxes(world.dialogs);
    // The log is there; only the desktop has no program to show it.
    world.dialogs.ExpectMessage(kSummaryTitle, MessageAnswer::Yes)
        .ExpectMessage(kSummaryTitle, MessageAnswer::Ok,
                       "No program for text files is set up on this computer, so the error log cannot be shown "
                       "here.\r\n\r\nYou can open it with any program for text files:\r\n\r\n" +
                           world.ErrorLogPath());
    world.launcher.result = LaunchResult::NoViewer;
    Configuration config;
    testing::SetProgramVersion(config);
    config.DatFileName = path;

    ASSERT_EQ(LoadDatFile(config, world.env).result, DatLoadResult::Loaded);
    EXPECT_TRUE(world.dialogs.AllAnswered());
    ExpectEveryGroupFlag(config);
    // Every value got its default, but for the few that a load keeps as
    // read (the timeout timer without a number, the daylight-saving hours,
    // "?" being a CW character, the autodial and toll entries, the DVR
    // tables) and the DTMF parameters, whose default for a bad value is not
    // the one for a missing value.
    std::set<std::string> names;
    std::size_t differing = 0;
    for (const std::string& key : DifferingKeys(config, defaults)) {
        names.insert(key.substr(0, key.find_first_of("(=")));
        ++differing;
    }
    EXPECT_EQ(names, (std::set<std::string>{"AutoDial", "CWID1", "CWID2", "DSTEndHour", "DSTStartHour",
                                            "DTMFDelay", "DTMFDur", "DVRRowsUsed", "DVRSeconds", "DVRTracks",
                                            "TimeOut", "TollRestrict"}));
    EXPECT_EQ(differing, 200u + 100u + 64u + 20u + 20u + 3u + 6u + 2u + 2u);
    EXPECT_EQ(config.DTMFDur, "100");
    EXPECT_EQ(config.CWID2[3], "?");

    std::string log = ReadFileBytes(world.ErrorLogPath());
    const std::string line2 = "Load of file: " + path + "\r\n";
    ASSERT_NE(log.find(line2), std::string::npos);
    log.replace(log.find(line2), line2.size(), "Load of file: <dat file>\r\n");
    const std::string golden = TestDataPath("dat_every_value_invalid.log");
    if (!std::filesystem::exists(golden)) {
        WriteFileBytes(golden, log);
        FAIL() << "wrote " << golden << "; review it and run again";
    }
    EXPECT_TRUE(log == ReadFileBytes(golden)) << "the error log differs from " << golden;
}

}  // namespace
}  // namespace qm740
