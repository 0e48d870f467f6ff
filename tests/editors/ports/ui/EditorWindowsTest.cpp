// The timers and port switches windows on the main window, driven through
// their named controls with QtTest's keyboard and mouse.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "editors/ports/ui/PortSwitches.h"
#include "editors/ports/ui/Timers.h"
#include "shell/MainWindowFixture.h"
#include "support/SaveReload.h"
#include "support/qt/ShowTiming.h"

namespace qm740::testing {
namespace {

// Drives the real main window with key presses and mouse clicks, and finds controls by window name
// and object name. Input goes to a window's working values and turns a changed control red;
// leaving a box runs its check, and Apply moves the values into the configuration that a save then
// writes. Main tab 0 holds the timers and tab 10 the port switches, and a pending timer edit
// blocks the way out of the timers. Starting values come from the configuration already open, so
// several tests read a control first and then choose an edit that is sure to change it.
class EditorWindowsTest : public EditorWindowTest {
protected:
    template <typename T = QWidget>
    T* InTimers(const QString& name) const { return Named<T>("Timers", name); }
    template <typename T = QWidget>
    T* InSwitches(const QString& name) const { return Named<T>("PortSwitches", name); }

    // Tabs 0 to 2 belong to ports 1 to 3, and tab 3 holds the fan, auxiliary and transmit delay
    // controls. A test chooses the tab before it clicks or types there.
    void SelectTimersTab(int tab) { InTimers<QTabWidget>("SSTab1")->setCurrentIndex(tab); }
};

TEST_F(EditorWindowsTest, TimersEditsApplySaveAndOpenAgain) {
    SelectTimersTab(1);
    auto* hang = InTimers<QLineEdit>("HangTimer1(2)");
    TypeInto(hang, "77");
    EXPECT_EQ(window->Config().TimersPending, 100);
    auto* macro = InTimers<QComboBox>("InActivityMacroSet(2)");
    ClickOn(macro);  // leaves the hang timer box: its check passes
    // Down moves one row, so the loaded macro must not be the last in the list.
    const int shownRow = macro->currentIndex();
    QTest::keyClick(macro, Qt::Key_Down);
    EXPECT_EQ(macro->currentIndex(), shownRow + 1);
    // The code follows the latest edit, from the hang timer's 100 to the macro's 0.
    EXPECT_EQ(window->Config().TimersPending, 0);

    SelectTimersTab(3);
    auto* fan = InTimers<QCheckBox>("FanSelect");
    const bool fanWas = fan->isChecked();
    ClickOn(fan);
    auto* aux = InTimers<QLineEdit>("AuxTimer(2)");
    TypeInto(aux, "0050");
    ClickOn(InTimers("XmtDelaySet"));  // the aux check passes and writes the value as the file will hold it
    EXPECT_EQ(aux->text(), "50");
    // Two of the four are on a tab that is not showing now; the red mark does not depend on that.
    for (QWidget* control : std::vector<QWidget*>{hang, macro, fan, aux}) EXPECT_TRUE(Red(control));

    const std::string macroNumber = macro->currentText().toStdString();
    ClickOn(InTimers("Apply"));
    for (QWidget* control : std::vector<QWidget*>{hang, macro, fan, aux}) EXPECT_FALSE(Red(control));
    Configuration& config = window->Config();
    EXPECT_EQ(config.TimersPending, ProgramState::kNothingPending);
    EXPECT_EQ(config.HangTime1[2], "77");
    // Compared as numbers, because the stored form may carry a leading zero.
    EXPECT_EQ(std::stoi(config.InActivityMacro[2]), std::stoi(macroNumber));
    EXPECT_EQ(config.FanSelect, fanWas ? "0" : "1");
    EXPECT_EQ(config.AuxTime[2], "50");
    EXPECT_TRUE(config.HangTime1Changed[2] && config.InActivityMacroChanged[2] && config.FanSelectChanged &&
                config.AuxTimeChanged[2] && config.TimersModified);
    EXPECT_FALSE(config.HangTime1Changed[1] || config.AuxTimeChanged[1] || config.FanTimeChanged);
    EXPECT_FALSE(config.DatSaved);

    // config refers to the window's own object, which is loaded anew when the file is opened, so
    // the applied values need a copy of their own.
    Configuration applied = config;
    ASSERT_TRUE(window->mnuFileSave_Click());
    Open(path);
    EXPECT_EQ(ValueDifferences(applied, window->Config()), "");
    // Looked up again instead of read through hang, which dates from before the file was opened.
    EXPECT_EQ(InTimers<QLineEdit>("HangTimer1(2)")->text(), "77");
    EXPECT_EQ(ReadFileBytes(window->Config().ErrorLogPath).find("*****"), std::string::npos);
}

TEST_F(EditorWindowsTest, ApplyShowsTheFailingFieldOnItsTabAndTheGuardHoldsUntilCancel) {
    const Configuration before = window->Config();
    SelectTimersTab(0);
    auto* hang = InTimers<QLineEdit>("HangTimer1(1)");
    TypeInto(hang, "300");
    SelectTimersTab(2);  // "Port 3": choosing a tab runs no check
    EXPECT_TRUE(dialogs.Messages().empty());

    // The hang timer's box is on a hidden tab here, so both messages come from Apply: first the
    // field's own, then the general one.
    dialogs.ExpectMessage("Port 1: Hang Timer", MessageAnswer::Ok,
                          "Invalid Hang Timer, must be whole number between 0 and 255")
        .ExpectMessage("APPLY FAIL", MessageAnswer::Ok, "Changes were NOT applied due to errors");
    ClickOn(InTimers("Apply"));
    ASSERT_TRUE(dialogs.AllAnswered());
    EXPECT_EQ(dialogs.Messages().back().icon, MessageIcon::Exclamation);
    // Apply brings the failing field back into view, with its tab chosen and the keyboard focus in
    // it.
    EXPECT_EQ(InTimers<QTabWidget>("SSTab1")->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), hang);
    Configuration unchanged = window->Config();
    EXPECT_EQ(unchanged.TimersPending, 100);
    unchanged.TimersPending = before.TimersPending;
    EXPECT_TRUE(unchanged == before);

    // The pending edit makes the main window refuse the change: tab 10 is asked for, and the index
    // ends at 0 again.
    dialogs.ExpectMessage("Unapplied Timer Changes", MessageAnswer::Ok);
    Tabs()->setCurrentIndex(10);
    EXPECT_EQ(Tabs()->currentIndex(), 0);

    // Cancel Changes runs no leave check: only its own question.
    dialogs.ExpectMessage("TIMER CANCEL CHANGES", MessageAnswer::Yes);
    ClickOn(InTimers("CancelChanges"));
    ASSERT_TRUE(dialogs.AllAnswered());
    EXPECT_EQ(hang->text().toStdString(), before.HangTime1[1]);
    EXPECT_FALSE(Red(hang));
    Tabs()->setCurrentIndex(10);
    EXPECT_EQ(Tabs()->currentIndex(), 10);
    EXPECT_TRUE(Editor("PortSwitches"));
}

TEST_F(EditorWindowsTest, AFailedLeaveShowsOneBoxKeepsTheFocusAndDropsTheClick) {
    auto* hang = InTimers<QLineEdit>("HangTimer2(1)");
    TypeInto(hang, "256");
    dialogs.ExpectMessage("Port 1: Hang Timer", MessageAnswer::Ok, "Invalid Hang Timer 2");
    ClickOn(InTimers("IIDTimer(1)"));
    EXPECT_EQ(QApplication::focusWidget(), hang);
    ASSERT_TRUE(dialogs.AllAnswered());

    // Clicking Apply moves the focus too: the field's box once, and the
    // click that tried to leave does not apply.
    dialogs.ExpectMessage("Port 1: Hang Timer", MessageAnswer::Ok);
    ClickOn(InTimers("Apply"));
    // One box for each attempt to leave, two in all. Had the click reached Apply, its APPLY FAIL
    // box would have made a third.
    EXPECT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(window->Config().TimersPending, 200);

    TypeInto(hang, "");
    ClickOn(InTimers("IIDTimer(1)"));  // an empty box becomes "0"
    EXPECT_EQ(hang->text(), "0");
}

TEST_F(EditorWindowsTest, DigitBoxesDropLettersAndRefusePastes) {
    const std::string modelValue = window->Config().KerchunkTime[1];
    auto* kerchunk = InTimers<QLineEdit>("KerchunkTimer(1)");
    // Letters are dropped key by key, but a paste is taken or refused as a whole: "3x" does not
    // leave a 3 behind.
    TypeInto(kerchunk, "1a2b");
    EXPECT_EQ(kerchunk->text(), "12");

    QApplication::clipboard()->setText(QStringLiteral("3x"));
    QTest::keyClick(kerchunk, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(kerchunk->text(), "12");

    // A paste of digits that is far too long must be refused quickly and whole, not cut to fit, so
    // the text stays "12".
    QApplication::clipboard()->setText(QString(10000, QLatin1Char('7')));
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(kerchunk, Qt::Key_V, Qt::ControlModifier);
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(kerchunk->text(), "12");
    EXPECT_EQ(window->Config().KerchunkTime[1], modelValue);

    QApplication::clipboard()->setText(QStringLiteral("34"));
    QTest::keyClick(kerchunk, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(kerchunk->text(), "1234");

    // The time-out reset timer box takes letters; its check refuses them.
    auto* reset = InTimers<QLineEdit>("TOTResetTimerSet(1)");
    TypeInto(reset, "abc");
    EXPECT_EQ(reset->text(), "abc");
    dialogs.ExpectMessage("Port 1: Timeout Reset Timer", MessageAnswer::Ok);
    ClickOn(InTimers("IIDTimer(1)"));
}

TEST_F(EditorWindowsTest, PortSwitchesEditsApplySaveAndOpenAgain) {
    Tabs()->setCurrentIndex(10);
    auto* low = InSwitches<QLineEdit>("RSSILowSet(2)");
    // This box takes letters, and leaving it turns "none" into "0" with no message.
    TypeInto(low, "none");
    EXPECT_EQ(window->Config().PortSwitchPending, 0);
    auto* tx = InSwitches<QCheckBox>("TxEnable(1)");
    ClickOn(tx);
    EXPECT_EQ(low->text(), "0");  // held as the file will hold it
    auto* plct = InSwitches<QRadioButton>("PLCT(3)");
    auto* plcos = InSwitches<QRadioButton>("PLCOS(3)");
    // Clicking the button that is already checked would change nothing, so the other one is
    // chosen.
    QRadioButton* clicked = plct->isChecked() ? plcos : plct;
    QRadioButton* partner = clicked == plct ? plcos : plct;
    ClickOn(clicked);
    EXPECT_TRUE(Red(clicked));
    // The click unchecks the partner too, yet the pair shows its change on one button.
    EXPECT_FALSE(Red(partner));
    auto* access = InSwitches<QComboBox>("AccessMode(2)");
    ClickOn(access);
    // Row 0 can only go down; from a later row, up is sure to move.
    QTest::keyClick(access, access->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
    auto* high = InSwitches<QLineEdit>("RSSIHighSet(3)");
    TypeInto(high, " 042 ");
    for (QWidget* control : std::vector<QWidget*>{low, tx, clicked, access, high}) EXPECT_TRUE(Red(control));

    ClickOn(InSwitches("Apply"));
    for (QWidget* control : std::vector<QWidget*>{low, tx, clicked, access, high}) EXPECT_FALSE(Red(control));
    Configuration& config = window->Config();
    EXPECT_EQ(config.RSSILow[2], "0");
    EXPECT_EQ(config.RSSIHigh[3], "42");
    // The low and high values of a port share RSSIChanged: element 2 is set by the low box,
    // element 3 by the high one.
    EXPECT_TRUE(config.RSSIChanged[2] && config.RSSIChanged[3] && config.TxEnableChanged[1] &&
                config.CTCSSCTChanged[3] && config.PLAccessChanged[2] && config.PortSwitchesModified);
    EXPECT_FALSE(config.RSSIChanged[1] || config.TxEnableChanged[2] || config.DatSaved);
    EXPECT_EQ(config.PortSwitchPending, ProgramState::kNothingPending);

    Configuration applied = config;
    ASSERT_TRUE(window->mnuFileSave_Click());
    Open(path);
    EXPECT_EQ(ValueDifferences(applied, window->Config()), "");
    EXPECT_EQ(ReadFileBytes(window->Config().ErrorLogPath).find("*****"), std::string::npos);
}

TEST_F(EditorWindowsTest, TransmitTimeUnitFollowsThePortSwitchesAtOnce) {
    const bool hours = window->Config().TxKeySelect == "1";
    const QString modelUnit = hours ? QStringLiteral("Hours") : QStringLiteral("Minutes");
    const QString otherUnit = hours ? QStringLiteral("Minutes") : QStringLiteral("Hours");
    auto* unit = InTimers<QLabel>("MinHours(3)");
    EXPECT_EQ(unit->text(), modelUnit);
    Tabs()->setCurrentIndex(10);
    // The label is on a window that is not showing, and it changes before any Apply. The pointer
    // taken earlier relies on the timers window staying alive while another tab is in front.
    ClickOn(InSwitches(hours ? "TXKeyMinutesSelect" : "TxKeyHoursSelect"));
    EXPECT_EQ(unit->text(), otherUnit);
    EXPECT_EQ(InTimers<QLabel>("MinHours(1)")->text(), otherUnit);
    // No keeps the clicked unit; Yes goes back to the model, and the label follows.
    dialogs.ExpectMessage("PORT SWITCH CANCEL CHANGES", MessageAnswer::No);
    ClickOn(InSwitches("CancelChanges"));
    EXPECT_EQ(unit->text(), otherUnit);
    dialogs.ExpectMessage("PORT SWITCH CANCEL CHANGES", MessageAnswer::Yes);
    ClickOn(InSwitches("CancelChanges"));
    EXPECT_EQ(unit->text(), modelUnit);
    EXPECT_TRUE(InSwitches<QRadioButton>(hours ? "TxKeyHoursSelect" : "TXKeyMinutesSelect")->isChecked());
}

TEST_F(EditorWindowsTest, NoTailMessageGreysTheTailCounterAndTimerWithTheirLabels) {
    for (std::size_t port = 1; port <= 3; ++port) {
        SelectTimersTab(static_cast<int>(port) - 1);
        auto name = [port](const char* field) { return QStringLiteral("%1(%2)").arg(field).arg(port); };
        const std::vector<QWidget*> tail{InTimers(name("TailCounterSet")), InTimers(name("AnnounceTimer")),
                                         InTimers<QLabel>(name("TailCounterLabel")), InTimers<QLabel>(name("Label77"))};
        auto* message = InTimers<QComboBox>(name("TailMessageNumSet"));
        // NONE comes twice, so the controls have to go off, on, off and on again, and both
        // numbered messages have to enable them.
        for (const char* choice : {"NONE", "2", "NONE", "1"}) {
            Choose(message, QString::fromLatin1(choice));
            const bool none = std::string(choice) == "NONE";
            for (QWidget* control : tail)
                EXPECT_EQ(control->isEnabled(), !none) << control->objectName().toStdString() << " after " << choice;
            EXPECT_TRUE(InTimers(QStringLiteral("MessageNumSet(%1)").arg(port))->isEnabled());
        }
    }
}

TEST_F(EditorWindowsTest, TimersOpenQuickly) {
    QElapsedTimer timer;
    std::vector<qint64> times;
    Tabs()->setCurrentIndex(10);
    // An odd count, so that after sorting times[10] is the true median.
    for (int i = 0; i < 21; ++i) {
        timer.start();
        Tabs()->setCurrentIndex(0);
        QApplication::processEvents();
        times.push_back(timer.nsecsElapsed());
        // Going back is outside the measured span; the next round starts the timer anew.
        Tabs()->setCurrentIndex(10);
    }
    std::sort(times.begin(), times.end());
    const double median = static_cast<double>(times[times.size() / 2]) / 1e6;

    QWidget page;
    EditorHost host{window->Config(), dialogs, {}, {}};
    timer.start();
    // The main window's timers are built already by now, so a first open is measured on a new
    // window. page is its parent and deletes it.
    auto* fresh = new Timers(host, &page);
    fresh->show();
    QApplication::processEvents();
    const double first = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    std::printf("Timers window: first open %.2f ms, tab click to Timers median %.2f ms\n", first, median);
    // The figures above are the report; the bounds only catch a window that
    // became slow by an order of magnitude, on a loaded machine too.
    if (kShowTimesBounded) {
        EXPECT_LT(first, kFirstShowBoundMs);
        EXPECT_LT(median, kRepeatedShowBoundMs);
    }
}

}  // namespace
}  // namespace qm740::testing
