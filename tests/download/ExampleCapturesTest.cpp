// examples/sample.mem, sample_rtc.mem and sample_ap.mem: the captures a
// controller holding examples/sample.dat gives, for trying a download
// against qm740-sim without a controller. They must decode into a dat file
// that loads with no entry in the error log, and into the sample's
// configuration as far as the memories hold it.
//
// To write them again after a change of the sample or of the encoder, run
// this test with QM740_WRITE_SAMPLE=1 in the environment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "download/DownloadRoad.h"
#include "model/DatFile.h"
#include "model/IniDocument.h"
#include "support/DatFileSupport.h"
#include "support/EramCaveats.h"
#include "support/EramEncoder.h"
#include "support/ScriptedDialogs.h"
#include "support/SimSerialPort.h"
#include "support/TestData.h"

namespace qm740 {
namespace {

using testing::OneOf;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

std::string Example(const std::string& name) { return TestDataPath("../../examples/" + name); }

const std::string kSample = Example("sample.dat");
const std::string kMainCapture = Example("sample.mem");
const std::string kRTCCapture = Example("sample_rtc.mem");
const std::string kAPCapture = Example("sample_ap.mem");

// The sample as the program loads it.
Configuration LoadedSample(testing::DatFileWorld& world) {
    const std::string path = world.Path("sample.dat");
    WriteFileBytes(path, ReadFileBytes(kSample));
    Configuration sample;
    testing::SetProgramVersion(sample);
    sample.DatFileName = path;
    if (LoadDatFile(sample, world.env).result != DatLoadResult::Loaded)
        throw std::runtime_error("the sample did not load");
    return sample;
}

// One line a record and the closing "Complete", each ended by CR LF as a
// capture of the program's own is.
std::string CaptureText(std::vector<std::string> lines) {
    lines.push_back("Complete");
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

struct CaptureSet {
    std::string main, rtc, ap;
};

CaptureSet CapturesOfTheSample() {
    testing::DatFileWorld world;
    const Configuration sample = LoadedSample(world);
    return {CaptureText(testing::EncodeEramLines(sample, true)), CaptureText(testing::EncodeRTCRecords(sample)),
            CaptureText(testing::EncodeAPRecords(sample))};
}

TEST(ExampleCapturesTest, AreWhatTheSampleConfigurationGives) {
    const CaptureSet made = CapturesOfTheSample();
    if (std::getenv("QM740_WRITE_SAMPLE") != nullptr) {
        WriteFileBytes(kMainCapture, made.main);
        WriteFileBytes(kRTCCapture, made.rtc);
        WriteFileBytes(kAPCapture, made.ap);
    }
    const char* hint = " is not what the sample gives now; run this test with QM740_WRITE_SAMPLE=1";
    EXPECT_TRUE(ReadFileBytes(kMainCapture) == made.main) << kMainCapture << hint;
    EXPECT_TRUE(ReadFileBytes(kRTCCapture) == made.rtc) << kRTCCapture << hint;
    EXPECT_TRUE(ReadFileBytes(kAPCapture) == made.ap) << kAPCapture << hint;
}

// The lines of a capture file as the simulated controller serves them:
// without the closing "Complete".
std::vector<std::string> CaptureLines(const std::string& path) {
    std::vector<std::string> lines;
    ForEachIniLine(ReadFileBytes(path), [&lines](std::string_view line) {
        if (!line.empty() && line != "Complete") lines.emplace_back(line);
    });
    return lines;
}

// A controller that holds the three files, as qm740-sim serves them.
sim::ControllerConfig ControllerServingTheExamples() {
    sim::ControllerConfig controller;
    for (const std::string& line : CaptureLines(kMainCapture))
        controller.memoryImage.push_back(static_cast<std::uint8_t>(std::stoi(line.substr(line.find(',') + 1))));
    controller.rtcRecords = CaptureLines(kRTCCapture);
    controller.apRecords = CaptureLines(kAPCapture);
    return controller;
}

// The download of the three files from the simulated controller, then the
// load the shell runs on its dat file: no box but the road's own, no entry
// in the error log, and the sample's values back.
TEST(ExampleCapturesTest, DownloadIntoTheSampleWithAnEmptyErrorLog) {
    testing::DatFileWorld world;
    testing::SimSerialPort cable{world.clock, ControllerServingTheExamples()};
    ASSERT_EQ(cable.Controller().Config().memoryImage.size(), 4488u);
    NoDownloadProgress progress;
    DownloadRoadSeams seams{world.dialogs, world.clock, world.clock, world.folder, cable, progress};
    Configuration current;
    testing::SetProgramVersion(current);
    world.dialogs.ExpectMessage("Confirm Download", MessageAnswer::Yes)
        .ExpectMessage("Download from RTC", MessageAnswer::Yes)
        .ExpectMessage("Download from AP1", MessageAnswer::Yes)
        .ExpectMessage("Download from QM740", MessageAnswer::Ok, "Your data has been downloaded");
    const DownloadRoadResult result = DownloadFromQM740(current, LinkSettings{.ComPort = 1}, seams);
    ASSERT_TRUE(result.written);
    ASSERT_TRUE(world.dialogs.AllAnswered());

    Configuration decoded;
    testing::SetProgramVersion(decoded);
    decoded.DatFileName = result.datFileName;
    decoded.DownloadMode = true;
    ASSERT_EQ(LoadDatFile(decoded, world.env).result, DatLoadResult::Loaded);
    EXPECT_TRUE(world.dialogs.AllAnswered()) << world.dialogs.Pending();
    const std::string log = ReadFileBytes(world.ErrorLogPath());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;  // the header alone
    EXPECT_TRUE(decoded.HasRTC && decoded.HasAP1 && decoded.HasEEPROM);

    testing::DatFileWorld sampleWorld;
    Configuration sample = LoadedSample(sampleWorld);
    const auto allowed = [&sample](std::string_view name, std::size_t index, const std::string& before,
                                   const std::string& after) -> std::string {
        if (OneOf(name, {"APTimeOut", "RxEnable"})) return "in no memory the controller sends";
        return testing::EncoderCaveat(name, index, before, after, sample);
    };
    EXPECT_EQ(testing::UnexpectedDatDifferences(sample, decoded, allowed), "");
}

}  // namespace
}  // namespace qm740
