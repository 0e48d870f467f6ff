// The import of Linux captures through the main window: the configuration
// in the program is replaced only once the new dat file is written.
#include <filesystem>

#include "shell/MainWindowFixture.h"
#include "support/EramEncoder.h"

namespace qm740::testing {
namespace {

// Runs the import command of the main window against scripted dialogs and capture files written
// into the test's folder. The tests that import queue their answers in the order the dialogs are
// to come, and before the command starts, because the dialogs are answered while the call is still
// running. A good import is judged by the configuration, the recent list and the log afterwards; a
// failed or stopped one by the earlier file and its unsaved edit still being there.
class MVKMainImportTest : public MainWindowTest {
protected:
    // A main capture of a whole configuration, LF line ends as Linux writes them.
    std::string WriteMainCapture(const std::string& name) {
        const Configuration config = FullConfiguration(folder.File("source.dat"));
        std::string text;
        for (const std::string& line : EncodeEramLines(config, true)) text += line + "\n";
        const std::string path = folder.File(name);
        WriteFileBytes(path, text + "Complete\n");
        return path;
    }

    // The reload of an imported file: it carries no firmware version, so
    // the load asks for it.
    void ExpectReloadAsksForTheVersion() {
        // Yes leads on to the input box, which gets 765. Queue this after the import's own
        // messages, since the reload comes last.
        dialogs.ExpectMessage("VERSION DIFFERENCE", MessageAnswer::Yes, "does not have a Firmware version")
            .ExpectInput("Enter Firmware Version", "765");
    }
};

TEST_F(MVKMainImportTest, TheQM740MenuHoldsTheImport) {
    Start();
    QMenu* menu = Menu("mnuQM740");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), "&QM740");
    QAction* import = Action("mnuImportLinux");
    ASSERT_TRUE(import);
    EXPECT_EQ(import->text(), "Import a Linux Download File");
    // Finding the action by name does not tell where it hangs, so its place in this menu is
    // checked separately.
    EXPECT_TRUE(menu->actions().contains(import));
}

TEST_F(MVKMainImportTest, AnImportIsLoadedAsADownloadedFile) {
    const std::string old = MakeDat("old.dat");
    const std::string capture = WriteMainCapture("linux.mem");
    MVKMain& main = Start();
    Open(old);

    // No to the first two questions leaves those parts out, which the HasRTC check below confirms
    // for the first.
    dialogs.ExpectOpenFile(capture)
        .ExpectMessage("Download from RTC", MessageAnswer::No)
        .ExpectMessage("Download from AP1", MessageAnswer::No)
        .ExpectMessage("Download from QM740", MessageAnswer::Ok);
    ExpectReloadAsksForTheVersion();
    Action("mnuImportLinux")->trigger();

    // The file name carries a date and time, so this fixed name holds only while the program's
    // clock stands at that minute.
    const std::string dated = folder.File("Dwnld_20261208_0905.dat");
    EXPECT_EQ(main.Config().DatFileName, dated);
    EXPECT_TRUE(main.Config().DatLoaded);
    EXPECT_TRUE(main.Config().DownloadMode);
    EXPECT_TRUE(main.Config().HasEEPROM);
    EXPECT_FALSE(main.Config().HasRTC);
    EXPECT_EQ(main.Recent().Entries().front(), dated);
    EXPECT_TRUE(Tabs()->isEnabled());
    EXPECT_NE(ReadFileBytes(folder.File("error.log")).find("Download from controller into file: " + dated),
              std::string::npos);
    EXPECT_FALSE(main.Busy());
}

TEST_F(MVKMainImportTest, AFailedImportLeavesTheCurrentFileLoaded) {
    const std::string old = MakeDat("old.dat");
    const std::string garbage = folder.File("garbage.mem");
    WriteFileBytes(garbage, "0,1\n1,2\nnonsense\n");
    MVKMain& main = Start();
    Open(old);
    // Clearing DatSaved is what brings up the unsaved changes question; the edit alone is written
    // straight into the model.
    main.Config().HangTime1[1] = "77";  // an edit applied, not saved
    main.Config().DatSaved = false;
    // Taken after the edit, so the comparison below is with the edited state, not with the file as
    // opened.
    const Configuration before = main.Config();

    // No goes on to the file dialog without saving, so the edit exists only in memory when the
    // decoding fails.
    dialogs.ExpectMessage("UNSAVED CHANGES IN YOUR DAT FILE", MessageAnswer::No, "before opening a different")
        .ExpectOpenFile(garbage)
        .ExpectMessage("***** MVK SYSTEM ERROR *****", MessageAnswer::Ok)
        .ExpectMessage("ERAM Decode Error", MessageAnswer::Ok);
    main.mnuImportLinux_Click();

    EXPECT_TRUE(main.Config() == before);
    EXPECT_TRUE(Tabs()->isEnabled());
    EXPECT_TRUE(Editor("Timers"));
    std::error_code ec;
    EXPECT_FALSE(std::filesystem::exists(folder.File("Dwnld_20261208_0905.dat"), ec));
}

TEST_F(MVKMainImportTest, YesToSaveThenACancelledSaveAsStopsTheImport) {
    const std::string old = MakeDat("old.dat");
    MVKMain& main = Start();
    Open(old);
    main.Config().HangTime1[1] = "77";
    main.Config().DatSaved = false;

    dialogs.ExpectMessage("UNSAVED CHANGES IN YOUR DAT FILE", MessageAnswer::Yes)
        .ExpectSaveFile(std::nullopt)
        .ExpectMessage("Save As Cancelled", MessageAnswer::Ok);
    // Counting from here keeps dialogs recorded by the steps above out of the check.
    const std::size_t before = dialogs.Transcript().size();
    main.mnuImportLinux_Click();
    // No file dialog of the import came.
    for (std::size_t i = before; i < dialogs.Transcript().size(); ++i)
        EXPECT_NE(dialogs.Transcript()[i].kind, "open") << dialogs.Transcript()[i].title;
    EXPECT_EQ(main.Config().DatFileName, old);
    EXPECT_EQ(main.Config().HangTime1[1], "77");
}

}  // namespace
}  // namespace qm740::testing
