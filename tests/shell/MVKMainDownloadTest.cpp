// The download through the main window: the QM740 menu and toolbar button 6,
// the guards before it, and the configuration in the program replaced only
// once the new dat file is written.
#include <filesystem>

#include "shell/MainWindowFixture.h"
#include "support/EramEncoder.h"
#include "support/SimSerialPort.h"

namespace qm740::testing {
namespace {

// Runs the download command of the main window against a simulated controller and checks what it
// leaves in the configuration, on disk and in the window. A Configuration is encoded into the
// controller's memories, so the values sent out can be compared with those that come back. Most
// tests reach the controller through a simulated port on virtual time, and two go over a
// pseudo-terminal. The answers to the message boxes are queued before the command starts, because
// the handler runs to its end within the call.
sim::ControllerConfig ControllerHolding(const Configuration& site) {
    sim::ControllerConfig controller;
    controller.memoryImage = EncodeEramBytes(site, true);
    controller.rtcRecords = EncodeRTCRecords(site);
    controller.apRecords = EncodeAPRecords(site);
    return controller;
}

class MVKMainDownloadTest : public MainWindowTest {
protected:
    // Declared before the simulated port, whose initializer reads it. The controller is encoded at
    // that moment, so a test that changes site later must encode it again to have the change sent.
    Configuration site = FullConfiguration(folder.File("site.dat"));
    SimSerialPort simulated{clock, ControllerHolding(site)};
    // The name carries a date and time, which virtual time makes predictable. The test over the
    // real port can look for the prefix alone.
    const std::string dated = folder.File("Dwnld_20261208_0905.dat");

    // The main window on virtual time with COM1 leading to the simulated controller.
    MVKMain& StartOnSimulator() {
        // Written before the window is built, so the port number is in place whenever the window
        // reads its settings.
        WriteFileBytes(Ini(), "[Main]\r\nComPort=1\r\n");
        window = std::make_unique<MVKMain>(
            ShellPlatform{dialogs, clock, clock, launcher, folder, simulated, audio, keying});
        return *window;
    }
    // The error_code overload does not throw. A lookup that fails counts as a file that is not
    // there.
    bool Exists(const std::string& path) const {
        std::error_code ec;
        return std::filesystem::exists(path, ec);
    }
    // Queues the boxes of a download that takes the main memory alone: consent, No to each of the
    // two options, then the closing box. It starts nothing itself, so it must come before the
    // command.
    void ExpectNoNoDownload() {
        dialogs.ExpectMessage("Confirm Download", MessageAnswer::Yes)
            .ExpectMessage("Download from RTC", MessageAnswer::No)
            .ExpectMessage("Download from AP1", MessageAnswer::No)
            .ExpectMessage("Download from QM740", MessageAnswer::Ok);
    }
};

TEST_F(MVKMainDownloadTest, TheQM740MenuHoldsDownloadThenImport) {
    Start();
    QMenu* menu = Menu("mnuQM740");
    ASSERT_TRUE(menu);
    QAction* download = Action("mnuQM740Download");
    QAction* import = Action("mnuImportLinux");
    // Stops here on a missing action, since the lines below use both pointers.
    ASSERT_TRUE(download && import);
    EXPECT_EQ(download->text(), "Download from QM740");
    const auto actions = menu->actions();
    EXPECT_LT(actions.indexOf(download), actions.indexOf(import));
}

// An older file is opened first, so the checks show that the download replaced a loaded
// configuration and did not just fill an empty one.
TEST_F(MVKMainDownloadTest, ToolbarButtonSixDownloadsAndLoadsTheNewFile) {
    const std::string old = MakeDat("old.dat");
    MVKMain& main = StartOnSimulator();
    Open(old);
    ExpectNoNoDownload();
    main.Toolbar1_ButtonClick(6);

    EXPECT_EQ(main.Config().DatFileName, dated);
    EXPECT_TRUE(main.Config().DatLoaded);
    EXPECT_TRUE(main.Config().DownloadMode);
    EXPECT_EQ(main.Config().FirmwareVersion, "765");
    EXPECT_EQ(main.Recent().Entries().front(), dated);
    EXPECT_TRUE(Tabs()->isEnabled());
    EXPECT_EQ(Tabs()->currentIndex(), 0);
    EXPECT_TRUE(Editor("Timers"));
    EXPECT_NE(Title().find("Dwnld_20261208_0905.dat"), std::string::npos) << Title();
    EXPECT_FALSE(main.Busy());
}

TEST_F(MVKMainDownloadTest, AFailedMainCaptureLeavesThePreviousFileLoaded) {
    const std::string old = MakeDat("old.dat");
    MVKMain& main = StartOnSimulator();
    Open(old);
    QWidget* timers = Editor("Timers");
    // A full copy, because Config() gives access to the live object. A reference would compare the
    // configuration with itself.
    const Configuration before = main.Config();
    // The controller stays silent on the command that matches this pattern. The main capture then
    // times out, which brings the timeout box and after it the download error box.
    simulated.Controller().AddFault({.pattern = "1SendEram", .kind = sim::FaultKind::Silent, .times = 0});
    dialogs.ExpectMessage("Confirm Download", MessageAnswer::Yes)
        .ExpectMessage("Serial Timeout", MessageAnswer::Ok, "Data from the QM740")
        .ExpectMessage("Download Error", MessageAnswer::Ok);
    Action("mnuQM740Download")->trigger();

    EXPECT_TRUE(main.Config() == before);
    EXPECT_EQ(Editor("Timers"), timers);  // the editor was never closed
    EXPECT_FALSE(Exists(dated));
    EXPECT_FALSE(main.Busy());
}

TEST_F(MVKMainDownloadTest, YesToSaveThenACancelledSaveAsStopsTheDownload) {
    const std::string old = MakeDat("old.dat");
    MVKMain& main = StartOnSimulator();
    Open(old);
    main.Config().HangTime1[1] = "77";
    // Cleared by hand, since writing to the model directly does not go through an editor. This
    // flag is what brings up the question about unsaved changes.
    main.Config().DatSaved = false;
    dialogs.ExpectMessage("UNSAVED CHANGES IN YOUR DAT FILE", MessageAnswer::Yes, "before downloading from the controller?")
        .ExpectSaveFile(std::nullopt)
        .ExpectMessage("Save As Cancelled", MessageAnswer::Ok);
    main.mnuQM740Download_Click();
    // The port was not opened even once, so the cancelled save stopped the download before any
    // serial traffic.
    EXPECT_EQ(simulated.Opens(), 0);
    EXPECT_EQ(main.Config().DatFileName, old);
    EXPECT_EQ(main.Config().HangTime1[1], "77");
}

TEST_F(MVKMainDownloadTest, ADownloadIsRefusedWhileAnotherOperationRuns) {
    const std::string old = MakeDat("old.dat");
    MVKMain& main = StartOnSimulator();
    Open(old);
    bool tried = false;
    // Runs while a box is on screen, that is, in the middle of the outer download. This is how the
    // test calls the other commands while the window is busy.
    dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown& box) {
        if (box.title != "Download from RTC" || tried) return;
        tried = true;
        EXPECT_TRUE(main.Busy());
        // Each refused command adds one beep and no box. With 5 entries here, the three calls must
        // leave 8, and entries 5, 6 and 7 must be beeps.
        const std::size_t shown = dialogs.Transcript().size();
        main.mnuQM740Download_Click();
        main.mnuImportLinux_Click();
        main.mnuFileOpen_Click();
        ASSERT_EQ(dialogs.Transcript().size(), shown + 3);
        for (std::size_t i = shown; i < shown + 3; ++i) EXPECT_EQ(dialogs.Transcript()[i].kind, "beep");
    };
    ExpectNoNoDownload();
    main.mnuQM740Download_Click();
    // The callback holds references to locals of this test, while dialogs belongs to the fixture
    // and outlives them.
    dialogs.whileMessageShown = nullptr;
    EXPECT_TRUE(tried);
    EXPECT_EQ(main.Config().DatFileName, dated);
}

// One download through the real serial port and the simulator on a
// pseudo-terminal.
TEST_F(MVKMainDownloadTest, ADownloadOverTheRealPort) {
    sim::PtyController controller(ControllerHolding(site));
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    const std::string old = MakeDat("old.dat");
    MVKMain& main = StartOnController(controller);
    Open(old);
    ExpectNoNoDownload();
    main.mnuQM740Download_Click();
    EXPECT_TRUE(main.Config().DatLoaded);
    EXPECT_TRUE(main.Config().DownloadMode);
    EXPECT_NE(main.Config().DatFileName.find("Dwnld_"), std::string::npos);
    EXPECT_EQ(main.Config().FirmwareVersion, "765");
    EXPECT_TRUE(main.Config().HasEEPROM);
    // The capture holds the controller's image line by line.
    const std::string capture = ReadFileBytes(folder.File("download.mem"));
    std::string expected;
    for (const std::string& line : EncodeEramLines(site, true)) expected += line + "\r\n";
    // Compares just the leading part, so whatever the capture holds after the image does not
    // matter here.
    EXPECT_EQ(capture.substr(0, expected.size()), expected);
}

// Yes to both options over the real port: the option memories' records
// reach the loaded configuration. One record of each kind keeps the RTC
// memory's paced passes short.
TEST_F(MVKMainDownloadTest, ADownloadWithBothOptionsOverTheRealPort) {
    // The RTC memory holds remote base memory 12, message macro 45 and DTMF
    // memory 25, nothing else.
    for (std::size_t m = 11; m <= 40; ++m) site.FreqString[m] = "NONE STORED";
    for (std::size_t m = 41; m <= 70; ++m) site.MessageMacro[m] = "NONE STORED";
    for (std::size_t m = 21; m <= 50; ++m) site.DTMF[m] = "NONE STORED";
    // These entries are set after the loops, which would otherwise overwrite them with the empty
    // marker.
    site.FreqString[12] = "1465202";
    site.CTCSS[12] = "05";
    site.CTCSSMode[12] = "1";
    site.RadioMode[12] = "4";
    site.MessageMacro[45] = "GOOD MORNING";
    site.DTMF[25] = "1 2 3 A";
    // Encoded afresh, because the fixture's own controller was built before site was changed
    // above.
    sim::ControllerConfig holding = ControllerHolding(site);
    // One record for each of the three filled memories. More would mean that entries marked NONE
    // STORED were encoded as well.
    ASSERT_EQ(holding.rtcRecords.size(), 3u);
    sim::PtyController controller(holding);
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    MVKMain& main = StartOnController(controller);
    dialogs.ExpectMessage("Confirm Download", MessageAnswer::Yes)
        .ExpectMessage("Download from RTC", MessageAnswer::Yes)
        .ExpectMessage("Download from AP1", MessageAnswer::Yes)
        .ExpectMessage("Download from QM740", MessageAnswer::Ok)
        // The memories without a record come back empty; the reload gives
        // them their defaults and says so.
        .ExpectMessage("DAT File Errors", MessageAnswer::No);
    main.mnuQM740Download_Click();

    const Configuration& loaded = main.Config();
    EXPECT_TRUE(loaded.DatLoaded);
    EXPECT_TRUE(loaded.HasRTC);
    EXPECT_TRUE(loaded.HasAP1);
    EXPECT_EQ(loaded.FirmwareVersion, "765") << "the version query after the option captures";
    EXPECT_EQ(loaded.FreqString[12], "1465202");
    EXPECT_EQ(loaded.CTCSS[12], "05");
    EXPECT_EQ(loaded.MessageMacro[45], "GOOD MORNING");
    EXPECT_EQ(loaded.DTMF[25], "1 2 3 A");
    // Compared with site and not with a literal, since this test leaves these two fields as the
    // full configuration set them.
    EXPECT_EQ(loaded.AutoDial[1], site.AutoDial[1]);
    EXPECT_EQ(loaded.AnswerCode, site.AnswerCode);
    EXPECT_FALSE(ReadFileBytes(folder.File("rtcdownload.mem")).empty());
    EXPECT_FALSE(ReadFileBytes(folder.File("apdownload.mem")).empty());
    EXPECT_FALSE(main.Busy());
}

}  // namespace
}  // namespace qm740::testing
