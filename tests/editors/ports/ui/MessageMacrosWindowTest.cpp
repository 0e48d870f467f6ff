// The message macro window on the main window, driven through its named
// controls with QtTest's keyboard and mouse: typing and word insertion, the
// quiet "NONE STORED" placeholder, Apply and Cancel, the pages of the clock
// option, and a DVR recording through the real port to the simulator.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "editors/ports/ui/MessageMacros.h"
#include "shell/MainWindowFixture.h"
#include "support/qt/ShowTiming.h"

namespace qm740::testing {
namespace {

// Drives the message macro window through the main window with simulated keys and clicks, and
// compares its boxes, pages and red marks with the pending code and the stored macros. SetUp
// brings the tab forward, so a test starts with the window open. Opening a file unloads the editor
// windows, so a test that does so must bring the tab forward again and look its controls up
// afresh. Answers to dialogs are queued before the click that asks for them. One test prints
// opening times, and the last one sends a recording to a simulated controller.
constexpr int kMessagesTab = 6;

class MessageMacrosWindowTest : public EditorWindowTest {
protected:
    void SetUp() override {
        // The base has to run first, because BringForward works on the window it sets up.
        EditorWindowTest::SetUp();
        BringForward(kMessagesTab);
    }

    // Gives null while the window is not built, which OpensQuickly uses to prove that a load has
    // unloaded it.
    MessageMacros* Messages() const { return qobject_cast<MessageMacros*>(Editor("MessageMacros")); }
    template <typename T = QWidget>
    T* In(const QString& name) const { return Named<T>("MessageMacros", name); }
    // Boxes count from 1 with ten to a page, so box 45 is on page index 4 and box 13 on page index
    // 1.
    QLineEdit* Box(int n) const { return In<QLineEdit>(QStringLiteral("MessageSet(%1)").arg(n)); }
    QTabWidget* Pages() const { return In<QTabWidget>(QStringLiteral("SSTab1")); }

    // The box's page is turned to the front first, since a box on a hidden page cannot take the
    // focus. The page is found through the box's parent, so the boxes must stay direct children of
    // their pages. The explicit setFocus settles the focus whether or not the simulated click did.
    void ClickInto(QLineEdit* box) {
        Pages()->setCurrentIndex(Pages()->indexOf(box->parentWidget()));
        QTest::mouseClick(box, Qt::LeftButton);
        box->setFocus();
    }
    void ClearAndType(QLineEdit* box, const char* text) {
        Pages()->setCurrentIndex(Pages()->indexOf(box->parentWidget()));
        TypeInto(box, QString::fromLatin1(text));
    }
    // The word goes to the box that was in use last, so a test has to enter a box before calling
    // this. If the word is missing, the ASSERT leaves this helper but not the test.
    void DoubleClickWord(const QString& word) {
        auto* list = In<QListWidget>(QStringLiteral("VocabList"));
        const auto found = list->findItems(word, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << word.toStdString();
        list->scrollToItem(found.front());
        const QPoint at = list->visualItemRect(found.front()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Reaches a row by its number, for the separator, whose text is a mere blank.
    void DoubleClickRow(int row) {
        auto* list = In<QListWidget>(QStringLiteral("VocabList"));
        list->scrollToItem(list->item(row));
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Opens a full dat file (with or without the options) in the main window
    // and brings the message macros forward.
    void OpenSite(const char* name, bool optionsOn) {
        // The new file's name replaces the fixture's path, so a later Open(path) would load this
        // file. The load drops the editor windows, which is why the tab is brought forward again.
        path = MakeDat(name, optionsOn);
        Open(path);
        BringForward(kMessagesTab);
    }
};

TEST_F(MessageMacrosWindowTest, MacroFortyFiveTypedAndInsertedAppliesSavesAndOpensAgain) {
    QLineEdit* box = Box(45);
    ClearAndType(box, "hello");
    EXPECT_EQ(box->text(), "HELLO");  // upper-cased as typed
    DoubleClickWord(QStringLiteral("FORTY"));
    // The word went in behind HELLO with one blank between them.
    EXPECT_EQ(box->text(), "HELLO FORTY");
    // Here the focus returns to the box after an insertion, so typing can go on at once.
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(In<QLineEdit>(QStringLiteral("CharCounter"))->text(), "2");
    EXPECT_TRUE(Red(box));
    EXPECT_EQ(window->Config().MessageMacrosPending, 1);

    QTest::mouseClick(In<QPushButton>(QStringLiteral("Apply")), Qt::LeftButton);
    EXPECT_FALSE(Red(box));
    EXPECT_EQ(window->Config().MessageMacro[45], "HELLO FORTY");
    EXPECT_TRUE(window->Config().MessageMacroChanged[45]);
    // The neighbour must stay unflagged, which would catch an index that is off by one.
    EXPECT_FALSE(window->Config().MessageMacroChanged[44]);
    EXPECT_EQ(window->Config().MessageMacrosPending, ProgramState::kNothingPending);

    // Copied after Apply and before the save, so the reloaded configuration is compared with the
    // applied values and not with itself.
    Configuration applied = window->Config();
    ASSERT_TRUE(window->mnuFileSave_Click());
    Open(path);
    EXPECT_EQ(ValueDifferences(applied, window->Config()), "");
    EXPECT_EQ(window->Config().MessageMacro[45], "HELLO FORTY");
    EXPECT_EQ(ReadFileBytes(window->Config().ErrorLogPath).find("*****"), std::string::npos);
}

TEST_F(MessageMacrosWindowTest, PlaceholderGivesWayAndComesBackWithoutPendingEdits) {
    // The marker is written straight into the configuration, then saved and loaded, so the box
    // receives it the way it would from any file.
    window->Config().MessageMacro[13] = "NONE STORED";
    Tabs()->setCurrentIndex(0);
    window->mnuFileSave_Click();
    Open(path);
    Tabs()->setCurrentIndex(kMessagesTab);
    QLineEdit* box = Box(13);
    // The rest of the test depends on the marker being shown, so it stops here if it is not.
    ASSERT_EQ(box->text(), "NONE STORED");
    ClickInto(box);
    // Entering the box empties it, but this is no edit: nothing becomes pending and the stored
    // text is not replaced.
    EXPECT_EQ(box->text(), "");
    EXPECT_EQ(window->Config().MessageMacrosPending, ProgramState::kNothingPending);
    // Another page: the box shows the marker again, black.
    Pages()->setCurrentIndex(0);
    EXPECT_EQ(box->text(), "NONE STORED");
    EXPECT_FALSE(Red(box));
    // Nothing holds the main window's tab strip.
    Tabs()->setCurrentIndex(0);
    EXPECT_EQ(Tabs()->currentIndex(), 0);
    Tabs()->setCurrentIndex(kMessagesTab);

    // Back on its page the focus returns to the box, which gives way again.
    ClickInto(box);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(window->Config().MessageMacrosPending, ProgramState::kNothingPending);
    // The blank separator row inserts nothing; a word replaces the marker.
    DoubleClickRow(236);
    EXPECT_EQ(box->text(), "");
    DoubleClickWord(QStringLiteral("DVR19"));
    // Inserted into an empty box, the word gets a blank behind it, ready for the next one. Only
    // this real content makes the edit pending.
    EXPECT_EQ(box->text(), "DVR19 ");
    EXPECT_EQ(window->Config().MessageMacrosPending, 1);
}

TEST_F(MessageMacrosWindowTest, ApplyShowsTheFirstRefusedBoxOnItsPage) {
    // The vocabulary's recorded tracks end at DVR19, so DVR20 is refused. The box is on page index
    // 1, while page 0 is in front when Apply is clicked.
    ClearAndType(Box(12), "hello dvr20");
    Pages()->setCurrentIndex(0);
    ClearAndType(Box(3), "forty");
    // Two messages are expected in this order: the one that names the refused word, then the one
    // that says the whole Apply failed.
    dialogs.ExpectMessage("Message Macro 12", MessageAnswer::Ok, "'DVR20'")
        .ExpectMessage("APPLY FAIL", MessageAnswer::Ok);
    QTest::mouseClick(In<QPushButton>(QStringLiteral("Apply")), Qt::LeftButton);
    // Apply has turned the page and moved the focus to the refused box, so the user sees what to
    // correct.
    EXPECT_EQ(Pages()->currentIndex(), 1);
    EXPECT_TRUE(Box(12)->hasFocus());
    // FORTY in box 3 is a valid word but must not be stored either: one refused box keeps back the
    // other edits.
    EXPECT_NE(window->Config().MessageMacro[3], "FORTY");

    dialogs.ExpectMessage("MESSAGE MACRO CANCEL CHANGES", MessageAnswer::Yes,
                          "This will cancel all Message Macro changes made since your last Message Macro 'Apply' or "
                          "Message Macro 'Cancel'\r\n\r\nYes to proceed");
    QTest::mouseClick(In<QPushButton>(QStringLiteral("CancelChanges")), Qt::LeftButton);
    // Cancel puts the stored text back in the refused box, without asking for it to be corrected
    // first.
    EXPECT_EQ(Box(12)->text().toStdString(), window->Config().MessageMacro[12]);
    EXPECT_FALSE(Red(Box(12)));
    EXPECT_EQ(window->Config().MessageMacrosPending, ProgramState::kNothingPending);
}

TEST_F(MessageMacrosWindowTest, AHugePasteIsRefusedWhole) {
    QLineEdit* box = Box(45);
    ClearAndType(box, "hello");
    // 10000 characters are far more than a macro holds. The paste must be dropped as a whole and
    // not cut to fit, so the box still reads HELLO.
    QApplication::clipboard()->setText(QString(10000, QLatin1Char('a')));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "HELLO");
    // A paste that fits is taken, upper-cased.
    QApplication::clipboard()->setText(QStringLiteral(" forty"));
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "HELLO FORTY");
}

TEST_F(MessageMacrosWindowTest, WithoutTheClockOptionOnlyFourPagesShow) {
    OpenSite("bare.dat", false);
    QTabWidget* pages = Pages();
    // The pages beyond the fourth are hidden and not removed, so the count stays 7 and the page
    // numbers do not shift.
    ASSERT_EQ(pages->count(), 7);
    for (int page = 0; page < 7; ++page) {
        EXPECT_EQ(pages->isTabVisible(page), page < 4) << page;
        // Each label gives the range of its page: page index 3 reads 31-40, which is the last one
        // visible here.
        EXPECT_EQ(pages->tabText(page).toStdString(), std::to_string(page * 10 + 1) + "-" + std::to_string(page * 10 + 10));
    }
    // Box 41 is the first one past the visible pages. It still exists, but is disabled.
    EXPECT_FALSE(Box(41)->isEnabled());
    auto* tracks = In<QComboBox>(QStringLiteral("DVRTrackSet"));
    ASSERT_EQ(tracks->count(), 19);
    EXPECT_EQ(tracks->itemText(18), "19");
    EXPECT_EQ(tracks->currentIndex(), 0);
}

TEST_F(MessageMacrosWindowTest, ACancelledFileDialogKeepsTheFileChosenBefore) {
    // The second answer, nullopt, stands for a cancelled dialog; the name from the first must
    // survive it.
    dialogs.ExpectOpenFile(std::string("/sounds/first.wav")).ExpectOpenFile(std::nullopt);
    QTest::mouseClick(In<QPushButton>(QStringLiteral("GetFile")), Qt::LeftButton);
    QTest::mouseClick(In<QPushButton>(QStringLiteral("GetFile")), Qt::LeftButton);
    EXPECT_EQ(Messages()->WavFileName(), "/sounds/first.wav");
    int wavDialogs = 0;
    for (const auto& shown : dialogs.Transcript()) {
        // The transcript may hold other dialogs too, so only the ones that open a wav file are
        // counted. Finding two shows that the second click really asked again.
        if (shown.kind != "open" || shown.title != "Open Wav File") continue;
        EXPECT_EQ(shown.text, "Wav Files (*.wav)");
        ++wavDialogs;
    }
    EXPECT_EQ(wavDialogs, 2);
}

TEST_F(MessageMacrosWindowTest, OpensQuickly) {
    QElapsedTimer timer;
    std::vector<qint64> times;
    // SetUp has already built the window, so these rounds measure showing it again. Leaving the
    // tab happens before the timer starts.
    for (int i = 0; i < 21; ++i) {
        Tabs()->setCurrentIndex(0);
        timer.start();
        Tabs()->setCurrentIndex(kMessagesTab);
        QApplication::processEvents();
        times.push_back(timer.nsecsElapsed());
    }
    std::sort(times.begin(), times.end());
    const double median = static_cast<double>(times[times.size() / 2]) / 1e6;
    // A load unloads the editor windows: the next click on the tab builds
    // the window again, as at its first open.
    Tabs()->setCurrentIndex(0);
    Open(path);
    QApplication::processEvents();
    // Without this the figure below could be a mere showing of a window that still exists, and not
    // a build.
    ASSERT_EQ(Messages(), nullptr);
    timer.start();
    Tabs()->setCurrentIndex(kMessagesTab);
    QApplication::processEvents();
    const double first = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    ASSERT_TRUE(Messages() && Messages()->isVisible());
    std::printf("Tab click to MessageMacros: first open %.2f ms, median after %.2f ms\n", first, median);

    // The window alone against the same widgets and layouts built bare.
    QWidget alone;
    auto* aloneLayout = new QVBoxLayout(&alone);
    // The window gets the real configuration and dialogs but empty values for the other two
    // members, so it can be built without the main window around it.
    EditorHost host{window->Config(), dialogs, {}, {}};
    timer.start();
    aloneLayout->addWidget(new MessageMacros(host));
    alone.show();
    QApplication::processEvents();
    const double built = static_cast<double>(timer.nsecsElapsed()) / 1e6;

    QWidget bare;
    // The timer starts before the first layout is made, so building, laying out and showing all
    // count. The widgets end up as children of bare and go with it.
    timer.start();
    auto* row = new QHBoxLayout(&bare);
    auto* left = new QVBoxLayout;
    auto* tabs = new QTabWidget;
    for (int p = 0; p < 7; ++p) {
        auto* pageWidget = new QWidget;
        auto* grid = new QGridLayout(pageWidget);
        for (int b = 0; b < 10; ++b) {
            grid->addWidget(new QLabel(QString::number(p * 10 + b + 1)), b, 0);
            grid->addWidget(new QLineEdit, b, 1);
        }
        tabs->addTab(pageWidget, QStringLiteral("page"));
    }
    left->addWidget(tabs);
    left->addWidget(new QPushButton(QStringLiteral("&Apply")));
    left->addWidget(new QPushButton(QStringLiteral("&Cancel Changes")));
    row->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Vocabulary List")));
    auto* list = new QListWidget;
    // 257 is the row count of the real vocabulary list, so both lists have the same amount to
    // hold.
    for (int r = 0; r < 257; ++r) list->addItem(QStringLiteral("WORD"));
    right->addWidget(list);
    right->addWidget(new QLabel(QStringLiteral("Word Counter")));
    right->addWidget(new QLineEdit);
    right->addWidget(new QLabel(QStringLiteral("(9 Max)")));
    auto* frame = new QGroupBox(QStringLiteral("DVR Wave Record"));
    auto* frameGrid = new QGridLayout(frame);
    frameGrid->addWidget(new QLabel(QStringLiteral("DVR Track")), 0, 0);
    auto* combo = new QComboBox;
    for (int t = 1; t <= 19; ++t) combo->addItem(QString::number(t), t);
    frameGrid->addWidget(combo, 0, 1);
    frameGrid->addWidget(new QPushButton(QStringLiteral("&Load Wav")), 1, 0);
    frameGrid->addWidget(new QPushButton(QStringLiteral("&Send to 740")), 1, 1);
    right->addWidget(frame);
    row->addLayout(right);
    bare.show();
    QApplication::processEvents();
    std::printf("MessageMacros built alone %.2f ms, the same widgets built bare %.2f ms\n", built,
                static_cast<double>(timer.nsecsElapsed()) / 1e6);
    // The limits apply to the first and repeated openings; the figures for the window alone and
    // the bare widgets are just printed.
    if (kShowTimesBounded) {
        EXPECT_LT(first, kFirstShowBoundMs);
        EXPECT_LT(median, kRepeatedShowBoundMs);
    }
}

TEST_F(MessageMacrosWindowTest, SendTo740RecordsThroughTheRealPort) {
    sim::PtyController controller;
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    StartOnController(controller);
    window->show();
    // Loaded after the controller is connected, with the options on; this also builds the message
    // macro window for the new file.
    OpenSite("site.dat", true);
    auto* tracks = In<QComboBox>(QStringLiteral("DVRTrackSet"));
    tracks->setCurrentIndex(11);
    // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the test
    // emits it by hand. Index 11 is track 12.
    emit tracks->activated(11);
    EXPECT_EQ(Messages()->CurrentTrack(), 12);
    // The file dialog belongs to the first click below and the success message to the second.
    dialogs.ExpectOpenFile(std::string("/sounds/track.wav")).ExpectMessage("Success!", MessageAnswer::Ok);
    QTest::mouseClick(In<QPushButton>(QStringLiteral("GetFile")), Qt::LeftButton);
    QTest::mouseClick(In<QPushButton>(QStringLiteral("SendTo740")), Qt::LeftButton);
    // Recording goes on over the port, so the test waits for five transcript lines before reading
    // them. Empty lines are then dropped, which leaves the four compared below.
    ASSERT_TRUE(controller.WaitForLines(5, 5000));
    std::vector<std::string> lines;
    for (const auto& entry : controller.Transcript())
        if (!entry.line.empty()) lines.push_back(entry.line);
    EXPECT_EQ(lines, (std::vector<std::string>{"1*700212", "1*700112", "G", "S"}));
    EXPECT_EQ(audio.files, std::vector<std::string>{"/sounds/track.wav"});
}

}  // namespace
}  // namespace qm740::testing
