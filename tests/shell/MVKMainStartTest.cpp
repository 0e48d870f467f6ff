// Start-up of the main window and the settings it keeps between runs.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <QToolBar>

#include "shell/MainWindowFixture.h"
#include "support/qt/ShowTiming.h"

namespace qm740::testing {
namespace {

using MVKMainStartTest = MainWindowTest;

TEST_F(MVKMainStartTest, FirstStartInAnEmptyFolder) {
    MVKMain& main = Start();
    EXPECT_TRUE(dialogs.Transcript().empty());
    EXPECT_EQ(main.objectName(), "MVKMain");
    EXPECT_EQ(Title(), "7.652");
    EXPECT_EQ(main.Config().ProgramVersion, "7.652");
    EXPECT_EQ(main.Config().ProgramFirmware, "76");
    // The strip is in view but greyed; the file-bound option menus too.
    EXPECT_FALSE(Tabs()->isEnabled());
    EXPECT_FALSE(Menu("mnuRTC")->isEnabled());
    EXPECT_FALSE(Menu("mnuAP1")->isEnabled());
    EXPECT_FALSE(Menu("mnuDVR")->isEnabled());
    EXPECT_TRUE(Menu("mnuEEPROM")->isEnabled());
    EXPECT_FALSE(Action("mnuFilesList0")->isVisible());
    EXPECT_FALSE(Action("mnuFilesList1")->isVisible());
    EXPECT_EQ(main.Link(), LinkSettings{});
    for (int i = 1; i <= 8; ++i) EXPECT_FALSE(Action(("mnuCom" + std::to_string(i)).c_str())->isChecked());
    // A cleared model: nothing pending, nothing unsaved, no file.
    EXPECT_TRUE(main.Config().DatSaved);
    EXPECT_FALSE(main.Config().DatLoaded);
    EXPECT_EQ(main.Config().TimersPending, ProgramState::kNothingPending);

    // Save has nothing to save; Exit asks nothing and writes the settings.
    dialogs.ExpectMessage("Save Database", MessageAnswer::Ok, "nothing to save");
    EXPECT_FALSE(main.mnuFileSave_Click());
    main.mnuFileExit_Click();
    EXPECT_TRUE(main.ProgramEnded());
    EXPECT_FALSE(Setting("Window Width").empty());
    EXPECT_EQ(Setting("Window State"), "0");
    const IniDocument ini = LoadIniFile(Ini());
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(ini.Get("Main", "LastQMFile(" + std::to_string(n) + ")"), "");
}

TEST_F(MVKMainStartTest, MissingOrBadGeometryKeysKeepTheDesignedSizeAndStartUpGoesOn) {
    WriteFileBytes(Ini(), "[Main]\r\nWindow Width=wide\r\nWindow Top=\r\nComPort=3\r\n");
    MVKMain& main = Start();
    EXPECT_TRUE(dialogs.Transcript().empty());
    EXPECT_EQ(main.width(), 960);
    EXPECT_EQ(main.height(), 680);
    // The steps after the geometry ran: link settings, ticks, cleared model.
    EXPECT_EQ(main.Link().ComPort, 3);
    EXPECT_TRUE(Action("mnuCom3")->isChecked());
    EXPECT_EQ(main.Config().TimersPending, ProgramState::kNothingPending);
    main.mnuFileExit_Click();
    EXPECT_TRUE(main.ProgramEnded());
}

// A place saved on a screen that is no longer there (far left of every
// screen) is not restored; the size still is.
TEST_F(MVKMainStartTest, PlaceOnNoScreenIsNotRestored) {
    WriteFileBytes(Ini(), "[Main]\r\nWindow Width=10500\r\nWindow Height=7500\r\nWindow Top=450\r\n"
                          "Window Left=-99990\r\n");
    MVKMain& main = Start();
    EXPECT_EQ(main.size(), QSize(700, 500));
    EXPECT_GE(main.geometry().right(), 0);
    EXPECT_NE(main.geometry().left(), -6666);
}

// A size many times the whole desktop (a corrupt or hand-edited file) would
// give a window that cannot even be drawn; the designed size is kept for it.
TEST_F(MVKMainStartTest, SizeFarBeyondTheDesktopKeepsTheDesignedSize) {
    WriteFileBytes(Ini(), "[Main]\r\nWindow Width=1499985\r\nWindow Height=7500\r\nWindow Top=450\r\n"
                          "Window Left=300\r\n");
    MVKMain& main = Start();
    EXPECT_EQ(main.geometry(), QRect(20, 30, 960, 500));
    WriteFileBytes(Ini(), "[Main]\r\nWindow Width=10500\r\nWindow Height=1499985\r\n");
    EXPECT_EQ(Start().size(), QSize(700, 680));
}

// A size or place saved on a larger screen (or a screen since made smaller)
// is brought within the screen's available area, so that every edge of the
// window can be reached.
TEST_F(MVKMainStartTest, SavedSizeAndPlaceBeyondTheScreenAreBroughtWithinIt) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        QRect saved;
    };
    const Case cases[] = {
        {"too large", QRect(area.left() + 10, area.top() + 10, area.width() + 300, area.height() + 200)},
        {"past the right and bottom edges", QRect(area.right() - 100, area.bottom() - 80, 400, 300)},
        {"large and past the edges", QRect(area.center(), area.size() + QSize(50, 50))},
    };
    for (const Case& c : cases) {
        const auto twips = [](int pixels) { return std::to_string(pixels * 15); };
        WriteFileBytes(Ini(), "[Main]\r\nWindow Width=" + twips(c.saved.width()) + "\r\nWindow Height=" +
                                  twips(c.saved.height()) + "\r\nWindow Top=" + twips(c.saved.top()) +
                                  "\r\nWindow Left=" + twips(c.saved.left()) + "\r\n");
        MVKMain& main = Start();
        EXPECT_TRUE(area.contains(main.frameGeometry()))
            << c.what << ": " << main.frameGeometry().x() << "," << main.frameGeometry().y() << " "
            << main.frameGeometry().width() << "x" << main.frameGeometry().height();
    }
}

TEST_F(MVKMainStartTest, SettingsWrittenAtExitAreReadBackAtTheNextStart) {
    const std::string a = MakeDat("a.dat"), b = MakeDat("b.dat");
    WriteFileBytes(Ini(), "[Main]\r\nWindow Width=10500\r\nWindow Height=7500\r\nWindow Top=450\r\nWindow Left=300\r\n"
                          "Window State=0\r\nDTMFDelay=250ms\r\nTxTemp=12.5\r\nWhichSend=2\r\nComPort=3\r\n"
                          "DTMFComPort=0\r\nSerialDelay=1\r\nLastQMFile(1)=" + a + "\r\nLastQMFile(2)=" + b +
                          "\r\nLastQMFile(3)=" + Dat("gone.dat") + "\r\n");
    {
        MVKMain& main = Start();
        // Twips in the file, 15 to a pixel.
        EXPECT_EQ(main.geometry(), QRect(20, 30, 700, 500));
        const LinkSettings link = main.Link();
        EXPECT_EQ(link.DTMFToneDelay, 250);
        EXPECT_EQ(link.TxTemp, 12);
        EXPECT_EQ(link.WhichSend, 2);
        EXPECT_EQ(link.ComPort, 3);
        EXPECT_EQ(link.SerialDelay, 1);
        EXPECT_TRUE(Action("mnuCom3")->isChecked());
        for (int i = 1; i <= 8; ++i) EXPECT_FALSE(Action(("mnuDTMFCom" + std::to_string(i)).c_str())->isChecked());
        EXPECT_EQ(main.Recent().Entries(), (std::vector<std::string>{a, b}));
        EXPECT_TRUE(Action("mnuFilesList0")->isVisible());
        EXPECT_EQ(Action("mnuFilesList2")->text().toStdString(), b);
        EXPECT_FALSE(Action("mnuFilesList3")->isVisible());

        // Within the test screen's area: a larger size is brought within it.
        main.setGeometry(QRect(44, 55, 610, 420));
        main.mnuFileExit_Click();
        ASSERT_TRUE(main.ProgramEnded());
    }
    EXPECT_EQ(Setting("Window Width"), "9150");
    EXPECT_EQ(Setting("Window Height"), "6300");
    EXPECT_EQ(Setting("Window Top"), "825");
    EXPECT_EQ(Setting("Window Left"), "660");
    EXPECT_EQ(Setting("LastQMFile(1)"), a);
    EXPECT_EQ(Setting("LastQMFile(2)"), b);
    EXPECT_EQ(Setting("LastQMFile(3)"), "");
    EXPECT_EQ(Setting("DTMFDelay"), "250ms");  // link keys are not rewritten at exit

    MVKMain& again = Start();
    EXPECT_EQ(again.geometry(), QRect(44, 55, 610, 420));
    EXPECT_EQ(again.Recent().Entries(), (std::vector<std::string>{a, b}));
}

TEST_F(MVKMainStartTest, RecentMenuKeepsTheTenNewestAndExitWritesThem) {
    MVKMain& main = Start();
    std::vector<std::string> f{""};  // f[i] is the i-th file pushed
    for (int i = 1; i <= 11; ++i) {
        f.push_back(Dat("f" + std::to_string(i) + ".dat"));
        main.fUpdateFilesList(f.back());
    }
    main.fUpdateFilesList(f[9]);  // third in the list: back on top, the two above it shift down
    const std::vector<std::string> expected{f[9], f[11], f[10], f[8], f[7], f[6], f[5], f[4], f[3], f[2]};
    EXPECT_EQ(main.Recent().Entries(), expected);
    for (int i = 1; i <= 10; ++i) {
        QAction* item = Action(("mnuFilesList" + std::to_string(i)).c_str());
        EXPECT_TRUE(item->isVisible()) << i;
        EXPECT_EQ(item->text().toStdString(), expected[static_cast<std::size_t>(i - 1)]) << i;
    }
    EXPECT_FALSE(Action("mnuFilesList11"));
    main.mnuFileExit_Click();
    ASSERT_TRUE(main.ProgramEnded());
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(Setting(("LastQMFile(" + std::to_string(n) + ")").c_str()), expected[static_cast<std::size_t>(n - 1)]);
}

TEST_F(MVKMainStartTest, WindowClosedMaximisedOpensMaximised) {
    WriteFileBytes(Ini(), "[Main]\r\nWindow Width=10500\r\nWindow Height=7500\r\nWindow State=2\r\n");
    MVKMain& main = Start();
    EXPECT_TRUE(main.windowState() & Qt::WindowMaximized);
}

TEST_F(MVKMainStartTest, TabsAndToolbarCarryTheirCaptionsAndTips) {
    Start();
    QTabWidget* tabs = Tabs();
    ASSERT_EQ(tabs->count(), 11);
    EXPECT_EQ(tabs->tabText(0), "Timers ");
    EXPECT_EQ(tabs->tabToolTip(0), "Set Timer Values");
    EXPECT_EQ(tabs->tabText(8), "Logic Alarms/Remote Base");
    EXPECT_EQ(tabs->tabToolTip(9), "Program Various Parameters and Autopatch");
    EXPECT_EQ(tabs->tabText(10), "Port Switches");

    auto* toolbar = window->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_TRUE(toolbar);
    const auto actions = toolbar->actions();
    ASSERT_EQ(actions.size(), 11);
    for (int index : {3, 4, 5, 8}) EXPECT_TRUE(actions[index - 1]->isSeparator()) << index;
    EXPECT_EQ(actions[0]->toolTip(), "Open DAT File");
    EXPECT_EQ(actions[1]->toolTip(), "Save DAT File");
    EXPECT_EQ(actions[5]->text(), "Download");
    EXPECT_EQ(actions[6]->toolTip(), "Upload to Controller");
    EXPECT_EQ(actions[8]->text(), "Restart 740");
    EXPECT_EQ(actions[9]->toolTip(), "Set Clock/Calendar");
    EXPECT_EQ(actions[10]->text(), "Get Version");
    for (int index : {1, 2, 6, 7, 9, 10, 11}) EXPECT_TRUE(actions[index - 1]->isEnabled()) << index;
}

TEST_F(MVKMainStartTest, StartUpToTheShownWindowIsQuick) {
    const std::string a = MakeDat("a.dat");
    WriteFileBytes(Ini(), "[Main]\r\nComPort=1\r\nLastQMFile(1)=" + a + "\r\n");
    QElapsedTimer timer;
    timer.start();
    MVKMain& main = Start();
    main.show();
    QApplication::processEvents();
    const qint64 ms = timer.elapsed();
    std::printf("start-up to the shown main window: %lld ms\n", static_cast<long long>(ms));
    if (kShowTimesBounded) {
        EXPECT_LT(ms, kFirstShowBoundMs);
    }
    main.hide();
}

}  // namespace
}  // namespace qm740::testing
