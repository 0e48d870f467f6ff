// The ID and courtesy tone windows on the main window, driven through their
// named controls with QtTest's keyboard and mouse.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "editors/ports/CourtesyEditor.h"
#include "editors/ports/ui/Courtesy.h"
#include "editors/ports/ui/ID.h"
#include "shell/MainWindowFixture.h"
#include "support/DtmfDecoder.h"
#include "support/SaveReload.h"
#include "support/qt/ShowTiming.h"

namespace qm740::testing {
namespace {

// Drives the ID and courtesy tone windows inside the main window with simulated clicks and keys,
// and compares what the controls show with the Configuration behind them. The editing tests bring
// a tab forward, type until a pending code is set, and then go through Apply, Cancel Changes or
// Preview; two of them also save, reopen the file and compare the values. A message box has to be
// queued in the fixture's dialogs before the click that raises it. The last test times the opening
// of both windows and prints it beside bare widgets of the same kinds.
constexpr int kCourtesyTab = 1;
// Both tab numbers go to BringForward, and BareWidgets also uses them to choose which window's
// widget counts to build.
constexpr int kIdTab = 5;

class IdCourtesyWindowsTest : public EditorWindowTest {
protected:
    // The editor's name is part of the lookup because both windows have a control called SSTab1.
    // The default type suits controls that are just clicked or asked for visibility.
    template <typename T = QWidget>
    T* InId(const QString& name) const { return Named<T>("ID", name); }
    template <typename T = QWidget>
    T* InCourtesy(const QString& name) const { return Named<T>("Courtesy", name); }

    // Double-clicks the row of the list that shows `text`.
    static void DoubleClickRow(QListWidget* list, const QString& text) {
        // A failing ASSERT returns from this helper alone; the test that called it goes on.
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        // The row has to be scrolled into view first, because the click point is computed from
        // where the row lies in the viewport at that moment.
        list->scrollToItem(found.front());
        const QPoint at = list->visualItemRect(found.front()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // The tab's editor in front and shown (the page shows a window added
    // to it once the events posted meanwhile have run).
    void Show(int tab) {
        // Events have to run before a test looks at visibility or focus, or it would still see the
        // tab as it was before the change.
        BringForward(tab);
        QApplication::processEvents();
    }
    // Tones count from 1 and combo rows from 0, so tone 5 is index 4. At most one of the two loops
    // runs: from tone 5 to tone 2 the index goes from 4 to 1 with three Up keys. The tone must be
    // in the list, since the loop ends only when the index is reached. Arrow keys make the combo
    // report a user's choice, which setCurrentIndex alone does not do through its activated
    // signal.
    void ChooseTone(int tone) {
        auto* chooser = InCourtesy<QComboBox>("CTSet(1)");
        ClickOn(chooser);
        while (chooser->currentIndex() < tone - 1) QTest::keyClick(chooser, Qt::Key_Down);
        while (chooser->currentIndex() > tone - 1) QTest::keyClick(chooser, Qt::Key_Up);
    }
};

TEST_F(IdCourtesyWindowsTest, IdEditsByListApplySaveAndOpenAgain) {
    Show(kIdTab);
    auto* vocab = InId<QListWidget>("VocabList");
    // No ID box focused yet: a double-click puts nothing anywhere.
    DoubleClickRow(vocab, "HELLO");
    EXPECT_EQ(window->Config().IDPending, ProgramState::kNothingPending);

    // Pages count from 0 and the control names count ports from 1, so page 2 holds the boxes
    // ending in (3).
    InId<QTabWidget>("SSTab1")->setCurrentIndex(2);
    auto* voice = InId<QLineEdit>("InitialID2Set(3)");
    TypeInto(voice, "");
    DoubleClickRow(vocab, "GOOD");
    DoubleClickRow(vocab, " ");  // the separator row
    DoubleClickRow(vocab, "EVENING");
    // The separator row adds a second blank between the words. It stays until the box is checked,
    // and the counter below still shows 2 because it counts words.
    EXPECT_EQ(voice->text(), "GOOD  EVENING");
    EXPECT_EQ(InId<QLineEdit>("CharCounter")->text(), "2");
    EXPECT_EQ(window->Config().IDPending, 2);
    // Reaching the list checked nothing; leaving the box for another does.
    ClickOn(voice);
    EXPECT_TRUE(vocab->isEnabled());
    // Typing into the speed box moves the focus out of the voice box. That runs the voice box's
    // check, which reduces the double blank to one and disables the word list.
    auto* speed = InId<QLineEdit>("CWSpeedSet(3)");
    TypeInto(speed, "33");
    EXPECT_EQ(voice->text(), "GOOD EVENING");
    EXPECT_FALSE(vocab->isEnabled()) << "a box that passes lets go of its list";
    auto* extras = InId<QComboBox>("ID1ExtrasSet(3)");
    ClickOn(extras);
    // At index 0 the Up key would change nothing and the combo would not turn red, so the key is
    // chosen to suit the row it starts on.
    QTest::keyClick(extras, extras->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
    // The item data is the mode's code, which is what the configuration stores as text; the row
    // index is not used for the comparison.
    const int mode = extras->currentData().toInt();
    // Red marks an edit that has not been applied yet, so all three controls must lose it after
    // Apply.
    for (QWidget* control : std::vector<QWidget*>{voice, speed, extras}) EXPECT_TRUE(Red(control));

    ClickOn(InId("Apply"));
    for (QWidget* control : std::vector<QWidget*>{voice, speed, extras}) EXPECT_FALSE(Red(control));
    Configuration& config = window->Config();
    EXPECT_EQ(config.IDPending, ProgramState::kNothingPending);
    EXPECT_EQ(config.VoiceID2[3], "GOOD EVENING");
    EXPECT_EQ(config.CWSpeed[3], "33");
    EXPECT_EQ(config.ID1Extras[3], std::to_string(mode));
    // Apply must flag the edited fields of port 3 along with the flags of the whole window.
    EXPECT_TRUE(config.VoiceID2Changed[3] && config.CWSpeedChanged[3] && config.ID1ExtrasChanged[3] &&
                config.IDModified && config.IDExtrasModified);
    // Neighbouring ports and the other voice ID stay unflagged, which would catch a wrong index.
    // DatSaved is false because Apply changes the configuration and not the file.
    EXPECT_FALSE(config.VoiceID2Changed[1] || config.VoiceID1Changed[3] || config.CWSpeedChanged[2] || config.DatSaved);

    // This has to be a copy: config refers to the window's own configuration, and the comparison
    // after the reload needs the values as they stood before it.
    Configuration applied = config;
    ASSERT_TRUE(window->mnuFileSave_Click());
    Open(path);
    EXPECT_EQ(ValueDifferences(applied, window->Config()), "");
    // The file holds values, not flags: the load flags nothing it read well.
    EXPECT_FALSE(window->Config().VoiceID2Changed[3] || window->Config().ID1ExtrasChanged[3]);
    Show(kIdTab);
    EXPECT_EQ(InId<QLineEdit>("InitialID2Set(3)")->text(), "GOOD EVENING");
    EXPECT_EQ(ReadFileBytes(window->Config().ErrorLogPath).find("*****"), std::string::npos);
}

TEST_F(IdCourtesyWindowsTest, TheListFollowsTheBoxAndInsertsOnThePortShown) {
    Show(kIdTab);
    auto* vocab = InId<QListWidget>("VocabList");
    auto* cw = InId<QListWidget>("CwList");
    EXPECT_TRUE(vocab->isVisible());
    EXPECT_FALSE(cw->isVisible());

    // Entering a CW box swaps the word list for the CW list and the word label for the character
    // label; entering a voice box further down swaps the list back.
    auto* cwBox = InId<QLineEdit>("CWID1Set(1)");
    ClickOn(cwBox);
    EXPECT_TRUE(cw->isVisible() && cw->isEnabled());
    EXPECT_FALSE(vocab->isVisible());
    EXPECT_TRUE(InId("CWCharLabel")->isVisible());
    EXPECT_FALSE(InId("WordCharLabel")->isVisible());
    // End puts the cursor behind the stored text, so the inserted SK is appended with a blank
    // before it.
    QTest::keyClick(cwBox, Qt::Key_End);
    DoubleClickRow(cw, "SK");
    EXPECT_EQ(cwBox->text().toStdString(), window->Config().CWID1[1] + " SK");

    auto* pending = InId<QLineEdit>("PendingID2Set(1)");
    TypeInto(pending, "time");
    EXPECT_EQ(pending->text(), "TIME") << "capitals as typed";
    EXPECT_TRUE(vocab->isVisible() && vocab->isEnabled());
    EXPECT_EQ(window->Config().IDPending, kPendingID2PendingCode);
    DoubleClickRow(vocab, "ZULU");
    EXPECT_EQ(pending->text(), "TIME ZULU");
    // The focus stays on the list; the next word goes into the same box of
    // the port whose tab is in front.
    InId<QTabWidget>("SSTab1")->setCurrentIndex(1);
    DoubleClickRow(vocab, "ZULU");
    EXPECT_EQ(pending->text(), "TIME ZULU");
    // Nothing was typed or clicked in port 2's box before, and the word goes in front of its
    // stored text with a blank after it.
    EXPECT_EQ(InId<QLineEdit>("PendingID2Set(2)")->text().toStdString(),
              "ZULU " + window->Config().PendingID2[2]);

    // A paste far beyond any ID is refused at once.
    auto* voice = InId<QLineEdit>("InitialID1Set(2)");
    ClickOn(voice);
    const QString before = voice->text();
    // The clipboard is filled before the timer starts, so the limit covers the key press alone.
    QApplication::clipboard()->setText(QString(10000, QLatin1Char('A')));
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(voice, Qt::Key_V, Qt::ControlModifier);
    EXPECT_LT(timer.elapsed(), 5000) << "a paste that long is refused, not worked through";
    EXPECT_EQ(voice->text(), before);

    // A failing word box keeps the focus; Cancel Changes checks nothing.
    TypeInto(voice, "not a wordlist");
    // The check runs as the focus tries to leave, so its message is queued before the click on the
    // speed box.
    dialogs.ExpectMessage("Voice ID1 Port 2", MessageAnswer::Ok,
                          "Invalid Voice ID contents or contains more than 22 words");
    ClickOn(InId("CWSpeedSet(2)"));
    EXPECT_EQ(QApplication::focusWidget(), voice);
    // Only the cancel question is queued, with no second Voice ID message, so the click must get
    // past the failing box without its check.
    dialogs.ExpectMessage("ID CANCEL CHANGES", MessageAnswer::Yes);
    ClickOn(InId("CancelChanges"));
    ASSERT_TRUE(dialogs.AllAnswered());
    EXPECT_EQ(voice->text().toStdString(), window->Config().VoiceID1[2]);
    EXPECT_EQ(window->Config().IDPending, ProgramState::kNothingPending);
}

TEST_F(IdCourtesyWindowsTest, CourtesyEditApplySaveAndOpenAgain) {
    Show(kCourtesyTab);
    auto* tabs = InCourtesy<QTabWidget>("SSTab1");
    // Port 1 is the only page enabled here, hence the (1) in the control names used below.
    EXPECT_TRUE(tabs->isTabEnabled(0));
    EXPECT_FALSE(tabs->isTabEnabled(1) || tabs->isTabEnabled(2));

    ChooseTone(5);
    auto* tone3 = InCourtesy<QLineEdit>("Tone3Set(1)");
    TypeInto(tone3, "01200");
    auto* delay = InCourtesy<QLineEdit>("Delay2Set(1)");
    ClickOn(delay);  // the tone box's check passes and holds the plain number
    EXPECT_EQ(tone3->text(), "1200");
    EXPECT_TRUE(Red(tone3));
    EXPECT_EQ(window->Config().CourtesyPending, 11);

    // Another tone shows its own values; the edit waits on tone 5.
    ChooseTone(2);
    // One set of boxes serves whichever tone is chosen. The unapplied 1200 is held for tone 5
    // while tone 2 shows its stored value in black, and it comes back red.
    EXPECT_EQ(tone3->text().toStdString(), window->Config().P1Tone3[2]);
    EXPECT_FALSE(Red(tone3));
    ChooseTone(5);
    EXPECT_EQ(tone3->text(), "1200");
    EXPECT_TRUE(Red(tone3));

    ClickOn(InCourtesy("Apply"));
    EXPECT_FALSE(Red(tone3));
    EXPECT_EQ(InCourtesy<QComboBox>("CTSet(1)")->currentText(), "5");
    Configuration& config = window->Config();
    EXPECT_EQ(config.P1Tone3[5], "1200");
    // An edit in Tone3 counts towards segment 2, so that flag is set for tone 5 while segment 1 of
    // tone 5 and segment 2 of tone 2 stay clear.
    EXPECT_TRUE(config.CTSegment2Changed[5] && config.CourtesyModified);
    EXPECT_FALSE(config.CTSegment1Changed[5] || config.CTSegment2Changed[2] || config.DatSaved);
    EXPECT_EQ(config.CourtesyPending, ProgramState::kNothingPending);

    Configuration applied = config;
    ASSERT_TRUE(window->mnuFileSave_Click());
    Open(path);
    EXPECT_EQ(ValueDifferences(applied, window->Config()), "");
    EXPECT_FALSE(window->Config().CTSegment2Changed[5]);
    EXPECT_EQ(ReadFileBytes(window->Config().ErrorLogPath).find("*****"), std::string::npos);
}

TEST_F(IdCourtesyWindowsTest, PreviewPlaysTheShownToneOnceAndChecksOnlyTheFocusedBox) {
    Show(kCourtesyTab);
    ChooseTone(3);
    auto* delay = InCourtesy<QLineEdit>("Delay1Set(1)");
    TypeInto(delay, "5000");
    // 5000 lies outside 0 to 1000, so the check stops the preview and no sound is played.
    dialogs.ExpectMessage("WhichPort 1: Delay1", MessageAnswer::Ok, "Delay invalid, must be between 0 and 1000");
    ClickOn(InCourtesy("Preview"));
    ASSERT_TRUE(dialogs.AllAnswered());
    EXPECT_TRUE(audio.played.empty());

    TypeInto(delay, "0100");
    // Taken after the typing, so a difference from the later copy could come only from the
    // preview.
    const Configuration before = window->Config();
    QElapsedTimer timer;
    timer.start();
    ClickOn(InCourtesy("Preview"));
    ASSERT_EQ(audio.played.size(), 1u);
    std::printf("Courtesy preview: click to image played %.2f ms\n", static_cast<double>(timer.nsecsElapsed()) / 1e6);
    // The check passed and rewrote 0100 as the plain number 100.
    EXPECT_EQ(delay->text(), "100");
    auto* courtesy = qobject_cast<Courtesy*>(Editor("Courtesy"));
    // The expected image is built from the window's own presenter for tone 3, the tone chosen
    // above.
    EXPECT_EQ(audio.played.front(), CourtesyPreviewImage(courtesy->Presenter(), 3));
    EXPECT_TRUE(Red(delay));
    // A preview does not apply anything: the edit is still red and still pending afterwards.
    EXPECT_EQ(window->Config().CourtesyPending, 1);
    Configuration after = window->Config();
    EXPECT_TRUE(after == before) << "the preview leaves the model";
}

// The same kinds and numbers of widgets built bare: what a window cannot be
// faster than.
QWidget* BareWidgets(int tab) {
    // The widget has no parent, so the caller owns it, and deleting it deletes the children. For
    // the ID tab this comes to 3 x 11 + 1 = 34 line edits, 9 combos and 2 lists; for the courtesy
    // tab it is 48 line edits and 3 combos.
    auto* bare = new QWidget;
    auto* tabs = new QTabWidget(bare);
    for (int t = 0; t < 3; ++t) {
        auto* page = new QWidget;
        const int boxes = tab == kIdTab ? 11 : 16;
        for (int b = 0; b < boxes; ++b) new QLineEdit(page);
        for (int c = 0; c < (tab == kIdTab ? 3 : 1); ++c)
            (new QComboBox(page))->addItems(QStringList(tab == kIdTab ? 12 : 10, QStringLiteral("1")));
        tabs->addTab(page, QString::number(t));
    }
    if (tab == kIdTab) {
        for (int l = 0; l < 2; ++l) {
            auto* list = new QListWidget(bare);
            for (int r = 0; r < 257; ++r) list->addItem(QStringLiteral("WORD%1").arg(r));
        }
        new QLineEdit(bare);
    }
    return bare;
}

TEST_F(IdCourtesyWindowsTest, WindowsOpenQuickly) {
    for (const int tab : {kIdTab, kCourtesyTab}) {
        QElapsedTimer timer;
        timer.start();
        BringForward(tab);
        QApplication::processEvents();
        const double first = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        ASSERT_TRUE(Editor(tab == kIdTab ? "ID" : "Courtesy")->isVisible());
        std::vector<qint64> times;
        // With 21 rounds the sorted middle element, index 10, is the median, so a single slow
        // round does not move it much. Going back to tab 0 happens before the timer starts and is
        // not counted.
        for (int i = 0; i < 21; ++i) {
            BringForward(0);
            QApplication::processEvents();
            timer.start();
            BringForward(tab);
            QApplication::processEvents();
            times.push_back(timer.nsecsElapsed());
        }
        std::sort(times.begin(), times.end());
        const double median = static_cast<double>(times[times.size() / 2]) / 1e6;

        timer.start();
        // The timer is already running, so building and showing are both measured. The pointer
        // frees the widgets at the end of each round.
        std::unique_ptr<QWidget> bare(BareWidgets(tab));
        bare->show();
        QApplication::processEvents();
        const double bareMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        std::printf("%s window: tab click to shown first %.2f ms, median after %.2f ms; the same widgets bare %.2f ms\n",
                    tab == kIdTab ? "ID" : "Courtesy", first, median, bareMs);
        // The figures above are the report; the bounds only catch a window
        // that became slow by an order of magnitude, on a loaded machine too.
        if (kShowTimesBounded) {
            EXPECT_LT(first, kFirstShowBoundMs);
            EXPECT_LT(median, kRepeatedShowBoundMs);
        }
    }
}

}  // namespace
}  // namespace qm740::testing
