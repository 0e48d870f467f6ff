// One load or save at a time: while one runs (here, while one of its boxes
// waits for an answer) every file command of the window is refused with a
// beep and asks nothing; the menus and toolbar buttons that would start
// another operation or touch the file are greyed until it ends.
#include <filesystem>
#include <map>

#include <QPushButton>

#include "shell/MainWindowFixture.h"

namespace qm740::testing {
namespace {

class MVKMainBusyTest : public MainWindowTest {
protected:
    // Tries every file command of the window; returns what they showed.
    std::vector<ScriptedDialogs::Shown> TryEveryFileCommand() {
        const std::size_t before = dialogs.Transcript().size();
        window->mnuFileOpen_Click();
        window->mnuFilesList_Click(1);
        EXPECT_FALSE(window->mnuFileSave_Click());
        EXPECT_FALSE(window->mnuFileSaveAs_Click());
        window->mnuFileExit_Click();
        EXPECT_FALSE(window->close());
        EXPECT_FALSE(window->ProgramEnded());
        const auto& all = dialogs.Transcript();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }

    static std::vector<std::string> Kinds(const std::vector<ScriptedDialogs::Shown>& shown) {
        std::vector<std::string> kinds;
        for (const auto& s : shown) kinds.push_back(s.kind);
        return kinds;
    }

    const std::vector<std::string> kSixBeeps = std::vector<std::string>(6, "beep");

    // Every menu and toolbar item the busy guard greys, and whether it is
    // enabled now (a menu by its own enabled state, which greys its title).
    std::map<std::string, bool> GuardedItems() const {
        std::map<std::string, bool> items;
        for (const char* name : {"mnuFileOpen", "mnuFileSave", "mnuFileSaveAs", "mnuFileExit", "mnuFilesList1",
                                 "MnuManualData", "MnuTestPad", "Toolbar1Button1", "Toolbar1Button2",
                                 "Toolbar1Button6", "Toolbar1Button7", "Toolbar1Button9", "Toolbar1Button10",
                                 "Toolbar1Button11"}) {
            QAction* action = Action(name);
            EXPECT_TRUE(action) << name;
            // A recent item shows only with a recent file.
            if (action && action->isVisible()) items[name] = action->isEnabled();
        }
        for (const char* name : {"mnuFileConfig", "mnuQM740", "mnuRTC", "mnuAP1", "mnuEEPROM", "mnuDVR"}) {
            QMenu* menu = Menu(name);
            EXPECT_TRUE(menu) << name;
            if (menu) items[name] = menu->isEnabled() && menu->menuAction()->isEnabled();
        }
        return items;
    }
    static std::map<std::string, bool> All(const std::map<std::string, bool>& items, bool enabled) {
        std::map<std::string, bool> all = items;
        for (auto& [name, on] : all) on = enabled;
        return all;
    }
    // The viewers stay available while an operation runs.
    void ExpectViewersEnabled() const {
        for (const char* name : {"mnuErrorLog", "mnuCHM", "mnuAbout", "mnuCompany"})
            EXPECT_TRUE(Action(name)->isEnabled()) << name;
    }

    // The main window in tone mode on virtual time, its keying line on a
    // pseudo-terminal, with `site.dat` loaded.
    void StartInToneMode(const sim::PtyController& controller) {
        WriteFileBytes(Ini(), "[Main]\r\nComPort=0\r\nDTMFComPort=1\r\nWhichSend=1\r\nTxTemp=300\r\n[Ports]\r\n" +
                                  controller.PortsLine(1) + "\r\n");
        Start();
        Open(MakeDat("site.dat"));
        ASSERT_EQ(window->Link().ComPort, 0);
    }

    // Starts the upload from the toolbar and presses Complete in the upload
    // window once it is up; `duringUpload` runs on every pump of the upload's
    // waits. Returns once the upload window has closed.
    void RunCompleteUpload(const std::function<void(QWidget& update)>& duringUpload) {
        bool clicked = false;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (clicked || !modal || modal->objectName() != "Update") return;
            clicked = true;
            watch.stop();
            clock.onPump = [&, modal] { duringUpload(*modal); };
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("Complete")), Qt::LeftButton);
            clock.onPump = nullptr;
            if (modal->isVisible())
                if (auto* close = modal->findChild<QPushButton*>(QStringLiteral("CloseUpdate"))) close->click();
        });
        watch.start();
        Action("Toolbar1Button7")->trigger();
        watch.stop();
        EXPECT_TRUE(clicked) << "the upload window never came up";
    }
};

TEST_F(MVKMainBusyTest, FileCommandsAreRefusedWhileALoadWaitsOnABox) {
    const std::string good = MakeDat("good.dat"), old = MakeDat("old.dat");
    ASSERT_TRUE(WriteSetting("Version", "FirmwareVersion", std::string_view("650"), old));
    MVKMain& main = Start();
    main.show();
    Open(good);
    ASSERT_FALSE(main.Busy());

    bool tried = false;
    dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown& box) {
        if (box.title != "VERSION DIFFERENCE" || tried) return;
        tried = true;
        EXPECT_TRUE(main.Busy());
        EXPECT_EQ(Kinds(TryEveryFileCommand()), kSixBeeps);
    };
    dialogs.ExpectOpenFile(old).ExpectMessage("VERSION DIFFERENCE", MessageAnswer::No);
    main.mnuFileOpen_Click();
    dialogs.whileMessageShown = nullptr;
    ASSERT_TRUE(tried);
    EXPECT_FALSE(main.Busy());
    EXPECT_FALSE(main.Config().DatLoaded);

    // Once the load is over the commands work again.
    Open(good);
    EXPECT_EQ(main.Config().DatFileName, good);
}

TEST_F(MVKMainBusyTest, FileCommandsAreRefusedWhileAFailedSaveReportsItself) {
    const std::string path = MakeDat("site.dat");
    MVKMain& main = Start();
    main.show();
    Open(path);
    main.Config().HangTime1[1] = "77";
    main.Config().DatSaved = false;
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    const std::string before = ReadFileBytes(path);

    int tried = 0;
    bool inside = false;  // a save let through would show these boxes again
    dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown& box) {
        if (box.title != "***** MVK SYSTEM ERROR *****" || inside) return;
        inside = true;
        ++tried;
        EXPECT_TRUE(main.Busy());
        EXPECT_EQ(Kinds(TryEveryFileCommand()), kSixBeeps) << "box " << tried;
        inside = false;
    };
    dialogs.ExpectMessage("***** MVK SYSTEM ERROR *****", MessageAnswer::Ok, "FileWrite")
        .ExpectMessage("***** MVK SYSTEM ERROR *****", MessageAnswer::Ok, "The file on disk has been left as it was.");
    EXPECT_FALSE(main.mnuFileSave_Click());
    dialogs.whileMessageShown = nullptr;
    EXPECT_EQ(tried, 2);
    EXPECT_FALSE(main.Busy());
    EXPECT_TRUE(ReadFileBytes(path) == before);
    EXPECT_EQ(main.Config().DatFileName, path);
    EXPECT_FALSE(main.Config().DatSaved);
}

// An upload that runs to its end, and one the user interrupts: while it
// plays, every item that would start another operation or touch the file is
// greyed; afterwards each is back as a loaded file has it.
TEST_F(MVKMainBusyTest, ARunningUploadGreysTheGuardedItemsUntilItEndsOrIsInterrupted) {
    for (const bool interrupt : {false, true}) {
        SCOPED_TRACE(interrupt ? "interrupted" : "to the end");
        sim::PtyController controller;
        ASSERT_TRUE(controller.Start()) << controller.LastError();
        StartInToneMode(controller);
        const std::map<std::string, bool> idle = GuardedItems();
        ASSERT_EQ(idle, All(idle, true)) << "a loaded file enables them all";
        ASSERT_EQ(idle.count("mnuFilesList1"), 1u);

        std::map<std::string, bool> during;
        bool interrupted = false;
        dialogs.ExpectMessage("Send Complete Configuration", MessageAnswer::Yes);
        if (interrupt) {
            dialogs.ExpectMessage("Interrupt Update", MessageAnswer::Yes)
                .ExpectMessage("Wait", MessageAnswer::Ok)
                .ExpectMessage("Update Error", MessageAnswer::Ok);
        } else {
            dialogs.ExpectMessage("Complete Upload", MessageAnswer::Ok);
        }
        RunCompleteUpload([&](QWidget& update) {
            if (audio.played.size() < 20 || !during.empty()) return;
            during = GuardedItems();
            EXPECT_TRUE(window->Busy());
            ExpectViewersEnabled();
            if (interrupt && !interrupted) {
                interrupted = true;
                QTest::mouseClick(update.findChild<QPushButton*>(QStringLiteral("Interrupt")), Qt::LeftButton);
            }
        });
        EXPECT_TRUE(dialogs.AllAnswered());
        ASSERT_FALSE(during.empty()) << "the upload never played";
        EXPECT_EQ(during, All(during, false));
        EXPECT_FALSE(window->Busy());
        EXPECT_EQ(GuardedItems(), idle);
        window.reset();
    }
}

// A link operation that fails: greyed while its failure box is up, back after.
// Without a file the option menus that need one stay greyed.
TEST_F(MVKMainBusyTest, AFailedLinkOperationGivesTheItemsBackAsTheFileStateHasThem) {
    WriteFileBytes(Ini(), "[Main]\r\nComPort=1\r\n[Ports]\r\nCOM1=" + folder.File("no-such-device") + "\r\n");
    MVKMain& main = Start();
    std::map<std::string, bool> idle = GuardedItems();
    for (const char* needsFile : {"mnuRTC", "mnuAP1", "mnuDVR"}) {
        EXPECT_FALSE(idle[needsFile]) << needsFile;
        idle[needsFile] = true;
    }
    EXPECT_EQ(idle, All(idle, true)) << "every other item is enabled without a file";

    std::map<std::string, bool> during;
    dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown& box) {
        if (box.title == "Serial Port Error") during = GuardedItems();
    };
    dialogs.ExpectMessage("Serial Port Error", MessageAnswer::Ok, "COM1 could not be opened");
    Action("Toolbar1Button11")->trigger();
    dialogs.whileMessageShown = nullptr;
    ASSERT_FALSE(during.empty());
    EXPECT_EQ(during, All(during, false));
    EXPECT_FALSE(main.Busy());
    const std::map<std::string, bool> after = GuardedItems();
    for (const auto& [name, on] : after) {
        const bool needsFile = name == "mnuRTC" || name == "mnuAP1" || name == "mnuDVR";
        EXPECT_EQ(on, !needsFile) << name;
    }
}

}  // namespace
}  // namespace qm740::testing
