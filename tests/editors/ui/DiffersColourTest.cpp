// The red of a changed value as the controls draw it: red on an enabled
// control, the style's own greyed text on a disabled one, for each kind of
// control the editors colour, and on the scheduler's "Say Hours" box when
// clearing 24 Hour Readback greys it with its change still unapplied.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <ostream>

#include "editors/ui/EditorWindow.h"
#include "shell/MainWindowFixture.h"

namespace qm740::testing {
namespace {

// Pixels of the control as drawn that are plainly red: the text of a
// changed value.
int RedPixels(QWidget* control) {
    // Grabbing renders the control through its style, so the count tells what is drawn and not
    // just what the palette holds.
    const QImage image = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Pure red (255, 0, 0) counts; a smoothed edge half mixed with white, about (255, 128,
            // 128), does not, nor does grey or black text.
            if (c.red() >= 180 && c.green() <= 90 && c.blue() <= 90) ++count;
        }
    return count;
}

// The control comes from a function called inside the test, because a QWidget needs a running
// QApplication and the parameters may be built before there is one.
struct ControlKind {
    const char* name;
    std::function<QWidget*()> make;
    friend void PrintTo(const ControlKind& kind, std::ostream* out) { *out << kind.name; }
};

class DiffersColourTest : public ::testing::TestWithParam<ControlKind> {};

TEST_P(DiffersColourTest, RedWhileEnabledTheStylesGreyWhileDisabled) {
    std::unique_ptr<QWidget> control(GetParam().make());
    // At least 160 by 24, so that the text has room to be drawn and its pixels can be counted.
    control->resize(control->sizeHint().expandedTo(QSize(160, 24)));
    control->show();
    QApplication::processEvents();

    SetDiffersColour(control.get(), true);
    EXPECT_GT(RedPixels(control.get()), 0) << "an enabled changed value is red";
    control->setEnabled(false);
    EXPECT_EQ(RedPixels(control.get()), 0) << "a disabled control is drawn as the style draws it";
    // Each kind of control may draw its text with a different one of these roles, so the disabled
    // colour of all three must match what the application's palette gives for this control.
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        EXPECT_EQ(control->palette().color(QPalette::Disabled, role),
                  QApplication::palette(control.get()).color(QPalette::Disabled, role));
    control->setEnabled(true);
    EXPECT_GT(RedPixels(control.get()), 0) << "enabled again, still changed";
    // Qt keeps separate colours for active, inactive and disabled; the pixel counts above do not
    // tell the first two apart, so the inactive one is read from the palette.
    EXPECT_EQ(control->palette().color(QPalette::Inactive, QPalette::Text), QColor(255, 0, 0))
        << "red too while another window is active";

    SetDiffersColour(control.get(), false);
    EXPECT_EQ(RedPixels(control.get()), 0);
    // Taking the mark off must bring back black text; the absence of red pixels alone would also
    // be met by some other wrong colour.
    EXPECT_EQ(control->palette().color(QPalette::Active, QPalette::Text), QColor(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DiffersColourTest,
    ::testing::Values(ControlKind{"TextBox",
                                  [] { return static_cast<QWidget*>(new QLineEdit(QStringLiteral("HELLO 123"))); }},
                      ControlKind{"Combo",
                                  [] {
                                      auto* combo = new QComboBox;
                                      combo->addItems({QStringLiteral("Second Week"), QStringLiteral("Last Week")});
                                      return static_cast<QWidget*>(combo);
                                  }},
                      ControlKind{"CheckBox",
                                  [] { return static_cast<QWidget*>(new QCheckBox(QStringLiteral("Say Hours"))); }},
                      ControlKind{"OptionButton",
                                  [] { return static_cast<QWidget*>(new QRadioButton(QStringLiteral("Minutes"))); }}),
    [](const auto& info) { return std::string(info.param.name); });

constexpr int kSchedulerTab = 3;

class SchedulerGreyTest : public EditorWindowTest {};

TEST_F(SchedulerGreyTest, SayHoursChangedThenDisabledIsDrawnGrey) {
    BringForward(kSchedulerTab);
    auto* twentyFour = Named<QCheckBox>("Scheduler", "TwentyFourSet");
    auto* sayHours = Named<QCheckBox>("Scheduler", "HoursSelect");
    // QTabWidget keeps its pages in an inner QStackedWidget, so a page is a widget whose parent is
    // that stack and whose grandparent is the tab widget. The climb from the box turns every
    // enclosing tab widget to the page that holds it, so that the box is showing when it is
    // clicked.
    for (QWidget* w = sayHours; w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
            tabs && qobject_cast<QStackedWidget*>(w->parentWidget()))
            tabs->setCurrentWidget(w);
    // Say Hours can be clicked only while 24 Hour Readback is on, so it is switched on first if
    // the loaded file has it off.
    if (!twentyFour->isChecked()) ClickOn(twentyFour);
    ASSERT_TRUE(sayHours->isEnabled());
    ClickOn(sayHours);
    ASSERT_TRUE(Red(sayHours));
    EXPECT_GT(RedPixels(sayHours), 0);

    ClickOn(twentyFour);
    ASSERT_FALSE(sayHours->isEnabled());
    // Red reports the mark and RedPixels the drawing: disabling must change the second and leave
    // the first, so the red can return below without a new edit.
    ASSERT_TRUE(Red(sayHours)) << "the change is still unapplied";
    EXPECT_EQ(RedPixels(sayHours), 0);
    ClickOn(twentyFour);
    EXPECT_GT(RedPixels(sayHours), 0);
}

}  // namespace
}  // namespace qm740::testing
