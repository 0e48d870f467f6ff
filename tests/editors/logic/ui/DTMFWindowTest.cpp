// The DTMF memories window on the main window, driven through its named
// controls with QtTest's keyboard and mouse: typing, the character list's
// insertion at the caret, the terminator boxes, Apply, save and reopen.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

#include "editors/logic/ui/DTMF.h"
#include "shell/MainWindowFixture.h"

namespace qm740::testing {
namespace {

// Checks how the DTMF editor spaces, counts, checks and stores its memories. Text is tidied when a
// box is left or applied, so a box may show one form while the configuration still holds another.
// The list of digits writes into the memory box entered last, which makes the order of clicks part
// of each such test. Results are read from window->Config(), shared with the editor, where
// DTMFPending is -1 when no edit waits. Message boxes are queued in dialogs before the action that
// raises them.
constexpr int kDTMFTab = 7;

class DTMFWindowTest : public EditorWindowTest {
protected:
    template <typename T = QWidget>
    T* In(const QString& name) const { return Named<T>("DTMF", name); }
    // The number in the control name is the memory number itself and matches the index into
    // Config().DTMF: 2 gives DTMFSet(2).
    QLineEdit* MemoryBox(int n) const { return In<QLineEdit>(QStringLiteral("DTMFSet(%1)").arg(n)); }

    void DoubleClickDigit(const QString& digit) {
        auto* list = In<QListWidget>("DTMFList");
        // An exact match is required, and the count of one guards the front() call below.
        const auto found = list->findItems(digit, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << digit.toStdString();
        QListWidgetItem* item = found.front();
        // visualItemRect gives viewport coordinates, so the clicks go to the viewport and not to
        // the list widget.
        const QPoint at = list->visualItemRect(item).center();
        // A real double click begins with a single press and release, so that is sent first.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(DTMFWindowTest, AMemoryTypedAppliesSavesAndOpensAgain) {
    BringForward(kDTMFTab);
    auto* memory2 = MemoryBox(2);
    EXPECT_EQ(memory2->text(), "NONE STORED");
    QTest::mouseClick(memory2, Qt::LeftButton);
    EXPECT_EQ(memory2->text(), "") << "entering an empty memory empties its box";
    QTest::keyClicks(memory2, "1");
    EXPECT_EQ(In<QLineEdit>("DigitCounter")->text(), "1");
    // The counter expects characters separated by spaces. "1" counts as 1, the unspaced "12*A"
    // counts as 0, and after the box is left "1 2 * A" counts as 4.
    QTest::keyClicks(memory2, "2*a");
    EXPECT_EQ(In<QLineEdit>("DigitCounter")->text(), "0") << "\"12*A\" is no one character";
    EXPECT_TRUE(Red(memory2));
    EXPECT_EQ(window->Config().DTMFPending, 1);

    QTest::mouseClick(MemoryBox(5), Qt::LeftButton);  // leaving spaces it out
    EXPECT_EQ(memory2->text(), "1 2 * A");
    QTest::mouseClick(memory2, Qt::LeftButton);
    EXPECT_EQ(In<QLineEdit>("DigitCounter")->text(), "4");
    // Typing here moves the focus out of memory 2, and the pending marker goes from 1 to 2 with
    // the duration edit.
    TypeInto(In<QLineEdit>("DTMFDurSet"), "80");
    EXPECT_EQ(window->Config().DTMFPending, 2);
    ClickOn(In("Apply"));
    EXPECT_EQ(window->Config().DTMFPending, -1);
    EXPECT_FALSE(Red(memory2));
    EXPECT_EQ(MemoryBox(5)->text(), "NONE STORED") << "left empty, it holds nothing again";

    Configuration& config = window->Config();
    EXPECT_EQ(config.DTMF[2], "1 2 * A");
    EXPECT_EQ(config.DTMFDur, "80");
    EXPECT_TRUE(config.DTMFChanged[2] && config.DTMFDurChanged && config.DTMFModified);
    // Memory 5 was entered and emptied on screen but given no value, so it must not be flagged as
    // changed.
    EXPECT_FALSE(config.DTMFChanged[5] || config.DatSaved);

    ASSERT_TRUE(window->mnuFileSave_Click());
    Open(path);
    // The spaced form is what goes through the file, not the characters as they were typed.
    EXPECT_EQ(window->Config().DTMF[2], "1 2 * A");
    EXPECT_EQ(window->Config().DTMFDur, "80");
    EXPECT_EQ(ReadFileBytes(window->Config().ErrorLogPath).find("*****"), std::string::npos);
}

TEST_F(DTMFWindowTest, TheListInsertsAtTheCaretOfTheMemoryLastEntered) {
    BringForward(kDTMFTab);
    auto* memory3 = MemoryBox(3);
    ASSERT_EQ(memory3->text(), "1 2 3 A");
    QTest::mouseClick(memory3, Qt::LeftButton);
    // Position 3 counts the space: "1", " " and "2" lie before the caret.
    memory3->setCursorPosition(3);  // after "1 2"
    DoubleClickDigit("#");
    // The list inserts the digit with a space on both sides. Together with the space already after
    // the caret this gives two in a row, which the counter ignores: it still finds 5 characters.
    EXPECT_EQ(memory3->text(), "1 2 #  3 A") << "tidied when it is checked";
    EXPECT_EQ(In<QLineEdit>("DigitCounter")->text(), "5");
    QTest::mouseClick(MemoryBox(6), Qt::LeftButton);
    EXPECT_EQ(In<QLineEdit>("DigitCounter")->text(), "0") << "memory 6 is empty";

    // Memory 6 is now the target: at the end of its empty box.
    DoubleClickDigit("0");
    // At the start of an empty box no leading space is added. The trailing one is removed on
    // Apply, which stores "0".
    EXPECT_EQ(MemoryBox(6)->text(), "0 ");
    EXPECT_EQ(window->Config().DTMFPending, 1);
    ClickOn(In("Apply"));
    EXPECT_EQ(memory3->text(), "1 2 # 3 A");
    EXPECT_EQ(window->Config().DTMF[3], "1 2 # 3 A");
    EXPECT_EQ(window->Config().DTMF[6], "0");
}

// The two digits are treated differently. The present terminator D in a memory gives a warning
// once, after which the box can be left. The new terminator C is an error that repeats, keeps the
// focus and stops Apply.
TEST_F(DTMFWindowTest, TheTerminatorWarnsAndTheNewTerminatorRefuses) {
    BringForward(kDTMFTab);
    // The rest of the test rests on these two letters in the opened file, so it stops here if they
    // differ.
    ASSERT_EQ(window->Config().Terminator, "D");
    ASSERT_EQ(window->Config().NewTerminator, "C");
    auto* memory8 = MemoryBox(8);
    TypeInto(memory8, "1d");
    dialogs.ExpectMessage("DTMF Strings", MessageAnswer::Ok, "presently defined as your DTMF Terminator ('D')");
    QTest::mouseClick(MemoryBox(9), Qt::LeftButton);
    ASSERT_TRUE(dialogs.AllAnswered());
    EXPECT_TRUE(memory8->hasFocus()) << "the warning brings the user back";
    EXPECT_EQ(memory8->text(), "1 D");
    QTest::mouseClick(MemoryBox(9), Qt::LeftButton);  // said once: the box lets go
    EXPECT_TRUE(MemoryBox(9)->hasFocus());

    // The new text replaces "1 D", so just the check for C is left to fail.
    TypeInto(memory8, "5c");
    dialogs.ExpectMessage("DTMF Memory 8", MessageAnswer::Ok, "as your new Terminator Digit ('C')");
    ClickOn(In("Apply"));
    ASSERT_TRUE(dialogs.AllAnswered());
    EXPECT_TRUE(memory8->hasFocus());
    EXPECT_EQ(window->Config().DTMF[8], "NONE STORED") << "the click on Apply that left the box did nothing";

    dialogs.ExpectMessage("DTMF Memory 8", MessageAnswer::Ok, "as your new Terminator Digit ('C')")
        .ExpectMessage("APPLY FAIL", MessageAnswer::Ok, "Changes were NOT applied due to errors");
    // DoApply does not move the focus first, so the memory's own message is followed by the
    // general failure box.
    qobject_cast<DTMF*>(Editor("DTMF"))->DoApply();
    EXPECT_EQ(window->Config().DTMF[8], "NONE STORED");
    EXPECT_EQ(window->Config().DTMFPending, 1);
}

// The box is never left, so Apply itself has to space the text and check it. D is a warning and
// not an error: one message appears, no failure box follows, and "9 D" is stored.
TEST_F(DTMFWindowTest, ApplyWarnsOfTheTerminatorInAMemoryNeverLeftAndApplies) {
    BringForward(kDTMFTab);
    auto* memory10 = MemoryBox(10);
    TypeInto(memory10, "9d");
    dialogs.ExpectMessage("DTMF Strings", MessageAnswer::Ok, "Change the Terminator before trying to upload");
    qobject_cast<DTMF*>(Editor("DTMF"))->DoApply();
    ASSERT_TRUE(dialogs.AllAnswered());
    EXPECT_EQ(window->Config().DTMF[10], "9 D");
    EXPECT_TRUE(window->Config().DTMFChanged[10]);
    EXPECT_EQ(memory10->text(), "9 D");
    EXPECT_EQ(window->Config().DTMFPending, -1);
}

TEST_F(DTMFWindowTest, DigitsOnlyParametersAndCancelChanges) {
    BringForward(kDTMFTab);
    auto* delay = In<QLineEdit>("DTMFDelaySet");
    const QString before = delay->text();
    TypeInto(delay, "2x5");
    EXPECT_EQ(delay->text(), "25") << "the box takes digits only";
    // 256 is one over the upper limit of 255. It is made of digits, so the box accepts it and the
    // range check on leaving refuses it.
    TypeInto(delay, "256");
    dialogs.ExpectMessage("DTMF Paramters: Delay", MessageAnswer::Ok,
                          "DTMF Paramaters: Delay is invalid.  Must be integer number between 1 and 255");
    QTest::mouseClick(MemoryBox(1), Qt::LeftButton);
    ASSERT_TRUE(dialogs.AllAnswered());
    EXPECT_TRUE(delay->hasFocus());

    // Answering No must leave the text, the red mark and the pending marker as they were. The
    // second round answers Yes and restores the value read at the start.
    dialogs.ExpectMessage("DTMF CANCEL CHANGES", MessageAnswer::No,
                          "This will cancel all DTMF changes made since your last DTMF 'Apply' or DTMF 'Cancel "
                          "Changes'\r\n\r\nYes to proceed, No to return to editing without cancelling");
    ClickOn(In("Cancel"));
    EXPECT_EQ(delay->text(), "256");
    EXPECT_TRUE(Red(delay));
    EXPECT_EQ(window->Config().DTMFPending, 3);
    dialogs.ExpectMessage("DTMF CANCEL CHANGES", MessageAnswer::Yes);
    ClickOn(In("Cancel"));
    EXPECT_EQ(delay->text(), before);
    EXPECT_FALSE(Red(delay));
    EXPECT_EQ(window->Config().DTMFPending, -1);
}

// A second file made without the options replaces the one the fixture opened. Tabs 1 and 2 are
// hidden and not removed, so their titles and the box for memory 50 can still be reached.
TEST_F(DTMFWindowTest, WithoutTheClockOptionOnlyTheFirstTabShows) {
    std::string plain = MakeDat("plain.dat", false);
    Open(plain);
    BringForward(kDTMFTab);
    auto* tabs = In<QTabWidget>("SSTab1");
    EXPECT_TRUE(tabs->isTabVisible(0));
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_FALSE(tabs->isTabVisible(2));
    EXPECT_EQ(tabs->tabText(1), "21 -40");
    EXPECT_EQ(tabs->tabText(2), "41-50");
    EXPECT_TRUE(MemoryBox(50)) << "every box exists, hidden";
}

TEST_F(DTMFWindowTest, OpensQuickly) {
    QWidget page;
    EditorHost host{window->Config(), dialogs, {}, {}};
    QElapsedTimer timer;
    // Construction, first show and event handling are timed together. The figure is printed, and
    // the test itself requires just that the window is visible.
    timer.start();
    auto* fresh = new DTMF(host, &page);
    page.show();
    QApplication::processEvents();
    const double openMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    std::printf("DTMF window: first show %.2f ms\n", openMs);
    EXPECT_TRUE(fresh->isVisible());
}

}  // namespace
}  // namespace qm740::testing
