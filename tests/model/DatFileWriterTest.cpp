// SaveDatFile: the layout of the file it writes, what it leaves alone, and
// a save that cannot write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/DatFile.h"
#include "model/DatKeys.h"
#include "model/Settings.h"
#include "support/DatFileSupport.h"
#include "support/PythonConfigParser.h"
#include "support/TestData.h"

namespace qm740 {
namespace {

using testing::DatFileWorld;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

// The sections of a file's text: name and the whole text of the section,
// header line included, in file order.
std::vector<std::pair<std::string, std::string>> SplitSections(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> sections;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        end = end == std::string::npos ? text.size() : end + 2;
        const std::string line = text.substr(at, end - at);
        if (!line.empty() && line[0] == '[')
            sections.emplace_back(line.substr(1, line.find(']') - 1), line);
        else if (!sections.empty())
            sections.back().second += line;
        at = end;
    }
    return sections;
}

std::string GoldenPath(const std::string& name) { return TestDataPath(name); }

// A small model whose values are empty but for the ones that show a rule.
Configuration SmallModel(const std::string& path) {
    Configuration c;
    testing::SetProgramVersion(c);
    c.DatFileName = path;
    c.FirmwareVersion = "  764 ";
    c.HangTime1[2] = "50";
    c.TimeOut[3] = "NONE";
    c.P1MessageNum[1] = "0";
    c.P3MessageNum[3] = "12";
    c.GeneralTimer[6] = "32767";
    c.FanTime = "1";
    c.Alarm[5] = "1";
    c.TxKeySelect = "0";
    c.CurrentPortUnlock[2] = "27403";
    c.NewPortUnlock[2] = "1234";
    c.Lock = "#";
    c.NewLock = "5";
    c.Terminator = "D";
    c.DTMFTestPrefix = "B1";
    c.MacroSubsetEnable = "1";
    c.VoiceResponse = "0";
    return c;
}

TEST(DatFileWriterTest, WritesTheKeysInTheWritersOrder) {
    DatFileWorld world;
    const std::string path = world.Path("small.dat");
    Configuration config = SmallModel(path);
    ASSERT_TRUE(SaveDatFile(config, world.dialogs));

    const auto sections = SplitSections(ReadFileBytes(path));
    std::vector<std::string> names;
    for (const auto& [name, text] : sections) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Version", "Timers", "PortSwitches", "Alarms", "Scheduler", "Analog", "Remote", "ID",
                         "IDExtras", "Unlock", "Autopatch", "PadTest", "PreAccess", "PreProgram", "MacroSubset",
                         "DTMFMuteDigitSelect", "WindDirectionSelect", "ISDSelect", "DR1Select", "VoiceResponse",
                         "Macros", "MessageMacros", "Courtesy", "DTMF", "DVR"}));

    // The golden file holds the sections of this small model whose order
    // within the section is the point; the long loops of the other sections
    // are covered by the key counts and the round trip.
    std::string chosen;
    for (const auto& [name, text] : sections)
        if (name == "Version" || name == "Timers" || name == "PortSwitches" || name == "Alarms" ||
            name == "Unlock" || name == "PadTest" || name == "PreAccess" || name == "PreProgram" ||
            name == "MacroSubset" || name == "DTMFMuteDigitSelect" || name == "WindDirectionSelect" ||
            name == "ISDSelect" || name == "DR1Select" || name == "VoiceResponse")
            chosen += text;
    const std::string golden = GoldenPath("dat_writer_sections.golden");
    if (!std::filesystem::exists(golden)) {
        WriteFileBytes(golden, chosen);
        FAIL() << "wrote " << golden << "; review it and run again";
    }
    EXPECT_EQ(chosen, ReadFileBytes(golden));
}

// Every value its own text, so a key left out, written empty or written
// with another key's value shows; configparser reads the file back. Values
// need not be valid: only the writer runs.
TEST(DatFileWriterTest, EveryKeyCarriesItsOwnValueIntoTheFile) {
    DatFileWorld world;
    const std::string path = world.Path("tokens.dat");
    Configuration config = SmallModel(path);
    config.HasRTC = config.HasEEPROM = config.HasAP1 = true;
    config.ISDSelect = "1";
    std::map<std::pair<std::string, std::string>, std::string> expected;
    for (const DatKeyGroup& group : DatKeyGroups())
        for (std::size_t i = 1; i <= group.Count(config); ++i)
            for (const DatKey& key : group.keys) {
                std::string name = DatKeyName(key, i);
                const std::string token = name == "ISDSelect" ? "1" : "v-" + name;
                key.value(config, i) = token;
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                expected[{std::string(key.section), name}] = token;
            }
    expected[{"Version", "mvkversion"}] = "7.652";
    expected[{"Version", "firmwareversion"}] = "764";
    expected[{"Version", "converted"}] = "750";
    expected[{"Version", "hasrtc"}] = "1";
    expected[{"Version", "haseeprom"}] = "1";
    expected[{"Version", "hasap1"}] = "1";
    ASSERT_EQ(expected.size(), 1845u);  // every key with every option, the [Version] block included

    ASSERT_TRUE(SaveDatFile(config, world.dialogs));
    const auto read = testing::ReadWithConfigParser(path);
    ASSERT_TRUE(read.has_value()) << "configparser refused the file";
    for (const auto& [where, value] : expected) {
        const auto it = read->find(where);
        if (it == read->end())
            ADD_FAILURE() << "[" << where.first << "] " << where.second << " missing";
        else
            EXPECT_EQ(it->second, value) << "[" << where.first << "] " << where.second;
    }
    EXPECT_EQ(read->size(), expected.size());
}

TEST(DatFileWriterTest, AppliesTheWritersConversionsToTheModelAfterTheWrite) {
    DatFileWorld world;
    Configuration config = SmallModel(world.Path("rules.dat"));
    config.Hours[7] = "99";
    config.MessageMacro[40] = "";
    config.MessageMacro[41] = "";  // beyond the 40 used without the clock option
    config.DatSaved = false;
    ASSERT_TRUE(SaveDatFile(config, world.dialogs));

    const IniDocument file = LoadIniFile(config.DatFileName);
    EXPECT_EQ(file.Get("Version", "FirmwareVersion"), "764");
    EXPECT_EQ(config.FirmwareVersion, "  764 ");
    EXPECT_EQ(file.Get("Version", "Converted"), "750");
    EXPECT_EQ(file.Get("Version", "HasRTC"), "0");
    EXPECT_EQ(file.Get("Version", "DVRWrite"), std::nullopt);
    EXPECT_EQ(file.Get("Scheduler", "Hours(7)"), "0A");
    EXPECT_EQ(config.Hours[7], "99");
    EXPECT_EQ(file.Get("MessageMacros", "MessageMacro(40)"), "NONE STORED");
    EXPECT_EQ(config.MessageMacro[40], "NONE STORED");
    EXPECT_EQ(config.MessageMacro[41], "");
    EXPECT_EQ(config.P1MessageNum[1], "90");
    // New access codes saved for later wait in the file and the model until
    // a send or a record makes them current.
    EXPECT_EQ(file.Get("Unlock", "NewPortUnlock(2)"), "1234");
    EXPECT_EQ(file.Get("Unlock", "NewLock"), "5");
    EXPECT_EQ(config.NewPortUnlock[2], "1234");
    EXPECT_EQ(config.NewLock, "5");
    EXPECT_TRUE(config.DatSaved);
    EXPECT_TRUE(world.dialogs.Transcript().empty());
}

TEST(DatFileWriterTest, LeavesKeysItDoesNotWriteAsTheyAre) {
    DatFileWorld world;
    const std::string path = world.Path("existing.dat");
    WriteFileBytes(path,
                   "; kept comment\r\n"
                   "[Version]\r\nDVRWrite=1\r\nConverted=738\r\n"
                   "[Timers]\r\nOwnKey=kept\r\nhangtime1(1)=99\r\n"
                   "[ID]\r\nInitialID1(1)=GOOD MORNING\r\n"
                   "[Remote]\r\nFreqString(40)=1470002\r\n"
                   "[MessageMacros]\r\nMessageMacro(70)=HELLO\r\n"
                   "[DTMF]\r\nDTMF(50)=1 2\r\n"
                   "[Macros]\r\nExtendedMacro(3)=12 450 3\r\nExtendedMacroCode(3)=500093\r\nPortToAllow(105)=1\r\n"
                   "[Custom]\r\nAnything=kept\r\n");
    Configuration config = SmallModel(path);
    config.HangTime1[1] = "44";
    ASSERT_TRUE(SaveDatFile(config, world.dialogs));

    const std::string text = ReadFileBytes(path);
    EXPECT_EQ(text.rfind("; kept comment\r\n[Version]\r\nDVRWrite=1\r\nConverted=750\r\n", 0), 0u);
    // Replaced in place; the keys new to the section follow it.
    EXPECT_NE(text.find("[Timers]\r\nOwnKey=kept\r\nHangTime1(1)=44\r\nHangTime2(1)=\r\n"), std::string::npos);
    const IniDocument file = IniDocument::Parse(text);
    EXPECT_EQ(file.Get("ID", "InitialID1(1)"), "GOOD MORNING");
    EXPECT_EQ(file.Get("Custom", "Anything"), "kept");
    // Without the clock option and the EEPROM the keys only they use stay.
    EXPECT_EQ(file.Get("Remote", "FreqString(40)"), "1470002");
    EXPECT_EQ(file.Get("MessageMacros", "MessageMacro(70)"), "HELLO");
    EXPECT_EQ(file.Get("DTMF", "DTMF(50)"), "1 2");
    EXPECT_EQ(file.Get("Macros", "ExtendedMacro(3)"), "12 450 3");
    EXPECT_EQ(file.Get("Macros", "ExtendedMacroCode(3)"), "500093");
    EXPECT_EQ(file.Get("Macros", "PortToAllow(105)"), "1");
    EXPECT_EQ(file.Get("Macros", "ExtendedMacro(1)"), std::nullopt);
    EXPECT_EQ(file.Get("Macros", "PortToAllow(90)"), "");

    // With the options they are written like every other key.
    config.HasRTC = true;
    config.HasEEPROM = true;
    ASSERT_TRUE(SaveDatFile(config, world.dialogs));
    const IniDocument after = LoadIniFile(path);
    EXPECT_EQ(after.Get("Remote", "FreqString(40)"), "");
    EXPECT_EQ(after.Get("MessageMacros", "MessageMacro(70)"), "NONE STORED");
    EXPECT_EQ(after.Get("DTMF", "DTMF(50)"), "");
    EXPECT_EQ(after.Get("Macros", "ExtendedMacro(3)"), "");
    EXPECT_EQ(after.Get("Macros", "PortToAllow(105)"), "");
}

TEST(DatFileWriterTest, ValueWithALineBreakStaysOnItsLine) {
    DatFileWorld world;
    Configuration config = SmallModel(world.Path("break.dat"));
    config.CWID1[1] = "Q M\r\n[Timers]";
    ASSERT_TRUE(SaveDatFile(config, world.dialogs));
    const IniDocument file = LoadIniFile(config.DatFileName);
    EXPECT_EQ(file.Get("ID", "CWID1(1)"), "Q M  [Timers]");
    EXPECT_EQ(file.Get("Timers", "HangTime1(2)"), "50");
}

TEST(DatFileWriterTest, FailedSaveReportsItAndChangesNothing) {
    DatFileWorld world;
    const std::string path = world.Path("readonly.dat");
    const std::string old = "[Version]\r\nFirmwareVersion=764\r\n";
    WriteFileBytes(path, old);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    Configuration config = SmallModel(path);
    config.DatSaved = false;
    world.dialogs
        .ExpectMessage("***** MVK SYSTEM ERROR *****", MessageAnswer::Ok, "Location = Declarations: FileWrite\r\n")
        .ExpectMessage("***** MVK SYSTEM ERROR *****", MessageAnswer::Ok,
                       "An error occurred while writing data to dat file:\r\n\r\n" + path +
                           "\r\n\r\nThe file on disk has been left as it was.\r\n"
                           "Your configuration is still in the program: save it with Save As to another place.\r\n"
                           "If the error continues, please notify Velmar and make sure you give them the "
                           "information above.");

    EXPECT_FALSE(SaveDatFile(config, world.dialogs));
    EXPECT_TRUE(world.dialogs.AllAnswered());
    const auto messages = world.dialogs.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].text.find("read-only"), std::string::npos) << messages[0].text;
    EXPECT_EQ(messages[1].icon, MessageIcon::Critical);
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_FALSE(config.DatSaved);
    // Nothing of the model changed: the new codes still wait to be sent.
    EXPECT_EQ(config.NewPortUnlock[2], "1234");
    EXPECT_EQ(config.NewLock, "5");
    EXPECT_EQ(config.P1MessageNum[1], "0");
}

// Save As: the target is replaced by this configuration plus the keys of
// the current file the program does not write itself; nothing of what the
// target held before survives.
TEST(DatFileWriterTest, SaveAsReplacesTheTargetAndCarriesTheCurrentFilesOwnKeys) {
    DatFileWorld world;
    const std::string current = world.Path("current.dat");
    const std::string target = world.Path("target.dat");
    WriteFileBytes(current, "[Notes]\r\nSite=Hilltop\r\n");
    WriteFileBytes(target, "[Stale]\r\nOld=1\r\n[Timers]\r\nHangTime1(1)=99\r\nLeftOver=7\r\n");
    Configuration config = SmallModel(current);
    config.DatSaved = false;

    ASSERT_TRUE(SaveDatFileAs(config, world.dialogs, target));
    EXPECT_EQ(config.DatFileName, target);
    EXPECT_TRUE(config.DatSaved);
    const IniDocument saved = LoadIniFile(target);
    EXPECT_EQ(saved.Get("Notes", "Site"), "Hilltop");
    EXPECT_EQ(saved.Get("Timers", "HangTime1(2)"), "50");
    EXPECT_EQ(saved.Get("Stale", "Old"), std::nullopt);
    EXPECT_EQ(saved.Get("Timers", "LeftOver"), std::nullopt);
    EXPECT_EQ(ReadFileBytes(current), "[Notes]\r\nSite=Hilltop\r\n");
}

// A current file that cannot be read: saving over it is refused, as a file
// built up from nothing would lose the keys it holds; saving as another file
// writes the configuration there all the same, or it would have nowhere to go.
enum class Unreadable { Pipe, Folder, NoReadPermission };

struct UnreadableCase {
    const char* name;
    Unreadable how;
    friend void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }
};

class DatFileUnreadableCurrentTest : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(DatFileUnreadableCurrentTest, SaveIsRefusedAndSaveAsWritesTheConfiguration) {
    const UnreadableCase c = GetParam();
    if (c.how == Unreadable::NoReadPermission && ::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    DatFileWorld world;
    const std::string current = world.Path("current.dat");
    const std::string target = world.Path("target.dat");
    switch (c.how) {
        case Unreadable::Pipe: ASSERT_EQ(::mkfifo(current.c_str(), 0644), 0); break;
        case Unreadable::Folder: std::filesystem::create_directory(current); break;
        case Unreadable::NoReadPermission:
            WriteFileBytes(current, "[Notes]\r\nSite=Hilltop\r\n");
            std::filesystem::permissions(current, std::filesystem::perms::owner_write);
            break;
    }
    const auto before = std::filesystem::status(current);
    Configuration config = SmallModel(current);
    config.DatSaved = false;
    world.dialogs.ExpectMessage("***** MVK SYSTEM ERROR *****", MessageAnswer::Ok, "Cannot read " + current)
        .ExpectMessage("***** MVK SYSTEM ERROR *****", MessageAnswer::Ok,
                       "An error occurred while writing data to dat file:\r\n\r\n" + current);

    EXPECT_FALSE(SaveDatFile(config, world.dialogs));
    EXPECT_TRUE(world.dialogs.AllAnswered());
    EXPECT_EQ(config.DatFileName, current);
    EXPECT_FALSE(config.DatSaved);

    ASSERT_TRUE(SaveDatFileAs(config, world.dialogs, target));
    EXPECT_EQ(config.DatFileName, target);
    EXPECT_TRUE(config.DatSaved);
    const IniDocument saved = LoadIniFile(target);
    EXPECT_EQ(saved.Get("Version", "FirmwareVersion"), "764");
    EXPECT_EQ(saved.Get("Timers", "HangTime1(2)"), "50");
    EXPECT_EQ(saved.Get("Unlock", "NewLock"), "5");
    const auto after = std::filesystem::status(current);
    EXPECT_EQ(after.type(), before.type());
    EXPECT_EQ(after.permissions(), before.permissions());
}

INSTANTIATE_TEST_SUITE_P(Ways, DatFileUnreadableCurrentTest,
                         ::testing::Values(UnreadableCase{"Pipe", Unreadable::Pipe},
                                           UnreadableCase{"Folder", Unreadable::Folder},
                                           UnreadableCase{"NoReadPermission", Unreadable::NoReadPermission}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm740
