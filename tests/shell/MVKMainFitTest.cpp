// Every editor fits a small laptop screen at every common desktop font: the
// main window's room on a 1366x768 screen, every control reachable, Apply and
// Cancel Changes in view, every tab caption whole.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <tuple>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QProcess>
#include <QDebug>
#include <QWindow>

#include "platform/qt/WindowPlacement.h"
#include "shell/MainWindowFixture.h"
#include "shell/core/EditorTabs.h"
#include "support/TestData.h"
#include "support/qt/FontScope.h"
#include "support/qt/FramedWindows.h"

namespace qm740::testing {
namespace {

// The inside of the main window on a 1366x768 screen: a 40-pixel taskbar,
// a 31-pixel title bar and 8-pixel frame borders (sides and bottom) leave
// 1350x689; one pixel of that is kept as slack.
constexpr QSize kBudget(1350, 688);

// The window's frame as the window manager draws it (none on a platform
// without one).
QSize FrameExtra(const QWidget& window) { return FrameOf(window).size() - window.geometry().size(); }

// The most the window's inside can take on its screen: the budget, or less
// where the screen has less room for the window and its frame (a desktop
// that scales its text gives the program fewer, larger pixels).
QSize Room(const QWidget& window) {
    return kBudget.boundedTo(window.screen()->availableGeometry().size() - FrameExtra(window));
}

void Settle() {
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
}

// The part of `widget` not cut off by any of its parents up to `window`, in
// the window's coordinates; the whole of it when nothing cuts it.
QRect VisiblePart(const QWidget* widget, const QWidget* window) {
    QRect part(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        part &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
        if (w == window) break;
    }
    return part;
}

bool FullyInView(const QWidget* widget, const QWidget* window) {
    return widget->isVisible() && VisiblePart(widget, window) == QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// The button of `editor` that reads `caption` (its access key aside).
QPushButton* ButtonOf(const QWidget* editor, const QString& caption) {
    for (auto* button : editor->findChildren<QPushButton*>())
        if (button->text().remove(QLatin1Char('&')) == caption) return button;
    return nullptr;
}

// The desktop fonts the editors are tried at: Qt's own default, and the
// 10 and 11 pt that desktops commonly set, and one more.
constexpr int kPointSizes[] = {9, 10, 11, 12};

QScrollArea* BodyArea(const QWidget* editor) { return editor->findChild<QScrollArea*>(QStringLiteral("BodyScrollArea")); }

bool Scrolls(const QScrollArea* area) {
    return area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible();
}

// The controls a user edits, as far as they show on the pages in front.
QList<QWidget*> ReachableControls(const QWidget* editor) {
    QList<QWidget*> controls;
    for (QWidget* w : editor->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QAbstractButton*>(w) || qobject_cast<QListWidget*>(w);
        if (control && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) controls.push_back(w);
    }
    return controls;
}

// The main window made at a font, with the editor of one tab in front.
class EditorAtFontTest : public EditorWindowTest {
protected:
    void SetUp() override {
        font_.emplace(PointSize());
        EditorWindowTest::SetUp();
        // Under a window manager the frame comes a moment after the window
        // shows; the room is measured with it.
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !FrameExtra(*window).isNull(); }, 5000))
                << "the window manager gave the window no frame";
        }
        BringForward(Tab());
        Settle();
        ASSERT_TRUE(Front());
    }
    void TearDown() override {
        EditorWindowTest::TearDown();
        window.reset();
        font_.reset();
    }
    virtual int Tab() const = 0;
    virtual int PointSize() const = 0;
    QWidget* Front() const {
        return Editor(std::string(EditorTabs()[static_cast<std::size_t>(Tab())].editorName).c_str());
    }
    QPushButton* Button(const QString& caption) const { return ButtonOf(Front(), caption); }
    QSize Minimum() const { return window->minimumSizeHint().expandedTo(window->minimumSize()); }

private:
    std::optional<FontScope> font_;
};

class EditorFitTest : public EditorAtFontTest, public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    int Tab() const override { return std::get<0>(GetParam()); }
    int PointSize() const override { return std::get<1>(GetParam()); }
};

// Qt's 9 pt default font, the one the editors were laid out for.
class EditorAtDefaultFontTest : public EditorAtFontTest, public ::testing::WithParamInterface<int> {
protected:
    int Tab() const override { return GetParam(); }
    int PointSize() const override { return 9; }
};

std::string FitCaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
    std::string name(EditorTabs()[static_cast<std::size_t>(std::get<0>(info.param))].editorName);
    std::erase(name, '_');
    return name + "At" + std::to_string(std::get<1>(info.param)) + "pt";
}

// The window at its least size fits the laptop budget, and with its frame
// the screen it is on.
TEST_P(EditorFitTest, MinimumSizeIsWithinTheBudget) {
    EXPECT_LE(Minimum().width(), kBudget.width());
    EXPECT_LE(Minimum().height(), kBudget.height());
    const QSize screen = window->screen()->availableGeometry().size();
    EXPECT_LE(Minimum().width() + FrameExtra(*window).width(), screen.width());
    EXPECT_LE(Minimum().height() + FrameExtra(*window).height(), screen.height());
}

// Also at the least size the user can give the window.
TEST_P(EditorFitTest, ApplyAndCancelChangesAreInViewAtTheBudgetSize) {
    for (const QSize size : {Room(*window), Minimum()}) {
        window->resize(size);
        Settle();
        EXPECT_EQ(window->size(), size);
        for (const QString& caption : {QStringLiteral("Apply"), QStringLiteral("Cancel Changes")}) {
            QPushButton* button = Button(caption);
            ASSERT_TRUE(button) << caption.toStdString();
            EXPECT_TRUE(FullyInView(button, window.get())) << caption.toStdString() << " " << size.width();
        }
    }
}

// At the least size every control of the pages in front comes into view as
// it gets the focus, from the keyboard or from the program.
TEST_P(EditorFitTest, EveryControlComesIntoViewWithTheFocus) {
    window->resize(Minimum());
    Settle();
    const QList<QWidget*> controls = ReachableControls(Front());
    ASSERT_FALSE(controls.isEmpty());
    // Last to first: the body scrolls back up as well as down.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        (*it)->setFocus(Qt::OtherFocusReason);
        Settle();
        if (QApplication::focusWidget() != *it) continue;  // taken back by a check
        EXPECT_TRUE(FullyInView(*it, window.get())) << (*it)->objectName().toStdString();
    }
}

TEST_P(EditorFitTest, TheTabKeyBringsEachControlItReachesIntoView) {
    window->resize(Minimum());
    Settle();
    const QList<QWidget*> controls = ReachableControls(Front());
    ASSERT_FALSE(controls.isEmpty());
    controls.front()->setFocus(Qt::TabFocusReason);
    for (int step = 0; step < controls.size(); ++step) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        if (!Front()->isAncestorOf(focus)) break;
        EXPECT_TRUE(FullyInView(focus, window.get())) << focus->objectName().toStdString() << " after " << step;
        QTest::keyClick(focus, Qt::Key_Tab);
        Settle();
    }
}

// Whether the whole height, or the whole width, of `control` shows in the
// scroll area's viewport.
bool RowsInView(const QWidget* control, const QScrollArea* area) {
    const QRect at(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
    return at.top() >= 0 && at.bottom() < area->viewport()->height();
}
bool ColumnsInView(const QWidget* control, const QScrollArea* area) {
    const QRect at(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
    return at.left() >= 0 && at.right() < area->viewport()->width();
}

// At the least size, the scroll bars reach the farthest controls: the lowest
// with the vertical bar at its end, the one farthest right with the other.
TEST_P(EditorFitTest, TheScrollBarsReachTheFarthestControls) {
    window->resize(Minimum());
    Settle();
    QScrollArea* area = BodyArea(Front());
    ASSERT_TRUE(area);
    const QList<QWidget*> controls = ReachableControls(area->widget());
    if (controls.isEmpty()) GTEST_SKIP() << "no control in the body";
    const auto bottom = [&](const QWidget* w) { return w->mapTo(area->widget(), QPoint(0, w->height())).y(); };
    const auto right = [&](const QWidget* w) { return w->mapTo(area->widget(), QPoint(w->width(), 0)).x(); };
    const QWidget* lowest = *std::max_element(controls.begin(), controls.end(),
                                              [&](auto* a, auto* b) { return bottom(a) < bottom(b); });
    const QWidget* rightmost = *std::max_element(controls.begin(), controls.end(),
                                                 [&](auto* a, auto* b) { return right(a) < right(b); });
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    Settle();
    EXPECT_TRUE(RowsInView(lowest, area)) << lowest->objectName().toStdString();
    EXPECT_TRUE(ColumnsInView(rightmost, area)) << rightmost->objectName().toStdString();
}

// A turn of the wheel over a page that scrolls moves it down, even with the
// pointer on a list box the user has not clicked into, whose value stays.
TEST_P(EditorFitTest, TheWheelScrollsThePageOverAListBox) {
    window->resize(Minimum());
    Settle();
    QScrollArea* area = BodyArea(Front());
    ASSERT_TRUE(area);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    QScrollBar* bar = area->verticalScrollBar();
    if (!bar->isVisible()) GTEST_SKIP() << "the page does not scroll at this font";
    QComboBox* box = nullptr;
    for (QComboBox* candidate : area->widget()->findChildren<QComboBox*>())
        if (FullyInView(candidate, window.get()) && candidate->isEnabled() && candidate->count() > 1) box = candidate;
    if (!box) GTEST_SKIP() << "no list box in view";
    box->setCurrentIndex(box->count() / 2);
    const int index = box->currentIndex();
    area->widget()->setFocus();
    bar->setValue(0);
    Settle();
    // A real turn of the wheel, through the X server: one the window system
    // did not send would not pass on from the box to the page.
    const QPoint at = box->mapToGlobal(box->rect().center());
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                                 QString::number(at.y()), QStringLiteral("click"), QStringLiteral("5")}),
              0)
        << "xdotool could not turn the wheel";
    // Either outcome ends the wait; the checks below tell which came.
    (void)QTest::qWaitFor([&] { return bar->value() > 0 || box->currentIndex() != index; }, 5000);
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(box->currentIndex(), index) << box->objectName().toStdString();
    EXPECT_FALSE(box->hasFocus()) << box->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryEditorAtEveryFont, EditorFitTest,
                         ::testing::Combine(::testing::Range(0, kEditorTabCount), ::testing::ValuesIn(kPointSizes)),
                         FitCaseName);

// At the font they were laid out for, the editors show whole at the budget
// size and at their least size, unscrolled.
TEST_P(EditorAtDefaultFontTest, NothingScrolls) {
    QScrollArea* area = BodyArea(Front());
    ASSERT_TRUE(area);
    for (const QSize size : {Room(*window), Minimum()}) {
        window->resize(size);
        Settle();
        EXPECT_FALSE(Scrolls(area)) << size.width() << "x" << size.height();
        EXPECT_GE(area->viewport()->height(), area->widget()->minimumSizeHint().height());
        EXPECT_GE(area->viewport()->width(), area->widget()->minimumSizeHint().width());
    }
}

std::string TabName(const ::testing::TestParamInfo<int>& info) {
    std::string name(EditorTabs()[static_cast<std::size_t>(info.param)].editorName);
    std::erase(name, '_');
    return name;
}

// A tab bar as wide as it wishes shows every caption whole; a narrower one
// would cut ("Port Restrictions/RcvMa...") or push captions out of view. So
// at the budget's size and at the least size the user can give the window.
TEST_P(EditorAtDefaultFontTest, EveryTabCaptionIsShownWhole) {
    for (const QSize size : {Room(*window), window->minimumSizeHint()}) {
        window->resize(size);
        Settle();
        QList<QTabBar*> bars = Front()->findChildren<QTabBar*>();
        bars.push_back(Tabs()->tabBar());
        for (QTabBar* bar : bars) {
            if (!bar->isVisible()) continue;
            EXPECT_GE(bar->width(), bar->sizeHint().width()) << bar->tabText(0).toStdString() << " " << size.width();
            EXPECT_TRUE(FullyInView(bar, window.get())) << bar->tabText(0).toStdString() << " " << size.width();
            for (int i = 0; i < bar->count(); ++i) {
                if (!bar->isTabVisible(i)) continue;
                const QString text = bar->tabText(i);
                EXPECT_GE(bar->tabRect(i).width(), bar->fontMetrics().horizontalAdvance(text)) << text.toStdString();
                EXPECT_LE(bar->tabRect(i).right(), bar->width()) << text.toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEditor, EditorAtDefaultFontTest, ::testing::Range(0, kEditorTabCount), TabName);

using MVKMainFitTest = EditorWindowTest;

// The strip asks room only for the editor in front: a large editor shown
// once does not keep the window large on the other tabs.
TEST_F(MVKMainFitTest, EditorsShownEarlierDoNotEnlargeTheWindowOnAnotherTab) {
    BringForward(0);
    Settle();
    const QSize timersAlone = window->minimumSizeHint();
    for (int tab = 1; tab < kEditorTabCount; ++tab) {
        BringForward(tab);
        Settle();
    }
    BringForward(0);
    Settle();
    EXPECT_EQ(window->minimumSizeHint(), timersAlone);
}

// The main window where a user left it on the 1366x768 screen, its inside
// saved at (181, 88) and smaller, at a desktop font: the window, and with
// the sample file open the editors, ask for more room than that place
// leaves. As each editor comes to the front, the window's whole frame comes
// within the screen's available area, with Apply and Cancel Changes on the
// screen in full. So under a window manager and also on a desktop where
// none frames the windows (tools/with-x-server.sh with
// QM740_X_WINDOW_MANAGER=none): the window system then tells no frame at
// all, ever.
class PlacedMVKMainFitTest : public MainWindowTest {
protected:
    static constexpr QRect kSaved{181, 88, 900, 560};
    static constexpr int kDesktopPoints = 10;
    static std::string Twips(int pixels) { return std::to_string(pixels * 15); }
    static bool WindowManagerRuns() { return qgetenv("QM740_X_WINDOW_MANAGER") != "none"; }
};

TEST_F(PlacedMVKMainFitTest, WithEveryEditorInFrontTheWholeWindowIsOnTheScreen) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    const FontScope font(kDesktopPoints);
    WriteFileBytes(Ini(), "[Main]\r\nWindow Width=" + Twips(kSaved.width()) + "\r\nWindow Height=" +
                              Twips(kSaved.height()) + "\r\nWindow Top=" + Twips(kSaved.top()) +
                              "\r\nWindow Left=" + Twips(kSaved.left()) + "\r\n");
    ASSERT_EQ(Start().geometry().topLeft(), kSaved.topLeft()) << "the window is not placed where it was saved";
    window->show();
    const QRect area = window->screen()->availableGeometry();
    auto exposed = [&] { return window->windowHandle() && window->windowHandle()->isExposed(); };
    auto framedAsHere = [&] { return FrameMargins(*window).isNull() != WindowManagerRuns(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return exposed() && framedAsHere(); }, kWindowManagerMs))
        << (WindowManagerRuns() ? "the window manager gave the window no frame" : "the window got a frame");

    const std::string sample = Dat("sample.dat");
    std::filesystem::copy_file(TestDataPath("../../examples/sample.dat"), sample);
    Open(sample);
    QRect room = area.marginsRemoved(FrameMargins(*window));
    room.setTopLeft(kSaved.topLeft());
    bool outgrewThePlace = false;
    for (int tab = 0; tab < kEditorTabCount; ++tab) {
        const std::string name(EditorTabs()[static_cast<std::size_t>(tab)].editorName);
        Tabs()->setCurrentIndex(tab);
        Settle();
        const QSize least = window->minimumSize();
        outgrewThePlace = outgrewThePlace || least.width() > room.width() || least.height() > room.height();
        const bool within = QTest::qWaitFor(
            [&] {
                return exposed() && framedAsHere() &&
                       !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) &&
                       area.contains(FrameOf(*window));
            },
            kWindowManagerMs);
        const QRect frame = FrameOf(*window);
        EXPECT_TRUE(within) << name << ": frame at " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                            << frame.height() << " on " << area.width() << "x" << area.height();
        const QWidget* editor = Editor(name.c_str());
        ASSERT_TRUE(editor) << name;
        for (const QString& caption : {QStringLiteral("Apply"), QStringLiteral("Cancel Changes")}) {
            const QPushButton* button = ButtonOf(editor, caption);
            ASSERT_TRUE(button) << name << " " << caption.toStdString();
            EXPECT_TRUE(FullyInView(button, window.get())) << name << " " << caption.toStdString();
            EXPECT_TRUE(area.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
                << name << " " << caption.toStdString();
        }
    }
    EXPECT_TRUE(outgrewThePlace) << "no editor asked for more room than the place leaves: nothing was tried";
}

}  // namespace
}  // namespace qm740::testing
