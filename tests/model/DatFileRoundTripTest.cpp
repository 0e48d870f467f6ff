// A whole configuration through the writer and the reader and back.
#include <gtest/gtest.h>

#include <string>

#include "model/DatFile.h"
#include "model/DatKeys.h"
#include "model/Settings.h"
#include "support/DatFileSupport.h"
#include "support/PythonConfigParser.h"

namespace qm740 {
namespace {

using testing::DatFileWorld;
using testing::ReadFileBytes;
using testing::ValueDifferences;

TEST(DatFileRoundTripTest, SaveLoadSaveKeepsTheModelAndTheFile) {
    DatFileWorld world;
    const std::string path = world.Path("full.dat");
    Configuration saved = testing::FullConfiguration(path);
    saved.DatSaved = false;
    ASSERT_TRUE(SaveDatFile(saved, world.dialogs));
    EXPECT_TRUE(saved.DatSaved);
    const std::string firstBytes = ReadFileBytes(path);

    // The writer's own conversions, in the file and the model.
    const IniDocument file = LoadIniFile(path);
    EXPECT_EQ(file.Get("PortSwitches", "P2MessageNum(2)"), "90");
    EXPECT_EQ(saved.P2MessageNum[2], "90");
    EXPECT_EQ(file.Get("Scheduler", "Hours(3)"), "0A");
    EXPECT_EQ(saved.Hours[3], "99");
    EXPECT_EQ(file.Get("MessageMacros", "MessageMacro(5)"), "NONE STORED");
    EXPECT_EQ(saved.MessageMacro[5], "NONE STORED");
    // New access codes saved for later go into the file and come back.
    EXPECT_EQ(file.Get("Unlock", "NewPortUnlock(2)"), "9876");
    EXPECT_EQ(file.Get("Unlock", "NewLock"), "*");
    EXPECT_EQ(file.Get("Unlock", "NewTerminator"), "C");
    EXPECT_EQ(saved.NewPortUnlock[2], "9876");
    EXPECT_EQ(saved.NewLock, "*");
    EXPECT_EQ(saved.NewTerminator, "C");
    EXPECT_EQ(file.Get("Version", "Converted"), "750");
    EXPECT_EQ(file.Get("Version", "MVKVersion"), "7.652");

    Configuration loaded;
    testing::SetProgramVersion(loaded);
    loaded.DatFileName = path;
    const DatLoadOutcome outcome = LoadDatFile(loaded, world.env);
    ASSERT_EQ(outcome.result, DatLoadResult::Loaded);
    EXPECT_TRUE(world.dialogs.Transcript().empty()) << world.dialogs.Transcript().front().text;
    EXPECT_EQ(outcome.ticks.rtc, OptionTick::Yes);
    EXPECT_EQ(outcome.ticks.ap1, OptionTick::Yes);
    EXPECT_EQ(outcome.ticks.eeprom, OptionTick::Yes);
    EXPECT_EQ(outcome.ticks.dvrWrite, OptionTick::None);  // the writer never writes DVRWrite

    // The log holds its three header lines and no entry.
    const std::string log = ReadFileBytes(world.ErrorLogPath());
    EXPECT_EQ(log,
              "RESULTS OF dat EDIT/VALIDATION\r\nLoad of file: " + path + "\r\nInitiated at: 20261208 0905\r\n");

    EXPECT_EQ(ValueDifferences(saved, loaded), "");
    saved.ErrorLogPath = loaded.ErrorLogPath;
    saved.DVRWriteEnabled = loaded.DVRWriteEnabled;
    EXPECT_TRUE(saved == loaded);
    // The load moved the voice IDs to their current key names (InitialIDk)
    // in the file; the next save writes them under the older names again.
    // From then on the file is a fixed point of load and save.
    ASSERT_TRUE(SaveDatFile(loaded, world.dialogs));
    EXPECT_TRUE(saved == loaded);
    const std::string secondBytes = ReadFileBytes(path);
    Configuration again;
    testing::SetProgramVersion(again);
    again.DatFileName = path;
    ASSERT_EQ(LoadDatFile(again, world.env).result, DatLoadResult::Loaded);
    again.ErrorLogPath = loaded.ErrorLogPath;
    EXPECT_TRUE(again == loaded);
    ASSERT_TRUE(SaveDatFile(again, world.dialogs));
    EXPECT_TRUE(ReadFileBytes(path) == secondBytes);
    EXPECT_TRUE(world.dialogs.Transcript().empty());

    // The first and second files differ only by the InitialIDk keys.
    testing::WriteFileBytes(world.Path("first.dat"), firstBytes);
    const auto first = testing::ReadWithConfigParser(world.Path("first.dat"));
    auto second = testing::ReadWithConfigParser(path);
    ASSERT_TRUE(first && second);
    std::size_t initialIds = 0;
    for (std::size_t port = 1; port <= kPortCount; ++port)
        for (const char* name : {"initialid1", "initialid2", "initialid3"}) {
            const std::string key = DatKeyName(name, port);
            EXPECT_EQ(second->at({"ID", key}), first->at({"ID", "voiceid" + key.substr(9)}));
            initialIds += second->erase({"ID", key});
        }
    EXPECT_EQ(initialIds, 9u);
    EXPECT_TRUE(*first == *second);
    EXPECT_EQ(world.clock.Pumps(), 0);  // no yields inside a load or a save
}

// How many keys a fresh file holds, counted by a reader nobody here wrote.
struct KeyCountCase {
    const char* name;
    bool rtc, eeprom, ap1;
    const char* isdSelect;
    std::size_t keys;
};
void PrintTo(const KeyCountCase& c, std::ostream* os) { *os << c.name; }

class DatFileKeyCountTest : public ::testing::TestWithParam<KeyCountCase> {};

TEST_P(DatFileKeyCountTest, ConfigParserReadsEveryKeyOnce) {
    const KeyCountCase& c = GetParam();
    DatFileWorld world;
    const std::string path = world.Path("count.dat");
    Configuration config = testing::FullConfiguration(world.Path("source.dat"));
    config.DatFileName = path;
    config.HasRTC = c.rtc;
    config.HasEEPROM = c.eeprom;
    config.HasAP1 = c.ap1;
    config.ISDSelect = c.isdSelect;
    ASSERT_TRUE(SaveDatFile(config, world.dialogs));

    const auto items = testing::ReadWithConfigParser(path);
    ASSERT_TRUE(items.has_value()) << "configparser refused the file";
    EXPECT_EQ(items->size(), c.keys);
    EXPECT_EQ(items->count({"Remote", "freqstring(40)"}), c.rtc ? 1u : 0u);
    EXPECT_EQ(items->count({"Remote", "freqstring(10)"}), 1u);
    EXPECT_EQ(items->count({"MessageMacros", "messagemacro(41)"}), c.rtc ? 1u : 0u);
    EXPECT_EQ(items->count({"DTMF", "dtmf(21)"}), c.rtc ? 1u : 0u);
    EXPECT_EQ(items->count({"Macros", "extendedmacro(1)"}), c.eeprom ? 1u : 0u);
    EXPECT_EQ(items->count({"Macros", "porttoallow(91)"}), c.eeprom ? 1u : 0u);
    EXPECT_EQ(items->count({"Macros", "porttoallow(90)"}), 1u);
    EXPECT_EQ(items->count({"DVR", "dvrseconds(65)"}), std::string(c.isdSelect) == "1" ? 1u : 0u);
    EXPECT_EQ(items->at({"Version", "hasap1"}), c.ap1 ? "1" : "0");
    // The autopatch keys do not depend on the option.
    EXPECT_EQ(items->count({"Autopatch", "autodial(200)"}), 1u);
}

// 1,845 with every option; without the clock 120 remote base, 30 message
// macro and 30 DTMF memory keys fewer; without the EEPROM 30 extended macro
// and 15 port restriction keys fewer; 64 DVR rows fewer without ISDSelect "1".
INSTANTIATE_TEST_SUITE_P(Options, DatFileKeyCountTest,
                         ::testing::Values(KeyCountCase{"AllOn", true, true, true, "1", 1845},
                                           KeyCountCase{"NoRTC", false, true, true, "1", 1665},
                                           KeyCountCase{"NoEEPROM", true, false, true, "1", 1800},
                                           KeyCountCase{"NoAP1", true, true, false, "1", 1845},
                                           KeyCountCase{"NoISD", true, true, true, "0", 1781},
                                           KeyCountCase{"AllOff", false, false, false, "0", 1556}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm740
