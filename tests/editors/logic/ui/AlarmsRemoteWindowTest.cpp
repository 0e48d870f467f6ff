// The logic alarms and remote base window on the main window, driven
// through its named controls with QtTest.
#include <cstdio>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "editors/logic/ui/AlarmsRemote.h"
#include "shell/MainWindowFixture.h"
#include "support/qt/ShowTiming.h"

namespace qm740::testing {
namespace {

// The tab's position counted from 0, as Tabs()->currentIndex() reports it.
constexpr int kAlarmsRemoteTab = 8;

// Drives the real window through clicks and keys. A test prepares the configuration before
// bringing the tab forward, and announces each message box before the action that raises it.
class AlarmsRemoteWindowTest : public EditorWindowTest {
protected:
    // Looks a control up by its object name inside the Alarms_Remote window. The default type is
    // enough for clicks and colour checks; reading a control's state needs its own class.
    template <typename T = QWidget>
    T* InAlarms(const char* name) const { return Named<T>("Alarms_Remote", QString::fromLatin1(name)); }

};

TEST_F(AlarmsRemoteWindowTest, PrefixAndMemoryTwelveApplySaveAndOpenAgain) {
    Configuration& config = window->Config();
    config.NewTerminator.clear();  // "C" waiting to be sent would refuse "abc"
    // A known value that differs from the one typed later, so the change and its red mark are
    // certain.
    config.CTCSS[12] = "10";
    BringForward(kAlarmsRemoteTab);
    ASSERT_TRUE(Editor("Alarms_Remote"));
    EXPECT_EQ(Editor("Alarms_Remote")->windowTitle(), "Alarms");

    TypeInto(InAlarms<QLineEdit>("RemoteBasePrefixSet"), "abc");
    // The pending code follows the last edit: 1 for the prefix here, 3 for the tone further down,
    // and -1 once Apply has succeeded.
    EXPECT_EQ(config.AlarmsRemotePending, 1);
    auto* memories = InAlarms<QComboBox>("OtherMemoryNum");
    ASSERT_EQ(memories->count(), 40) << "the full configuration has the RTC option";
    Choose(memories, "12");
    auto* ctcss = InAlarms<QLineEdit>("OtherCTCSSSet");
    EXPECT_EQ(ctcss->text(), "10");
    TypeInto(ctcss, "7");
    EXPECT_EQ(config.AlarmsRemotePending, 3);
    EXPECT_TRUE(Red(ctcss));
    ClickOn(InAlarms("Apply"));

    EXPECT_EQ(config.AlarmsRemotePending, -1);
    // The box shows the stored form after Apply: "7" is padded to "07", and the prefix appears in
    // upper case.
    EXPECT_EQ(ctcss->text(), "07");
    EXPECT_EQ(InAlarms<QLineEdit>("RemoteBasePrefixSet")->text(), "ABC");
    EXPECT_EQ(memories->currentText(), "12") << "Apply keeps the memory shown";
    EXPECT_FALSE(Red(ctcss));
    EXPECT_EQ(config.RemoteBasePrefix, "ABC");
    EXPECT_EQ(config.CTCSS[12], "07");
    EXPECT_TRUE(config.RemoteMemoryChanged[12]);
    EXPECT_TRUE(config.RemoteBasePrefixChanged);

    // Saving and opening again shows that the values reached the file and not just the model.
    window->mnuFileSave_Click();
    Open(path);
    EXPECT_EQ(window->Config().RemoteBasePrefix, "ABC");
    EXPECT_EQ(window->Config().CTCSS[12], "07");
    // The row of asterisks must be absent from the log after the file is opened again.
    EXPECT_EQ(ReadFileBytes(window->Config().ErrorLogPath).find("*****"), std::string::npos);
}

TEST_F(AlarmsRemoteWindowTest, APrefixHoldingTheTerminatorIsWarnedAboutOnceAndApplied) {
    // With no new terminator waiting, only the present one, D, is checked against, and that brings
    // a warning and no refusal.
    window->Config().NewTerminator.clear();
    BringForward(kAlarmsRemoteTab);
    auto* prefix = InAlarms<QLineEdit>("RemoteBasePrefixSet");
    TypeInto(prefix, "1d");
    dialogs.ExpectMessage("Remote Base Prefix", MessageAnswer::Ok,
                          "presently defined as your DTMF Terminator ('D')");
    ClickOn(InAlarms("Apply"));  // the warning as the box is left; Apply does not repeat it
    EXPECT_EQ(window->Config().RemoteBasePrefix, "1D");
    EXPECT_EQ(prefix->text(), "1D");
}

// The fixture's waiting terminator C is left in place here, which turns the mere warning of the
// test above into a refusal.
TEST_F(AlarmsRemoteWindowTest, APrefixHoldingTheNewTerminatorIsRefused) {
    BringForward(kAlarmsRemoteTab);
    auto* prefix = InAlarms<QLineEdit>("RemoteBasePrefixSet");
    TypeInto(prefix, "1c");
    dialogs.ExpectMessage("Remote Base Prefix", MessageAnswer::Ok, "new Terminator Digit ('C')");
    ClickOn(InAlarms("Apply"));
    // The click on Apply first has to take the focus from the box. The refusal gives it back, and
    // the edit stays pending.
    EXPECT_TRUE(prefix->hasFocus());
    EXPECT_EQ(window->Config().AlarmsRemotePending, 1);
    EXPECT_NE(window->Config().RemoteBasePrefix, "1C");
}

TEST_F(AlarmsRemoteWindowTest, AnUnappliedOptionClickKeepsTheTab) {
    BringForward(kAlarmsRemoteTab);
    // A click on an option is a change like any typed text, so it must be applied or cancelled
    // before the tab can be left.
    ClickOn(InAlarms("OtherMinus"));
    dialogs.ExpectMessage("Unapplied Alarm/Remote Base Changes", MessageAnswer::Ok,
                          "You have unapplied Alarm/Remote Base changes");
    BringForward(0);
    EXPECT_EQ(Tabs()->currentIndex(), kAlarmsRemoteTab);
}

TEST_F(AlarmsRemoteWindowTest, KeysInTheMemoryListChooseNothing) {
    BringForward(kAlarmsRemoteTab);
    auto* memories = InAlarms<QComboBox>("OtherMemoryNum");
    memories->setFocus();
    // Down, End and a digit would each normally move the selection of a combo box; here the first
    // memory must stay chosen.
    for (auto key : {Qt::Key_Down, Qt::Key_End, Qt::Key_3}) QTest::keyClick(memories, key);
    EXPECT_EQ(memories->currentText(), "1");
    QTest::keyClick(memories, Qt::Key_Tab);
    EXPECT_FALSE(memories->hasFocus()) << "Tab still leaves the list";
}

TEST_F(AlarmsRemoteWindowTest, AMacroWithoutAnEntryShowsNoSelection) {
    Configuration& config = window->Config();
    config.HasEEPROM = false;  // macros 1-90 only
    // Macro 100 lies past the 90 entries the list has without the EEPROM, so it cannot be
    // selected.
    config.AlarmLowMacroNum[4] = "100";
    BringForward(kAlarmsRemoteTab);
    auto* low = InAlarms<QComboBox>("UseLowMacroSet");
    EXPECT_EQ(low->currentText(), "31");
    Choose(InAlarms<QComboBox>("AlarmNumSet"), "4");
    // An index of -1 shows that the list was cleared on the change of alarm. The other list, whose
    // macro 44 does exist, is filled as usual.
    EXPECT_EQ(low->currentIndex(), -1) << "not alarm 1's macro left on screen";
    EXPECT_EQ(InAlarms<QComboBox>("UseHighMacroSet")->currentText(), "44");
    // Apply must not store an empty selection over the macro number.
    ClickOn(InAlarms("Apply"));
    EXPECT_EQ(config.AlarmLowMacroNum[4], "100") << "the value stays";
}

TEST_F(AlarmsRemoteWindowTest, WithoutTheClockOptionTenMemories) {
    window->Config().HasRTC = false;
    BringForward(kAlarmsRemoteTab);
    auto* memories = InAlarms<QComboBox>("OtherMemoryNum");
    ASSERT_EQ(memories->count(), 10);
    // Items count from 0, so item 9 is memory 10, the last one.
    EXPECT_EQ(memories->itemText(9), "10");
}

TEST_F(AlarmsRemoteWindowTest, AMemoryShowsItsOptionsAndAClickReddensTheFrame) {
    Configuration& config = window->Config();
    // The last digit is the offset and the rest the frequency: "1469403" shows as 146940 with Plus
    // chosen.
    config.FreqString[5] = "1469403";
    config.CTCSSMode[5] = "2";
    config.RadioMode[5] = "1";
    // Memory 14 is made entirely empty, to be visited between two looks at memory 5.
    config.FreqString[14] = config.CTCSS[14] = config.CTCSSMode[14] = config.RadioMode[14] = "NONE";
    BringForward(kAlarmsRemoteTab);
    Choose(InAlarms<QComboBox>("OtherMemoryNum"), "5");
    EXPECT_EQ(InAlarms<QLineEdit>("OtherFreqStringSet")->text(), "146940");
    EXPECT_TRUE(InAlarms<QRadioButton>("OtherPlus")->isChecked());
    EXPECT_TRUE(InAlarms<QRadioButton>("OtherDecode")->isChecked());
    EXPECT_TRUE(InAlarms<QRadioButton>("LSBSet")->isChecked());

    ClickOn(InAlarms("OtherMinus"));
    // Only the frame of the changed option turns red; the tone options next to it are untouched.
    EXPECT_TRUE(Red(InAlarms("OffsetFrame")));
    EXPECT_FALSE(Red(InAlarms("PLFrame")));
    EXPECT_EQ(config.AlarmsRemotePending, 0);

    Choose(InAlarms<QComboBox>("OtherMemoryNum"), "14");
    EXPECT_EQ(InAlarms<QLineEdit>("OtherFreqStringSet")->text(), "");
    // No option may stay checked from memory 5, or memory 14 would appear to have settings it
    // lacks.
    for (const char* name : {"OtherMinus", "OtherSimplex", "OtherPlus", "OtherNoPL", "OtherEncode", "OtherDecode",
                             "LSBSet", "USBSet", "CWSet", "FMSet", "AMSet"})
        EXPECT_FALSE(InAlarms<QRadioButton>(name)->isChecked()) << name;
    EXPECT_FALSE(Red(InAlarms("OffsetFrame")));

    // The click on Minus was never applied, but it is kept in the working copy under memory 5 and
    // returns with its red frame.
    Choose(InAlarms<QComboBox>("OtherMemoryNum"), "5");
    EXPECT_TRUE(InAlarms<QRadioButton>("OtherMinus")->isChecked()) << "the working offset";
    EXPECT_TRUE(Red(InAlarms("OffsetFrame")));
}

TEST_F(AlarmsRemoteWindowTest, OnlyAYaesuRadioTakesAModel) {
    BringForward(kAlarmsRemoteTab);
    auto* radio = InAlarms<QComboBox>("RadioType");
    auto* yaesu = InAlarms<QComboBox>("YaesuType");
    EXPECT_FALSE(yaesu->isEnabled());
    EXPECT_EQ(yaesu->currentText(), "Non-Yaesu");
    Choose(radio, "Yaesu");
    EXPECT_TRUE(yaesu->isEnabled());
    // Choosing Yaesu opens the model list without picking a model, so Apply must stop and lead
    // back to the radio type.
    dialogs.ExpectMessage("Yaesu Type", MessageAnswer::Ok, "Yaesu Type required with Radio Type: Yaesu");
    ClickOn(InAlarms("Apply"));
    EXPECT_TRUE(radio->hasFocus());
    EXPECT_NE(window->Config().RadioType, "3");

    // Moving to another make drops the chosen model again, so no Yaesu model can remain beside an
    // Icom radio.
    Choose(yaesu, "FT-817");
    Choose(radio, "Icom");
    EXPECT_FALSE(yaesu->isEnabled());
    EXPECT_EQ(yaesu->currentText(), "Non-Yaesu");
}

TEST_F(AlarmsRemoteWindowTest, ABadFrequencyOnAnotherMemoryStopsApplyThere) {
    BringForward(kAlarmsRemoteTab);
    auto* memories = InAlarms<QComboBox>("OtherMemoryNum");
    Choose(memories, "3");
    auto* frequency = InAlarms<QLineEdit>("OtherFreqStringSet");
    TypeInto(frequency, "");
    dialogs.ExpectMessage("Remote Base Frequency", MessageAnswer::Ok, "Frequency is required");
    // The click must aim at an option that is not yet checked, or the test could not tell a
    // refused click from an accepted one.
    auto* offset = InAlarms<QRadioButton>("OtherSimplex");
    if (offset->isChecked()) offset = InAlarms<QRadioButton>("OtherPlus");
    ClickOn(offset);  // refused: the click that tried to leave does nothing
    ASSERT_TRUE(frequency->hasFocus());
    EXPECT_FALSE(offset->isChecked());
    EXPECT_EQ(window->Config().AlarmsRemotePending, 2) << "the frequency's edit is still the one pending";
    // A memory picked from the list's popup while the box keeps the focus.
    memories->setCurrentIndex(6);
    // Qt sends `activated` only for a choice made by the user, so setting the index in code needs
    // the signal sent by hand. Index 6 is memory 7.
    emit memories->activated(6);
    EXPECT_EQ(frequency->text(), "146520");
    // Two boxes in this order: first the reason, naming the memory since another one is on view,
    // then the notice that nothing was applied.
    dialogs.ExpectMessage("Remote Base Frequency", MessageAnswer::Ok,
                          "Remote Base Memory 3\r\nRemote Base Memory: Frequency is required");
    dialogs.ExpectMessage("APPLY FAIL", MessageAnswer::Ok, "Changes were NOT applied due to errors");
    ClickOn(InAlarms("Apply"));
    EXPECT_EQ(memories->currentText(), "3") << "the memory at fault is shown";
    EXPECT_EQ(frequency->text(), "");
    // The model keeps the old value, its last digit being the offset; the emptied text lives only
    // in the working copy.
    EXPECT_EQ(window->Config().FreqString[3], "1465202");
}

TEST_F(AlarmsRemoteWindowTest, AnInconsistentMemoryIsToldAndApplied) {
    Configuration& config = window->Config();
    // Tone and modes are emptied while the frequency is left alone, which makes memory 15
    // inconsistent.
    config.CTCSS[15] = config.CTCSSMode[15] = config.RadioMode[15] = "NONE";
    BringForward(kAlarmsRemoteTab);
    Choose(InAlarms<QComboBox>("AlarmNumSet"), "2");
    // A real change to another part of the window: the message about memory 15 must not prevent
    // alarm 2 from being applied.
    ClickOn(InAlarms("LogicAlarmEnabled"));
    dialogs.ExpectMessage("Remote Base Error", MessageAnswer::Ok, "memories will not be uploaded to the controller:\r\n15");
    ClickOn(InAlarms("Apply"));
    EXPECT_TRUE(config.AlarmChanged[2]);
    EXPECT_EQ(config.AlarmsRemotePending, -1);
}

TEST_F(AlarmsRemoteWindowTest, CancelChangesAsksAndGoesBack) {
    BringForward(kAlarmsRemoteTab);
    auto* prefix = InAlarms<QLineEdit>("RemoteBasePrefixSet");
    // Read from the window before typing, because cancelling must bring back exactly what was
    // shown.
    const QString before = prefix->text();
    TypeInto(prefix, "123");
    dialogs.ExpectMessage("ALARM/REMOTE BASE CANCEL CHANGES", MessageAnswer::Yes, "Yes to proceed");
    ClickOn(InAlarms("CancelChanges"));
    EXPECT_EQ(prefix->text(), before);
    EXPECT_FALSE(Red(prefix));
    EXPECT_EQ(window->Config().AlarmsRemotePending, -1);
}

TEST_F(AlarmsRemoteWindowTest, OpensQuicklyOnAFullConfiguration) {
    // A separate page and host, so that the measurement covers a window built from nothing and not
    // the one the fixture already has.
    QWidget page;
    EditorHost host{window->Config(), dialogs, {}, {}};
    QElapsedTimer timer;
    timer.start();
    auto* fresh = new Alarms_Remote(host, &page);
    page.show();
    // Lets the pending show and paint events run, so that the time includes drawing and not just
    // construction.
    QApplication::processEvents();
    // Nanoseconds to milliseconds: 25,000,000 ns give 25 ms.
    const double openMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    std::printf("Alarms_Remote window: first show %.2f ms\n", openMs);
    // Shows that the timed window was really filled from the full configuration; an empty one
    // would be quick for the wrong reason.
    EXPECT_EQ(fresh->findChild<QComboBox*>(QStringLiteral("OtherMemoryNum"))->count(), 40);
    // The time is always printed, but it can fail the test only where this constant allows a
    // bound.
    if (kShowTimesBounded) {
        EXPECT_LT(openMs, kFirstShowBoundMs) << "an order of magnitude slower than it should be";
    }
}

}  // namespace
}  // namespace qm740::testing
