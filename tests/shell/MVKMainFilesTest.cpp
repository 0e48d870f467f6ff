// The File and Help menus of the main window.
#include <filesystem>

#include <QLabel>
#include <QPointer>

#include "shell/MainWindowFixture.h"

namespace qm740::testing {
namespace {

using MVKMainFilesTest = MainWindowTest;

// Drives the File and Help commands through their handlers and checks the model, the window, the
// recent files and the bytes on disk after each. A test builds dat files in its folder, starts the
// window, queues the dialog answers and then calls the handler, which uses them up in order. Many
// tests clear DatSaved by hand to bring up the questions about unsaved changes. The refusals
// matter as much as the successes: a cancelled or failed step must leave the file name, the flag
// and the list as they were.
const char* kUnsaved = "UNSAVED CHANGES IN YOUR DAT FILE";

TEST_F(MVKMainFilesTest, OpenLoadsTheFileAndShowsTheTimersEditor) {
    const std::string path = MakeDat("site.dat");
    MVKMain& main = Start();
    Open(path);
    EXPECT_EQ(main.Config().DatFileName, path);
    // The caption names the file: the whole path when it is short, else its name.
    EXPECT_EQ(Title(), "Velmar MVK Programmer  7.652  " + (path.size() <= 40 ? path : std::string("site.dat")));
    EXPECT_TRUE(Tabs()->isEnabled());
    EXPECT_EQ(Tabs()->currentIndex(), 0);
    EXPECT_TRUE(Editor("Timers"));
    EXPECT_EQ(main.Recent().Entries().front(), path);
    EXPECT_TRUE(Menu("mnuRTC")->isEnabled());
    // The yes and no items are checked as a pair, so a load that ticks one without clearing the
    // other is caught.
    EXPECT_TRUE(Action("mnuRTCyes")->isChecked());
    EXPECT_FALSE(Action("mnuRTCno")->isChecked());
    EXPECT_TRUE(Action("mnuEEPROMYes")->isChecked());
    // The open dialog asked for dat files under its title.
    EXPECT_EQ(dialogs.Transcript().front().title, "Open Controller Database File");
    EXPECT_EQ(dialogs.Transcript().front().text, "QM740 Database Files (*.dat);;All files (*.*)");
}

TEST_F(MVKMainFilesTest, CancelledOpenDialogBeepsAndChangesNothing) {
    const std::string path = MakeDat("site.dat");
    MVKMain& main = Start();
    Open(path);
    dialogs.ExpectOpenFile(std::nullopt);
    main.mnuFileOpen_Click();
    EXPECT_EQ(dialogs.Transcript().back().kind, "beep");
    EXPECT_EQ(main.Config().DatFileName, path);
    EXPECT_TRUE(main.Config().DatLoaded);
}

// Yes to the question leads to the Save As dialog and not straight to a write. Cancelling there
// must stop the open as well, or the changes would be lost after the user asked to keep them.
TEST_F(MVKMainFilesTest, UnsavedChangesYesThenCancelledSaveAsCancelsTheOpen) {
    const std::string path = MakeDat("site.dat");
    MVKMain& main = Start();
    Open(path);
    main.Config().DatSaved = false;
    dialogs.ExpectMessage(kUnsaved, MessageAnswer::Yes)
        .ExpectSaveFile(std::nullopt)
        .ExpectMessage("Save As Cancelled", MessageAnswer::Ok, "The data was NOT saved");
    main.mnuFileOpen_Click();  // no open dialog follows
    EXPECT_EQ(main.Config().DatFileName, path);
    EXPECT_FALSE(main.Config().DatSaved);
}

TEST_F(MVKMainFilesTest, UnsavedChangesNoOpensTheOtherFile) {
    const std::string first = MakeDat("first.dat"), second = MakeDat("second.dat");
    MVKMain& main = Start();
    Open(first);
    main.Config().DatSaved = false;
    // Queued before Open, because the question about unsaved changes comes up before the file
    // dialog.
    dialogs.ExpectMessage(kUnsaved, MessageAnswer::No);
    Open(second);
    EXPECT_EQ(main.Config().DatFileName, second);
    // The newest file comes first, and the file that was left stays in the list behind it.
    EXPECT_EQ(main.Recent().Entries(), (std::vector<std::string>{second, first}));
}

TEST_F(MVKMainFilesTest, OpenOfAMissingPathKeepsTheCurrentFile) {
    const std::string path = MakeDat("site.dat");
    MVKMain& main = Start();
    Open(path);
    dialogs.ExpectOpenFile(Dat("nowhere.dat")).ExpectMessage("File Open Error", MessageAnswer::Ok,
                                                             "The file does not exist\r\n\r\n" + Dat("nowhere.dat"));
    main.mnuFileOpen_Click();
    EXPECT_EQ(main.Config().DatFileName, path);
    // A path that could not be opened is not added to the recent files.
    EXPECT_EQ(main.Recent().Count(), 1u);
}

TEST_F(MVKMainFilesTest, RecentFileThatIsGoneStaysListedAndTheCurrentFileStays) {
    const std::string kept = MakeDat("kept.dat"), gone = MakeDat("gone.dat");
    // Written before Start, so the window finds both entries in its settings. Items count from 1,
    // so item 2 is the file removed below.
    WriteFileBytes(Ini(), "[Main]\r\nLastQMFile(1)=" + kept + "\r\nLastQMFile(2)=" + gone + "\r\n");
    MVKMain& main = Start();
    main.mnuFilesList_Click(1);
    ASSERT_TRUE(main.Config().DatLoaded);
    // Removed after the start and the first load, so the file goes missing while its item is
    // already in the menu.
    std::filesystem::remove(gone);
    // Marks where the new entries begin. One beep and one box must follow, at before and before +
    // 1, and the size check rules out anything further.
    const std::size_t before = dialogs.Transcript().size();
    dialogs.ExpectMessage("File Open Error", MessageAnswer::Ok);
    main.mnuFilesList_Click(2);
    EXPECT_TRUE(dialogs.AllAnswered());
    // A beep, then the box: its text and nothing more, no path.
    const auto& shown = dialogs.Transcript();
    ASSERT_EQ(shown.size(), before + 2);
    EXPECT_EQ(shown[before].kind, "beep");
    EXPECT_EQ(shown[before + 1].text, "The file does not exist on this computer");
    EXPECT_EQ(shown[before + 1].icon, MessageIcon::Exclamation);
    EXPECT_EQ(shown[before + 1].buttons, MessageButtons::Ok);
    // The item stays where it was, in the menu and in mvk.ini.
    EXPECT_EQ(main.Recent().Entries(), (std::vector<std::string>{kept, gone}));
    EXPECT_TRUE(Action("mnuFilesList2")->isVisible());
    EXPECT_EQ(main.Config().DatFileName, kept);
    // The next Save writes the current configuration where it came from,
    // never under the missing file's name.
    main.Config().HangTime1[1] = "77";
    ASSERT_TRUE(main.mnuFileSave_Click());
    EXPECT_FALSE(std::filesystem::exists(gone));
    EXPECT_EQ(LoadIniFile(kept).Get("Timers", "HangTime1(1)"), "77");
    // Exit writes the settings, so the entry for the missing file can be read back from mvk.ini
    // below.
    main.mnuFileExit_Click();
    ASSERT_TRUE(main.ProgramEnded());
    EXPECT_EQ(LoadIniFile(Ini()).Get("Main", "LastQMFile(2)"), gone);
}

TEST_F(MVKMainFilesTest, RefusedLoadLeavesTheNoFileStateAndSaveIsRefused) {
    const std::string good = MakeDat("good.dat"), other = MakeDat("other.dat");
    // Another firmware version in the file brings up the version question, and No to it refuses
    // the load.
    ASSERT_TRUE(WriteSetting("Version", "FirmwareVersion", std::string_view("650"), other));
    MVKMain& main = Start();
    Open(good);
    const std::string goodBytes = ReadFileBytes(good);
    dialogs.ExpectOpenFile(other).ExpectMessage("VERSION DIFFERENCE", MessageAnswer::No);
    main.mnuFileOpen_Click();
    EXPECT_FALSE(main.Config().DatLoaded);
    // By the time the load is refused, the earlier file has been unloaded. The result is the state
    // without a file and not a return to good.dat, unlike a path that does not exist.
    EXPECT_EQ(main.Config().DatFileName, "");
    EXPECT_EQ(Title(), "7.652");
    EXPECT_FALSE(Tabs()->isEnabled());
    EXPECT_FALSE(Menu("mnuRTC")->isEnabled());
    // One box for Save and one for Save As. No save dialog is queued, since Save As must refuse
    // before it asks for a name.
    dialogs.ExpectMessage("Save Database", MessageAnswer::Ok, "nothing to save")
        .ExpectMessage("Save Database", MessageAnswer::Ok, "nothing to save");
    EXPECT_FALSE(main.mnuFileSave_Click());
    EXPECT_FALSE(main.mnuFileSaveAs_Click());
    // With no file loaded, neither the refused saves nor the unloading may have written to the
    // earlier file.
    EXPECT_TRUE(ReadFileBytes(good) == goodBytes);
    // Nothing unsaved: Exit asks nothing.
    main.mnuFileExit_Click();
    EXPECT_TRUE(main.ProgramEnded());
}

TEST_F(MVKMainFilesTest, SaveWritesTheModelAndMarksItSaved) {
    const std::string path = MakeDat("site.dat");
    MVKMain& main = Start();
    Open(path);
    main.Config().HangTime1[1] = "77";
    main.Config().DatSaved = false;
    // No dialog is queued: a plain Save writes to the file the configuration came from without
    // asking.
    ASSERT_TRUE(main.mnuFileSave_Click());
    EXPECT_TRUE(main.Config().DatSaved);
    EXPECT_EQ(LoadIniFile(path).Get("Timers", "HangTime1(1)"), "77");
}

TEST_F(MVKMainFilesTest, SaveAsOverAnExistingFileReplacesIt) {
    const std::string path = MakeDat("site.dat");
    const std::string target = Dat("target.dat");
    // Holds a foreign section and an unknown key inside a known section. Both must be gone
    // afterwards, which shows that the file is replaced whole and not merged key by key.
    WriteFileBytes(target, "[Stray]\r\nOldKey=1\r\n[Timers]\r\nHangTime1(1)=5\r\nLeftOver=2\r\n");
    MVKMain& main = Start();
    Open(path);
    main.Config().HangTime1[1] = "77";
    main.Config().DatSaved = false;
    dialogs.ExpectSaveFile(target).ExpectMessage("Save Database", MessageAnswer::Yes, "File Already Exists!");
    ASSERT_TRUE(main.mnuFileSaveAs_Click());
    const IniDocument saved = LoadIniFile(target);
    EXPECT_FALSE(saved.Get("Stray", "OldKey"));
    EXPECT_FALSE(saved.Get("Timers", "LeftOver"));
    EXPECT_EQ(saved.Get("Timers", "HangTime1(1)"), "77");
    EXPECT_EQ(main.Config().DatFileName, target);
    EXPECT_TRUE(main.Config().DatSaved);
    EXPECT_EQ(main.Recent().Entries().front(), target);
    // The caption follows the new name under the same rule as after an open: a path of 40
    // characters is shown whole, one of 41 gives way to target.dat.
    EXPECT_EQ(Title(), "Velmar MVK Programmer  7.652  " + (target.size() <= 40 ? target : std::string("target.dat")));
    // The original file was not touched.
    EXPECT_EQ(LoadIniFile(path).Get("Timers", "HangTime1(1)"), "11");
}

TEST_F(MVKMainFilesTest, SaveAsOverAnExistingFileAnsweredNoKeepsTheName) {
    const std::string path = MakeDat("site.dat");
    const std::string target = Dat("target.dat");
    WriteFileBytes(target, "[Stray]\r\nOldKey=1\r\n");
    MVKMain& main = Start();
    Open(path);
    dialogs.ExpectSaveFile(target).ExpectMessage("Save Database", MessageAnswer::No);
    EXPECT_FALSE(main.mnuFileSaveAs_Click());
    EXPECT_EQ(main.Config().DatFileName, path);
    // The bytes are compared, so even a rewrite with equal settings would be noticed.
    EXPECT_EQ(ReadFileBytes(target), "[Stray]\r\nOldKey=1\r\n");
}

// No means leave without saving, and this way out skips the settings too. mvk.ini must keep the
// exact bytes written before the start, although a file was opened in between.
TEST_F(MVKMainFilesTest, ExitWithUnsavedChangesAnsweredNoEndsWithoutWritingSettings) {
    const std::string path = MakeDat("site.dat");
    WriteFileBytes(Ini(), "[Main]\r\nWindow Width=700\r\n");
    MVKMain& main = Start();
    Open(path);
    main.Config().DatSaved = false;
    dialogs.ExpectMessage("Save Database", MessageAnswer::No, "before exiting?");
    main.mnuFileExit_Click();
    EXPECT_TRUE(main.ProgramEnded());
    EXPECT_EQ(ReadFileBytes(Ini()), "[Main]\r\nWindow Width=700\r\n");
}

// Two ways to stay in the program: Yes followed by a cancelled Save As, and Cancel in the question
// itself. The second round also shows that the first left the changes marked as unsaved, since the
// question comes again.
TEST_F(MVKMainFilesTest, ExitWhoseSaveDidNotHappenStaysOpen) {
    const std::string path = MakeDat("site.dat");
    MVKMain& main = Start();
    Open(path);
    main.Config().DatSaved = false;
    dialogs.ExpectMessage("Save Database", MessageAnswer::Yes)
        .ExpectSaveFile(std::nullopt)
        .ExpectMessage("Save As Cancelled", MessageAnswer::Ok);
    main.mnuFileExit_Click();
    EXPECT_FALSE(main.ProgramEnded());
    // The file was never created in this test, so its absence shows that an abandoned exit writes
    // no settings.
    EXPECT_FALSE(std::filesystem::exists(Ini()));
    dialogs.ExpectMessage("Save Database", MessageAnswer::Cancel);
    main.mnuFileExit_Click();
    EXPECT_FALSE(main.ProgramEnded());
}

TEST_F(MVKMainFilesTest, SaveAsThatFailsKeepsTheProgramOpenAndTheFileName) {
    const std::string path = MakeDat("site.dat");
    MVKMain& main = Start();
    Open(path);
    main.Config().DatSaved = false;
    dialogs.ExpectMessage("Save Database", MessageAnswer::Yes)
        .ExpectSaveFile(Dat("no-such-folder/copy.dat"))
        .ExpectMessage("***** MVK SYSTEM ERROR *****", MessageAnswer::Ok, "does not exist")
        .ExpectMessage("***** MVK SYSTEM ERROR *****", MessageAnswer::Ok,
                       "An error occurred while writing data to dat file:\r\n\r\n" + Dat("no-such-folder/copy.dat"));
    main.mnuFileExit_Click();
    EXPECT_FALSE(main.ProgramEnded());
    // The new name is taken over after a successful write, not before. Otherwise the next Save
    // would go to a path that cannot be written.
    EXPECT_EQ(main.Config().DatFileName, path);
    EXPECT_FALSE(main.Config().DatSaved);
    EXPECT_EQ(main.Recent().Entries().front(), path);
}

TEST_F(MVKMainFilesTest, ClosingWithUnsavedChangesSavesAndStaysOpenThenClosesForGood) {
    const std::string path = MakeDat("site.dat");
    MVKMain& main = Start();
    Open(path);
    // Shown first, because the check after the refused close asks whether the window is still
    // visible.
    main.show();
    main.Config().DatSaved = false;
    const std::string copy = Dat("copy.dat");
    dialogs.ExpectMessage("Save Database", MessageAnswer::Yes).ExpectSaveFile(copy);
    // close() returns false when the window declines to close. Here the save succeeds and the
    // window still stays; the second close finds nothing unsaved and goes through.
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_TRUE(main.Config().DatSaved);
    EXPECT_TRUE(main.close());
    EXPECT_TRUE(main.ProgramEnded());
    // Save As put the copy at the front of the list, and the final close wrote that order to the
    // settings.
    EXPECT_EQ(Setting("LastQMFile(1)"), copy);
    EXPECT_EQ(Setting("LastQMFile(2)"), path);
}

TEST_F(MVKMainFilesTest, ErrorLogAndHelpGoToTheViewerAsOnePath) {
    const std::string path = MakeDat("my site.dat");
    MVKMain& main = Start();
    // No configuration is loaded yet, so the path comes from the folder. The second call takes it
    // from the loaded configuration.
    main.mnuErrorLog_Click();  // before any load: the folder's log
    Open(path);
    main.mnuErrorLog_Click();
    ASSERT_EQ(launcher.opened.size(), 2u);
    EXPECT_EQ(launcher.opened[0], folder.File("error.log"));
    EXPECT_EQ(launcher.opened[1], main.Config().ErrorLogPath);

    // Sets what the launcher answers from now on. It still records the path it was given, so the
    // request and the box can both be checked.
    launcher.result = LaunchResult::FileMissing;
    const std::string help = folder.File("MVK_Programmer7_652.chm");
    dialogs.ExpectMessage("Help", MessageAnswer::Ok, "The help file could not be found:\r\n\r\n" + help);
    main.mnuCHM_Click();
    EXPECT_EQ(launcher.opened.back(), help);

    // The log exists, but nothing on the desktop shows text files: the box
    // says so and gives the whole path, never that the file is not there.
    launcher.result = LaunchResult::NoViewer;
    // The whole text is matched, because the path in it is what the user needs to open the log by
    // other means.
    dialogs.ExpectMessage("View Error Log", MessageAnswer::Ok,
                          "No program for text files is set up on this computer, so the error log cannot be shown "
                          "here.\r\n\r\nYou can open it with any program for text files:\r\n\r\n" +
                              main.Config().ErrorLogPath);
    main.mnuErrorLog_Click();
}

TEST_F(MVKMainFilesTest, UnloadFormsReleasesEveryEditor) {
    const std::string path = MakeDat("site.dat");
    MVKMain& main = Start();
    Open(path);
    // A QPointer turns null when its object is destroyed. It must be null as soon as fUnloadForms
    // returns, so an editor that is merely hidden or left for a later delete fails the test.
    QPointer<QWidget> timers = Editor("Timers");
    ASSERT_TRUE(timers);
    main.fUnloadForms();
    EXPECT_FALSE(timers);
    EXPECT_FALSE(main.Config().DatLoaded);
}

TEST_F(MVKMainFilesTest, AboutShowsTheVersionAndCloses) {
    Start();
    // Queued before the click, because About is modal and the click does not return until it
    // closes. The timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        QWidget* about = QApplication::activeModalWidget();
        ASSERT_TRUE(about);
        EXPECT_EQ(about->objectName(), "About");
        EXPECT_EQ(about->windowTitle(), "About MVK Programmer");
        EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("lblVersion"))->text(), "Version 7.6.52");
        EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("lblProductName"))->text(), "MVK QM740 Programmer");
        // Ends the modal loop. Without it the click below would wait for a user.
        about->close();
    });
    window->mnuAbout_Click();
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("About")));  // unloaded after it closed
}

}  // namespace
}  // namespace qm740::testing
