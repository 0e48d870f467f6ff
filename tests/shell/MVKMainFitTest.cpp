// Every editor fits a small laptop screen: the main window's room on a
// 1366x768 screen, every control reachable, Apply and Cancel Changes in view,
// every tab caption whole.
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>

#include "shell/MainWindowFixture.h"
#include "shell/core/EditorTabs.h"

namespace qm740::testing {
namespace {

// The inside of the main window on a 1366x768 screen: a 40-pixel taskbar,
// a 31-pixel title bar and 8-pixel frame borders (sides and bottom) leave
// 1350x689; one pixel of that is kept as slack.
constexpr QSize kBudget(1350, 688);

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

std::string TabName(const ::testing::TestParamInfo<int>& info) {
    std::string name(EditorTabs()[static_cast<std::size_t>(info.param)].editorName);
    std::erase(name, '_');
    return name;
}

class EditorFitTest : public EditorWindowTest, public ::testing::WithParamInterface<int> {
protected:
    QWidget* Front() const {
        return Editor(std::string(EditorTabs()[static_cast<std::size_t>(GetParam())].editorName).c_str());
    }
    QPushButton* Button(const QString& caption) const {
        for (auto* button : Front()->findChildren<QPushButton*>())
            if (button->text().remove(QLatin1Char('&')) == caption) return button;
        return nullptr;
    }
};

TEST_P(EditorFitTest, MinimumSizeIsWithinTheBudget) {
    BringForward(GetParam());
    Settle();
    ASSERT_TRUE(Front());
    const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize());
    EXPECT_LE(minimum.width(), kBudget.width());
    EXPECT_LE(minimum.height(), kBudget.height());
}

// Also at the least size the user can give the window.
TEST_P(EditorFitTest, ApplyAndCancelChangesAreInViewAtTheBudgetSize) {
    BringForward(GetParam());
    Settle();
    ASSERT_TRUE(Front());
    for (const QSize size : {kBudget, window->minimumSizeHint()}) {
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

// A tab bar as wide as it wishes shows every caption whole; a narrower one
// would cut ("Port Restrictions/RcvMa...") or push captions out of view. So
// at the budget's size and at the least size the user can give the window.
TEST_P(EditorFitTest, EveryTabCaptionIsShownWhole) {
    BringForward(GetParam());
    Settle();
    ASSERT_TRUE(Front());
    for (const QSize size : {kBudget, window->minimumSizeHint()}) {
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

INSTANTIATE_TEST_SUITE_P(EveryEditor, EditorFitTest, ::testing::Range(0, kEditorTabCount), TabName);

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

}  // namespace
}  // namespace qm740::testing
