// The macros window on the main window, driven through its named controls
// with QtTest's keyboard and mouse: edits, the function list's insertion at
// the caret, Apply, save and reopen, the options, and Erase All Macros.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

#include "editors/logic/ui/Macros.h"
#include "shell/MainWindowFixture.h"
#include "support/SaveReload.h"
#include "support/qt/ShowTiming.h"

namespace qm740::testing {
namespace {

// Drives the macros window as a user would and checks what its boxes show against what the model
// holds. Each test opens a site first, all but the hand-edited file through OpenMacros, then finds
// controls by name and sends them clicks and keys. An edit stays in the window, with a pending
// code in the model, until Apply writes the value and sets its changed flag. Expected message
// boxes have to be queued in dialogs before the action that raises them, because they are answered
// while that action runs. Erase is tried both with a port that fails and against a simulated
// controller.
constexpr int kMacrosTab = 2;
// An index into the window's own SSTab1, while kMacrosTab is the tab that BringForward puts in
// front. It also holds without the EEPROM option, as page 7 is then hidden rather than removed.
constexpr int kPortTab = 8;

class MacrosWindowTest : public EditorWindowTest {
protected:
    void SetUp() override {}  // each test opens the site it needs

    // With optionsOn false the site opens without macros 91 to 105, which takes their rows out of
    // the lists and disables their boxes.
    void OpenMacros(bool optionsOn = true) {
        OpenSite(optionsOn);
        BringForward(kMacrosTab);
        ASSERT_TRUE(Editor("Macros"));
    }

    template <typename T = QWidget>
    T* In(const QString& name) const {
        return Named<T>("Macros", name);
    }
    QTabWidget* MacroTabs() const { return In<QTabWidget>("SSTab1"); }

    static void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center()); }
    // Moves a combo's choice by `steps` rows with the keyboard (each step a
    // user's choice).
    static void Step(QComboBox* combo, int steps) {
        combo->setFocus();
        // The sign gives the direction: a positive count goes down the list, a negative one up.
        // The keys stop at the first and last row, so a count that is too large ends there without
        // an error.
        for (int i = 0; i < std::abs(steps); ++i) QTest::keyClick(combo, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    }
    // Scrolls first because visualItemRect gives viewport coordinates, and a row out of view has
    // no point there to click. The events go to the viewport, the child widget that receives the
    // mouse in a Qt item view.
    void DoubleClickFunction(int row) {
        auto* list = In<QListWidget>("FunctionList");
        QListWidgetItem* item = list->item(row);
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
};

// A hand-edited file gives every receive macro as "05": the window shows
// macro 5 for each port, and Apply without a choice leaves the file saved.
TEST_F(MacrosWindowTest, ReceiveMacrosWithALeadingZeroAreNoEdit) {
    Start();
    path = MakeDat("hand.dat");
    std::string text = ReadFileBytes(path);
    for (const char* name : {"RcvMacroActive", "RcvMacroInactive"})
        for (int port = 1; port <= 3; ++port) {
            const std::string key = std::string(name) + "(" + std::to_string(port) + ")=";
            const std::size_t at = text.find(key);
            ASSERT_NE(at, std::string::npos) << key;
            // The old value runs from just after the equals sign to the line's CRLF, so
            // "RcvMacroActive(1)=" keeps its key and line ending whatever the length of the value
            // it held.
            const std::size_t value = at + key.size();
            text.replace(value, text.find("\r\n", value) - value, "05");
        }
    WriteFileBytes(path, text);
    Open(path);
    window->show();
    BringForward(kMacrosTab);
    ASSERT_TRUE(Editor("Macros"));
    ASSERT_TRUE(window->Config().DatSaved);
    MacroTabs()->setCurrentIndex(kPortTab);
    auto* port = In<QComboBox>("RcvMacroPortSet");
    for (int p = 0; p < 3; ++p) {
        port->setCurrentIndex(p);
        // setCurrentIndex alone does not emit activated, which Qt keeps for a user's choice, so
        // the signal is sent by hand to make the window show that port's macros.
        emit port->activated(p);
        EXPECT_EQ(In<QComboBox>("RcvMacroActiveSet")->currentText(), "5") << p + 1;
        EXPECT_EQ(In<QComboBox>("RcvMacroInactiveSet")->currentText(), "5") << p + 1;
    }
    // A copy, not a reference, so that the comparison at the end can see any change Apply makes to
    // the live model.
    const Configuration before = window->Config();
    Click(In("Apply"));
    Configuration after = window->Config();
    EXPECT_TRUE(after.DatSaved);
    // The box shows 5 while the model keeps the file's own "05". Apply has to take the two as the
    // same macro; comparing them as text would flag all three ports and mark the file unsaved.
    EXPECT_EQ(after.RcvMacroActive[3], "05");
    for (std::size_t p = 1; p <= 3; ++p) EXPECT_FALSE(after.RcvMacroActiveChanged[p] || after.RcvMacroInactiveChanged[p]);
    EXPECT_TRUE(after == before);
}

TEST_F(MacrosWindowTest, EditsApplySaveAndOpenAgain) {
    OpenMacros();
    // The limit follows the tab in front: 15 here, 20 once the port tab is chosen below.
    EXPECT_EQ(In<QLabel>("NumberFunctionsLabel")->text(), "  15 Max");
    auto* macro3 = In<QLineEdit>("MacroSet(3)");
    EXPECT_EQ(macro3->text(), "NONE STORED");
    QTest::mouseClick(macro3, Qt::LeftButton);
    EXPECT_EQ(macro3->text(), "") << "entering an empty macro empties its box";
    QTest::keyClicks(macro3, "5 126");
    // The counter counts functions, not characters: "5 126" is five characters long but two
    // functions.
    EXPECT_EQ(In<QLineEdit>("CharCounter")->text(), "2");
    EXPECT_TRUE(Red(macro3));
    EXPECT_EQ(window->Config().MacrosPending, 1);

    auto* code = In<QLineEdit>("MacroCodeSet(7)");
    TypeInto(code, "a1b");
    auto* macro4 = In<QLineEdit>("MacroSet(4)");
    // The click moves the focus out of the code box, and it is this leaving that runs the check.
    // It also enters macro 4 and so clears that box's marker, which the next click has to bring
    // back.
    Click(macro4);  // the code's check passes and it is held in upper case
    EXPECT_EQ(code->text(), "A1B");
    Click(code);  // leaving the untouched box of macro 4 shows its marker again
    EXPECT_EQ(macro4->text(), "NONE STORED");
    EXPECT_FALSE(Red(macro4));

    MacroTabs()->setCurrentIndex(kPortTab);
    EXPECT_EQ(In<QLabel>("NumberFunctionsLabel")->text(), "  20 Max");
    auto* macroNum = In<QComboBox>("MacroNum");
    // Eight rows down from macro 1 is macro 9, the macro whose port the next steps change.
    Step(macroNum, 8);
    EXPECT_EQ(macroNum->currentText(), "9");
    EXPECT_EQ(window->Config().MacrosPending, 1) << "choosing the macro shown is no edit";
    auto* ports = In<QComboBox>("PortToAllow");
    EXPECT_EQ(ports->currentText(), "All Ports");
    Step(ports, -5);
    EXPECT_EQ(ports->currentText(), "Port 2");
    // MacrosPending holds a code for the latest edit, not a count: the macro box set it to 1 and
    // the port choice now replaces that with 0.
    EXPECT_EQ(window->Config().MacrosPending, 0);
    Step(In<QComboBox>("RcvMacroPortSet"), 1);
    auto* active = In<QComboBox>("RcvMacroActiveSet");
    const int activeRow = active->currentIndex();
    Step(active, -3);
    // Row r shows macro r + 1, so three rows up from row 89, which is macro 90, gives "87". The
    // starting row must be 3 or more, or the keys would stop at the top and the sum would not
    // match.
    const std::string activeMacro = std::to_string(activeRow + 1 - 3);

    Click(In("Apply"));
    for (QWidget* control : std::vector<QWidget*>{macro3, code, ports, active}) EXPECT_FALSE(Red(control));
    EXPECT_EQ(macroNum->currentText(), "9") << "Apply keeps the macro shown";
    Configuration& config = window->Config();
    EXPECT_EQ(config.MacrosPending, ProgramState::kNothingPending);
    EXPECT_EQ(config.Macro[3], "5 126");
    EXPECT_EQ(config.MacroCode[7], "A1B");
    EXPECT_EQ(config.PortToAllow[9], "2");
    EXPECT_EQ(config.RcvMacroActive[2], activeMacro);
    EXPECT_TRUE(config.MacroChanged[3] && config.MacroCodeChanged[7] && config.PortToAllowChanged[9] &&
                config.RcvMacroActiveChanged[2] && config.MacrosModified && config.PortToAllowModified);
    // Macro 4 was entered and left without typing, so its cleared marker must not count as an
    // edit. DatSaved is false because Apply changes the model and not yet the file.
    EXPECT_FALSE(config.MacroChanged[4] || config.DatSaved);

    // config refers to the live model, which Open loads anew, so the applied state is copied
    // before the save to have something to compare with.
    Configuration applied = config;
    ASSERT_TRUE(window->mnuFileSave_Click());
    Open(path);
    EXPECT_EQ(ValueDifferences(applied, window->Config()), "");
    EXPECT_EQ(window->Config().Macro[3], "5 126");
    EXPECT_EQ(ReadFileBytes(window->Config().ErrorLogPath).find("*****"), std::string::npos);
}

TEST_F(MacrosWindowTest, TheFunctionListInsertsAtTheCaretOfTheBoxLastEntered) {
    OpenMacros();
    auto* list = In<QListWidget>("FunctionList");
    ASSERT_EQ(list->count(), 966);
    const int dvrTrack1 = 142;  // "126 Play DVR Track 1"
    ASSERT_EQ(list->item(dvrTrack1)->text(), "126 Play DVR Track 1");
    // A zero in the row's user data marks a separator, and row 6 is used below to show that such a
    // row inserts nothing.
    ASSERT_EQ(list->item(6)->data(Qt::UserRole).toInt(), 0) << "the first separator row";

    auto* macro1 = In<QLineEdit>("MacroSet(1)");
    TypeInto(macro1, "5 7");
    // With the caret after the 5, the function goes in with a blank on both sides. The blank
    // already before the 7 stays, which gives the two blanks in "5 126  7". In the empty box
    // further down no leading blank is added, so the text there is "126 ".
    macro1->setCursorPosition(1);
    DoubleClickFunction(dvrTrack1);
    EXPECT_EQ(macro1->text(), "5 126  7");
    DoubleClickFunction(6);
    EXPECT_EQ(macro1->text(), "5 126  7") << "a separator inserts nothing";

    // A code box's macro is the target, on whatever tab is in front.
    MacroTabs()->setCurrentIndex(4);
    Click(In("ShortMacroCodeSet(5)"));
    MacroTabs()->setCurrentIndex(0);
    DoubleClickFunction(dvrTrack1);
    EXPECT_EQ(In<QLineEdit>("ShortMacroSet(5)")->text(), "126 ");
    EXPECT_EQ(window->Config().MacrosPending, 3);

    // Over the limit: said at once, the box in front, nothing cut.
    MacroTabs()->setCurrentIndex(4);
    auto* macro45 = In<QLineEdit>("ShortMacroSet(5)");
    // The limit counts slots, not functions. These three still fit, and a fourth goes past 6
    // slots, so 1005 must take more than one.
    TypeInto(macro45, "1005 1 2");
    dialogs.ExpectMessage("Macro 45", MessageAnswer::Ok, "Macro is using more than 6 slots");
    // Another tab is put in front before the keys are sent, so finding index 4 afterwards shows
    // that the window itself brought the page of the faulty macro forward.
    MacroTabs()->setCurrentIndex(0);
    QTest::keyClicks(macro45, " 3");
    ASSERT_TRUE(dialogs.AllAnswered());
    EXPECT_EQ(macro45->text(), "1005 1 2 3");
    EXPECT_EQ(MacroTabs()->currentIndex(), 4);
    // Apply repeats the limit check, so the same message comes again, followed by the refusal. The
    // text stays in the box for correction and the model keeps its old value.
    dialogs.ExpectMessage("Macro 45", MessageAnswer::Ok, "Macro is using more than 6 slots")
        .ExpectMessage("APPLY FAIL", MessageAnswer::Ok, "Changes were NOT applied due to errors");
    qobject_cast<Macros*>(Editor("Macros"))->DoApply();
    EXPECT_EQ(macro45->text(), "1005 1 2 3");
    EXPECT_EQ(window->Config().ShortMacro[5], "NONE STORED");
}

TEST_F(MacrosWindowTest, WithoutTheEepromMacros91To105AreOutOfReach) {
    OpenMacros(false);
    // Fifteen rows fewer than the 966 of a site with the option, one for each macro from 91 to
    // 105. The last row left, 950, calls macro 90.
    EXPECT_EQ(In<QListWidget>("FunctionList")->count(), 951);
    EXPECT_EQ(In<QListWidget>("FunctionList")->item(950)->text(), "990 Call Macro 90");
    EXPECT_EQ(In<QComboBox>("MacroNum")->count(), 90);
    EXPECT_EQ(In<QComboBox>("RcvMacroActiveSet")->count(), 90);
    EXPECT_FALSE(MacroTabs()->isTabVisible(7));
    EXPECT_EQ(MacroTabs()->tabText(7), "91-105");
    EXPECT_FALSE(In<QGroupBox>("Frame25")->isEnabled());
    // The extended boxes count from 1, so number 1 is macro 91 and number 15 is macro 105; the two
    // checks take the first and the last.
    EXPECT_FALSE(In("ExtendedMacroCodeSet(1)")->isEnabled());
    EXPECT_FALSE(In("LabelMacroExtended(15)")->isEnabled());
}

TEST_F(MacrosWindowTest, AKeyingFailureLeavesTheWindowAndTheModelAsTheyWere) {
    // Tones, keyed through a COM port that leads nowhere.
    WriteFileBytes(Ini(), "[Main]\r\nComPort=0\r\nDTMFComPort=7\r\n");
    Start();
    OpenMacros();
    auto* macro3 = In<QLineEdit>("MacroSet(3)");
    TypeInto(macro3, "5 126");
    // Taken after the typing, so the comparison covers the model as it stood with an unapplied
    // edit in the window.
    const Configuration before = window->Config();
    dialogs.ExpectMessage("ERASING ALL MACROS and PORT RESTRICTIONS", MessageAnswer::Yes)
        .ExpectMessage("ERASE ALL MACROS", MessageAnswer::Yes)
        .ExpectMessage("Com Port for PTT Port Error", MessageAnswer::Ok);
    Click(In("Erase"));
    ASSERT_TRUE(dialogs.AllAnswered());
    // The port error has to come before any tone is played; a tone sent without a keyed
    // transmitter would show up here.
    EXPECT_TRUE(audio.played.empty());
    EXPECT_EQ(macro3->text(), "5 126");
    EXPECT_TRUE(window->Config() == before);
}

TEST_F(MacrosWindowTest, AnEraseOverTheCableReloadsTheWindowOnMacroOneAndPortOne) {
    sim::PtyController controller;
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    StartOnController(controller);
    OpenMacros();
    MacroTabs()->setCurrentIndex(kPortTab);
    Step(In<QComboBox>("MacroNum"), 4);
    Step(In<QComboBox>("RcvMacroPortSet"), 2);
    TypeInto(In<QLineEdit>("ExtendedMacroCodeSet(2)"), "77");  // dropped by the erase
    // Typing does not reach the model before Apply, so this is still the code from before the
    // "77", and the box must show it again after the erase. Index 2 of the extended macros is
    // macro 92.
    const std::string code92 = window->Config().ExtendedMacroCode[2];

    dialogs.ExpectMessage("ERASING ALL MACROS and PORT RESTRICTIONS", MessageAnswer::Yes)
        .ExpectMessage("Erase All Macros", MessageAnswer::Ok)
        .ExpectMessage("MACROS ERASED", MessageAnswer::Ok);
    Click(In("Erase"));
    ASSERT_TRUE(dialogs.AllAnswered());
    EXPECT_EQ(In<QComboBox>("MacroNum")->currentText(), "1");
    EXPECT_EQ(In<QComboBox>("PortToAllow")->currentText(), "All Ports");
    EXPECT_EQ(In<QComboBox>("RcvMacroPortSet")->currentText(), "1");
    // Port 1 is shown again, and after an erase its receive macros stand at 90, both active and
    // inactive.
    EXPECT_EQ(In<QComboBox>("RcvMacroActiveSet")->currentText(), "90");
    EXPECT_EQ(In<QComboBox>("RcvMacroInactiveSet")->currentText(), "90");
    EXPECT_EQ(In<QLineEdit>("ExtendedMacroCodeSet(2)")->text().toStdString(), code92);
    EXPECT_EQ(In<QLineEdit>("MacroSet(1)")->text(), "NONE STORED");
    EXPECT_EQ(window->Config().MacrosPending, ProgramState::kNothingPending);
    // The erase writes the new values into the model but not into the file, so the site counts as
    // unsaved and the changed flags are set, here for port 3.
    EXPECT_FALSE(window->Config().DatSaved);
    EXPECT_TRUE(window->Config().RcvMacroActiveChanged[3]);
}

TEST_F(MacrosWindowTest, OpensQuickly) {
    OpenMacros();
    // The same widgets built bare: what the window cannot be faster than.
    QElapsedTimer timer;
    QWidget bare;
    timer.start();
    {
        auto* tabs = new QTabWidget(&bare);
        for (int t = 0; t < 9; ++t) {
            auto* page = new QWidget;
            for (int b = 0; b < 24; ++b) new QLineEdit(page);
            tabs->addTab(page, QString::number(t));
        }
        auto* list = new QListWidget(&bare);
        list->setUniformItemSizes(true);
        for (int r = 0; r < 966; ++r) list->addItem(QStringLiteral("%1 Function").arg(r));
        for (int c = 0; c < 4; ++c) (new QComboBox(&bare))->addItems(QStringList(105, QStringLiteral("1")));
        bare.show();
        // Events are processed inside the timed stretch, so that the work Qt puts off until after
        // show() is measured too.
        QApplication::processEvents();
    }
    const double bareMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;

    QWidget page;
    EditorHost host{window->Config(), dialogs, {}, {}};
    timer.start();
    auto* fresh = new Macros(host, &page);
    fresh->show();
    QApplication::processEvents();
    const double openMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    // Both times are printed on each run for comparison. The bare time takes no part in the check,
    // which uses the fixed bound and applies where kShowTimesBounded is set.
    std::printf("Macros window: first show %.2f ms; the same widgets bare %.2f ms\n", openMs, bareMs);
    if (kShowTimesBounded) {
        EXPECT_LT(openMs, kFirstShowBoundMs) << "an order of magnitude slower than it should be";
    }
}

}  // namespace
}  // namespace qm740::testing
