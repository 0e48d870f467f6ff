// The upload start on virtual time: the file checks, the version questions
// and the opening of the cable connection against the simulated controller.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "link/SerialLink.h"
#include "link/UploadStart.h"
#include "model/Settings.h"
#include "support/DatFileSupport.h"
#include "support/LinkTestBench.h"
#include "support/PythonConfigParser.h"

namespace qm740::testing {
namespace {

// Runs the start of an upload without hardware or real waiting. SetUp provides a model and a DAT
// file that agree on firmware 765, so a test changes just the thing it is about. Connect then
// drives the opening over the simulated cable, and the outcome is read back from the returned
// value, state, config, the DAT file and the lines the controller received. Boxes are scripted in
// dialogs before the call that shows them.
class UploadStartTest : public ::testing::Test, protected LinkTestBench {
protected:
    TempFolder folder;
    LinkSettings settings{0, 0, 1, 1, 2, 0};  // COM1 cable
    Configuration config;
    LinkState state;
    int eepromCalls = 0;

    void SetUp() override {
        config.DatFileName = folder.File("file.dat");
        // A version matches when it starts with these digits: 765 starts with 76 and passes
        // without a question, while 528 does not and brings up the difference box in
        // AcceptFirmwareVersion.
        config.ProgramFirmware = "76";
        config.FirmwareVersion = "765";
        config.DatLoaded = true;
        // HasEEPROM=0 is needed for the hook to run: the simulated controller reports an EEPROM by
        // default, and the hook is called when the controller has one and the file does not say
        // so.
        WriteFileBytes(config.DatFileName, "[Version]\r\nFirmwareVersion=765\r\nHasEEPROM=0\r\n");
    }
    // A box that was queued but not shown would otherwise go unnoticed, so a test has to queue one
    // just when it is due; the parameterised tests do that with a condition on their case.
    void TearDown() override {
        EXPECT_TRUE(dialogs.AllAnswered()) << dialogs.Pending() << " expected box(es) never shown";
    }

    // The link lives on with the test, as it does with the upload window.
    std::optional<SerialLink> link;

    // A second call in one test destroys the previous link before building the new one, but state,
    // config and eepromCalls carry over, so counts add up across calls.
    CableConnection Connect() {
        link.emplace(cable, clock, clock, dialogs, settings);
        return OpenCableConnection(*link, clock, config, state, [this] { ++eepromCalls; });
    }
    // Reads the file again instead of the model, because the two can differ after a run.
    std::string Version(const char* key) const { return ReadSetting("Version", key, config.DatFileName); }
};

TEST_F(UploadStartTest, AGoodControllerIsReadyAfterTheDemandedWaitsInOrder) {
    ASSERT_EQ(Connect(), CableConnection::Ready);
    EXPECT_EQ(state.EEPROMReply, "YES");
    EXPECT_EQ(state.RTCVersionReply, "5.0");
    EXPECT_EQ(config.FirmwareVersion, "765");
    EXPECT_EQ(eepromCalls, 1) << "the file says HasEEPROM=0, the controller YES";
    EXPECT_TRUE(cable.IsOpen()) << "the window goes on with the open port";
    // The list leaves out the lone CRs, so index 0 is the opening string here, while the same line
    // is entry 2 of the full transcript below.
    const auto lines = TimedLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].first, "1640275839");
    EXPECT_EQ(lines[1].first, "1GetVersion");
    EXPECT_EQ(lines[2].first, "1GetVersion");
    EXPECT_EQ(lines[3].first, "1GetRTCVersion");
    // CR, 50 ms, opening; 100 ms, reply, 100 ms, query; 100 ms, reply, query,
    // reply, 100 ms, RTC query.
    EXPECT_EQ(cable.Written(), "\r\r1640275839\r1GetVersion\r1GetVersion\r1GetRTCVersion\r");
    const auto& transcript = cable.Controller().Transcript();
    ASSERT_GE(transcript.size(), 3u);
    ASSERT_EQ(transcript[2].line, "1640275839");
    EXPECT_DOUBLE_EQ(transcript[2].AtMs() - transcript[1].AtMs(), 50.0) << "after the lone CR";
    // Exact comparison works because time is simulated. The 200 ms are the 100 ms before the
    // opening reply is read plus the 100 ms before the first query; the two later gaps have one
    // wait of 100 ms apiece.
    EXPECT_DOUBLE_EQ(lines[1].second - lines[0].second, 200.0);
    EXPECT_DOUBLE_EQ(lines[2].second - lines[1].second, 100.0);
    EXPECT_DOUBLE_EQ(lines[3].second - lines[2].second, 100.0);
}

// Covers the two ways past the hook: the file already says 1, or the file says 0 and the
// controller has no EEPROM either. The combination that does call it, 0 in the file and YES from
// the controller, is in the test above.
TEST_F(UploadStartTest, TheEepromHookRunsOnlyWhenTheFileDoesNotSayYes) {
    WriteSetting("Version", "HasEEPROM", "1", config.DatFileName);
    ASSERT_EQ(Connect(), CableConnection::Ready);
    EXPECT_EQ(eepromCalls, 0);
    cable.Controller().Config().hasEeprom = false;
    WriteSetting("Version", "HasEEPROM", "0", config.DatFileName);
    ASSERT_EQ(Connect(), CableConnection::Ready);
    EXPECT_EQ(state.EEPROMReply, "NO");
    EXPECT_EQ(eepromCalls, 0) << "a controller without it changes nothing";
    EXPECT_EQ(Version("HasEEPROM"), "0");
}

struct FirmwareCase {
    const char* name;
    std::string firmware;
    int splitAt;  // 0: one write
    bool ready;
    std::string refusal;  // the refusal's text when refused
};
// GoogleTest finds this by argument lookup and prints the case name in its messages; without it
// the parameter would appear as raw bytes.
void PrintTo(const FirmwareCase& c, std::ostream* os) { *os << c.name; }

class FirmwareTest : public UploadStartTest, public ::testing::WithParamInterface<FirmwareCase> {};

// The limit lies between 760 and 761. A refused controller stops the start with the port closed
// and the model's version untouched, an accepted one leaves the port open and its reply in the
// model.
TEST_P(FirmwareTest, AcceptsFrom761AndReadsTheWholeLine) {
    const FirmwareCase& c = GetParam();
    cable.Controller().Config().firmwareVersion = c.firmware;
    // With splitAt 1 the reply 765 arrives as 7 and, later, 65. Taking the first piece for the
    // whole answer would lose the 65, so the reader has to go on until the line is complete.
    if (c.splitAt > 0)
        cable.Controller().AddFault({"1GetVersion", sim::Match::Exact, sim::FaultKind::Split, 1, 1, 300, c.splitAt});
    if (!c.ready) dialogs.ExpectMessage("", MessageAnswer::Ok, c.refusal);
    EXPECT_EQ(Connect(), c.ready ? CableConnection::Ready : CableConnection::Stopped);
    EXPECT_EQ(cable.IsOpen(), c.ready);
    // The model starts with 765, so the row with 761 is the one that shows an accepted reply
    // replacing the old value.
    EXPECT_EQ(config.FirmwareVersion, c.ready ? c.firmware : "765") << "a refused reply is not kept";
    if (!c.ready) {
        // ExpectMessage also accepts a part of the text, as other tests here use it, so the full
        // wording is compared separately.
        EXPECT_EQ(dialogs.Messages().back().text, c.refusal);
        EXPECT_EQ(dialogs.Messages().back().icon, MessageIcon::Information);
    }
}

const std::string kRefusalTail = "\r\n This version MVK is not compatible - Firmware Version must be 7.65 or later.";

// The shown version is the reply with a dot after its first character: 760 becomes 7.60 and abc
// becomes a.bc. The NUL case passes its length explicitly, since a string built from the bare
// literal would end at the first NUL and be empty. Case names become part of the test name, so
// they must be unique and use letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Replies, FirmwareTest,
    ::testing::Values(FirmwareCase{"Exactly761", "761", 0, true, ""},
                      FirmwareCase{"SplitSevenThenSixtyFive", "765", 1, true, ""},
                      FirmwareCase{"Refused760", "760", 0, false,
                                   "The firmware version installed in your QM740 is 7.60" + kRefusalTail},
                      FirmwareCase{"LettersAreZero", "abc", 0, false,
                                   "The firmware version installed in your QM740 is a.bc" + kRefusalTail},
                      FirmwareCase{"NulBytesAreShownAsMarks", std::string("\0\0\0", 3), 0, false,
                                   "The firmware version installed in your QM740 is ?.??" + kRefusalTail}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UploadStartTest, SilenceAfterTheOpeningStringTimesOutAfterFourSecondsWithoutAQuery) {
    cable.Controller().AddFault({"1640275839", sim::Match::Exact, sim::FaultKind::Silent});
    dialogs.ExpectMessage("Serial Timeout", MessageAnswer::Ok,
                          "Unable to establish connection with controller. Please check serial connection and press "
                          "OK to continue.");
    // The measured span also contains the short waits before the timeout starts, such as the 50 ms
    // after the lone CR, hence a range of 4000 to 4500 instead of one exact value.
    const auto start = clock.MonotonicMs();
    EXPECT_EQ(Connect(), CableConnection::Stopped);
    EXPECT_GE(clock.MonotonicMs() - start, 4000);
    EXPECT_LT(clock.MonotonicMs() - start, 4500);
    EXPECT_EQ(Lines(), std::vector<std::string>{"1640275839"});
    EXPECT_FALSE(cable.IsOpen());
    EXPECT_EQ(eepromCalls, 0);
}

// The RTC query is the last of the questions, so the EEPROM and firmware replies have already been
// accepted when the silence begins. The port must still be closed on this late exit.
TEST_F(UploadStartTest, SilenceOnTheRtcQueryTimesOutAndKeepsTheFilesVersion) {
    cable.Controller().AddFault({"1GetRTCVersion", sim::Match::Exact, sim::FaultKind::Silent});
    dialogs.ExpectMessage("Serial Timeout", MessageAnswer::Ok);
    EXPECT_EQ(Connect(), CableConnection::Stopped);
    EXPECT_FALSE(cable.IsOpen());
    EXPECT_EQ(config.FirmwareVersion, "765");
}

TEST_F(UploadStartTest, APortThatGoesAfterTheOpeningReplyStopsWithTheTimeoutBox) {
    dialogs.ExpectMessage("Serial Timeout", MessageAnswer::Ok, "Unable to establish connection with controller");
    // Connect is not used because its hook merely counts. The hook runs after the opening reply
    // and before the first version query, which makes it the place to cut the cable between the
    // two; it runs at all because the file says HasEEPROM=0.
    link.emplace(cable, clock, clock, dialogs, settings);
    // The adapter is pulled out while the EEPROM's macros are read in.
    EXPECT_EQ(OpenCableConnection(*link, clock, config, state, [this] { cable.Vanish(); }), CableConnection::Stopped);
    EXPECT_EQ(Lines(), std::vector<std::string>{"1640275839"}) << "no query went after it";
    EXPECT_FALSE(cable.IsOpen());
    EXPECT_EQ(config.FirmwareVersion, "765");
}

TEST_F(UploadStartTest, APortThatWillNotOpenStopsAfterItsBox) {
    cable.failOpen = true;
    dialogs.ExpectMessage("Serial Port Error", MessageAnswer::Ok);
    EXPECT_EQ(Connect(), CableConnection::Stopped);
    // The flag lets a caller tell a port that did not open from a controller that did not answer,
    // as both end in Stopped.
    EXPECT_TRUE(state.PortOpenFailed);
    EXPECT_EQ(cable.Written(), "");
}

TEST_F(UploadStartTest, WithoutADatFileTheUploadStopsAtItsBox) {
    config.DatLoaded = false;
    dialogs.ExpectMessage("Controller Update Error", MessageAnswer::Ok,
                          "You do not have a DAT file open to be loaded to the controller");
    EXPECT_FALSE(UploadFileLoaded(config, dialogs));
    EXPECT_EQ(dialogs.Messages().back().icon, MessageIcon::Exclamation);
}

struct VersionQuestionCase {
    const char* name;
    std::string firmware;
    MessageAnswer answer;
    bool goesOn;
    std::string mvkVersion;       // [Version] MVKVersion afterwards ("" none)
    std::string firmwareVersion;  // [Version] FirmwareVersion afterwards
};
void PrintTo(const VersionQuestionCase& c, std::ostream* os) { *os << c.name; }

class VersionQuestionTest : public UploadStartTest, public ::testing::WithParamInterface<VersionQuestionCase> {};

TEST_P(VersionQuestionTest, WritesTheVersionKeysOnlyOnYes) {
    const VersionQuestionCase& c = GetParam();
    config.FirmwareVersion = c.firmware;
    // The question is queued for an empty or non-matching version. For 765 nothing is queued,
    // because TearDown would report a box that was not shown.
    if (!c.firmware.starts_with("76") || c.firmware.empty())
        dialogs.ExpectMessage("VERSION DIFFERENCE", c.answer, c.firmware.empty() ? "not defined" : "NOT consistent");
    EXPECT_EQ(AcceptFirmwareVersion(config, dialogs), c.goesOn);
    EXPECT_EQ(config.FirmwareVersion, c.firmware) << "the model keeps its value";
    // An independent parser reads the file, so a mistake shared by the program's own reading and
    // writing cannot hide. It returns key names in lower case but keeps the section name, hence
    // the lookups below.
    const auto keys = ReadWithConfigParser(config.DatFileName);
    ASSERT_TRUE(keys.has_value());
    auto value = [&](const char* key) {
        const auto it = keys->find({"Version", key});
        return it == keys->end() ? std::string("<none>") : it->second;
    };
    EXPECT_EQ(value("mvkversion"), c.mvkVersion);
    EXPECT_EQ(value("firmwareversion"), c.firmwareVersion);
    if (!dialogs.Messages().empty()) {
        // Both questions preselect No, so pressing Enter without reading cancels the upload.
        EXPECT_EQ(dialogs.Messages().back().defaultButton, MessageAnswer::No);
        EXPECT_EQ(dialogs.Messages().back().icon, c.firmware.empty() ? MessageIcon::Question : MessageIcon::Critical);
    }
}

// The file starts with FirmwareVersion 765 even where the model holds 528. A Yes to the difference
// box therefore shows as 765 turning into 750, while a No leaves 765 and adds no MVKVersion.
INSTANTIATE_TEST_SUITE_P(
    Answers, VersionQuestionTest,
    ::testing::Values(VersionQuestionCase{"Matching", "765", MessageAnswer::No, true, "<none>", "765"},
                      VersionQuestionCase{"EmptyYes", "", MessageAnswer::Yes, true, "7.65", "765"},
                      VersionQuestionCase{"EmptyNo", "", MessageAnswer::No, false, "<none>", "765"},
                      VersionQuestionCase{"DifferentYes", "528", MessageAnswer::Yes, true, "750", "750"},
                      VersionQuestionCase{"DifferentNo", "528", MessageAnswer::No, false, "<none>", "765"}),
    [](const auto& info) { return std::string(info.param.name); });

// The box builders need no file or link, so the wording is checked directly. They append xx to the
// program's digits, turning 76 into 76xx, but show the file's version as it stands.
TEST(UploadStartTexts, TheQuestionsReadAsWritten) {
    EXPECT_EQ(UndefinedFirmwareBox("76").text,
              "The Firmware version is not defined\r\nThis MVK is for Firmware version: 76xx\r\n\r\nUploading a DAT "
              "file for one version of the firmware with MVK for a different version can create errors in your "
              "data\r\n\r\nDo you wish to proceed anyway? (if you do, your dat file will be updated with this "
              "version number)\r\nYES to proceed\r\nNO to cancel upload");
    EXPECT_EQ(FirmwareDifferenceBox("76", "528").text,
              "This version of MVK is for use with Firmware version 76xx\r\nThis DAT file is for Firmware version "
              "528\r\n\r\nThis version of the MVK is NOT consistent with the Firmware version of the DAT "
              "file\r\nUploading the DAT file with this version of the MVK could create errors in your "
              "controller\r\n\r\nDo you wish to proceed anyway? (if you do, your dat file will be updated with this "
              "version number)\r\nYES to proceed\r\nNO to cancel upload");
}

}  // namespace
}  // namespace qm740::testing
