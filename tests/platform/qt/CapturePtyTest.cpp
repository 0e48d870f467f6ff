// The captures through the real Qt serial port and waiter against the
// simulated controller on a pseudo-terminal: whole images come back byte for
// byte, the controller's odd writes are taken apart, and silence ends a
// capture (with shortened limits).
#include <gtest/gtest.h>

#include "controller-sim/PtyController.h"
#include "download/CaptureLines.h"
#include "download/MemoryCapture.h"
#include "link/SerialLink.h"
#include "model/SystemError.h"
#include "support/DatFileSupport.h"
#include "support/EramEncoder.h"
#include "support/RecordingProgress.h"
#include "support/qt/PtyCable.h"

namespace qm740 {
namespace {

using testing::PtyCable;

// The list is taken by value, so adding the closing "Complete" leaves the caller's lines alone.
// Each line gets CR LF, the last one too: {"RA001123", "RS4321"} becomes
// "RA001123\r\nRS4321\r\nComplete\r\n".
std::string Joined(std::vector<std::string> lines, bool complete = true) {
    if (complete) lines.push_back("Complete");
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Runs one whole-memory capture and hands back its result code, 0 for success and 8 for the
// failures below. The link lives just for this call, so a test that looks at the port or the file
// afterwards sees them with the link already destroyed.
int CaptureMain(PtyCable& cable, const std::string& file, const LinkTiming& timing = {}) {
    SerialLink link = cable.Link(timing);
    testing::RecordingProgress progress;
    CaptureEnvironment env{link, cable.clock, progress};
    return QM740Download(env, file);
}

TEST(CapturePtyTest, WholeImagesComeBackAsServed) {
    for (const bool eeprom : {false, true}) {
        SCOPED_TRACE(eeprom ? "with the EEPROM" : "without the EEPROM");
        testing::TempFolder world;
        const std::vector<std::uint8_t> image =
            testing::EncodeEramBytes(testing::FullConfiguration(world.File("full.dat")), eeprom);
        // The controller and the expected file are both built from this image, so a wrongly sized
        // image would still compare equal. The fixed sizes catch that: the EEPROM adds 434 bytes
        // to 4054.
        ASSERT_EQ(image.size(), eeprom ? 4488u : 4054u);
        sim::PtyController controller({.memoryImage = image});
        ASSERT_TRUE(controller.Start()) << controller.LastError();
        PtyCable cable(controller);
        ASSERT_TRUE(cable.mapped);
        const std::string file = cable.folder.File("download.mem");
        EXPECT_EQ(CaptureMain(cable, file), 0);
        EXPECT_EQ(testing::ReadFileBytes(file), Joined(testing::CaptureLinesOf(image)));
        EXPECT_TRUE(cable.dialogs.Messages().empty());
        EXPECT_FALSE(cable.port.IsOpen());
    }
}

// Eleven items at two a write leave the last, "10,11", to share its write with "Complete".
TEST(CapturePtyTest, SplitLinesTwoLinesAWriteAndCompleteWithTheLastLine) {
    const std::vector<std::uint8_t> image = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    sim::PtyController controller(
        {.memoryImage = image, .captureItemsPerWrite = 2, .completeWithLastItem = true});
    // Each "OK" asks for the next write. The first two pass whole, then three are cut after three
    // characters: "4,5\r\n5,6\r\n" arrives as "4,5" and, 30 ms later, the rest. The cut parts a
    // line from its own CR LF, so a reader that took each arrival for a line would fail here.
    controller.AddFault({.pattern = "OK", .kind = sim::FaultKind::Split, .skip = 2, .times = 3, .delayMs = 30,
                         .splitAt = 3});
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    PtyCable cable(controller);
    const std::string file = cable.folder.File("download.mem");
    EXPECT_EQ(CaptureMain(cable, file), 0);
    EXPECT_EQ(testing::ReadFileBytes(file), Joined(testing::CaptureLinesOf(image)));
}

// The two captures treat a refusal differently: the RTC file keeps the "-" as its first line,
// while the autopatch file starts with its first record. The served "T3C" is also absent from the
// expected RTC file.
TEST(CapturePtyTest, OptionCapturesTakeRefusalsAsTheControllerMeansThem) {
    const std::vector<std::string> rtc = {"T101146520102", "T2013 45 67", "T3C", "T3015656"};
    const std::vector<std::string> ap = {"RA001123", "RS4321"};
    sim::PtyController controller({.rtcRecords = rtc, .apRecords = ap, .captureEchoLeadMs = 0});
    // The RTC request is refused once (asked again); the autopatch one is
    // preceded by a refusal that is dropped.
    controller.AddFault({.pattern = "1SendRTCEram", .kind = sim::FaultKind::Refuse});
    controller.AddFault({.pattern = "1SendAPEram", .kind = sim::FaultKind::Prefixed, .delayMs = 400,
                         .text = "-\r\n"});
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    PtyCable cable(controller);
    LinkTiming timing;
    testing::RecordingProgress progress;
    {
        // All three requests share one link, so each must leave it fit for the next. The block
        // destroys the link before the files are read.
        SerialLink link = cable.Link(timing);
        CaptureEnvironment env{link, cable.clock, progress};
        EXPECT_EQ(RTCDownload(env, cable.folder.File("rtcdownload.mem"), "#", "D"), 0);
        EXPECT_EQ(APDownload(env, cable.folder.File("apdownload.mem"), "#", "D"), 0);
        std::string version;
        EXPECT_EQ(VersionDownload(env, "#", "D", version), 0);
        EXPECT_EQ(version, "765");
    }
    EXPECT_EQ(testing::ReadFileBytes(cable.folder.File("rtcdownload.mem")),
              Joined({"-", "T101146520102", "T2013 45 67", "T3015656"}));
    EXPECT_EQ(testing::ReadFileBytes(cable.folder.File("apdownload.mem")), Joined(ap));
    EXPECT_TRUE(cable.dialogs.Messages().empty());
}

TEST(CapturePtyTest, SilenceEndsTheCaptureWithItsBox) {
    sim::PtyController controller({.memoryImage = {1, 2, 3, 4, 5}});
    // Two "OK"s are answered, which gives the two lines expected in the file. A times of 0 does
    // not turn the fault off, as the capture must still run into silence.
    controller.AddFault({.pattern = "OK", .kind = sim::FaultKind::Silent, .skip = 2, .times = 0});
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    PtyCable cable(controller);
    LinkTiming timing;
    timing.captureSilenceMs = 400;
    // The box opens inside the capture call, so its answer has to be lined up beforehand.
    cable.dialogs.ExpectMessage("Serial Timeout", MessageAnswer::Ok,
                                "Data from the QM740 did not successfully download.");
    const std::string file = cable.folder.File("download.mem");
    EXPECT_EQ(CaptureMain(cable, file, timing), 8);
    // A capture that fails leaves the lines it had received in the file, with no "Complete" to end
    // them.
    EXPECT_EQ(testing::ReadFileBytes(file), "0,1\r\n1,2\r\n");
    EXPECT_TRUE(cable.dialogs.AllAnswered());
    EXPECT_FALSE(cable.port.IsOpen());
}

TEST(CapturePtyTest, AHangUpIsTheCapturesRunTimeError) {
    sim::PtyController controller({.memoryImage = {1, 2, 3, 4, 5}});
    // Three "OK"s are served before the line drops, hence three lines in the file.
    controller.AddFault({.pattern = "OK", .kind = sim::FaultKind::HangUp, .skip = 3});
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    PtyCable cable(controller);
    cable.dialogs.ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok, "QM740Download");
    const std::string file = cable.folder.File("download.mem");
    EXPECT_EQ(CaptureMain(cable, file), 8);
    EXPECT_EQ(testing::ReadFileBytes(file), "0,1\r\n1,2\r\n2,3\r\n");
    EXPECT_TRUE(cable.dialogs.AllAnswered());
    // An assertion that stops the test, because the next check indexes the first message.
    ASSERT_EQ(cable.dialogs.Messages().size(), 1u);
    // Searching backwards from position 0 can match just at the start, so this tests a prefix and
    // leaves the rest of the text free. Error 5 is the system's EIO, which a hung-up terminal
    // gives.
    EXPECT_EQ(cable.dialogs.Messages()[0].text.rfind("Error Number = 5\r\nError = Input/output error\r\n", 0), 0u)
        << cable.dialogs.Messages()[0].text;
}

}  // namespace
}  // namespace qm740
