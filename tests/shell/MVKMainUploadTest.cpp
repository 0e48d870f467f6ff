// The upload menu item and toolbar button: the checks, then the real serial
// adapter opening the connection to the simulated controller on a
// pseudo-terminal, up to the upload window.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <QMenuBar>
#include <QPushButton>

#include "model/DatKeys.h"
#include "model/Settings.h"
#include "shell/MainWindowFixture.h"
#include "support/PythonConfigParser.h"

namespace qm740::testing {
namespace {

// These tests run the upload command up to the modal upload window, either in DTMF mode or against
// a simulated controller on a pseudo-terminal. A test prepares the dat file, starts the window,
// opens the file and scripts the boxes it expects, and only then runs the upload. Because the
// upload call does not return while its window is up, a timer presses the window's buttons from
// inside the call. Results are then read from the controller's transcript, the configuration in
// memory and the dat file on disk.
class MVKMainUploadTest : public MainWindowTest {
protected:
    // Runs the upload; closes the upload window with Cancel as soon as it is
    // up. True when it opened.
    bool UploadReachesTheWindow(const std::function<void()>& start = {}) {
        bool opened = false;
        // The modal window runs its own event loop inside the upload call, so this timer still
        // ticks there and can close it.
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // Until the upload window itself is the active modal one, a tick does nothing and the
            // next one looks again.
            if (!modal || modal->objectName() != "Update") return;
            opened = true;
            // Stopped before the click so that no further tick can press Cancel a second time.
            watch.stop();
            if (auto* cancel = modal->findChild<QPushButton*>(QStringLiteral("CloseUpdate"))) cancel->click();
        });
        watch.start();
        // An empty start means the menu command; a caller passes its own function to go through
        // the toolbar button.
        if (start) start();
        else window->mnuQM740Upload_Click();
        // Also needed when the upload was refused and the window never came up to stop the timer.
        watch.stop();
        return opened;
    }
    QAction* ToolbarButton(int index) const {
        return window->findChild<QAction*>(QStringLiteral("Toolbar1Button%1").arg(index));
    }
    // Drops transcript entries without a line, so tests can compare the exact list of commands the
    // controller received.
    std::vector<std::string> ControllerLines(const sim::PtyController& controller) const {
        std::vector<std::string> lines;
        for (const auto& entry : controller.Transcript())
            if (!entry.line.empty()) lines.push_back(entry.line);
        return lines;
    }
};

TEST_F(MVKMainUploadTest, TheMenuItemAndToolbarButtonAreThere) {
    Start();
    QMenu* menu = Menu("mnuQM740");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "&QM740");
    EXPECT_TRUE(window->menuBar()->actions().contains(menu->menuAction()));
    QAction* upload = Action("mnuQM740Upload");
    ASSERT_NE(upload, nullptr);
    EXPECT_EQ(upload->text(), "Upload to QM740");
    // value(0) gives null for an empty menu, so the check fails instead of reading past the end.
    EXPECT_EQ(menu->actions().value(0), upload) << "Upload comes first in the menu";
    EXPECT_TRUE(ToolbarButton(7)->isEnabled());

    // Without a file both say so, and nothing is opened.
    dialogs.ExpectMessage("Controller Update Error", MessageAnswer::Ok)
        .ExpectMessage("Controller Update Error", MessageAnswer::Ok);
    upload->trigger();
    ToolbarButton(7)->trigger();
    EXPECT_FALSE(serial.IsOpen());
    EXPECT_FALSE(window->Busy());
}

TEST_F(MVKMainUploadTest, APendingEditStopsTheUploadBeforeTheVersionQuestion) {
    Start();
    Open(MakeDat("file.dat"));
    // This version would raise the version question, as the last test shows. With only the timer
    // box scripted, the pending check has to come first.
    window->Config().FirmwareVersion = "528";
    window->Config().TimersPending = 0;
    dialogs.ExpectMessage("Unapplied Timer Changes", MessageAnswer::Ok);
    EXPECT_FALSE(UploadReachesTheWindow());
}

TEST_F(MVKMainUploadTest, DtmfModeOpensTheWindowWithoutAnyExchange) {
    Start();
    // ComPort 0 selects DTMF mode, in which the window opens with neither the serial nor the
    // keying port in use.
    ASSERT_EQ(window->Link().ComPort, 0);
    Open(MakeDat("file.dat"));
    EXPECT_TRUE(UploadReachesTheWindow([&] { ToolbarButton(7)->trigger(); }));
    EXPECT_FALSE(serial.IsOpen());
    EXPECT_FALSE(keying.IsOpen());
    EXPECT_FALSE(window->Busy());
}

TEST_F(MVKMainUploadTest, AMatchingFileReachesTheWindowWithoutAQuestion) {
    sim::PtyController controller;
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    StartOnController(controller);
    Open(MakeDat("file.dat"));
    QElapsedTimer connecting;
    connecting.start();
    EXPECT_TRUE(UploadReachesTheWindow());
    // Real time is measured, and only a lower limit is set, so a slow machine cannot fail the
    // test.
    EXPECT_GE(connecting.elapsed(), 550) << "the connection's demanded waits";
    // The whole exchange is compared in order, so an extra, missing or repeated command fails.
    EXPECT_EQ(ControllerLines(controller),
              (std::vector<std::string>{"1640275839", "1GetVersion", "1GetVersion", "1GetRTCVersion"}));
    EXPECT_FALSE(serial.IsOpen()) << "Cancel closes the port";
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(MVKMainUploadTest, AControllerWithTheEepromAddsItsMacrosAndKeepsEveryEdit) {
    sim::PtyController controller;
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    StartOnController(controller);
    // The file holds macros 91-105 but says the EEPROM is not fitted.
    const std::string path = MakeDat("file.dat");
    // The file is altered before Open, because the load is what reads these keys.
    ASSERT_TRUE(WriteSetting("Version", "HasEEPROM", "0", path));
    ASSERT_TRUE(WriteSetting("Macros", "ExtendedMacro(15)", "NONE STORED", path));
    ASSERT_TRUE(WriteSetting("Macros", "ExtendedMacroCode(15)", "ZZ", path));  // defaulted as a load does
    Open(path);
    Configuration& config = window->Config();
    ASSERT_FALSE(config.HasEEPROM);
    // With the EEPROM flag off the load leaves the extended macros empty, so the values found
    // after the upload must have been read during it.
    ASSERT_EQ(config.ExtendedMacro[1], "");
    // An edit applied but not saved.
    config.Macro[3] = "NONE STORED";
    config.MacroChanged[3] = true;
    config.HangTime1[2] = "77";
    config.HangTime1Changed[2] = true;
    config.DatSaved = false;
    // Answering No here does not stop the upload; the window must still open.
    dialogs.ExpectMessage("DAT File Errors", MessageAnswer::No);

    EXPECT_TRUE(UploadReachesTheWindow());

    EXPECT_TRUE(config.HasEEPROM);
    // The flag goes to the file at once, even though the user's own edits stay unsaved.
    EXPECT_EQ(ReadSetting("Version", "HasEEPROM", path), "1");
    EXPECT_TRUE(Action("mnuEEPROMYes")->isChecked());
    EXPECT_FALSE(Action("mnuEEPROMNo")->isChecked());
    // Stops at 14 because entry 15 was damaged above and is expected to differ from the file.
    for (std::size_t n = 1; n <= 14; ++n) {
        EXPECT_EQ(config.ExtendedMacro[n], ReadSetting("Macros", DatKeyName("ExtendedMacro", n), path)) << n;
        EXPECT_EQ(config.ExtendedMacroCode[n], ReadSetting("Macros", DatKeyName("ExtendedMacroCode", n), path)) << n;
    }
    EXPECT_EQ(config.ExtendedMacroCode[15], "5000105") << "checked and defaulted as a load does";
    // PortToAllow is indexed by the macro number itself, 91 to 105, not by 1 to 15 as the extended
    // macros are.
    for (std::size_t m = 91; m <= 105; ++m)
        EXPECT_EQ(config.PortToAllow[m], ReadSetting("Macros", DatKeyName("PortToAllow", m), path)) << m;
    // The edits and their changed flags must survive: a plain reload of the file would bring back
    // the old macro and hang time and lose the flags.
    EXPECT_EQ(config.Macro[3], "NONE STORED");
    EXPECT_TRUE(config.MacroChanged[3]);
    EXPECT_EQ(config.HangTime1[2], "77");
    EXPECT_TRUE(config.HangTime1Changed[2]);
    EXPECT_FALSE(config.DatSaved);
    EXPECT_TRUE(config.DatLoaded);
    EXPECT_EQ(config.FirmwareVersion, "765");
}

TEST_F(MVKMainUploadTest, AControllerWithoutTheEepromChangesNothing) {
    sim::PtyController controller({.hasEeprom = false});
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    StartOnController(controller);
    const std::string path = MakeDat("file.dat");
    ASSERT_TRUE(WriteSetting("Version", "HasEEPROM", "0", path));
    Open(path);
    EXPECT_TRUE(UploadReachesTheWindow());
    EXPECT_FALSE(window->Config().HasEEPROM);
    EXPECT_EQ(ReadSetting("Version", "HasEEPROM", path), "0");
    EXPECT_TRUE(Action("mnuEEPROMNo")->isChecked());
}

struct RealFirmwareCase {
    const char* name;
    std::string firmware;
    // Number of characters sent before the break: 1 cuts "765" into "7" and "65", and the window
    // must wait for the rest instead of judging 7.
    int splitAt;  // 0: one write
    bool reaches;
};
// Lets GoogleTest print a case by its name instead of dumping its bytes.
void PrintTo(const RealFirmwareCase& c, std::ostream* os) { *os << c.name; }

class MVKMainUploadFirmwareTest : public MVKMainUploadTest, public ::testing::WithParamInterface<RealFirmwareCase> {};

TEST_P(MVKMainUploadFirmwareTest, OnlyFirmwareFrom761ReachesTheWindow) {
    const RealFirmwareCase& c = GetParam();
    sim::PtyController controller({.firmwareVersion = c.firmware});
    // The fault is registered before the controller starts, so it is in place for the first
    // version request.
    if (c.splitAt > 0)
        controller.AddFault({"1GetVersion", sim::Match::Exact, sim::FaultKind::Split, 1, 1, 200, c.splitAt});
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    StartOnController(controller);
    Open(MakeDat("file.dat"));
    if (!c.reaches) dialogs.ExpectMessage("", MessageAnswer::Ok, "The firmware version installed in your QM740 is ");
    EXPECT_EQ(UploadReachesTheWindow(), c.reaches);
    // Holds for both outcomes: a refusal closes the port, and so does Cancel in the window.
    EXPECT_FALSE(serial.IsOpen());
}

// 760 and 761 sit on either side of the limit; a reply that is not a number is refused like an old
// version.
INSTANTIATE_TEST_SUITE_P(Replies, MVKMainUploadFirmwareTest,
                         ::testing::Values(RealFirmwareCase{"Refused760", "760", 0, false},
                                           RealFirmwareCase{"Accepted761", "761", 0, true},
                                           RealFirmwareCase{"SevenThenSixtyFive", "765", 1, true},
                                           RealFirmwareCase{"LettersRefused", "abc", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MVKMainUploadTest, AControllerWithItsRtcZeroesTheWorkingCorrectionDuringAnUpload) {
    sim::PtyController controller({.rtcFitted = true});
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    StartOnController(controller);
    const std::string path = MakeDat("file.dat");
    // The file denies the clock that the controller reports, and that disagreement brings up the
    // RTC box.
    ASSERT_TRUE(WriteSetting("Version", "HasRTC", "0", path));
    Open(path);
    Configuration& config = window->Config();
    config.ClockCorrection = "A5";
    config.ClockCorrectionChanged = true;
    // The Scheduler tab has not been chosen yet, so an editor found after the upload was created
    // by the upload.
    ASSERT_EQ(Editor("Scheduler"), nullptr);
    dialogs.ExpectMessage("RTC Detected", MessageAnswer::Ok, "The QM740 is reporting that it has an RTC installed.")
        .ExpectMessage("Update Error", MessageAnswer::Ok);

    // Once the window is up: upload the changes only, then close it.
    bool uploaded = false;
    // UploadReachesTheWindow only presses Cancel, so this test needs its own timer to press Update
    // first.
    QTimer drive;
    drive.setInterval(5);
    QObject::connect(&drive, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != "Update") return;
        // Stopped before the clicks, so a tick arriving while Update is still working cannot start
        // it again.
        drive.stop();
        uploaded = true;
        modal->findChild<QPushButton*>(QStringLiteral("Update"))->click();
        modal->findChild<QPushButton*>(QStringLiteral("CloseUpdate"))->click();
    });
    drive.start();
    window->mnuQM740Upload_Click();
    ASSERT_TRUE(uploaded);

    const std::vector<std::string> lines = ControllerLines(controller);
    // The upload sends the model's A5, not the zero that was put into the editor.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "1*5105A5"), lines.end());
    QWidget* scheduler = Editor("Scheduler");
    ASSERT_NE(scheduler, nullptr) << "created, unshown, to take the zero";
    auto* correction = scheduler->findChild<QLineEdit*>(QStringLiteral("ClockCorrectionSet"));
    ASSERT_NE(correction, nullptr);
    EXPECT_EQ(correction->text(), "0");
    // The zero waits in the editor as an unapplied edit, which is why the model below still holds
    // A5.
    EXPECT_EQ(config.SchedulerPending, 1) << "as if typed";
    EXPECT_EQ(config.ClockCorrection, "A5") << "the model is never written behind the user's back";
    EXPECT_TRUE(config.ClockCorrectionChanged) << "not acknowledged, so still to send";
}

TEST_F(MVKMainUploadTest, SilenceAfterTheOpeningStringTimesOutAndClosesThePort) {
    sim::PtyController controller;
    // The controller receives the opening string but never answers it.
    controller.AddFault({"1640275839", sim::Match::Exact, sim::FaultKind::Silent});
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    StartOnController(controller);
    Open(MakeDat("file.dat"));
    dialogs.ExpectMessage("Serial Timeout", MessageAnswer::Ok);
    EXPECT_FALSE(UploadReachesTheWindow());
    // Nothing more may be sent once the opening string has gone unanswered.
    EXPECT_EQ(ControllerLines(controller), std::vector<std::string>{"1640275839"});
    EXPECT_FALSE(serial.IsOpen());
    EXPECT_FALSE(window->Busy());
}

TEST_F(MVKMainUploadTest, VersionQuestionsWriteTheVersionKeysReadBackByConfigParser) {
    Start();
    const std::string path = MakeDat("file.dat");
    Open(path);
    window->Config().FirmwareVersion = "528";
    // No ends the upload before the window; the same question answered Yes below lets it go on.
    dialogs.ExpectMessage("VERSION DIFFERENCE", MessageAnswer::No);
    EXPECT_FALSE(UploadReachesTheWindow());
    dialogs.ExpectMessage("VERSION DIFFERENCE", MessageAnswer::Yes);
    EXPECT_TRUE(UploadReachesTheWindow()) << "DTMF mode: straight to the window";
    const auto keys = ReadWithConfigParser(path);
    ASSERT_TRUE(keys.has_value());
    // Python's ConfigParser turns option names into lower case, hence the spelling of these keys.
    EXPECT_EQ(keys->at({"Version", "firmwareversion"}), "750");
    EXPECT_EQ(keys->at({"Version", "mvkversion"}), "750");
    // Only the file takes the new version; the loaded configuration keeps 528.
    EXPECT_EQ(window->Config().FirmwareVersion, "528");
}

}  // namespace
}  // namespace qm740::testing
