// The analog meters window on the main window, driven through its named
// controls with QtTest's keyboard and mouse: a channel's calibration, the
// trip value's minus sign, the reference voltage, Apply, save and reopen.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

#include "editors/logic/ui/Analog.h"
#include "shell/MainWindowFixture.h"

namespace qm740::testing {
namespace {

// Checks that edits made in the analog editor reach the configuration and that bad entries are
// held back. The first three tests bring the tab forward, find controls by name, type or click,
// then compare the widgets with window->Config(), the state they share with the editor. Expected
// message boxes are queued in dialogs before the action that raises them. AnalogPending is -1 when
// no edit is waiting, and both a successful Apply and a confirmed cancel must bring it back there.
// The last test times a separately built window.
constexpr int kAnalogTab = 4;
// Tab indexes start at 0, so this is the last of the nine tabs and index 2 is channel 3.
constexpr int kReferenceTab = 8;

class AnalogWindowTest : public EditorWindowTest {
protected:
    template <typename T = QWidget>
    T* In(const QString& name) const { return Named<T>("Analog", name); }
    QTabWidget* ChannelTabs() const { return In<QTabWidget>("SSTab1"); }
};

TEST_F(AnalogWindowTest, ChannelThreeTripValueAndReferenceApplySaveAndOpenAgain) {
    BringForward(kAnalogTab);
    auto* tabs = ChannelTabs();
    ASSERT_EQ(tabs->count(), 9);
    EXPECT_EQ(tabs->tabText(2), "Ch 3");
    EXPECT_EQ(tabs->tabText(kReferenceTab), "Reference / Meter Alarms");

    // Meter 3's high value typed over its bound, then the last tab brought
    // forward: Apply checks meter 3's box and goes back to it.
    tabs->setCurrentIndex(2);
    auto* meterHigh3 = In<QLineEdit>("MeterHighSetting(3)");
    // 32768 is the smallest number over the bound of 32767, so the limit itself is what gets
    // tested.
    TypeInto(meterHigh3, "32768");
    EXPECT_EQ(window->Config().AnalogPending, 4);
    tabs->setCurrentIndex(kReferenceTab);
    // The field's own message has to come before the general failure box, so the two are queued in
    // that order.
    dialogs.ExpectMessage("Meter High", MessageAnswer::Ok, "Meter High invalid, must be between 0 and 32767")
        .ExpectMessage("APPLY FAIL", MessageAnswer::Ok, "Changes were NOT applied due to errors");
    ClickOn(In("Apply"));
    ASSERT_TRUE(dialogs.AllAnswered());
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_TRUE(meterHigh3->hasFocus());
    TypeInto(meterHigh3, "300");
    Choose(In<QComboBox>("MeterType(3)"), "Amps");

    tabs->setCurrentIndex(kReferenceTab);
    // The alarm controls show one alarm at a time. Picking 2 here is what sends the trip value
    // below to MeterSetPoint[2].
    Choose(In<QComboBox>("MeterAlarmNumSet"), "2");
    auto* trip = In<QLineEdit>("MeterSetPointSet");
    TypeInto(trip, "-150");
    EXPECT_EQ(trip->text(), "A150") << "a minus sign is entered as A";
    EXPECT_EQ(window->Config().AnalogPending, 6);
    auto* vref = In<QLineEdit>("VrefSetting");
    // 510 lies inside the 0 to 520 range for VREF, so the red mark means an edit not yet applied,
    // and Apply clears it.
    TypeInto(vref, "510");
    EXPECT_TRUE(Red(vref));
    ClickOn(In("Apply"));
    EXPECT_EQ(window->Config().AnalogPending, -1);
    EXPECT_FALSE(Red(vref));
    EXPECT_EQ(In<QComboBox>("MeterAlarmNumSet")->currentText(), "2") << "Apply keeps the alarm shown";
    EXPECT_EQ(trip->text(), "A150");

    Configuration& config = window->Config();
    EXPECT_EQ(config.MeterHigh[3], "300");
    // The unit is stored as the number of the chosen entry in string form: "Amps" becomes "2".
    EXPECT_EQ(config.Meter[3], "2");
    EXPECT_EQ(config.MeterSetPoint[2], "A150");
    EXPECT_EQ(config.Vref, "510");
    // The edits were to meter 3, alarm 2 and VREF. Index 9 of MeterChanged is expected to be set
    // along with index 3.
    EXPECT_TRUE(config.MeterChanged[3] && config.MeterChanged[9] && config.MeterAlarmChanged[2] &&
                config.AnalogModified);
    // Neighbours that were not edited must stay unflagged, and Apply alone changes the
    // configuration in memory without counting as a save.
    EXPECT_FALSE(config.MeterChanged[4] || config.MeterAlarmChanged[1] || config.DatSaved);

    ASSERT_TRUE(window->mnuFileSave_Click());
    Open(path);
    EXPECT_EQ(window->Config().MeterHigh[3], "300");
    EXPECT_EQ(window->Config().Meter[3], "2");
    EXPECT_EQ(window->Config().MeterSetPoint[2], "A150");
    EXPECT_EQ(window->Config().Vref, "510");
    EXPECT_EQ(ReadFileBytes(window->Config().ErrorLogPath).find("*****"), std::string::npos);
}

// Both values are set before the tab comes forward, so the editor has them when it fills its
// boxes. Alarm 1 selects meter 3. Alarm 2 holds "NONE", which matches no entry, so the combo must
// be cleared or it would go on showing 3. Merely looking at another alarm must not count as an
// edit.
TEST_F(AnalogWindowTest, AnAlarmWhoseValueHasNoEntryShowsNoSelection) {
    window->Config().MeterNum[2] = "NONE";
    window->Config().MeterNum[1] = "3";
    BringForward(kAnalogTab);
    ChannelTabs()->setCurrentIndex(kReferenceTab);
    auto* meter = In<QComboBox>("MeterNumSet");
    EXPECT_EQ(meter->currentText(), "3");
    Choose(In<QComboBox>("MeterAlarmNumSet"), "2");
    EXPECT_EQ(meter->currentIndex(), -1) << "not alarm 1's meter";
    EXPECT_EQ(window->Config().AnalogPending, -1);
}

TEST_F(AnalogWindowTest, DigitsOnlyReferenceAndCancelChanges) {
    BringForward(kAnalogTab);
    ChannelTabs()->setCurrentIndex(kReferenceTab);
    auto* vref = In<QLineEdit>("VrefSetting");
    const QString before = vref->text();
    // The x is dropped as it is typed, which leaves 521, one over the upper limit.
    TypeInto(vref, "5x21");
    EXPECT_EQ(vref->text(), "521");
    dialogs.ExpectMessage("VREF", MessageAnswer::Ok, "VREF invalid, must be between 0 and 520");
    // Clicking another box makes VREF lose the focus, which triggers its range check. The refusal
    // then hands the focus back.
    QTest::mouseClick(In("MeterSetPointSet"), Qt::LeftButton);
    ASSERT_TRUE(dialogs.AllAnswered());
    EXPECT_TRUE(vref->hasFocus());

    dialogs.ExpectMessage("ANALOG CANCEL CHANGES", MessageAnswer::Yes,
                          "This will cancel all Analog changes made since your last Analog 'Apply' or Analog 'Cancel "
                          "Changes'\r\n\r\nYes to proceed, No to return to editing without cancelling");
    ClickOn(In("CancelChanges"));
    EXPECT_EQ(vref->text(), before);
    EXPECT_FALSE(Red(vref));
    EXPECT_EQ(window->Config().AnalogPending, -1);
}

TEST_F(AnalogWindowTest, OpensQuickly) {
    // The page is the parent of the new editor, so Qt deletes the editor along with it.
    QWidget page;
    EditorHost host{window->Config(), dialogs, {}, {}};
    QElapsedTimer timer;
    // The clock covers construction, the first show and the events that follow. The time is
    // printed and not held to a limit.
    timer.start();
    auto* fresh = new Analog(host, &page);
    page.show();
    QApplication::processEvents();
    const double openMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    std::printf("Analog window: first show %.2f ms\n", openMs);
    EXPECT_TRUE(fresh->isVisible());
}

}  // namespace
}  // namespace qm740::testing
