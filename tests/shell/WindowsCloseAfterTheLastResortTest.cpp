// An error nothing expected leaves a handler that works with a window's
// "working" state held (a send, a play, an upload, a code's check, an
// operation of the main window). The program's last resort catches it at
// the event's boundary, as in the program: the error leaves a click or a
// key delivered through the application, and the box asks the user to save.
// Afterwards every such window closes by each of its ways, and the main
// window, which the modal ones sit over, saves the configuration.
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>

#include <ostream>
#include <sstream>

#include "link/UnexpectedError.h"
#include "link/UpdatePresenter.h"
#include "model/SystemError.h"
#include "platform/qt/GuardedApplication.h"
#include "shell/MainWindowFixture.h"
#include "support/EramEncoder.h"
#include "support/SimSerialPort.h"
#include "support/qt/FramedWindows.h"
#include "support/qt/ModalBoxes.h"

namespace qm740::testing {
namespace {

// No std::exception: no handler on the way takes it for a failure of its
// own (several report those themselves), so it reaches the last resort.
struct UnforeseenFault {};

// The windows the main window shows modally, each with the input whose
// handler fails.
enum class FailingWindow {
    UnlockSend,        // the access-code window's Send over the air
    UnlockLeaveCheck,  // the same window's check of a code the focus leaves
    ManualSend,        // the manual command window's Send
    TouchTonePad,      // a key of the touch-tone pad
    Upload,            // the upload window's complete upload
};

enum class LastResortClose { CloseButton, Escape, WindowManager };

struct FailingWindowCase {
    FailingWindow window;
    LastResortClose close;
    friend void PrintTo(const FailingWindowCase& c, std::ostream* out) {
        static const char* const kWindows[] = {"UnlockSend", "UnlockLeaveCheck", "ManualSend", "TouchTonePad",
                                               "Upload"};
        static const char* const kCloses[] = {"CloseButton", "Escape", "WindowManager"};
        *out << kWindows[static_cast<int>(c.window)] << "_" << kCloses[static_cast<int>(c.close)];
    }
};

// The main window's own operations, under its busy guard: on the controller,
// and the import of a capture with its progress window.
enum class FailingOperation { ToolbarSetClock, SchedulerSetClock, EraseMacros, Import };

struct FailingOperationCase {
    const char* name;
    FailingOperation operation;
    friend void PrintTo(const FailingOperationCase& c, std::ostream* out) { *out << c.name; }
};

// The main window over the air (the keying line on virtual time), a full
// configuration loaded, and the program's error handler set as main() sets
// it.
class LastResortFixture : public EditorWindowTest {
protected:
    SimSerialPort airKeying{clock};
    GuardedApplication* app = nullptr;
    bool faultThrown = false;

    void SetUp() override {
        app = GuardedApplication::Instance();
        ASSERT_NE(app, nullptr) << "the window tests do not run in the program's own application";
        WriteFileBytes(Ini(), "[Main]\r\nComPort=0\r\nDTMFComPort=2\r\nWhichSend=1\r\nTxTemp=300\r\n");
        window = std::make_unique<MVKMain>(
            ShellPlatform{dialogs, clock, clock, launcher, folder, serial, audio, airKeying});
        OpenSite();
        ASSERT_EQ(window->Link().ComPort, 0);
        app->SetErrorHandler([this](const std::string& what) { ReportUnexpectedError(dialogs, what); });
    }
    void TearDown() override {
        if (app != nullptr) app->SetErrorHandler(nullptr);
        audio.whilePlaying = nullptr;
        dialogs.whileMessageShown = nullptr;
        clock.onPump = nullptr;
        EditorWindowTest::TearDown();
        window.reset();  // before the keying port it was built on
    }

    // The first tone that plays fails.
    void FailTheFirstTone() {
        audio.whilePlaying = [this] {
            if (faultThrown) return;
            faultThrown = true;
            throw UnforeseenFault{};
        };
    }
    // The box titled `title` fails while it is up.
    void FailWhileBoxShows(const std::string& title) {
        dialogs.whileMessageShown = [this, title](const ScriptedDialogs::Shown& shown) {
            if (faultThrown || shown.title != title) return;
            faultThrown = true;
            throw UnforeseenFault{};
        };
    }
    void ExpectTheLastResortsBox() {
        dialogs.ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok, "an error of a kind the program does not know");
    }

    // The model changed, then Ctrl+S pressed in the main window as the window
    // system hands it over: the file holds the change.
    void ExpectTheMainWindowSaves() {
        EXPECT_FALSE(window->Busy()) << "the main window stayed busy";
        window->Config().HangTime1[1] = "77";
        window->Config().DatSaved = false;
        window->activateWindow();
        ASSERT_TRUE(WaitUntilActiveWindow(window.get()));
        QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(window->Config().DatSaved) << "Save did not run";
        EXPECT_EQ(LoadIniFile(path).Get("Timers", "HangTime1(1)"), "77");
    }
};

// Whether the window system asked the window to close.
class CloseFromTheWindowSystem : public QObject {
public:
    explicit CloseFromTheWindowSystem(QWidget& window) { window.installEventFilter(this); }
    bool asked = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close && event->spontaneous()) asked = true;
        return false;
    }
};

class FailingWindowTest : public LastResortFixture, public ::testing::WithParamInterface<FailingWindowCase> {
protected:
    static const char* WindowName(FailingWindow window) {
        switch (window) {
            case FailingWindow::UnlockSend:
            case FailingWindow::UnlockLeaveCheck: return "frmUnlock";
            case FailingWindow::ManualSend: return "ManualSendData";
            case FailingWindow::TouchTonePad: return "TTPad";
            case FailingWindow::Upload: break;
        }
        return "Update";
    }
    static const char* CloseButtonName(FailingWindow window) {
        switch (window) {
            case FailingWindow::UnlockSend:
            case FailingWindow::UnlockLeaveCheck: return "cmdClose";
            case FailingWindow::ManualSend: return "Close";
            case FailingWindow::TouchTonePad: return "Exit";
            case FailingWindow::Upload: break;
        }
        return "CloseUpdate";
    }

    // Opens the window as the user does; returns once it has closed.
    void Open(FailingWindow failing) {
        switch (failing) {
            case FailingWindow::UnlockSend:
            case FailingWindow::UnlockLeaveCheck:
                BringForward(9);
                Named<QPushButton>("SpecialCodes", "cmdUnlock")->click();
                break;
            case FailingWindow::ManualSend: Action("MnuManualData")->trigger(); break;
            case FailingWindow::TouchTonePad: Action("MnuTestPad")->trigger(); break;
            case FailingWindow::Upload: Action("Toolbar1Button7")->trigger(); break;
        }
    }

    template <typename T = QWidget>
    static T* In(QDialog& modal, const char* name) {
        T* control = modal.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // The input whose handler fails, with the boxes the window shows first.
    void Fail(FailingWindow failing, QDialog& modal) {
        switch (failing) {
            case FailingWindow::UnlockSend: {
                QLineEdit* port2 = In<QLineEdit>(modal, "NewPortUnlockSet(2)");
                port2->setFocus();
                QTest::keyClicks(port2, QStringLiteral("9876"));
                dialogs.ExpectMessage("UPDATE CONTROLLER", MessageAnswer::Yes);
                FailTheFirstTone();
                ExpectTheLastResortsBox();
                QTest::mouseClick(In<QPushButton>(modal, "cmdSend"), Qt::LeftButton);
                break;
            }
            case FailingWindow::UnlockLeaveCheck: {
                QLineEdit* lock = In<QLineEdit>(modal, "NewLockSet");
                lock->setFocus();
                QTest::keyClicks(lock, QStringLiteral("12345"));
                dialogs.ExpectMessage("Lock Code", MessageAnswer::Ok);
                FailWhileBoxShows("Lock Code");
                ExpectTheLastResortsBox();
                QTest::keyClick(lock, Qt::Key_Tab);
                break;
            }
            case FailingWindow::ManualSend: {
                QLineEdit* box = In<QLineEdit>(modal, "ManualSendData");
                box->setFocus();
                QTest::keyClicks(box, QStringLiteral("12"));
                FailTheFirstTone();
                ExpectTheLastResortsBox();
                QTest::mouseClick(In<QPushButton>(modal, "Send"), Qt::LeftButton);
                break;
            }
            case FailingWindow::TouchTonePad:
                FailTheFirstTone();
                ExpectTheLastResortsBox();
                QTest::mouseClick(In<QPushButton>(modal, "cmdNum(1)"), Qt::LeftButton);
                break;
            case FailingWindow::Upload:
                dialogs.ExpectMessage(CompleteUploadQuestionBox().title, MessageAnswer::Yes);
                FailTheFirstTone();
                ExpectTheLastResortsBox();
                QTest::mouseClick(In<QPushButton>(modal, "Complete"), Qt::LeftButton);
                break;
        }
    }

    // What a close needs first: the access-code window keeps codes typed and
    // not sent until they are cancelled (Close says so and stays).
    void BeforeClose(FailingWindow failing, QDialog& modal) {
        if (failing != FailingWindow::UnlockSend && failing != FailingWindow::UnlockLeaveCheck) return;
        dialogs.ExpectMessage("CANCEL UPDATE", MessageAnswer::Yes);
        QTest::mouseClick(In<QPushButton>(modal, "cmdCancel"), Qt::LeftButton);
    }

    void Close(FailingWindow failing, LastResortClose way, QDialog& modal) {
        switch (way) {
            case LastResortClose::CloseButton:
                QTest::mouseClick(In<QPushButton>(modal, CloseButtonName(failing)), Qt::LeftButton);
                break;
            case LastResortClose::Escape:
                // As the window system hands it over: to the control in
                // focus first, then up to the window.
                QTest::keyClick(modal.windowHandle(), Qt::Key_Escape);
                break;
            case LastResortClose::WindowManager: {
                CloseFromTheWindowSystem close(modal);
                ASSERT_TRUE(AskWindowManagerToClose(modal));
                EXPECT_TRUE(QTest::qWaitFor([&close] { return close.asked; }, kWindowManagerMs))
                    << "the window manager did not pass the close on";
                break;
            }
        }
    }
};

TEST_P(FailingWindowTest, TheWindowClosesAndTheMainWindowSaves) {
    const FailingWindowCase& c = GetParam();
    const char* name = WindowName(c.window);
    bool up = false, closed = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QPointer<QDialog> modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (up || !modal || modal->objectName() != QLatin1String(name)) return;
        up = true;
        watch.stop();
        // A code's check runs when the focus leaves it within the active
        // window.
        EXPECT_TRUE(WaitUntilActiveWindow(modal)) << name << " never became active";
        Fail(c.window, *modal);
        EXPECT_TRUE(faultThrown) << "the handler never failed";
        EXPECT_TRUE(dialogs.AllAnswered()) << "the last resort's box never showed";
        EXPECT_TRUE(modal->isVisible()) << "the window went with the error";
        BeforeClose(c.window, *modal);
        Close(c.window, c.close, *modal);
        closed = !modal || !modal->isVisible();
        // A window that refused the close is taken down here, so that the
        // test goes on to its end.
        if (modal && modal->isVisible()) modal->hide();
    });
    watch.start();
    Open(c.window);
    watch.stop();
    ASSERT_TRUE(up) << name << " never came up";
    EXPECT_TRUE(closed) << name << " did not close after the last resort";
    EXPECT_FALSE(airKeying.IsOpen()) << "the transmitter was left keyed";
    ExpectTheMainWindowSaves();
}

std::vector<FailingWindowCase> EveryWindowAndClose() {
    std::vector<FailingWindowCase> cases;
    for (FailingWindow window : {FailingWindow::UnlockSend, FailingWindow::UnlockLeaveCheck, FailingWindow::ManualSend,
                                 FailingWindow::TouchTonePad, FailingWindow::Upload})
        for (LastResortClose close :
             {LastResortClose::CloseButton, LastResortClose::Escape, LastResortClose::WindowManager})
            cases.push_back({window, close});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryWay, FailingWindowTest, ::testing::ValuesIn(EveryWindowAndClose()),
                         [](const ::testing::TestParamInfo<FailingWindowCase>& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

// The main window's busy guard over an operation of its own that fails
// unexpectedly, and the download's progress window, which is window-modal
// over the main window while an import decodes: the guard ends with the
// handler, the progress window goes with it, and Save runs again.
class FailingOperationTest : public LastResortFixture,
                             public ::testing::WithParamInterface<FailingOperationCase> {
protected:
    // A Linux capture of a whole configuration, to import.
    std::string WriteMainCapture() {
        const Configuration config = FullConfiguration(folder.File("source.dat"));
        std::string text;
        for (const std::string& line : EncodeEramLines(config, true)) text += line + "\n";
        const std::string capture = folder.File("linux.mem");
        WriteFileBytes(capture, text + "Complete\n");
        return capture;
    }
    QWidget* ProgressWindow() const { return window->findChild<QWidget*>(QStringLiteral("ProgressBar")); }

    // The boxes the operation shows before it fails, and the fault.
    void Prepare(FailingOperation operation) {
        switch (operation) {
            case FailingOperation::ToolbarSetClock:
            case FailingOperation::SchedulerSetClock: FailTheFirstTone(); break;
            case FailingOperation::EraseMacros:
                dialogs.ExpectMessage("ERASING ALL MACROS and PORT RESTRICTIONS", MessageAnswer::Yes)
                    .ExpectMessage("ERASE ALL MACROS", MessageAnswer::Yes);
                FailTheFirstTone();
                break;
            case FailingOperation::Import:
                dialogs.ExpectOpenFile(WriteMainCapture());
                // The decoding lets window events run with the progress
                // window up: the fault comes then.
                clock.onPump = [this] {
                    QWidget* progress = ProgressWindow();
                    if (faultThrown || progress == nullptr || !progress->isVisible()) return;
                    faultThrown = true;
                    throw UnforeseenFault{};
                };
                break;
        }
        ExpectTheLastResortsBox();
    }

    // A click in the main window, as the window system hands it over.
    void ClickInWindow(QWidget* control, QPoint at = {}) {
        ASSERT_NE(control, nullptr);
        if (at.isNull()) at = control->rect().center();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, control->mapTo(window.get(), at));
    }

    // The click that starts the operation.
    void Give(FailingOperation operation) {
        switch (operation) {
            case FailingOperation::ToolbarSetClock: {
                auto* toolbar = window->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
                ASSERT_NE(toolbar, nullptr);
                ClickInWindow(toolbar->widgetForAction(Action("Toolbar1Button10")));
                break;
            }
            case FailingOperation::SchedulerSetClock:
                BringForward(3);
                ClickInWindow(Named<QPushButton>("Scheduler", "ClockSet"));
                break;
            case FailingOperation::EraseMacros:
                BringForward(2);
                ClickInWindow(Named<QPushButton>("Macros", "Erase"));
                break;
            case FailingOperation::Import: {
                QMenuBar* bar = window->menuBar();
                QMenu* menu = Menu("mnuQM740");
                ClickInWindow(bar, bar->actionGeometry(menu->menuAction()).center());
                ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(Action("mnuImportLinux")).center());
                break;
            }
        }
    }
};

TEST_P(FailingOperationTest, TheBusyGuardEndsAndTheMainWindowSaves) {
    const FailingOperation operation = GetParam().operation;
    Prepare(operation);
    Give(operation);
    clock.onPump = nullptr;
    EXPECT_TRUE(faultThrown) << "the operation never failed";
    EXPECT_TRUE(dialogs.AllAnswered());
    EXPECT_FALSE(airKeying.IsOpen()) << "the transmitter was left keyed";
    const QWidget* progress = ProgressWindow();
    EXPECT_TRUE(progress == nullptr || !progress->isVisible()) << "the progress window stayed up";
    ExpectTheMainWindowSaves();
}

INSTANTIATE_TEST_SUITE_P(
    EveryOperation, FailingOperationTest,
    ::testing::Values(FailingOperationCase{"ToolbarSetClock", FailingOperation::ToolbarSetClock},
                      FailingOperationCase{"SchedulerSetClock", FailingOperation::SchedulerSetClock},
                      FailingOperationCase{"EraseMacros", FailingOperation::EraseMacros},
                      FailingOperationCase{"Import", FailingOperation::Import}),
    [](const ::testing::TestParamInfo<FailingOperationCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm740::testing
