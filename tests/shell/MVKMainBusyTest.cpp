// One load or save at a time: while one runs (here, while one of its boxes
// waits for an answer) every file command of the window is refused with a
// beep and asks nothing; the menus and toolbar buttons that would start
// another operation or touch the file are greyed until it ends.
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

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

    // Every item of the main window the user can see, by name, and whether
    // it can be chosen now: the menu bar's menus and items, through their
    // submenus (an item in a greyed menu cannot be chosen), the toolbar's
    // buttons, and any other action the window holds (a shortcut needs no
    // menu). A menu stands for itself by its own name; a toolbar's item that
    // shows or hides it (in the window's context menu) is "toggle <toolbar>".
    std::map<std::string, bool> EveryItem() const {
        std::map<const QAction*, std::pair<std::string, bool>> found;
        std::map<const QAction*, std::string> toggles;
        for (QToolBar* bar : window->findChildren<QToolBar*>())
            toggles[bar->toggleViewAction()] = "toggle " + bar->objectName().toStdString();
        std::function<void(QAction*, bool)> walk = [&](QAction* action, bool reachable) {
            if (action->isSeparator() || !action->isVisible()) return;
            QMenu* menu = action->menu();
            std::string name = (menu ? menu->objectName() : action->objectName()).toStdString();
            if (toggles.count(action)) name = toggles[action];
            if (name.empty()) name = "unnamed \"" + action->text().toStdString() + "\"";
            const bool on = reachable && action->isEnabled() && (!menu || menu->isEnabled());
            found[action] = {name, on};
            if (menu)
                for (QAction* inner : menu->actions()) walk(inner, on);
        };
        QMenuBar* bar = window->menuBar();
        for (QAction* action : bar->actions()) walk(action, true);
        for (QToolBar* toolbar : window->findChildren<QToolBar*>())
            for (QAction* action : toolbar->actions()) {
                QWidget* button = toolbar->widgetForAction(action);
                walk(action, !button || button->isEnabled());
            }
        for (QAction* action : window->findChildren<QAction*>()) {
            // The menu bar's overflow menu, when the window is too narrow
            // for it, lists the bar's own items, walked above.
            const bool overflow = action->menu() && action->menu()->parent() == bar;
            if (!found.count(action) && !overflow) walk(action, true);
        }
        std::map<std::string, bool> items;
        for (const auto& [action, item] : found) {
            EXPECT_EQ(items.count(item.first), 0u) << "two items named " << item.first;
            items[item.first] = item.second;
        }
        return items;
    }
    // What stays available while an operation runs, on purpose: nothing of
    // it starts another operation or touches the file. The File menu holds
    // the error log viewer; Help shows the help, About and the company; the
    // toolbar may still be shown or hidden.
    static bool LiveWhileBusy(const std::string& name) {
        static const std::set<std::string> live = {"mnuFile", "mnuErrorLog", "mnuHelp",        "mnuCHM",
                                                   "mnuAbout", "mnuCompany", "toggle Toolbar1"};
        return live.count(name) > 0;
    }
    // Every item greyed but the live ones, which are not.
    static void ExpectGreyedWhileBusy(const std::map<std::string, bool>& items) {
        ASSERT_FALSE(items.empty());
        for (const auto& [name, on] : items) EXPECT_EQ(on, LiveWhileBusy(name)) << name;
        for (const char* name : {"mnuFileOpen", "mnuCHM", "Toolbar1Button7", "mnuCom1", "mnuRTCyes"})
            EXPECT_EQ(items.count(name), 1u) << name << " is missing from the walk";
    }
    // The option menus that need a loaded file, and their items.
    static bool NeedsFile(const std::string& name) {
        for (const char* menu : {"mnuRTC", "mnuAP1", "mnuDVR"})
            if (name.rfind(menu, 0) == 0) return true;
        return false;
    }
    static std::map<std::string, bool> All(const std::map<std::string, bool>& items, bool enabled) {
        std::map<std::string, bool> all = items;
        for (auto& [name, on] : all) on = enabled;
        return all;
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
        ExpectGreyedWhileBusy(EveryItem());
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
        ExpectGreyedWhileBusy(EveryItem());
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
        const std::map<std::string, bool> idle = EveryItem();
        ASSERT_EQ(idle, All(idle, true)) << "a loaded file enables them all";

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
            during = EveryItem();
            EXPECT_TRUE(window->Busy());
            if (interrupt && !interrupted) {
                interrupted = true;
                QTest::mouseClick(update.findChild<QPushButton*>(QStringLiteral("Interrupt")), Qt::LeftButton);
            }
        });
        EXPECT_TRUE(dialogs.AllAnswered());
        ASSERT_FALSE(during.empty()) << "the upload never played";
        ExpectGreyedWhileBusy(during);
        EXPECT_FALSE(window->Busy());
        EXPECT_EQ(EveryItem(), idle);
        window.reset();
    }
}

// A link operation that fails: greyed while its failure box is up, back after.
// Without a file the option menus that need one stay greyed.
TEST_F(MVKMainBusyTest, AFailedLinkOperationGivesTheItemsBackAsTheFileStateHasThem) {
    WriteFileBytes(Ini(), "[Main]\r\nComPort=1\r\n[Ports]\r\nCOM1=" + folder.File("no-such-device") + "\r\n");
    MVKMain& main = Start();
    const std::map<std::string, bool> idle = EveryItem();
    ASSERT_FALSE(idle.empty());
    for (const auto& [name, on] : idle) EXPECT_EQ(on, !NeedsFile(name)) << name << " without a file";

    std::map<std::string, bool> during;
    dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown& box) {
        if (box.title == "Serial Port Error") during = EveryItem();
    };
    dialogs.ExpectMessage("Serial Port Error", MessageAnswer::Ok, "COM1 could not be opened");
    Action("Toolbar1Button11")->trigger();
    dialogs.whileMessageShown = nullptr;
    ASSERT_FALSE(during.empty());
    ExpectGreyedWhileBusy(during);
    EXPECT_FALSE(main.Busy());
    EXPECT_EQ(EveryItem(), idle);
}

}  // namespace
}  // namespace qm740::testing
