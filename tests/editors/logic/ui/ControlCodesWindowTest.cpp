// The special codes and autopatch window on the main window, driven through
// its named controls with QtTest's keyboard and mouse.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>

#include "editors/logic/ui/ControlCodes.h"
#include "shell/MainWindowFixture.h"
#include "support/SaveReload.h"
#include "support/qt/ShowTiming.h"

namespace qm740::testing {
namespace {

// Checks how the special codes editor normalises, refuses, applies and cancels entries, with and
// without the autopatch option. A test opens its site through OpenOn, works the controls by name,
// and compares them with window->Config(), which the editor edits. Many checks run when a box
// loses the focus, so the order in which boxes are visited matters. DoApply is called directly
// where the focus must stay in the box. Message boxes are queued in dialogs before the step that
// raises them.
constexpr int kSpecialCodesTab = 9;

class SpecialCodesWindowTest : public EditorWindowTest {
protected:
    void SetUp() override {}  // each test opens the site it needs

    // The ASSERT ends this helper and not the calling test, because a fatal GoogleTest failure
    // returns from the function it is in.
    void OpenOn(bool optionsOn) {
        OpenSite(optionsOn);
        BringForward(kSpecialCodesTab);
        ASSERT_TRUE(Editor("SpecialCodes"));
    }

    template <typename T = QWidget>
    T* Named(const QString& name) const {
        // The base class name is needed: this template hides the one in the fixture, and an
        // unqualified call would look here first.
        return EditorWindowTest::Named<T>("SpecialCodes", name);
    }
    // Chooses the entry of a combo carrying `data`, as a user's choice.
    static void Choose(QComboBox* combo, int data) {
        // The row is found by item data and not by its text, unlike the text-based Choose used in
        // the other window tests.
        const int row = combo->findData(data);
        ASSERT_GE(row, 0) << data;
        combo->setCurrentIndex(row);
        // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is
        // sent by hand to reach handlers that listen for it.
        emit combo->activated(row);
    }
    // The transcript keeps growing during a test, so callers take the count before and after a
    // step and compare the difference.
    std::size_t Beeps() const {
        return static_cast<std::size_t>(std::count_if(dialogs.Transcript().begin(), dialogs.Transcript().end(),
                                                      [](const auto& shown) { return shown.kind == "beep"; }));
    }
};

TEST_F(SpecialCodesWindowTest, EditsApplySaveAndOpenAgain) {
    OpenOn(true);
    auto* test = Named<QLineEdit>("DTMFTestPrefixSet");
    // The letter is typed in lower case to show that it is held as "B3".
    TypeInto(test, "b3");
    EXPECT_EQ(window->Config().SpecialCodesPending, 9);
    auto* rings = Named<QLineEdit>("RingNumberSet");
    TypeInto(rings, "08");  // leaving the pad test prefix: its check passes
    EXPECT_EQ(test->text(), "B3");

    Choose(Named<QComboBox>("AutoDialSlotSet"), 3);
    auto* number = Named<QLineEdit>("AutoDialNumberSet");
    TypeInto(number, "5551234");  // leaves the ring box: "08" is held as "8"
    EXPECT_EQ(rings->text(), "8");

    auto* entry = Named<QLineEdit>("TollRestrictSet");
    const std::size_t beepsBefore = Beeps();
    // The bar is refused as a key while the characters around it are kept: "1900|5" becomes
    // "19005".
    TypeInto(entry, "1900|5");
    EXPECT_EQ(entry->text(), "19005");
    QApplication::clipboard()->setText(QStringLiteral("|"));
    QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(entry->text(), "19005");
    // One beep is for the typed bar and one for the pasted bar.
    EXPECT_EQ(Beeps(), beepsBefore + 2);
    ClickOn(Named("TollAdd"));
    auto* list = Named<QListWidget>("TollRestrictList");
    ASSERT_EQ(list->count(), 1);
    // A row shows the slot padded to three digits, a bar, then the entry. The first slot therefore
    // reads "001 | 19005".
    EXPECT_EQ(list->item(0)->text(), "001 | 19005");
    EXPECT_EQ(entry->text(), "");
    // The added row is not in the configuration until Apply, so the frame is marked as changed.
    EXPECT_TRUE(Red(Named("Frame2")));

    // The two ends are stored as one string of three digits each: 5 and 80 become "005080".
    Choose(Named<QComboBox>("cboMacroSubsetStart"), 5);
    Choose(Named<QComboBox>("cboMacroSubsetEnd"), 80);
    EXPECT_TRUE(Red(Named("cboMacroSubsetStart")));
    for (const char* name : {"DTMFTestPrefixSet", "RingNumberSet", "AutoDialNumberSet"}) EXPECT_TRUE(Red(Named(name))) << name;

    ClickOn(Named("Apply"));
    Configuration& config = window->Config();
    EXPECT_EQ(config.SpecialCodesPending, ProgramState::kNothingPending);
    EXPECT_EQ(config.DTMFTestPrefix, "B3");
    EXPECT_EQ(config.RingNumber, "8");
    EXPECT_EQ(config.AutoDial[3], "5551234");
    EXPECT_EQ(config.TollRestrict[1], "19005");
    EXPECT_EQ(config.MacroSubset, "005080");
    EXPECT_TRUE(config.DTMFTestPrefixChanged && config.RingNumberChanged && config.AutoDialChanged[3] &&
                config.TollRestrictChanged[1] && config.MacroSubsetChanged && config.AutopatchModified);
    EXPECT_FALSE(config.DatSaved);
    EXPECT_FALSE(Red(Named("Frame2")) || Red(Named("cboMacroSubsetStart")) || Red(Named("DTMFTestPrefixSet")));
    // The autodial memories show slot 1 again, as after opening the window.
    EXPECT_EQ(Named<QComboBox>("AutoDialSlotSet")->currentData().toInt(), 1);
    // The box held 5551234 for slot 3 until Apply. It must now follow the slot combo back to slot
    // 1 and show that memory.
    EXPECT_EQ(number->text().toStdString(), config.AutoDial[1]);

    // A copy is taken because Open loads the file into the window's configuration. The reopened
    // values are compared with this copy.
    Configuration applied = config;
    ASSERT_TRUE(window->mnuFileSave_Click());
    Open(path);
    EXPECT_EQ(ValueDifferences(applied, window->Config()), "");
    EXPECT_EQ(ReadFileBytes(window->Config().ErrorLogPath).find("*****"), std::string::npos);
    Tabs()->setCurrentIndex(kSpecialCodesTab);
    // The controls are looked up by name again after the reopen, and the pointers taken before it
    // are not reused.
    EXPECT_EQ(Named<QLineEdit>("DTMFTestPrefixSet")->text(), "B3");
    EXPECT_EQ(Named<QListWidget>("TollRestrictList")->item(0)->text(), "001 | 19005");
    EXPECT_EQ(Named<QComboBox>("cboMacroSubsetEnd")->currentText(), "80");
}

// A failing prefix is met in two ways. Leaving the box by a click raises its own message and the
// click on Apply is lost, so no failure box follows. Calling DoApply with the focus still in the
// box raises the same message and then the failure box. In both cases the focus ends in the prefix
// box and the edit stays pending until the cancel is confirmed.
TEST_F(SpecialCodesWindowTest, ABadPrefixLeftBehindFailsApplyAndTheCancelBoxRestores) {
    OpenOn(true);
    const Configuration before = window->Config();
    auto* prefix = Named<QLineEdit>("DTMFRegenPrefixSet(2)");
    // Seven characters are one more than the six allowed.
    TypeInto(prefix, "1234567");
    // Clicking Apply leaves the box first: its own box, and the click is dropped.
    dialogs.ExpectMessage("User DTMF Prefix", MessageAnswer::Ok, "between 1 and 6 DTMF characters");
    ClickOn(Named("Apply"));
    ASSERT_TRUE(dialogs.AllAnswered());
    EXPECT_EQ(QApplication::focusWidget(), prefix);
    // Apply by its shortcut, the focus still in the box.
    dialogs.ExpectMessage("User DTMF Prefix", MessageAnswer::Ok, "between 1 and 6 DTMF characters")
        .ExpectMessage("APPLY FAIL", MessageAnswer::Ok, "Changes were NOT applied due to errors");
    qobject_cast<SpecialCodes*>(Editor("SpecialCodes"))->DoApply();
    ASSERT_TRUE(dialogs.AllAnswered());
    EXPECT_EQ(QApplication::focusWidget(), prefix);
    EXPECT_EQ(window->Config().SpecialCodesPending, 4);

    dialogs.ExpectMessage("SPECIAL CODES/AUTOPATCH CANCEL CHANGES", MessageAnswer::Yes,
                          "Yes to proceed, No to return to editing without cancelling");
    ClickOn(Named("CancelChanges"));
    EXPECT_EQ(prefix->text().toStdString(), before.DTMFRegenPrefix[2]);
    Configuration after = window->Config();
    EXPECT_EQ(after.SpecialCodesPending, ProgramState::kNothingPending);
    // The pending marker is checked on its own above, then made equal so that the comparison below
    // covers the rest of the configuration.
    after.SpecialCodesPending = before.SpecialCodesPending;
    EXPECT_TRUE(after == before);
}

// No length cap: a long autodial number and a long toll entry are typed in
// whole; a pasted tab is refused with a box naming the slot, and the box
// keeps the focus until it is gone.
TEST_F(SpecialCodesWindowTest, LongEntriesAreTakenAndControlCharactersRefusedWithABox) {
    OpenOn(true);
    const QString longNumber = QStringLiteral("9,,5551234567,,*8901234567890#,,,4321");
    auto* number = Named<QLineEdit>("AutoDialNumberSet");
    TypeInto(number, longNumber);
    EXPECT_EQ(number->text(), longNumber);

    auto* entry = Named<QLineEdit>("TollRestrictSet");
    // A run of 45 equal digits makes any cut in length show up in the comparison.
    const QString longEntry(45, QLatin1Char('7'));
    TypeInto(entry, longEntry);
    EXPECT_EQ(entry->text(), longEntry);
    ClickOn(Named("TollAdd"));
    auto* list = Named<QListWidget>("TollRestrictList");
    ASSERT_GE(list->count(), 1);
    // The row starts with its slot number, so its end is compared and not the whole text.
    EXPECT_TRUE(list->item(list->count() - 1)->text().endsWith(longEntry));

    dialogs.ExpectMessage("AutoDial Slot 1", MessageAnswer::Ok, "control characters");
    QApplication::clipboard()->setText(QStringLiteral("555\t1212"));
    number->setFocus();
    // Selecting all first makes the paste replace the long number, so the box holds just the text
    // with the tab in it.
    QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(dialogs.AllAnswered());
    EXPECT_EQ(QApplication::focusWidget(), number);

    dialogs.ExpectMessage("AutoDial Slot 1", MessageAnswer::Ok, "control characters")
        .ExpectMessage("APPLY FAIL", MessageAnswer::Ok, "Changes were NOT applied due to errors");
    // The refused text is still in the box, so Apply checks it again and fails. The configuration
    // must not receive it.
    qobject_cast<SpecialCodes*>(Editor("SpecialCodes"))->DoApply();
    ASSERT_TRUE(dialogs.AllAnswered());
    EXPECT_NE(window->Config().AutoDial[1], "555\t1212");

    // Replacing the text with a valid number removes the cause of the refusal, and the same Apply
    // now goes through.
    TypeInto(number, longNumber);
    ClickOn(Named("Apply"));
    ASSERT_TRUE(dialogs.AllAnswered());
    EXPECT_EQ(window->Config().AutoDial[1], longNumber.toStdString());
    // The slot is read from the item data of the last row, so the test does not depend on which
    // slot the entry was given.
    EXPECT_EQ(window->Config().TollRestrict[static_cast<std::size_t>(
                  list->item(list->count() - 1)->data(Qt::UserRole).toInt())],
              longEntry.toStdString());
}

// After the message the focus goes to the list, where the user can pick a row to delete.
TEST_F(SpecialCodesWindowTest, DeleteWithoutASelectionSaysSo) {
    OpenOn(true);
    dialogs.ExpectMessage("Toll Restrict", MessageAnswer::Ok, "Nothing was selected for delete");
    ClickOn(Named("TollDelete"));
    EXPECT_EQ(QApplication::focusWidget(), Named("TollRestrictList"));
}

// Without the option the autopatch boxes are blank as well as disabled. The blanks are for
// display: Apply must not write them over the stored values, which the comparison of the whole
// configuration at the end checks.
TEST_F(SpecialCodesWindowTest, WithoutTheAutopatchTheGroupIsDisabledAndShownEmpty) {
    OpenOn(false);
    EXPECT_EQ(Named<QGroupBox>("AutopatchFrame")->title(), "Autopatch Not Installed");
    for (const char* name : {"APHangUpPrefixSet", "APOffHookPrefixSet", "APAutoDialPrefixSet",
                             "APTimerExtendPrefixSet", "AnswerCodeSet", "RingNumberSet", "APTimeOutSet"}) {
        auto* box = Named<QLineEdit>(name);
        EXPECT_FALSE(box->isEnabled()) << name;
        EXPECT_EQ(box->text(), "") << name;
    }
    for (const char* name : {"AutoDialSlotSet", "AutoDialNumberSet", "TollAdd", "TollDelete", "TollRestrictList",
                             "PatchMuteSet", "EnablePatchSet"})
        EXPECT_FALSE(Named(name)->isEnabled()) << name;
    // The toll entry box stays usable although its Add and Delete buttons are disabled.
    EXPECT_TRUE(Named("TollRestrictSet")->isEnabled());
    EXPECT_FALSE(Named("cmdUnlock")->isEnabled() && !window->showUnlockWindow);
    // Without the options the macro choice ends at 90.
    EXPECT_EQ(Named<QComboBox>("cboMacroSubsetEnd")->count(), 90);

    const Configuration before = window->Config();
    ClickOn(Named("Apply"));
    Configuration after = window->Config();
    EXPECT_TRUE(after == before);
}

TEST_F(SpecialCodesWindowTest, OpensQuickly) {
    OpenOn(true);
    QWidget page;
    EditorHost host{window->Config(), dialogs, {}, {}, {}};
    // The timer starts before the editor is constructed, so building its controls is part of the
    // measured time.
    QElapsedTimer timer;
    timer.start();
    auto* fresh = new SpecialCodes(host, &page);
    fresh->show();
    QApplication::processEvents();
    const double first = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    std::printf("SpecialCodes window: first open %.2f ms\n", first);
    EXPECT_FALSE(fresh->findChild<QWidget*>(QStringLiteral("cmdUnlock"))->isEnabled());
    // The limit applies just where the build settings in ShowTiming.h ask for it. Otherwise the
    // time is only printed.
    if (kShowTimesBounded) {
        EXPECT_LT(first, kFirstShowBoundMs);
    }
}

}  // namespace
}  // namespace qm740::testing
