// The four captures against the simulated controller on virtual time: what
// lands in the capture file, how many acknowledgements went out, the result
// and the box.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "download/CaptureLines.h"
#include "download/MemoryCapture.h"
#include "link/SerialLink.h"
#include "model/SystemError.h"
#include "support/EramEncoder.h"
#include "support/LinkTestBench.h"
#include "support/RecordingProgress.h"

namespace qm740::testing {
namespace {

using ::testing::HasSubstr;
using sim::Fault;
using sim::FaultKind;

// Byte i is (i * 37 + 11) % 256, so the image starts 11, 48, 85 and neighbouring bytes always
// differ. 37 is odd, so the pattern repeats only after 256 bytes. The silence test below spells
// out the first two values by hand.
std::vector<std::uint8_t> Image(std::size_t bytes) {
    std::vector<std::uint8_t> image(bytes);
    for (std::size_t i = 0; i < bytes; ++i) image[i] = static_cast<std::uint8_t>((i * 37 + 11) % 256);
    return image;
}

// The last line gets its CR LF as well, so comparing with the file's text also checks how the
// final line ends.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Each run helper builds its own SerialLink and CaptureEnvironment and destroys them on return.
// The cable, clock, dialogs and progress belong to the fixture and outlive the run, which is why a
// test can look at them afterwards.
struct CaptureFixture : ::testing::Test, LinkTestBench {
    TempFolder folder;
    LinkSettings settings{.ComPort = 1};
    LinkTiming timing{};
    RecordingProgress progress;
    // Built from folder, so it must stay declared below it. A test may assign another path before
    // the run, since the helpers read the member only when called.
    std::string file = folder.File("capture.mem");

    // Hands out a reference to the simulated controller's settings, so a test changes them in
    // place before the run. Faults go through cable.Controller().AddFault instead.
    sim::ControllerConfig& Controller() { return cable.Controller().Config(); }

    // The tests here expect 0 for a finished capture and 8 for a cancel, a timeout or an error.
    int Main() {
        SerialLink link(cable, clock, clock, dialogs, settings, timing);
        CaptureEnvironment env{link, clock, progress};
        return QM740Download(env, file);
    }
    // The "#" and "D" given here come back as the "#D" that the tests expect as the last line
    // sent.
    int Rtc() {
        SerialLink link(cable, clock, clock, dialogs, settings, timing);
        CaptureEnvironment env{link, clock, progress};
        return RTCDownload(env, file, "#", "D");
    }
    int Ap() {
        SerialLink link(cable, clock, clock, dialogs, settings, timing);
        CaptureEnvironment env{link, clock, progress};
        return APDownload(env, file, "#", "D");
    }
    // This query takes no file path; its answer comes back through version.
    int Version(std::string& version) {
        SerialLink link(cable, clock, clock, dialogs, settings, timing);
        CaptureEnvironment env{link, clock, progress};
        return VersionDownload(env, "#", "D", version);
    }
    // Compares whole lines, so counting "r" does not pick up "1SendRTCEram". The lines are held in
    // one local so that both iterators belong to the same container.
    std::size_t Count(const std::string& line) const {
        const auto lines = Lines();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }
    std::string FileText() const { return ReadFileBytes(file); }
};

// ---- main image ---------------------------------------------------------

struct MainCase {
    const char* name;
    std::size_t bytes;
    int itemsPerWrite;
    bool completeWithLast;
    std::vector<Fault> faults;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const MainCase& c, std::ostream* os) { *os << c.name; }

class MainCaptureTest : public CaptureFixture, public ::testing::WithParamInterface<MainCase> {};

// The settings and faults must be in place before Main() runs, since the whole capture happens
// inside that call. Acknowledgements are counted per line and not per read: 41 bytes sent two
// lines at a time still need 41 + 1 for "Complete" + 1 opening "OK" = 43.
TEST_P(MainCaptureTest, WritesEveryLineAcknowledgesEachAndEndsOnComplete) {
    const MainCase& c = GetParam();
    Controller().memoryImage = Image(c.bytes);
    Controller().captureItemsPerWrite = c.itemsPerWrite;
    Controller().completeWithLastItem = c.completeWithLast;
    for (const Fault& fault : c.faults) cable.Controller().AddFault(fault);

    EXPECT_EQ(Main(), 0);
    std::vector<std::string> expected = CaptureLinesOf(Image(c.bytes));
    expected.push_back("Complete");
    EXPECT_EQ(FileText(), Joined(expected));
    // One "OK" before the request, then one per line, "Complete" too.
    EXPECT_EQ(Count("OK"), expected.size() + 1);
    EXPECT_EQ(Count("1SendEram"), 1u);
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_FALSE(cable.IsOpen());
    EXPECT_FALSE(progress.shown);
    EXPECT_EQ(progress.captions, std::vector<std::string>{"Downloading From QM740"});
    // The bar's maximum is the same for every image size here, from 30 bytes to 4054.
    EXPECT_EQ(progress.maximum, 4546);
    EXPECT_FALSE(progress.overMaximum);
}

// An odd 41 bytes at two lines a write leaves a single line for the last write, which in the
// second of those cases carries "Complete" too. In a fault the first number is how many matching
// lines pass untouched, so the splits of the last case begin at the fourth and the thirteenth
// "OK".
INSTANTIATE_TEST_SUITE_P(
    Cases, MainCaptureTest,
    ::testing::Values(MainCase{"LockStep", 4054, 1, false, {}}, MainCase{"CompleteWithTheLastLine", 40, 1, true, {}},
                      MainCase{"TwoLinesARead", 41, 2, false, {}},
                      MainCase{"TwoLinesAndCompleteInOneRead", 41, 2, true, {}},
                      MainCase{"SplitLines",
                               30,
                               1,
                               false,
                               {Fault{"OK", sim::Match::Exact, FaultKind::Split, 3, 5, 40, 2},
                                Fault{"OK", sim::Match::Exact, FaultKind::Split, 12, 1, 30, 5}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The plus is neither written to the file nor acknowledged. Three lines give three
// acknowledgements after the opening "OK", four in all, where an ending on "Complete" would have
// made five.
TEST_F(CaptureFixture, MainCaptureEndsOnAPlusAfterTheLinesBeforeIt) {
    Controller().memoryImage = Image(3);
    // The fourth "OK" (the opening one counts) would fetch "Complete".
    cable.Controller().AddFault({"OK", sim::Match::Exact, FaultKind::Replace, 3, 1, 0, 1, "+\r\n"});
    EXPECT_EQ(Main(), 0);
    EXPECT_EQ(FileText(), Joined(CaptureLinesOf(Image(3))));
    EXPECT_EQ(Count("OK"), 4u);
}

TEST_F(CaptureFixture, MainCaptureStopsAt4547Lines) {
    Controller().memoryImage = Image(5000);
    EXPECT_EQ(Main(), 0);
    const auto lines = SplitCaptureLines(FileText());
    ASSERT_EQ(lines.size(), 4547u);
    EXPECT_EQ(lines.back(), "4546," + std::to_string(Image(5000)[4546]));
    EXPECT_EQ(progress.value, 4545);
}

TEST_F(CaptureFixture, MainCaptureSilenceIsASerialTimeout) {
    Controller().memoryImage = Image(10);
    // The request and line 1 come; the "OK" for line 1 is never answered.
    cable.Controller().AddFault({"OK", sim::Match::Exact, FaultKind::Silent, 2, 0});
    dialogs.ExpectMessage("Serial Timeout", MessageAnswer::Ok, "Data from the QM740 did not successfully download");
    EXPECT_EQ(Main(), 8);
    // The two lines that arrived before the silence stay in the file; a timeout does not remove
    // them.
    EXPECT_EQ(FileText(), "0,11\r\n1,48\r\n");
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].icon, MessageIcon::None);
    EXPECT_FALSE(cable.IsOpen());
}

// At 100 ms a line the controller never falls silent, so only the limit on the whole capture can
// end it.
TEST_F(CaptureFixture, MainCaptureOverItsWholeLimitIsASerial2Timeout) {
    // 100 ms a line: 4054 lines take longer than six minutes.
    Controller().memoryImage = Image(4054);
    Controller().replyDelayMs = 100;
    dialogs.ExpectMessage("Serial 2 Timeout", MessageAnswer::Ok, "Data from the QM740 did not successfully download");
    EXPECT_EQ(Main(), 8);
    EXPECT_GT(clock.MonotonicMs(), 360000);
    EXPECT_LT(clock.MonotonicMs(), 361000);
    // 360000 ms at 100 ms a line is about 3600 lines. The bounds leave room for the exchange
    // before the first line and for the line in flight when the limit strikes.
    const std::size_t lines = SplitCaptureLines(FileText()).size();
    EXPECT_GE(lines, 3595u);
    EXPECT_LE(lines, 3601u);
}

TEST_F(CaptureFixture, CancelIsHonouredWithin100MsWhileTheControllerIsSilent) {
    Controller().memoryImage = Image(10);
    cable.Controller().AddFault({"OK", sim::Match::Exact, FaultKind::Silent, 3, 0});
    std::int64_t pressedAt = -1;
    // The press comes from inside the capture's own waiting, as nothing else runs while Main() is
    // busy. The test on pressedAt makes it happen once, at the first pump from 2000 ms on, when
    // the controller is already silent.
    clock.onPump = [&] {
        if (pressedAt < 0 && clock.MonotonicMs() >= 2000) {
            progress.DownloadCancel = true;
            pressedAt = clock.MonotonicMs();
        }
    };
    std::int64_t boxAt = -1;
    dialogs.whileMessageShown = [&](const auto&) { boxAt = clock.MonotonicMs(); };
    dialogs.ExpectMessage("MVK", MessageAnswer::Ok, "Download Canceled. Click OK to return to MVK");
    EXPECT_EQ(Main(), 8);
    ASSERT_GE(pressedAt, 0);
    // The pause before the box is 100 ms; the cancel itself was seen within 100 ms.
    EXPECT_LE(boxAt - pressedAt, 200);
    // The flag must be down again after the cancel has been handled, or it would still be standing
    // for whoever looks next.
    EXPECT_FALSE(progress.DownloadCancel);
    EXPECT_EQ(SplitCaptureLines(FileText()).size(), 3u);
}

// The flag is up before the capture starts, so the capture has to lower it itself before it first
// looks for a cancel.
TEST_F(CaptureFixture, ACancelLeftFromADecodeDoesNotCancelTheNextCapture) {
    Controller().memoryImage = Image(5);
    progress.DownloadCancel = true;
    EXPECT_EQ(Main(), 0);
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(CaptureFixture, AHangUpMidCaptureIsTheCapturesRunTimeError) {
    Controller().memoryImage = Image(10);
    // The opening "OK" and the first three acknowledgements are answered, so four lines reach the
    // file before the fifth "OK" meets the hang-up.
    cable.Controller().AddFault({"OK", sim::Match::Exact, FaultKind::HangUp, 4, 1});
    dialogs.ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok, "QM740Download");
    EXPECT_EQ(Main(), 8);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_THAT(dialogs.Messages()[0].text, HasSubstr("Error downloading settings from controller:"));
    // In the port's words: what the system says of a line that is gone.
    EXPECT_THAT(dialogs.Messages()[0].text,
                HasSubstr("Error Number = 5\r\nError = " + std::string(std::strerror(EIO)) + "\r\n"));
    EXPECT_EQ(SplitCaptureLines(FileText()).size(), 4u);
}

// The port has to be opened before the capture file is created, as creating the file first would
// empty the old one. The progress window must not appear either.
TEST_F(CaptureFixture, APortThatWillNotOpenLeavesTheOldFile) {
    WriteFileBytes(file, "old\r\n");
    cable.failOpen = true;
    dialogs.ExpectMessage("Serial Port Error", MessageAnswer::Ok);
    EXPECT_EQ(Main(), 8);
    EXPECT_EQ(FileText(), "old\r\n");
    EXPECT_EQ(progress.showings, 0);
}

// The folder does not exist, so creating the file fails. No request may have gone out by then, and
// the port must be closed again although the capture ended in an error.
TEST_F(CaptureFixture, AnUnwritableFileIsTheCapturesRunTimeError) {
    Controller().memoryImage = Image(5);
    file = folder.File("no such folder/download.mem");
    dialogs.ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok, "Error = Cannot create the capture file");
    EXPECT_EQ(Main(), 8);
    EXPECT_FALSE(cable.IsOpen());
    EXPECT_TRUE(Count("1SendEram") == 0);
}

// ---- option memories ----------------------------------------------------

const std::vector<std::string> kRtcRecords = {"T101146520102", "T2013 45 67", "T3015656", "T3021234"};
// Both lists hold four records, hence the 4 acknowledgements of the plain cases.
const std::vector<std::string> kApRecords = {"RA001123", "RT002*9", "RS4321", "RR4"};

struct OptionCase {
    const char* name;
    bool rtc;
    std::vector<std::string> records;
    // In the cases below, -1 stands for the plain exchange, 0 for an echo that arrives together
    // with a record, and 300 for an echo that arrives alone.
    int echoLeadMs;
    bool completeWithLast;
    std::vector<Fault> faults;
    std::vector<std::string> fileLines;  // "Complete" follows
    // The read that brings "Complete" is not acknowledged: four records read singly give 4, but 3
    // when the last one shares its read with "Complete".
    std::size_t acks;
    std::size_t requests;
};
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class OptionCaptureTest : public CaptureFixture, public ::testing::WithParamInterface<OptionCase> {};

// Covers both options with one body: the rtc flag picks the record list, the capture to run, the
// acknowledgement ("r" or "o"), the request and the bar's maximum.
TEST_P(OptionCaptureTest, WritesTheRecordsAndAcknowledgesEachRead) {
    const OptionCase& c = GetParam();
    (c.rtc ? Controller().rtcRecords : Controller().apRecords) = c.records;
    Controller().captureEchoLeadMs = c.echoLeadMs;
    Controller().completeWithLastItem = c.completeWithLast;
    for (const Fault& fault : c.faults) cable.Controller().AddFault(fault);

    EXPECT_EQ(c.rtc ? Rtc() : Ap(), 0);
    std::vector<std::string> expected = c.fileLines;
    expected.push_back("Complete");
    EXPECT_EQ(FileText(), Joined(expected));
    EXPECT_EQ(Count(c.rtc ? "r" : "o"), c.acks);
    EXPECT_EQ(Count(c.rtc ? "1SendRTCEram" : "1SendAPEram"), c.requests);
    // The lock must be the very last thing sent, after the final acknowledgement.
    EXPECT_EQ(Lines().back(), "#D");
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_FALSE(cable.IsOpen());
    EXPECT_EQ(progress.maximum, c.rtc ? 70 : 10);
    // The AP case with 303 records runs far past the bar's maximum of 10, so the capture has to
    // hold its value back.
    EXPECT_FALSE(progress.overMaximum);
}

// Record 7 is "RA0075551212" and record 45 is "RA0455551212". The number stays between 1 and 200,
// and n = 0 gives an empty list.
std::vector<std::string> ApRecords(std::size_t n) {
    std::vector<std::string> records;
    for (std::size_t i = 1; i <= n; ++i) records.push_back("RA" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") +
                                                           std::to_string(i % 201 == 0 ? 1 : i % 201) + "5551212");
    return records;
}

// The two captures treat a refusal differently. The RTC capture writes the "-" or "Timeout" to the
// file, acknowledges it and asks again, which gives 5 acknowledgements and 2 requests. The AP
// capture drops the "-" and takes the records that follow it, with one request. An echo leaves no
// trace in the file in either capture.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionCaptureTest,
    ::testing::Values(
        OptionCase{"RtcPlain", true, kRtcRecords, -1, false, {}, kRtcRecords, 4, 1},
        OptionCase{"RtcEchoAlone", true, kRtcRecords, 300, false, {}, kRtcRecords, 4, 1},
        OptionCase{"RtcEchoWithARecord", true, kRtcRecords, 0, false, {}, kRtcRecords, 4, 1},
        OptionCase{"RtcRecordWithComplete", true, kRtcRecords, -1, true, {}, kRtcRecords, 3, 1},
        OptionCase{"RtcFragment",
                   true,
                   kRtcRecords,
                   -1,
                   false,
                   {Fault{"r", sim::Match::Exact, FaultKind::Split, 0, 2, 150, 4}},
                   kRtcRecords,
                   4,
                   1},
        OptionCase{"RtcRefusalAsksAgain",
                   true,
                   kRtcRecords,
                   -1,
                   false,
                   {Fault{"1SendRTCEram", sim::Match::Exact, FaultKind::Refuse, 0, 1}},
                   {"-", "T101146520102", "T2013 45 67", "T3015656", "T3021234"},
                   5,
                   2},
        OptionCase{"RtcTimeoutAsksAgain",
                   true,
                   kRtcRecords,
                   -1,
                   false,
                   {Fault{"1SendRTCEram", sim::Match::Exact, FaultKind::Replace, 0, 1, 0, 1, "Timeout\r\n"}},
                   {"Timeout", "T101146520102", "T2013 45 67", "T3015656", "T3021234"},
                   5,
                   2},
        OptionCase{"RtcT3CSkipped",
                   true,
                   {"T101146520102", "T3C", "T3015656"},
                   -1,
                   false,
                   {},
                   {"T101146520102", "T3015656"},
                   2,
                   1},
        OptionCase{"ApPlain", false, kApRecords, -1, false, {}, kApRecords, 4, 1},
        OptionCase{"ApEchoWithARecord", false, kApRecords, 0, false, {}, kApRecords, 4, 1},
        OptionCase{"ApRefusalDropped",
                   false,
                   kApRecords,
                   -1,
                   false,
                   {Fault{"1SendAPEram", sim::Match::Exact, FaultKind::Prefixed, 0, 1, 600, 1, "-\r\n"}},
                   kApRecords,
                   4,
                   1},
        OptionCase{"Ap303Records", false, ApRecords(303), -1, false, {}, ApRecords(303), 303, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The first "o" fetches the second record and the second "o" gets no answer, so two records are in
// the file. The lock must go out on this failing path too.
TEST_F(CaptureFixture, OptionCaptureSilenceIsASerialTimeoutAndLocksAgain) {
    Controller().apRecords = kApRecords;
    cable.Controller().AddFault({"o", sim::Match::Exact, FaultKind::Silent, 1, 0});
    dialogs.ExpectMessage("Serial Timeout", MessageAnswer::Ok, "Data from the AP1 did not successfully download");
    EXPECT_EQ(Ap(), 8);
    EXPECT_EQ(FileText(), "RA001123\r\nRT002*9\r\n");
    EXPECT_EQ(Lines().back(), "#D");
}

// The message names the step that was running when the line went, so the location text is part of
// what the capture must keep up to date.
TEST_F(CaptureFixture, RtcCaptureHangUpNamesTheStep) {
    Controller().rtcRecords = kRtcRecords;
    cable.Controller().AddFault({"r", sim::Match::Exact, FaultKind::HangUp, 1, 1});
    dialogs.ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok, "Location = MVKMain: RTCDownload: Get buffer contents");
    EXPECT_EQ(Rtc(), 8);
    EXPECT_EQ(FileText(), "T101146520102\r\nT2013 45 67\r\n");
}

// The press falls in the wait after the second "r". The box must follow within 200 ms, so the
// capture cannot sleep through its wait without looking at the flag.
TEST_F(CaptureFixture, RtcCancelDuringItsLongWaits) {
    Controller().rtcRecords = kRtcRecords;
    cable.Controller().AddFault({"r", sim::Match::Exact, FaultKind::Silent, 1, 0});
    std::int64_t pressedAt = -1;
    clock.onPump = [&] {
        if (pressedAt < 0 && clock.MonotonicMs() >= 1000) {
            progress.DownloadCancel = true;
            pressedAt = clock.MonotonicMs();
        }
    };
    std::int64_t boxAt = -1;
    dialogs.whileMessageShown = [&](const auto&) { boxAt = clock.MonotonicMs(); };
    dialogs.ExpectMessage("MVK", MessageAnswer::Ok, "Download Canceled");
    EXPECT_EQ(Rtc(), 8);
    EXPECT_LE(boxAt - pressedAt, 200);
}

// ---- version query ------------------------------------------------------

struct VersionCase {
    const char* name;
    std::string firmware;
    std::vector<Fault> faults;
    int result;
    std::string version;
};
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class VersionDownloadTest : public CaptureFixture, public ::testing::WithParamInterface<VersionCase> {};

// The string starts as "old" so that a query without a result is seen to clear it instead of
// leaving the former version in place. None of these outcomes shows a box.
TEST_P(VersionDownloadTest, GathersTheDigitsBeforeThePlus) {
    const VersionCase& c = GetParam();
    Controller().firmwareVersion = c.firmware;
    for (const Fault& fault : c.faults) cable.Controller().AddFault(fault);
    std::string version = "old";
    EXPECT_EQ(Version(version), c.result);
    EXPECT_EQ(version, c.version);
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(Lines().back(), "#D");
    EXPECT_FALSE(cable.IsOpen());
    // Holds for the silent case too, so this bounds how long the query may wait for an answer.
    EXPECT_LE(clock.MonotonicMs(), 4500);
}

// A plus without digits before it counts as a failure, with the same result 8 as silence.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionDownloadTest,
    ::testing::Values(VersionCase{"OneRead", "765", {}, 0, "765"},
                      VersionCase{"SplitAcrossPasses",
                                  "764",
                                  {Fault{"1GetVersion", sim::Match::Exact, FaultKind::Split, 0, 1, 250, 2}},
                                  0,
                                  "764"},
                      VersionCase{"LonePlus", "", {}, 8, ""},
                      VersionCase{"Silence", "765", {Fault{"1GetVersion", sim::Match::Exact, FaultKind::Silent}}, 8, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the line reader for pieces -----------------------------------------

TEST(CaptureLineCutterTest, PiecesGiveTheLinesOfTheWhole) {
    // Mixes CR LF, a lone LF, a lone CR and an empty line, and ends without a line end.
    const std::string whole = "0,1\r\n1,2\n2,3\r3,4\r\n\r\nComplete";
    // Tries every cut, the two with an empty piece included. The hard one falls between CR and LF:
    // at cut 4 the first piece ends in CR and the second begins with LF, which must not count as
    // another, empty line.
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        CaptureLineCutter cutter;
        std::vector<std::string> lines = cutter.Feed(whole.substr(0, cut));
        for (const std::string& line : cutter.Feed(whole.substr(cut))) lines.push_back(line);
        // "Complete" has no line end, so Feed holds it back and it has to be fetched separately.
        lines.push_back(cutter.TakeFragment());
        EXPECT_EQ(lines, SplitCaptureLines(whole)) << "cut at " << cut;
    }
}

}  // namespace
}  // namespace qm740::testing
