// The configure menu and the controller option menus.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include <QPointer>

#include "shell/MainWindowFixture.h"

namespace qm740::testing {
namespace {

// A pseudo-terminal whose slave side stands in for a serial port.
class PseudoTerminal {
public:
    // Any failing step leaves slave_ empty, so an empty SlaveName() is the one sign that no
    // terminal could be had.
    PseudoTerminal() {
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        // The slave can be opened only after grantpt and unlockpt have succeeded on the master,
        // hence their order. The name is copied into a string because ptsname returns a buffer
        // that a later call may overwrite.
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) slave_ = ::ptsname(master_);
    }
    // Closing the master ends the pair, so the slave's name is of use only while this object
    // lives.
    ~PseudoTerminal() {
        if (master_ >= 0) ::close(master_);
    }
    const std::string& SlaveName() const { return slave_; }

private:
    // -1 means not opened, and the destructor then closes nothing.
    int master_ = -1;
    std::string slave_;
};

using MVKMainConfigureTest = MainWindowTest;

TEST_F(MVKMainConfigureTest, SerialPortOnAPseudoTerminalIsTriedTickedAndWritten) {
    PseudoTerminal pty;
    ASSERT_FALSE(pty.SlaveName().empty());
    // The file is written before Start() so that the window comes up with COM3 already mapped to
    // the slave side.
    WriteFileBytes(Ini(), "[Ports]\r\nCOM3=" + pty.SlaveName() + "\r\n[Main]\r\nWhichSend=1\r\n");
    MVKMain& main = Start();
    // The two DTMF items are ticked by hand so that the checks at the end can see them cleared.
    // setChecked does not emit triggered, as a user's click would.
    Action("mnuUseDTMFDTR")->setChecked(true);
    Action("mnuDTMFCom2")->setChecked(true);
    Action("mnuCom3")->trigger();  // opens and closes the port without a box
    // The transcript also records beeps, so an empty one means the port was tried without a box or
    // a sound.
    EXPECT_TRUE(dialogs.Transcript().empty());
    EXPECT_FALSE(serial.IsOpen());
    EXPECT_EQ(main.Link().ComPort, 3);
    // The direct port and the keying port exclude each other: choosing COM3 puts the keying port
    // to 0, in memory and in mvk.ini.
    EXPECT_EQ(main.Link().DTMFComPort, 0);
    EXPECT_EQ(Setting("ComPort"), "3");
    EXPECT_EQ(Setting("DTMFComPort"), "0");
    // Checks all eight items, since the tick must move to Com3 and be left on no other.
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(Action(("mnuCom" + std::to_string(i)).c_str())->isChecked(), i == 3) << i;
    EXPECT_FALSE(Action("mnuUseDTMFDTR")->isChecked());
    EXPECT_FALSE(Action("mnuDTMFCom2")->isChecked());
}

TEST_F(MVKMainConfigureTest, ComNumberThatMapsToNothingShowsTheBoxAndStandsAllTheSame) {
    WriteFileBytes(Ini(), "[Ports]\r\nCOM5=" + Dat("no-such-tty") + "\r\n");
    MVKMain& main = Start();
    dialogs.ExpectMessage("Com Port", MessageAnswer::Ok, "ComPort 5 does not currently exist on this system.");
    // The handler is called directly, so no action toggles itself on the way and the tick checked
    // below has to come from the handler.
    main.mnuCom_Click(5);
    // The box only informs: the missing device does not stop port 5 from being taken, written and
    // ticked.
    EXPECT_EQ(dialogs.Messages().back().icon, MessageIcon::Information);
    EXPECT_EQ(main.Link().ComPort, 5);
    EXPECT_EQ(Setting("ComPort"), "5");
    EXPECT_TRUE(Action("mnuCom5")->isChecked());
}

TEST_F(MVKMainConfigureTest, KeyingPortSwitchesToDtmfMode) {
    PseudoTerminal pty;
    WriteFileBytes(Ini(), "[Ports]\r\nCOM2=" + pty.SlaveName() + "\r\n[Main]\r\nComPort=4\r\n");
    MVKMain& main = Start();
    // Makes sure the tick on Com4 was there to begin with; otherwise its absence at the end would
    // prove nothing.
    ASSERT_TRUE(Action("mnuCom4")->isChecked());
    main.mnuDTMFCom_Click(2);
    // The reverse of choosing a COM item: the keying port is taken and the direct port drops from
    // 4 to 0, in memory and in mvk.ini.
    EXPECT_EQ(main.Link().ComPort, 0);
    EXPECT_EQ(main.Link().DTMFComPort, 2);
    EXPECT_EQ(Setting("ComPort"), "0");
    EXPECT_EQ(Setting("DTMFComPort"), "2");
    EXPECT_TRUE(Action("mnuDTMFCom2")->isChecked());
    EXPECT_FALSE(Action("mnuCom4")->isChecked());
}

TEST_F(MVKMainConfigureTest, RtsForPttWritesTheLineAndDtmfMode) {
    WriteFileBytes(Ini(), "[Main]\r\nComPort=1\r\n");
    MVKMain& main = Start();
    Action("mnuUseDTMFDTR")->setChecked(true);
    Action("mnuUseDTMFRTS")->trigger();
    EXPECT_EQ(main.Link().WhichSend, 2);
    EXPECT_EQ(Setting("WhichSend"), "2");
    // Choosing the PTT line also writes ComPort from 1 to 0 in mvk.ini, so the switch to DTMF mode
    // outlasts this run. A change of delay makes the same switch in memory only.
    EXPECT_EQ(Setting("ComPort"), "0");
    EXPECT_TRUE(Action("mnuUseDTMFRTS")->isChecked());
    EXPECT_FALSE(Action("mnuUseDTMFDTR")->isChecked());
    EXPECT_FALSE(Action("mnuCom1")->isChecked());
}

TEST_F(MVKMainConfigureTest, SerialDelayAboveOneIsAskedAgain) {
    MVKMain& main = Start();
    // One call of the handler uses up all five answers: 2 and 1.5 are each refused with a box and
    // asked again, and 0.5 ends the loop.
    dialogs.ExpectInput("Serial Port Delay", "2")
        .ExpectMessage("", MessageAnswer::Ok, "Value may be no greater than 1")
        .ExpectInput("Serial Port Delay", "1.5")
        .ExpectMessage("", MessageAnswer::Ok, "Value may be no greater than 1")
        .ExpectInput("Serial Port Delay", "0.5");
    main.mnuSerialDelay_Click();
    // Memory holds a whole number while mvk.ini keeps the text as typed, so the two differ here:
    // 0.5 is in force as 0 but written as "0.5".
    EXPECT_EQ(main.Link().SerialDelay, 0);
    EXPECT_EQ(Setting("SerialDelay"), "0.5");
}

TEST_F(MVKMainConfigureTest, CancelOrANegativeDelayKeepsTheOldValue) {
    WriteFileBytes(Ini(), "[Main]\r\nSerialDelay=1\r\nTxTemp=300\r\nComPort=2\r\n");
    MVKMain& main = Start();
    // nullopt is the user's Cancel, which ends the question without a further box. A typed -40 is
    // refused with a warning instead.
    dialogs.ExpectInput("Serial Port Delay", std::nullopt)
        .ExpectInput("DTMF Interdigit Delay", "-40")
        .ExpectMessage("DTMF Interdigit Delay", MessageAnswer::Ok, "The delay was NOT changed");
    main.mnuSerialDelay_Click();
    main.mnuConfigureTXDelay_Click();
    EXPECT_EQ(main.Link().SerialDelay, 1);
    EXPECT_EQ(main.Link().TxTemp, 300);
    EXPECT_EQ(Setting("SerialDelay"), "1");
    EXPECT_EQ(Setting("TxTemp"), "300");
}

// The DTMF delay boxes take a whole number only: text that is not one is
// refused with the warning and the old value stays, in memory and in mvk.ini.
TEST_F(MVKMainConfigureTest, DtmfDelayBoxesTakeWholeNumbersAndSwitchToDtmfModeForThisRun) {
    // Both delays start from values that differ from each other and from all that is typed, so a
    // mix-up of the two would show.
    WriteFileBytes(Ini(), "[Main]\r\nComPort=2\r\nTxTemp=300\r\nDTMFDelay=60\r\n");
    MVKMain& main = Start();
    // The three texts go to the three calls below in turn: "abc" to TxTemp, "1.5" to DTMFDelay,
    // "250ms" to TxTemp. Each call asks once and gives up, unlike the serial delay box, which asks
    // again.
    for (const char* refused : {"abc", "1.5", "250ms"})
        dialogs.ExpectInput("DTMF Interdigit Delay", refused)
            .ExpectMessage("DTMF Interdigit Delay", MessageAnswer::Ok, "The delay was NOT changed");
    // These wait behind the refused answers and are taken by the last two calls: 40 becomes TxTemp
    // and 250 becomes DTMFDelay.
    dialogs.ExpectInput("DTMF Interdigit Delay", "40").ExpectInput("DTMF Interdigit Delay", "250");
    main.mnuConfigureTXDelay_Click();
    main.mnuDTMFDelay_Click();
    main.mnuConfigureTXDelay_Click();
    EXPECT_EQ(main.Link().TxTemp, 300);
    EXPECT_EQ(main.Link().DTMFToneDelay, 60);
    EXPECT_EQ(Setting("TxTemp"), "300");
    EXPECT_EQ(Setting("DTMFDelay"), "60");
    main.mnuConfigureTXDelay_Click();
    main.mnuDTMFDelay_Click();
    EXPECT_EQ(main.Link().TxTemp, 40);
    EXPECT_EQ(Setting("TxTemp"), "40");
    EXPECT_EQ(main.Link().DTMFToneDelay, 250);
    EXPECT_EQ(Setting("DTMFDelay"), "250");
    EXPECT_EQ(main.Link().ComPort, 0);
    EXPECT_EQ(Setting("ComPort"), "2");  // unchanged in mvk.ini
}

// Both DTMF delay boxes offer the delay in force as a plain number, so OK on
// what they offer keeps it: mvk.ini's "250ms" is in force as 250, a
// negative delay waits nothing.
TEST_F(MVKMainConfigureTest, DtmfDelayBoxesOfferTheDelayInForceAndOkKeepsIt) {
    // written is the text in mvk.ini, inForce the number the link holds after the start, and
    // offered the box's default text, which is also what OK writes back.
    struct Case {
        const char* written;
        long inForce;
        const char* offered;
    };
    // A typed "250ms" is refused, yet the same text in mvk.ini is read as 250. A fraction is
    // rounded, 7.5 to 8, and text without a number gives 0. For "-40" the link starts with -40,
    // the box offers "0", and OK leaves 0 in memory and in the file.
    for (const Case& c : {Case{"250ms", 250, "250"}, Case{" 40 ", 40, "40"}, Case{"7.5", 8, "8"},
                          Case{"abc", 0, "0"}, Case{"-40", -40, "0"}}) {
        SCOPED_TRACE(c.written);
        WriteFileBytes(Ini(), std::string("[Main]\r\nComPort=2\r\nTxTemp=") + c.written + "\r\nDTMFDelay=" +
                                  c.written + "\r\n");
        MVKMain& main = Start();
        ASSERT_EQ(main.Link().TxTemp, c.inForce);
        ASSERT_EQ(main.Link().DTMFToneDelay, c.inForce);
        // The boxes are counted from here, so those of earlier passes through the loop do not
        // matter.
        const std::size_t before = dialogs.Transcript().size();
        dialogs.ExpectInputTakingDefault("DTMF Interdigit Delay").ExpectInputTakingDefault("DTMF Interdigit Delay");
        main.mnuConfigureTXDelay_Click();
        main.mnuDTMFDelay_Click();
        EXPECT_TRUE(dialogs.AllAnswered());
        const auto& shown = dialogs.Transcript();
        // Has to stop the test on a mismatch, because the lines below index the two new entries.
        ASSERT_EQ(shown.size(), before + 2);  // no warning box
        EXPECT_EQ(shown[before].defaultText, c.offered);
        EXPECT_EQ(shown[before + 1].defaultText, c.offered);
        // Taking the offered text brings a negative delay up to 0 in memory; the other cases keep
        // their number.
        EXPECT_EQ(main.Link().TxTemp, std::max(0L, c.inForce));
        EXPECT_EQ(main.Link().DTMFToneDelay, std::max(0L, c.inForce));
        // OK also tidies the file: "250ms" becomes "250" and " 40 " becomes "40".
        EXPECT_EQ(Setting("TxTemp"), c.offered);
        EXPECT_EQ(Setting("DTMFDelay"), c.offered);
    }
}

// Each COM item names the device its number opens, from [Ports] of mvk.ini
// or the platform's default, and follows an edit of mvk.ini the next time
// the menu opens; the items keep their names.
TEST_F(MVKMainConfigureTest, ComItemsShowTheirDevices) {
    WriteFileBytes(Ini(), "[Ports]\r\nCOM3=/dev/pts/9\r\nCOM5=/dev/a&b\r\n");
    Start();
    // COM1 has no entry in [Ports], so the default applies, whose number is one lower than the COM
    // number: Com1 is ttyUSB0 and Com8 is ttyUSB7.
    EXPECT_EQ(Action("mnuCom1")->text().toStdString(), "Com1 (/dev/ttyUSB0)");
    EXPECT_EQ(Action("mnuCom3")->text().toStdString(), "Com3 (/dev/pts/9)");
    EXPECT_EQ(Action("mnuCom5")->text().toStdString(), "Com5 (/dev/a&&b)");  // "&" shown, not a shortcut
    EXPECT_EQ(Action("mnuCom8")->text().toStdString(), "Com8 (/dev/ttyUSB7)");
    EXPECT_EQ(Action("mnuDTMFCom3")->text().toStdString(), "Use Com3 for PTT (/dev/pts/9)");
    EXPECT_EQ(Action("mnuDTMFCom2")->text().toStdString(), "Use Com2 for PTT (/dev/ttyUSB1)");
    ASSERT_TRUE(WriteSetting("Ports", "COM1", std::string_view("/dev/ttyS0"), Ini()));
    // Stands in for the user opening the menu. This one signal renews the texts of the COM items
    // and of the PTT items alike.
    emit Menu("mnuConfigSerialPort")->aboutToShow();
    EXPECT_EQ(Action("mnuCom1")->text().toStdString(), "Com1 (/dev/ttyS0)");
    EXPECT_EQ(Action("mnuDTMFCom1")->text().toStdString(), "Use Com1 for PTT (/dev/ttyS0)");
}

// Starts each test with site.dat open, so that the option menus which need a file are enabled and
// a change has a file to be written to.
class MVKMainOptionTest : public MainWindowTest {
protected:
    std::string path;
    void SetUp() override {
        path = MakeDat("site.dat");
        Start();
        Open(path);
    }
    // Reads the file anew at each call, so it tells what is on disk, whatever the window holds in
    // memory.
    std::optional<std::string> VersionKey(const char* key) const { return LoadIniFile(path).Get("Version", key); }
};

TEST_F(MVKMainOptionTest, RtcNoRewritesTheVersionKeyAndReloads) {
    ASSERT_TRUE(window->Config().HasRTC);
    // A QPointer turns null when its widget is deleted, which is how the test tells a rebuilt
    // editor from the one that was there before.
    QPointer<QWidget> oldTimers = Editor("Timers");
    dialogs.ExpectMessage("Change RTC Status", MessageAnswer::Ok, "Please confirm this change");
    Action("mnuRTCno")->trigger();
    EXPECT_EQ(VersionKey("HasRTC"), "0");
    EXPECT_FALSE(window->Config().HasRTC);
    EXPECT_TRUE(window->Config().DatLoaded);
    EXPECT_TRUE(Action("mnuRTCno")->isChecked());
    EXPECT_FALSE(Action("mnuRTCyes")->isChecked());
    EXPECT_FALSE(oldTimers);  // the editors were unloaded and built again
    EXPECT_TRUE(Editor("Timers"));
    EXPECT_TRUE(Tabs()->isEnabled());
}

TEST_F(MVKMainOptionTest, CancelledConfirmationChangesNothing) {
    const std::string before = ReadFileBytes(path);
    dialogs.ExpectMessage("Change AP1 Status", MessageAnswer::Cancel);
    // A checkable action flips its own tick before its handler runs, so after Cancel the handler
    // must put both ticks back, as checked below.
    Action("mnuAP1No")->trigger();
    EXPECT_TRUE(ReadFileBytes(path) == before);
    EXPECT_TRUE(window->Config().HasAP1);
    EXPECT_TRUE(Action("mnuAP1Yes")->isChecked());
    EXPECT_FALSE(Action("mnuAP1No")->isChecked());
}

TEST_F(MVKMainOptionTest, SameChoiceAsksNothingAndDvrWriteNeverAsks) {
    Action("mnuEEPROMYes")->trigger();
    Action("mnuDVRNoWrite")->trigger();
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(VersionKey("HasEEPROM"), "1");
    EXPECT_EQ(VersionKey("DVRWrite"), "0");
    EXPECT_FALSE(window->Config().DVRWriteEnabled);
    EXPECT_TRUE(Action("mnuDVRNoWrite")->isChecked());
}

TEST_F(MVKMainOptionTest, PendingEditStopsTheOptionChange) {
    const std::string before = ReadFileBytes(path);
    // 0 already counts as a pending edit here, so the mark for no pending edit must be some other
    // value.
    window->Config().TimersPending = 0;
    // No confirmation box is scripted: the pending edit is expected to stop the change before the
    // user is asked about it.
    dialogs.ExpectMessage("Unapplied Timer Changes", MessageAnswer::Ok);
    window->mnuRTCno_Click();
    EXPECT_TRUE(ReadFileBytes(path) == before);
    EXPECT_TRUE(window->Config().HasRTC);
}

TEST_F(MVKMainOptionTest, UnsavedChangesAreSavedFirstOrTheChangeIsCancelled) {
    window->Config().HangTime1[1] = "77";
    // The model is changed directly, not through an editor, so the unsaved state is set by hand;
    // the question about unsaved changes depends on it.
    window->Config().DatSaved = false;
    const std::string before = ReadFileBytes(path);
    // The option is confirmed first and the unsaved changes come second. Cancel at the second box
    // still drops the whole change, with the file untouched and the edit kept in memory.
    dialogs.ExpectMessage("Change RTC Status", MessageAnswer::Ok)
        .ExpectMessage("UNSAVED CHANGES IN YOUR DAT FILE", MessageAnswer::Cancel);
    window->mnuRTCno_Click();
    EXPECT_TRUE(ReadFileBytes(path) == before);
    EXPECT_EQ(window->Config().HangTime1[1], "77");

    // With Yes the edit is saved before the reload. Without that save the reload would replace the
    // 77 in memory by the file's old value.
    dialogs.ExpectMessage("Change RTC Status", MessageAnswer::Ok)
        .ExpectMessage("UNSAVED CHANGES IN YOUR DAT FILE", MessageAnswer::Yes);
    window->mnuRTCno_Click();
    EXPECT_EQ(VersionKey("HasRTC"), "0");
    EXPECT_EQ(window->Config().HangTime1[1], "77");  // saved, then read back
    EXPECT_TRUE(window->Config().DatSaved);
}

TEST_F(MVKMainOptionTest, SaveThatFailsBeforeTheReloadCancelsTheChange) {
    window->Config().HangTime1[1] = "77";
    window->Config().DatSaved = false;
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);  // read-only
    const std::string before = ReadFileBytes(path);
    QPointer<QWidget> timers = Editor("Timers");
    // Four boxes in order: the confirmation, the question about unsaved changes, then two for the
    // failed save, the last of which says that the disk was not changed.
    dialogs.ExpectMessage("Change RTC Status", MessageAnswer::Ok)
        .ExpectMessage("UNSAVED CHANGES IN YOUR DAT FILE", MessageAnswer::Yes)
        .ExpectMessage("***** MVK SYSTEM ERROR *****", MessageAnswer::Ok)
        .ExpectMessage("***** MVK SYSTEM ERROR *****", MessageAnswer::Ok, "The file on disk has been left as it was.");
    window->mnuRTCno_Click();
    EXPECT_TRUE(ReadFileBytes(path) == before);
    EXPECT_TRUE(timers);  // no reload
    EXPECT_EQ(window->Config().HangTime1[1], "77");
    EXPECT_FALSE(window->Config().DatSaved);
    // The option and its tick stay as they were, in step with the untouched file.
    EXPECT_TRUE(window->Config().HasRTC);
    EXPECT_TRUE(Action("mnuRTCyes")->isChecked());
}

TEST_F(MVKMainOptionTest, ReloadThatDoesNotCompleteLeavesTheNoFileState) {
    // The version is changed in the file behind the open window, so the reload that follows the
    // option change meets the version box. Answering No there abandons the load.
    ASSERT_TRUE(WriteSetting("Version", "FirmwareVersion", std::string_view("650"), path));
    dialogs.ExpectMessage("VERSION DIFFERENCE", MessageAnswer::No);
    window->mnuDVRWrite_Click();
    EXPECT_FALSE(window->Config().DatLoaded);
    EXPECT_EQ(Title(), "7.652");
    EXPECT_FALSE(Tabs()->isEnabled());
    EXPECT_FALSE(Menu("mnuDVR")->isEnabled());
    // With no file loaded a save has nothing to write: it shows this box and returns false.
    dialogs.ExpectMessage("Save Database", MessageAnswer::Ok, "nothing to save");
    EXPECT_FALSE(window->mnuFileSave_Click());
}

// The file removed since it was opened: writing the one option key would
// make a new file of that key alone, and the reload would then throw away the
// configuration in memory, the only copy left.
TEST_F(MVKMainOptionTest, FileRemovedSinceOpeningIsNotRecreatedAndTheModelIsKept) {
    // The choice made below must be a real change, so writing has to be off at the start.
    ASSERT_FALSE(window->Config().DVRWriteEnabled);
    // The tick is recorded, not assumed, since the refusal is to leave it as it was, whichever
    // that is.
    const bool noWriteTicked = Action("mnuDVRNoWrite")->isChecked();
    std::filesystem::remove(path);
    QPointer<QWidget> timers = Editor("Timers");
    dialogs.ExpectMessage("Option Not Changed", MessageAnswer::Ok, path);
    Action("mnuDVRWrite")->trigger();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(timers);  // no reload
    EXPECT_TRUE(window->Config().DatLoaded);
    EXPECT_FALSE(window->Config().DVRWriteEnabled);
    EXPECT_FALSE(Action("mnuDVRWrite")->isChecked());
    EXPECT_EQ(Action("mnuDVRNoWrite")->isChecked(), noWriteTicked);
    // Saved again, the file is whole and the option can change.
    ASSERT_TRUE(window->mnuFileSave_Click());
    // The same choice goes through without a box now that the save has put a complete file back
    // for the key to be written to.
    Action("mnuDVRWrite")->trigger();
    EXPECT_EQ(VersionKey("DVRWrite"), "1");
    EXPECT_TRUE(window->Config().DVRWriteEnabled);
    EXPECT_TRUE(window->Config().DatLoaded);
}

TEST_F(MainWindowTest, EepromMenuWithoutAFileSaysSoAndWritesNothing) {
    MVKMain& main = Start();
    dialogs.ExpectMessage("No DAT File Open", MessageAnswer::Ok, "Please open a .DAT file first.");
    // Unlike the RTC, AP1 and DVR menus, this one is not greyed without a file, so its handler has
    // to refuse the choice itself and take back the tick.
    Action("mnuEEPROMYes")->trigger();
    EXPECT_FALSE(Action("mnuEEPROMYes")->isChecked());
    EXPECT_FALSE(main.Config().HasEEPROM);
    // Neither the start nor the refused choice may leave a file in the test's folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

}  // namespace
}  // namespace qm740::testing
