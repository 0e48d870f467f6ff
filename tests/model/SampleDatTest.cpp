// examples/sample.dat: a complete configuration of a controller with every
// option, written by the program's own writer. It must load with no question
// and no entry in the error log, and stay what the writer writes for it.
//
// To write the file again after a change of the writer or of the values
// below, run this test with QM740_WRITE_SAMPLE=1 in the environment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "model/DatFile.h"
#include "model/DatKeys.h"
#include "model/Settings.h"
#include "support/DatFileSupport.h"
#include "support/TestData.h"

namespace qm740 {
namespace {

using testing::ReadFileBytes;
using testing::WriteFileBytes;

const std::string kSamplePath = TestDataPath("../../examples/sample.dat");

void Set(Configuration& c, std::string_view name, std::size_t index, std::string value) {
    const DatKey* key = FindDatKey(name);
    if (key == nullptr) throw std::logic_error("no dat key " + std::string(name));
    key->value(c, index) = std::move(value);
}

// A hilltop site: port 1 the repeater, port 2 a link radio, port 3 the
// remote base, with the clock, the autopatch and the external EEPROM fitted.
Configuration SampleConfiguration(const std::string& path) {
    Configuration c = testing::FullConfiguration(path, true);
    const char* callWords[] = {"", "W ONE Q M REPEATER", "W ONE Q M LINK", "W ONE Q M REMOTE BASE"};
    const char* callSigns[] = {"", "W 1 Q M / R", "W 1 Q M / L", "W 1 Q M / B"};
    for (std::size_t port = 1; port <= kPortCount; ++port) {
        Set(c, "VoiceID1", port, callWords[port]);
        Set(c, "VoiceID2", port, std::string(callWords[port]) + " THE_TIME_IS");
        Set(c, "VoiceID3", port, std::string("WELCOME ") + callWords[port]);
        Set(c, "CWID1", port, callSigns[port]);
        Set(c, "CWID2", port, "W 1 Q M");
        Set(c, "CWSpeed", port, "20");
        Set(c, "CWTone1", port, "800");
        Set(c, "CWTone2", port, "600");
        Set(c, "HangTime1", port, "20");
        Set(c, "TimeOut", port, "180");
        Set(c, "IIDTime", port, "10");
        Set(c, "PIDTime", port, "10");
    }
    // Macros: the time, linking and unlinking the ports, the IDs.
    Set(c, "Macro", 1, "116");
    Set(c, "Macro", 2, "121");
    Set(c, "Macro", 3, "125");
    Set(c, "Macro", 4, "181 184");
    Set(c, "Macro", 5, "118");
    Set(c, "Macro", 6, "122");
    Set(c, "ShortMacro", 1, "116");
    Set(c, "ExtendedMacro", 1, "121 116 181");
    // Messages the scheduler and the tail play.
    Set(c, "MessageMacro", 1, "WELCOME THE(SHORT) REPEATER");
    Set(c, "MessageMacro", 2, "NET TONIGHT AT SEVEN P.M.");
    Set(c, "MessageMacro", 5, "SKYWARN NET ACTIVE");
    Set(c, "MessageMacro", 41, "WEATHER ALERT");
    // Tail message 2 of port 2 plays message 12; no new access code waits to be sent.
    Set(c, "P2MessageNum", 2, "12");
    for (std::size_t port = 1; port <= kPortCount; ++port) Set(c, "NewPortUnlock", port, "");
    c.NewLock.clear();
    c.NewTerminator.clear();
    // The nightly net reminder: setpoint 1 on Mondays at 18:30 runs macro 2.
    Set(c, "DOW", 1, "1");
    Set(c, "Hours", 1, "18");
    Set(c, "Minutes", 1, "30");
    Set(c, "MacroToRun", 1, "02");
    // Remote base memories and autopatch numbers.
    Set(c, "FreqString", 1, "1465202");
    Set(c, "FreqString", 2, "1469402");
    Set(c, "AutoDial", 1, "5551212");
    Set(c, "AutoDial", 2, "5550100");
    Set(c, "TollRestrict", 1, "1900");
    Set(c, "TollRestrict", 2, "976");
    Set(c, "DTMF", 1, "5 5 5 1 2 1 2");
    return c;
}

// The sample as the program leaves it: saved, its DVR tracks chosen through
// the DVR menu's key (which the writer leaves to that menu), then loaded
// once, which moves the first voice IDs to the keys the reader reads. So
// opening the sample writes nothing into it.
std::string Written() {
    testing::DatFileWorld world;
    const std::string path = world.Path("sample.dat");
    Configuration config = SampleConfiguration(path);
    if (!SaveDatFile(config, world.dialogs)) throw std::runtime_error("the sample could not be written");
    if (!WriteSetting("Version", "DVRWrite", std::string_view("1"), path))
        throw std::runtime_error("DVRWrite could not be written");
    Configuration loaded;
    testing::SetProgramVersion(loaded);
    loaded.DatFileName = path;
    if (LoadDatFile(loaded, world.env).result != DatLoadResult::Loaded)
        throw std::runtime_error("the sample did not load");
    return ReadFileBytes(path);
}

TEST(SampleDatTest, IsWhatTheWriterWritesForTheSampleConfiguration) {
    const std::string bytes = Written();
    if (std::getenv("QM740_WRITE_SAMPLE") != nullptr) WriteFileBytes(kSamplePath, bytes);
    EXPECT_TRUE(ReadFileBytes(kSamplePath) == bytes)
        << kSamplePath << " is not what the writer writes now; run this test with QM740_WRITE_SAMPLE=1";
}

TEST(SampleDatTest, LoadsWithoutAQuestionOrALogEntry) {
    testing::DatFileWorld world;  // its dialogs fail the test on any box
    const std::string path = world.Path("sample.dat");
    const std::string bytes = ReadFileBytes(kSamplePath);
    ASSERT_FALSE(bytes.empty()) << kSamplePath;
    WriteFileBytes(path, bytes);
    Configuration loaded;
    testing::SetProgramVersion(loaded);
    loaded.DatFileName = path;

    ASSERT_EQ(LoadDatFile(loaded, world.env).result, DatLoadResult::Loaded);
    EXPECT_TRUE(world.dialogs.Transcript().empty());
    const std::string log = ReadFileBytes(world.ErrorLogPath());
    EXPECT_EQ(log.substr(0, log.find("Initiated at: ")),
              "RESULTS OF dat EDIT/VALIDATION\r\nLoad of file: " + path + "\r\n");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;  // the header alone
    EXPECT_TRUE(ReadFileBytes(path) == bytes);                      // nothing written back
    EXPECT_TRUE(loaded.HasRTC && loaded.HasAP1 && loaded.HasEEPROM && loaded.DVRWriteEnabled);
    Configuration expected = SampleConfiguration(path);
    EXPECT_EQ(testing::ValueDifferences(expected, loaded), "");
}

}  // namespace
}  // namespace qm740
