// The main window while an operation of its own plays tones with the
// transmitter keyed (Set Clock over the air, started from the toolbar): the
// user's input reaches the window as the window system hands it over, from
// inside a tone. Each input below would open a box, or a menu leading to
// one, and keep the play (and the transmitter) waiting on the user; held,
// it opens nothing and changes nothing, and once the operation is over the
// same input does what it always did.
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QWindow>

#include <ostream>

#include "shell/MainWindowFixture.h"
#include "support/SimSerialPort.h"

namespace qm740::testing {
namespace {

enum class ToneRoadInput { LeaveCheck, TabWithUnappliedEdit, CancelChanges, HelpKey, HelpMenu };

struct ToneRoadCase {
    const char* name;
    ToneRoadInput input;
    const char* box;  // the box the input opens once nothing holds it; null: a menu drops instead
    friend void PrintTo(const ToneRoadCase& c, std::ostream* out) { *out << c.name; }
};

class ToneRoadInputTest : public EditorWindowTest, public ::testing::WithParamInterface<ToneRoadCase> {
protected:
    // The keying port on virtual time: its lines and opening say what keyed.
    SimSerialPort airKeying{clock};
    std::vector<std::pair<std::string, bool>> boxes;  // title, keyed while it showed
    QLineEdit* hang = nullptr;

    void SetUp() override {
        WriteFileBytes(Ini(), "[Main]\r\nComPort=0\r\nDTMFComPort=2\r\nWhichSend=1\r\nTxTemp=300\r\n");
        window = std::make_unique<MVKMain>(
            ShellPlatform{dialogs, clock, clock, launcher, folder, serial, audio, airKeying});
        OpenSite();
        ASSERT_EQ(window->Link().ComPort, 0);
        hang = Named<QLineEdit>("Timers", "HangTimer1(1)");
        dialogs.whileMessageShown = [this](const ScriptedDialogs::Shown& shown) {
            boxes.emplace_back(shown.title, Keyed());
        };
    }
    void TearDown() override {
        dialogs.whileMessageShown = nullptr;
        EditorWindowTest::TearDown();
        window.reset();  // before the keying port it was built on
    }

    bool Keyed() const { return airKeying.IsOpen() || airKeying.Dtr() || airKeying.Rts(); }

    // A click as the window system hands it to the window, in the middle of
    // `control`.
    void ClickInWindow(QWidget* control, QPoint at = {}) {
        if (at.isNull()) at = control->rect().center();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, control->mapTo(window.get(), at));
    }

    void Prepare(ToneRoadInput input) {
        switch (input) {
            case ToneRoadInput::LeaveCheck: TypeInto(hang, "300"); break;  // refused as it is left
            case ToneRoadInput::TabWithUnappliedEdit:
            case ToneRoadInput::CancelChanges: TypeInto(hang, "25"); break;
            case ToneRoadInput::HelpKey: launcher.result = LaunchResult::FileMissing; break;
            case ToneRoadInput::HelpMenu: break;
        }
        QApplication::processEvents();
    }

    void Give(ToneRoadInput input) {
        switch (input) {
            case ToneRoadInput::LeaveCheck: ClickInWindow(Named<QPushButton>("Timers", "Apply")); break;
            case ToneRoadInput::TabWithUnappliedEdit: {
                QTabBar* strip = Tabs()->tabBar();
                ClickInWindow(strip, strip->tabRect(1).center());
                break;
            }
            case ToneRoadInput::CancelChanges: ClickInWindow(Named<QPushButton>("Timers", "CancelChanges")); break;
            case ToneRoadInput::HelpKey: QTest::keyClick(window->windowHandle(), Qt::Key_F1); break;
            case ToneRoadInput::HelpMenu: {
                QMenuBar* bar = window->menuBar();
                ClickInWindow(bar, bar->actionGeometry(Menu("mnuHelp")->menuAction()).center());
                break;
            }
        }
    }

    // What the input, held, left as it was.
    void ExpectUntouched(ToneRoadInput input) {
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu dropped";
        EXPECT_EQ(Tabs()->currentIndex(), 0);
        EXPECT_TRUE(launcher.opened.empty()) << "the help viewer was asked for";
        switch (input) {
            case ToneRoadInput::LeaveCheck:
                EXPECT_EQ(hang->text(), "300");
                EXPECT_EQ(QApplication::focusWidget(), hang) << "the press moved the focus";
                break;
            case ToneRoadInput::TabWithUnappliedEdit:
            case ToneRoadInput::CancelChanges:
                EXPECT_EQ(hang->text(), "25");
                EXPECT_TRUE(Red(hang));
                EXPECT_NE(window->Config().TimersPending, -1);
                break;
            case ToneRoadInput::HelpKey:
            case ToneRoadInput::HelpMenu: break;
        }
    }
};

TEST_P(ToneRoadInputTest, HeldWhileTheToneRoadRunsAndTakenAgainAfter) {
    const ToneRoadCase& c = GetParam();
    Prepare(c.input);
    int plays = 0;
    bool keyedAtInput = false;
    audio.whilePlaying = [&] {
        if (++plays != 1) return;
        keyedAtInput = Keyed();
        ASSERT_TRUE(window->Busy());
        Give(c.input);
        ExpectUntouched(c.input);
    };
    dialogs.ExpectMessage("Done", MessageAnswer::Ok, "Clock and Calendar have been successfully set");
    Action("Toolbar1Button10")->trigger();
    audio.whilePlaying = nullptr;
    ASSERT_TRUE(keyedAtInput) << "the input did not come while the transmitter was keyed";
    EXPECT_EQ(plays, 4) << "the unlock, the date, the time and the lock";
    ASSERT_FALSE(window->Busy());
    ASSERT_FALSE(Keyed());
    EXPECT_EQ(boxes, (std::vector<std::pair<std::string, bool>>{{"Done", false}}));
    ExpectUntouched(c.input);

    // The input was dropped, not kept: nothing comes of it later either.
    QApplication::processEvents();
    EXPECT_EQ(boxes.size(), 1u);

    // The same input again, now that nothing plays, does what it does.
    if (c.box) dialogs.ExpectMessage(c.box, c.input == ToneRoadInput::CancelChanges ? MessageAnswer::No : MessageAnswer::Ok);
    Give(c.input);
    if (c.box) {
        EXPECT_TRUE(dialogs.AllAnswered()) << c.box << " did not show";
    } else {
        QWidget* dropped = QApplication::activePopupWidget();
        EXPECT_EQ(dropped, Menu("mnuHelp"));
        if (dropped) dropped->close();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ToneRoadInputTest,
    ::testing::Values(ToneRoadCase{"LeaveCheck", ToneRoadInput::LeaveCheck, "Port 1: Hang Timer"},
                      ToneRoadCase{"TabWithUnappliedEdit", ToneRoadInput::TabWithUnappliedEdit,
                                   "Unapplied Timer Changes"},
                      ToneRoadCase{"CancelChanges", ToneRoadInput::CancelChanges, "TIMER CANCEL CHANGES"},
                      ToneRoadCase{"HelpKey", ToneRoadInput::HelpKey, "Help"},
                      ToneRoadCase{"HelpMenu", ToneRoadInput::HelpMenu, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The window's close during the tones is refused as the busy guard refuses
// it during any operation: no box, not even the question about unsaved
// changes, and the program goes on; once the operation is over the close
// asks as usual.
TEST_F(ToneRoadInputTest, CloseDuringTheTonesIsRefusedWithoutABox) {
    window->Config().DatSaved = false;
    int plays = 0;
    bool refused = false;
    std::size_t shownAtClose = 0;
    audio.whilePlaying = [&] {
        if (++plays != 2) return;
        ASSERT_TRUE(Keyed());
        shownAtClose = dialogs.Transcript().size();
        refused = !window->close();
        ASSERT_EQ(dialogs.Transcript().size(), shownAtClose + 1);
        EXPECT_EQ(dialogs.Transcript().back().kind, "beep");
    };
    dialogs.ExpectMessage("Done", MessageAnswer::Ok);
    Action("Toolbar1Button10")->trigger();
    audio.whilePlaying = nullptr;
    EXPECT_TRUE(refused);
    EXPECT_EQ(plays, 4) << "the close cut the operation short";
    EXPECT_FALSE(window->ProgramEnded());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(boxes, (std::vector<std::pair<std::string, bool>>{{"Done", false}}));

    dialogs.ExpectMessage("Save Database", MessageAnswer::Cancel);
    EXPECT_FALSE(window->close());
}

}  // namespace
}  // namespace qm740::testing
