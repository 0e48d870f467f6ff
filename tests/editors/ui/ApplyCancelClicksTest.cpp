// Apply and Cancel Changes on the main window's editors, with real mouse
// clicks and key presses and real modal boxes that take the focus and the
// mouse's release while they are up: a click refused by a field's check
// drops that click only, and a confirmed Cancel Changes leaves nothing
// pending, with the focus back on the control each road leaves it on.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <ostream>

#include "shell/MainWindowFixture.h"
#include "support/qt/ModalBoxes.h"

namespace qm740::testing {
namespace {

constexpr int kTimersTab = 0;
constexpr int kMacrosTab = 2;
constexpr int kAnalogTab = 4;
constexpr int kMessagesTab = 6;
constexpr int kDTMFTab = 7;

class ApplyCancelClicksTest : public EditorWindowTest {
protected:
    void TearDown() override {
        dialogs.whileMessageShown = nullptr;
        EditorWindowTest::TearDown();
    }
    // A click on the tab of page `page` of `tabs`.
    static void ClickTab(QTabWidget* tabs, int page) {
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    }
    // Waits for a late box (an access key clicks its button a moment later)
    // to be answered, and for the window to be active again after it.
    void WaitForBoxes() {
        for (int i = 0; i < 200 && !dialogs.AllAnswered(); ++i) QTest::qWait(10);
        ASSERT_TRUE(dialogs.AllAnswered());
        WaitUntilActive(window.get());
    }
    // Brings an editor forward as a click on its tab does, and lets the
    // window show it.
    void Show(int tab) {
        BringForward(tab);
        QApplication::processEvents();
    }
    int Pending(const char* editor) const {
        const Configuration& config = window->Config();
        const std::string name = editor;
        if (name == "Analog") return config.AnalogPending;
        if (name == "Timers") return config.TimersPending;
        if (name == "Macros") return config.MacrosPending;
        if (name == "DTMF") return config.DTMFPending;
        return config.MessageMacrosPending;
    }
};

// A value refused as the click on Apply left its box, mended, then another
// page of the window chosen: the focus lands on that page's first control,
// or on the one used there last, a list or a check box, and the next click
// on Apply applies.
struct RefusedApplyRoad {
    const char* editor;
    int tab;
    int fieldPage;
    const char* field;
    const char* refused;
    const char* title;
    const char* accepted;
    int otherPage;
    const char* usedOnOtherPage;  // clicked there first, when not null
    friend void PrintTo(const RefusedApplyRoad& road, std::ostream* out) { *out << road.editor; }
};

class RefusedApplyTest : public ApplyCancelClicksTest, public ::testing::WithParamInterface<RefusedApplyRoad> {};

TEST_P(RefusedApplyTest, TheNextClickOnApplyActsWhereverTheFocusLands) {
    const RefusedApplyRoad& road = GetParam();
    // The user lets go of the button while the box is up: the release is
    // the box's.
    ShowModalBoxes(dialogs, window.get(), [](QMessageBox& box) { QTest::mouseRelease(&box, Qt::LeftButton); });
    Show(road.tab);
    auto* pages = Named<QTabWidget>(road.editor, "SSTab1");
    auto* box = Named<QLineEdit>(road.editor, road.field);
    auto* apply = Named<QPushButton>(road.editor, "Apply");
    if (road.usedOnOtherPage) {
        ClickTab(pages, road.otherPage);
        ClickOn(Named(road.editor, road.usedOnOtherPage));
    }
    ClickTab(pages, road.fieldPage);
    TypeInto(box, road.refused);

    dialogs.ExpectMessage(road.title, MessageAnswer::Ok);
    QTest::mousePress(apply, Qt::LeftButton);
    ASSERT_TRUE(dialogs.AllAnswered());
    WaitUntilActive(window.get());
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_FALSE(apply->isDown()) << "the refused press leaves the button up";

    TypeInto(box, road.accepted);
    ClickTab(pages, road.otherPage);
    QApplication::processEvents();
    QWidget* landed = QApplication::focusWidget();
    ASSERT_TRUE(landed && pages->widget(road.otherPage)->isAncestorOf(landed));
    ASSERT_FALSE(qobject_cast<QLineEdit*>(landed)) << "the focus lands where no leave check runs";
    ClickOn(apply);
    EXPECT_EQ(Pending(road.editor), -1) << "landed on " << landed->objectName().toStdString();
    EXPECT_FALSE(Red(box));
    EXPECT_EQ(box->text(), road.accepted);
    // Nothing unapplied holds the file.
    EXPECT_TRUE(window->mnuFileSave_Click());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, RefusedApplyTest,
    ::testing::Values(RefusedApplyRoad{"Analog", kAnalogTab, 8, "VrefSetting", "521", "VREF", "515", 0, nullptr},
                      RefusedApplyRoad{"Timers", kTimersTab, 0, "HangTimer1(1)", "300", "Port 1: Hang Timer", "25", 3,
                                       "FanSelect"}),
    [](const auto& info) { return std::string(info.param.editor); });

// Counts the mouse presses that reach a control, past every filter of the
// application.
class PressesAt : public QObject {
public:
    explicit PressesAt(QWidget* control) { control->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) ++count;
        return false;
    }
};

// Counts the mouse releases the application hands to windows and to
// controls, ahead of every filter installed before it.
class Releases : public QObject {
public:
    Releases() { QApplication::instance()->installEventFilter(this); }
    ~Releases() override { QApplication::instance()->removeEventFilter(this); }
    int toWindows = 0;
    int toControls = 0;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) ++(receiver->isWidgetType() ? toControls : toWindows);
        return false;
    }
};

// A mouse event as the window system hands it over, handled at once and
// ahead of anything it has queued (the window's activation after a box).
void SendMouse(QWidget* control, QEvent::Type type, Qt::MouseButtons held) {
    QWindow* window = control->window()->windowHandle();
    const QPointF at = control->mapTo(control->window(), control->rect().center());
    qt_handleMouseEvent(window, at, window->mapToGlobal(at), held, Qt::LeftButton, type, {},
                        QTest::lastMouseTimestamp += 20);
}

// The user holds the button down on Apply through the refusal's box,
// answers the box with the keyboard and lets go once it has closed: at once,
// while the window system is still giving the activation back to the
// window, or later. The press is dropped, so the button never goes down;
// the release reaches no control at all, since the box, as it opened, made
// the window forget the control that had the press, and a window hands a
// release only to that control (or to one that grabs the mouse). So the
// refusal never sees this release, and a button kept from its press cannot
// stay down waiting for it.
struct HeldButtonRoad {
    const char* name;
    bool releaseBeforeActivation;
    friend void PrintTo(const HeldButtonRoad& road, std::ostream* out) { *out << road.name; }
};

class HeldButtonTest : public ApplyCancelClicksTest, public ::testing::WithParamInterface<HeldButtonRoad> {};

TEST_P(HeldButtonTest, TheReleaseAfterTheBoxDoesNothing) {
    const HeldButtonRoad& road = GetParam();
    ShowModalBoxes(dialogs, window.get());
    Show(kTimersTab);
    auto* hang = Named<QLineEdit>("Timers", "HangTimer1(1)");
    auto* apply = Named<QPushButton>("Timers", "Apply");
    TypeInto(hang, "300");
    PressesAt pressesOnApply(apply);

    dialogs.ExpectMessage("Port 1: Hang Timer", MessageAnswer::Ok);
    SendMouse(apply, QEvent::MouseButtonPress, Qt::LeftButton);
    ASSERT_TRUE(dialogs.AllAnswered()) << "the press set off the check's box";
    if (!road.releaseBeforeActivation) WaitUntilActive(window.get());
    {
        Releases released;
        SendMouse(apply, QEvent::MouseButtonRelease, Qt::NoButton);
        EXPECT_EQ(released.toWindows, 1) << "the window system's release came";
        EXPECT_EQ(released.toControls, 0) << "no control had the press";
    }
    WaitUntilActive(window.get());

    EXPECT_EQ(pressesOnApply.count, 0) << "the refused press is dropped";
    EXPECT_FALSE(apply->isDown());
    EXPECT_EQ(dialogs.Messages().size(), 1u) << "no Apply ran after the refusal";
    EXPECT_EQ(window->Config().TimersPending, 100);
    EXPECT_EQ(hang->text(), "300");
    EXPECT_EQ(QApplication::focusWidget(), hang);

    // Nothing of the refusal is left for the next click.
    TypeInto(hang, "25");
    ClickOn(apply);
    EXPECT_EQ(pressesOnApply.count, 1);
    EXPECT_EQ(window->Config().TimersPending, -1);
}

INSTANTIATE_TEST_SUITE_P(Releases, HeldButtonTest,
                         ::testing::Values(HeldButtonRoad{"BeforeTheWindowIsActiveAgain", true},
                                           HeldButtonRoad{"AfterTheWindowIsActiveAgain", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A confirmed Cancel Changes, chosen with the focus in a box that shows its
// "NONE STORED" placeholder once the working copy is back, leaves nothing
// pending and lets the tab go, however it was chosen.
enum class CancelWay { AccessKey, Keyboard, Mouse };

struct CancelRoad {
    const char* editor;
    int tab;
    const char* box;
    const char* title;
    const char* cancel;
    CancelWay way;
    const char* focusAfter;  // the control the focus comes back to
    friend void PrintTo(const CancelRoad& road, std::ostream* out) {
        *out << road.editor << " way " << static_cast<int>(road.way);
    }
};

class ConfirmedCancelTest : public ApplyCancelClicksTest, public ::testing::WithParamInterface<CancelRoad> {};

TEST_P(ConfirmedCancelTest, LeavesNothingPending) {
    const CancelRoad& road = GetParam();
    ShowModalBoxes(dialogs, window.get());
    Show(road.tab);
    auto* box = Named<QLineEdit>(road.editor, road.box);
    ASSERT_EQ(box->text(), "NONE STORED");
    ClickOn(box);
    EXPECT_EQ(box->text(), "");
    QTest::keyClicks(box, "1");
    EXPECT_TRUE(Red(box));
    EXPECT_NE(Pending(road.editor), -1);

    dialogs.ExpectMessage(road.title, MessageAnswer::Yes);
    auto* cancel = Named<QPushButton>(road.editor, road.cancel);
    switch (road.way) {
        case CancelWay::AccessKey: QTest::keyClick(box, Qt::Key_C, Qt::AltModifier); break;
        case CancelWay::Keyboard:
            cancel->setFocus(Qt::TabFocusReason);
            QTest::keyClick(cancel, Qt::Key_Space);
            break;
        case CancelWay::Mouse: ClickOn(cancel); break;
    }
    WaitForBoxes();
    EXPECT_EQ(Pending(road.editor), -1);
    QWidget* focus = Named(road.editor, road.focusAfter);
    QWidget* landed = QApplication::focusWidget();
    ASSERT_EQ(landed, focus) << "the focus is on " << (landed ? landed->objectName().toStdString() : "nothing");
    const bool inBox = focus == box;
    const bool quiet = std::string(road.editor) == "MessageMacros";
    if (quiet && inBox) {
        EXPECT_EQ(box->text(), "") << "a quiet placeholder gives way to the focus, as ever";
    } else {
        EXPECT_EQ(box->text(), "NONE STORED");
        EXPECT_FALSE(Red(box));
        if (inBox) {
            EXPECT_EQ(box->selectedText(), "NONE STORED") << "typing replaces it";
        }
    }

    Tabs()->setCurrentIndex(road.tab == kTimersTab ? kAnalogTab : kTimersTab);
    EXPECT_NE(Tabs()->currentIndex(), road.tab) << "no unapplied changes hold the tab";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ConfirmedCancelTest,
    ::testing::Values(
        CancelRoad{"Macros", kMacrosTab, "MacroSet(3)", "MACRO CANCEL CHANGES", "CancelChanges", CancelWay::AccessKey,
                   "MacroSet(3)"},
        CancelRoad{"Macros", kMacrosTab, "MacroSet(3)", "MACRO CANCEL CHANGES", "CancelChanges", CancelWay::Keyboard,
                   "CancelChanges"},
        CancelRoad{"Macros", kMacrosTab, "MacroSet(3)", "MACRO CANCEL CHANGES", "CancelChanges", CancelWay::Mouse,
                   "CancelChanges"},
        CancelRoad{"DTMF", kDTMFTab, "DTMFSet(2)", "DTMF CANCEL CHANGES", "Cancel", CancelWay::AccessKey, "DTMFSet(2)"},
        CancelRoad{"MessageMacros", kMessagesTab, "MessageSet(5)", "MESSAGE MACRO CANCEL CHANGES", "CancelChanges",
                   CancelWay::AccessKey, "MessageSet(5)"}),
    [](const auto& info) {
        const char* way = info.param.way == CancelWay::AccessKey  ? "AccessKey"
                          : info.param.way == CancelWay::Keyboard ? "Keyboard"
                                                                  : "Mouse";
        return std::string(info.param.editor) + way;
    });

}  // namespace
}  // namespace qm740::testing
