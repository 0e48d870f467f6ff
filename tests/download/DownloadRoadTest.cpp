// The download road against the simulated controller on virtual time: the
// opening exchange, the captures, the option questions, the version and the
// new dat file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "download/DownloadRoad.h"
#include "model/DatFile.h"
#include "model/Settings.h"
#include "model/SystemError.h"
#include "support/DatFileSupport.h"
#include "support/EramCaveats.h"
#include "support/EramEncoder.h"
#include "support/FakePlatform.h"
#include "support/ScriptedDialogs.h"
#include "support/SimSerialPort.h"
#include "support/VirtualClock.h"

namespace qm740 {
namespace {

using testing::ReadFileBytes;

// A configuration with something in every option memory, and a controller
// that holds it.
Configuration Site(const std::string& path) {
    // The values set on top of FullConfiguration mark the option memories, so that the tests can
    // follow them through the controller into the dat file.
    Configuration site = testing::FullConfiguration(path);
    // Index 12 here, like 25 for DTMF and 45 for MessageMacro below, lies past what the main image
    // holds: that ends at FreqString(10), DTMF(20) and MessageMacro(40). Such a value has to come
    // from an option capture; with index 10 the main image could supply it and hide a failed one.
    site.FreqString[12] = "1465202";
    site.CTCSS[12] = "05";
    site.CTCSSMode[12] = "1";
    site.RadioMode[12] = "4";
    site.MessageMacro[45] = "GOOD MORNING";
    // The closing blank is deliberate: the reader drops it, and the round-trip test has to accept
    // "1 2 3 A" for "1 2 3 A ".
    site.DTMF[25] = "1 2 3 A ";
    site.AutoDial[1] = "5551234";
    site.TollRestrict[2] = "911";
    site.AnswerCode = "123";
    site.RingNumber = "3";
    return site;
}

// The eeprom flag goes to both the controller's setting and the encoded image, because the two
// must agree. The RTC and AP records come from the same site, so one Configuration describes all
// three memories.
sim::ControllerConfig ControllerHolding(const Configuration& site, bool eeprom = true) {
    sim::ControllerConfig controller;
    controller.hasEeprom = eeprom;
    controller.memoryImage = testing::EncodeEramBytes(site, eeprom);
    controller.rtcRecords = testing::EncodeRTCRecords(site);
    controller.apRecords = testing::EncodeAPRecords(site);
    return controller;
}

// Finds a part anywhere in the text, so callers close a key with "\r\n" where a longer value must
// not match as well.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A port that opens and is gone after the first write (the adapter pulled
// out): the system then says EIO of it.
class VanishingPort : public SerialPort {
public:
    bool Open(int) override { return open_ = true; }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    int ComNumber() const override { return 1; }
    // std::exchange marks the port closed and returns the state before that: the first write after
    // Open reports success, and a second one fails.
    bool Write(const std::string&) override { return std::exchange(open_, false); }
    // While the port is open there is no failure to report; once it is gone, the number and the
    // system's own text for it appear together.
    PortFailure Failure() const override { return open_ ? PortFailure{} : PortFailure{EIO, std::strerror(EIO)}; }
    std::string ReadAvailable() override { return {}; }
    bool HasInput() override { return false; }
    // Both control lines report success even after the port has gone, so its loss shows through
    // IsOpen, StillConnected, Failure and later writes.
    bool SetDtr(bool) override { return true; }
    bool SetRts(bool) override { return true; }
    bool StillConnected() override { return open_; }

private:
    bool open_ = false;
};

// Members are built in the order they are declared, and later ones use earlier ones: site needs
// folder, cable needs clock and site, and seams refers to nearly all of them. Moving one up would
// use an object before it exists.
class DownloadRoadTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
    testing::ScriptedDialogs dialogs;
    // The road and the simulated controller share this clock, so a wait on one side is time
    // passing on the other.
    testing::VirtualClock clock;
    Configuration site = Site(folder.File("site.dat"));
    testing::SimSerialPort cable{clock, ControllerHolding(site)};
    NoDownloadProgress progress;
    DownloadRoadSeams seams{dialogs, clock, clock, folder, cable, progress};
    // Port 1 selects the cable. With ComPort 0 the road refuses to download, as the refusals test
    // shows.
    LinkSettings link{.ComPort = 1};
    Configuration current;
    // The name carries the clock's time to the minute, so two downloads within one minute ask for
    // the same name.
    const std::string dated = folder.File("Dwnld_20261208_0905.dat");

    void SetUp() override { testing::SetProgramVersion(current); }
    // A scripted box that was not shown fails the test here, which is why the tests can end
    // without checking the dialogs themselves.
    void TearDown() override { EXPECT_TRUE(dialogs.AllAnswered()) << dialogs.Pending() << " box(es) never shown"; }

    DownloadRoadResult Run() { return DownloadFromQM740(current, link, seams); }
    // Compares whole lines, so "1SendEram" is not satisfied by "1SendRTCEram".
    bool Accepted(const std::string& line) const {
        const auto& accepted = cable.Controller().Accepted();
        return std::find(accepted.begin(), accepted.end(), line) != accepted.end();
    }
    // The error_code overload does not throw on a file system error; such a path counts as not
    // existing.
    bool Exists(const std::string& path) const {
        std::error_code ec;
        return std::filesystem::exists(path, ec);
    }
};

TEST_F(DownloadRoadTest, NoToBothOptionsDownloadsTheMainImageAndTheVersion) {
    dialogs.ExpectMessage("Confirm Download", MessageAnswer::Yes)
        .ExpectMessage("Download from RTC", MessageAnswer::No,
                       "Download Complete! Do you have the RTC (Real Time Clock) Option installed?")
        .ExpectMessage("Download from AP1", MessageAnswer::No,
                       "Download Complete! Do you have the AP1 (Autopatch) Option installed?")
        .ExpectMessage("Download from QM740", MessageAnswer::Ok,
                       "Your data has been downloaded and saved to file: \r\n" + dated +
                           "\r\n\r\nwhere 20261208_0905 is the date/time");
    const DownloadRoadResult result = Run();
    ASSERT_TRUE(result.written);
    EXPECT_EQ(result.datFileName, dated);
    // Box 0 is the confirmation, so 1 and 2 are the two option questions. Both offer No as the
    // default.
    EXPECT_EQ(dialogs.Messages()[1].defaultButton, MessageAnswer::No);
    EXPECT_EQ(dialogs.Messages()[2].defaultButton, MessageAnswer::No);

    const std::string dat = ReadFileBytes(dated);
    // HasRTC and HasAP1 follow the two No answers, while HasEEPROM and the firmware version come
    // from the simulated controller.
    for (const char* key : {"FirmwareVersion=765\r\n", "HasRTC=0\r\n", "HasAP1=0\r\n", "HasEEPROM=1\r\n"})
        EXPECT_TRUE(Has(dat, key)) << key;
    // The path of the raw capture is kept in the settings file, apart from the dat file made from
    // it.
    EXPECT_EQ(ReadSetting("Main", "MemFile", folder.File("mvk.ini")), folder.File("download.mem"));
    EXPECT_TRUE(Accepted("1640275839"));
    EXPECT_TRUE(Accepted("1SendEram"));
    EXPECT_TRUE(Accepted("1GetVersion"));
    // After a No the option's memory is not even requested.
    EXPECT_FALSE(Accepted("1SendRTCEram"));
    EXPECT_FALSE(Accepted("1SendAPEram"));
    // The opening: two CRs, then the opening string; the port is closed at the end.
    EXPECT_TRUE(Has(cable.Written(), "\r\r1640275839\r"));
    EXPECT_FALSE(cable.IsOpen());
}

TEST_F(DownloadRoadTest, YesToBothOptionsDecodesTheirMemories) {
    dialogs.ExpectMessage("Confirm Download", MessageAnswer::Yes)
        .ExpectMessage("Download from RTC", MessageAnswer::Yes)
        .ExpectMessage("Download from AP1", MessageAnswer::Yes)
        .ExpectMessage("Download from QM740", MessageAnswer::Ok);
    ASSERT_TRUE(Run().written);
    const std::string dat = ReadFileBytes(dated);
    for (const char* key : {"FirmwareVersion=765\r\n", "HasRTC=1\r\n", "HasAP1=1\r\n", "FreqString(12)=1465202\r\n", "DTMF(25)=1 2 3 A",
                            "MessageMacro(45)=GOOD MORNING", "AutoDial(1)=5551234\r\n", "TollRestrict(2)=911\r\n",
                            "AnswerCode=123\r\n", "RingNumber=3\r\n"})
        EXPECT_TRUE(Has(dat, key)) << key;
    // A second between the RTC capture's end and the autopatch request.
    const auto& transcript = cable.Controller().Transcript();
    // Finds the autopatch request first, then searches for the lock line before it. Because that
    // second search stops at the request, request itself is the "not found" value that lock is
    // checked against.
    const auto request = std::find_if(transcript.begin(), transcript.end(),
                                      [](const sim::TranscriptEntry& e) { return e.line == "1SendAPEram"; });
    ASSERT_NE(request, transcript.end());
    const auto lock = std::find_if(transcript.begin(), request,
                                   [&](const sim::TranscriptEntry& e) { return e.line == site.Lock + site.Terminator; });
    ASSERT_NE(lock, request) << "the RTC capture locks the controller at its end";
    // The times are virtual milliseconds, so the second costs the test no real waiting.
    EXPECT_GE(request->AtMs() - lock->AtMs(), 1000.0);
}

// The whole way back: a configuration in the controller's three memories,
// read over the (simulated) cable with Yes to both options, written as the
// dated dat file and loaded as File Open does, comes back as it was.
TEST_F(DownloadRoadTest, AConfigurationInTheControllerComesBackThroughTheDatFile) {
    dialogs.ExpectMessage("Confirm Download", MessageAnswer::Yes)
        .ExpectMessage("Download from RTC", MessageAnswer::Yes)
        .ExpectMessage("Download from AP1", MessageAnswer::Yes)
        .ExpectMessage("Download from QM740", MessageAnswer::Ok);
    ASSERT_TRUE(Run().written);

    // Starts from an empty Configuration, so what it holds afterwards was put there by the version
    // call, the settings below or the load itself.
    Configuration reloaded;
    testing::SetProgramVersion(reloaded);
    // LoadDatFile is not handed a path; the file is named in the configuration, which must
    // therefore be filled in before the call.
    reloaded.DatFileName = dated;
    reloaded.DownloadMode = true;
    testing::RecordingLauncher launcher;
    DatLoadEnvironment env{dialogs, clock, clock, launcher, folder};
    ASSERT_EQ(LoadDatFile(reloaded, env).result, DatLoadResult::Loaded);
    EXPECT_TRUE(reloaded.HasRTC && reloaded.HasAP1 && reloaded.HasEEPROM);
    EXPECT_EQ(reloaded.FirmwareVersion, "765") << "what the controller said";
    const std::string log = ReadFileBytes(folder.File("error.log"));
    // A row of 42 asterisks in error.log marks an entry about something the reader had to mend.
    // The log is printed on failure to show what that was.
    EXPECT_EQ(log.find(std::string(42, '*')), std::string::npos) << "nothing the reader had to mend:\n" << log;
    // The callback gets the value from site as before and the reloaded one as after, and returns a
    // reason for a difference that is expected. What remains unexplained ends up in the returned
    // text, which must be empty.
    EXPECT_EQ(testing::UnexpectedDatDifferences(
                  site, reloaded,
                  [&](std::string_view name, std::size_t i, const std::string& before, const std::string& after) {
                      // Kept by no memory of the controller: the reader's defaults.
                      for (const char* unread : {"APTimeOut", "RxEnable", "NewPortUnlock", "NewLock", "NewTerminator"})
                          if (name == unread) return std::string("not in any memory");
                      // Covers a loss of exactly one blank at the end; a value that lost anything
                      // more goes on to the encoder's caveats.
                      if (after + ' ' == before) return std::string("the reader drops a value's closing blank");
                      return testing::EncoderCaveat(name, i, before, after, site);
                  }),
              "");
}

TEST_F(DownloadRoadTest, AFailedMainCaptureWritesNoDatFile) {
    // times = 0 does not switch the fault off: the controller has to stay silent at this request
    // for the timeout box to appear.
    cable.Controller().AddFault({.pattern = "1SendEram", .kind = sim::FaultKind::Silent, .times = 0});
    dialogs.ExpectMessage("Confirm Download", MessageAnswer::Yes)
        .ExpectMessage("Serial Timeout", MessageAnswer::Ok, "Data from the QM740 did not successfully download")
        .ExpectMessage("Download Error", MessageAnswer::Ok,
                       "An error occurred during the download\r\n\r\nThe download is not complete and is not "
                       "useable\r\n\r\nPlease check your cables and connection to the controller and try again");
    EXPECT_FALSE(Run().written);
    EXPECT_FALSE(Exists(dated));
    // The port has to be released on the failure path too, or a second try could not open it.
    EXPECT_FALSE(cable.IsOpen());
}

TEST_F(DownloadRoadTest, AFailedRTCCaptureIsReportedAndTheFileKeepsTheUsersYes) {
    // Just the RTC request goes unanswered. The main capture has succeeded by then, so the road
    // reports the loss, goes on to the AP1 question and still writes a file.
    cable.Controller().AddFault({.pattern = "1SendRTCEram", .kind = sim::FaultKind::Silent, .times = 0});
    dialogs.ExpectMessage("Confirm Download", MessageAnswer::Yes)
        .ExpectMessage("Download from RTC", MessageAnswer::Yes)
        .ExpectMessage("Serial Timeout", MessageAnswer::Ok, "Data from the RTC did not successfully download")
        .ExpectMessage("Download error", MessageAnswer::Ok,
                       "The RTC Option data could NOT be downloaded\r\n\r\nThe program will proceed without the RTC "
                       "Option data")
        .ExpectMessage("Download from AP1", MessageAnswer::No)
        .ExpectMessage("Download from QM740", MessageAnswer::Ok);
    ASSERT_TRUE(Run().written);
    const std::string dat = ReadFileBytes(dated);
    // The key records the user's answer and not the outcome of the capture; the missing frequency
    // below shows that no RTC data arrived.
    EXPECT_TRUE(Has(dat, "HasRTC=1\r\n"));
    EXPECT_FALSE(Has(dat, "FreqString(12)=1465202"));
}

TEST_F(DownloadRoadTest, ASecondDownloadInTheSameMinuteGetsANameOfItsOwn) {
    // Takes the dated name before the road runs. The new file must move to the suffix _2, and
    // these bytes must still be there at the end.
    testing::WriteFileBytes(dated, "[Version]\r\nkept=1\r\n");
    dialogs.ExpectMessage("Confirm Download", MessageAnswer::Yes)
        .ExpectMessage("Download from RTC", MessageAnswer::No)
        .ExpectMessage("Download from AP1", MessageAnswer::No)
        .ExpectMessage("Download from QM740", MessageAnswer::Ok, folder.File("Dwnld_20261208_0905_2.dat"));
    const DownloadRoadResult result = Run();
    ASSERT_TRUE(result.written);
    EXPECT_EQ(result.datFileName, folder.File("Dwnld_20261208_0905_2.dat"));
    EXPECT_EQ(ReadFileBytes(dated), "[Version]\r\nkept=1\r\n");
}

TEST_F(DownloadRoadTest, AControllerWithoutTheEepromGivesAFileWithoutIt) {
    // Replaces the whole controller setup that the fixture built with an EEPROM, so it has to
    // happen before Run.
    cable.Controller().Config() = ControllerHolding(site, false);
    dialogs.ExpectMessage("Confirm Download", MessageAnswer::Yes)
        .ExpectMessage("Download from RTC", MessageAnswer::No)
        .ExpectMessage("Download from AP1", MessageAnswer::No)
        .ExpectMessage("Download from QM740", MessageAnswer::Ok);
    ASSERT_TRUE(Run().written);
    EXPECT_TRUE(Has(ReadFileBytes(dated), "HasEEPROM=0\r\n"));
}

// The road stops before any capture; nothing is written anywhere.
TEST_F(DownloadRoadTest, RefusalsAndAnUnansweredOpeningStopBeforeTheCapture) {
    struct Case {
        const char* name;
        // 0 stands for working by tones, without a serial port.
        int comPort;
        MessageAnswer confirm;
        bool silentController;
        // The titles of the boxes in the order they must appear; the confirmation gets the answer
        // in confirm and the others get Ok.
        std::vector<const char*> boxes;
    };
    for (const Case& c : {
             Case{"tones", 0, MessageAnswer::Yes, false, {"Unable to download in DTMF Mode"}},
             Case{"not confirmed", 1, MessageAnswer::No, false, {"Confirm Download"}},
             Case{"no reply", 1, MessageAnswer::Yes, true, {"Confirm Download", "Serial Timeout"}},
         }) {
        // Dialogs, clock and port are new for each case, so no answer or accepted line carries
        // over. The folder is shared, and a file left by one case would also fail the next.
        testing::ScriptedDialogs boxes;
        testing::VirtualClock time;
        testing::SimSerialPort port{time, ControllerHolding(site)};
        if (c.silentController) port.Controller().AddFault({.pattern = "1640275839", .times = 0});
        DownloadRoadSeams roadSeams{boxes, time, time, folder, port, progress};
        for (const char* title : c.boxes)
            boxes.ExpectMessage(title, std::string(title) == "Confirm Download" ? c.confirm : MessageAnswer::Ok);
        EXPECT_FALSE(DownloadFromQM740(current, LinkSettings{.ComPort = c.comPort}, roadSeams).written) << c.name;
        EXPECT_TRUE(boxes.AllAnswered()) << c.name;
        const auto& accepted = port.Controller().Accepted();
        EXPECT_EQ(std::find(accepted.begin(), accepted.end(), "1SendEram"), accepted.end()) << c.name;
        // With tones the refusal comes before the port is touched, so there is not even an attempt
        // to open it.
        if (c.comPort == 0) {
            EXPECT_EQ(port.Opens(), 0) << c.name;
        }
        // The last box must say that the connection failed, which sets it apart from the timeout
        // boxes of the captures.
        if (c.silentController) {
            EXPECT_TRUE(Has(boxes.Messages().back().text, "Unable to establish connection")) << c.name;
        }
        EXPECT_FALSE(port.IsOpen()) << c.name;
        EXPECT_FALSE(Exists(dated)) << c.name;
        // The raw capture file must be missing as well: the road may not create it before the
        // opening exchange has succeeded.
        EXPECT_FALSE(Exists(folder.File("download.mem"))) << c.name;
    }
}

TEST_F(DownloadRoadTest, APortThatGoesRightAfterOpeningIsReported) {
    VanishingPort port;
    DownloadRoadSeams roadSeams{dialogs, clock, clock, folder, port, progress};
    // The box shows the port's own failure, number 5 for EIO, and not a serial timeout, although
    // this port gives no reply either.
    dialogs.ExpectMessage("Confirm Download", MessageAnswer::Yes)
        .ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok,
                       "Error Number = 5\r\nError = " + std::string(std::strerror(EIO)) + "\r\n");
    EXPECT_FALSE(DownloadFromQM740(current, link, roadSeams).written);
    EXPECT_FALSE(Exists(folder.File("download.mem")));
}

}  // namespace
}  // namespace qm740
