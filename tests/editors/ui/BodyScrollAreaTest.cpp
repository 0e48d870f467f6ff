// The editors' scrolling body and the mouse wheel: a turn over a list or
// number box the user has not clicked into scrolls the page and leaves the
// box's value alone, also for a box that joined the page after it showed.
#include "editors/ui/BodyScrollArea.h"

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

namespace qm740::testing {
namespace {

// A real turn of the wheel through the X server, over the middle of
// `control`: a turn the window system did not send would not show whether
// the box took the focus from it.
bool TurnWheelDownOver(const QWidget* control) {
    const QPoint at = control->mapToGlobal(control->rect().center());
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                              QString::number(at.y()), QStringLiteral("click"), QStringLiteral("5")}) == 0;
}

QComboBox* WheelListBox() {
    auto* box = new QComboBox;
    box->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    box->setCurrentIndex(1);
    return box;
}

QSpinBox* WheelNumberBox() {
    auto* box = new QSpinBox;
    box->setRange(0, 100);
    box->setValue(50);
    return box;
}

struct WheelCase {
    const char* name;
    bool addedAfterShow;
    bool numberBox;
};

class BodyWheelTest : public ::testing::TestWithParam<WheelCase> {};

TEST_P(BodyWheelTest, TheWheelOverABoxScrollsThePage) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    const WheelCase& c = GetParam();
    auto area = std::make_unique<BodyScrollArea>();
    auto* layout = new QVBoxLayout(area->Body());
    QWidget* box = nullptr;
    auto addBox = [&] {
        box = c.numberBox ? static_cast<QWidget*>(WheelNumberBox()) : static_cast<QWidget*>(WheelListBox());
        layout->insertWidget(1, box);
    };
    // Where the user's focus is: not in the box.
    auto* field = new QLineEdit;
    layout->addWidget(field);
    if (!c.addedAfterShow) addBox();
    // Far taller than the window: the page scrolls.
    auto* filler = new QLabel(QStringLiteral("filler"));
    filler->setMinimumHeight(2000);
    layout->addWidget(filler);
    area->resize(300, 200);
    area->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(area.get()));
    if (c.addedAfterShow) {
        addBox();
        box->show();
    }
    field->setFocus();
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 5000));
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_EQ(bar->value(), 0);
    auto value = [&] {
        if (auto* list = qobject_cast<QComboBox*>(box)) return list->currentIndex();
        return static_cast<QSpinBox*>(box)->value();
    };
    const int before = value();

    ASSERT_TRUE(TurnWheelDownOver(box)) << "xdotool could not turn the wheel";
    // Either outcome ends the wait; the checks below tell which came.
    (void)QTest::qWaitFor([&] { return bar->value() > 0 || value() != before; }, 5000);
    EXPECT_GT(bar->value(), 0) << "the page did not scroll";
    EXPECT_EQ(value(), before) << "the box took the turn as a change of its value";
    EXPECT_FALSE(box->hasFocus()) << "the box took the focus from the wheel";
}

INSTANTIATE_TEST_SUITE_P(BoxesBeforeAndAfterTheShow, BodyWheelTest,
                         ::testing::Values(WheelCase{"ListBoxThere", false, false}, WheelCase{"NumberBoxThere", false, true},
                                           WheelCase{"ListBoxAddedLater", true, false},
                                           WheelCase{"NumberBoxAddedLater", true, true}),
                         [](const ::testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm740::testing
