/*
 * Shows real message and input boxes and checks their text, buttons, default answers and width. A
 * box blocks its caller until closed, so each test first queues a zero-delay timer and then opens
 * the box; the timer fires inside the box's own event loop, inspects the active modal widget and
 * closes it with a key. The checks in the timer therefore run before the dialog call returns its
 * answer.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "model/SystemError.h"
#include "platform/qt/QtDialogs.h"

namespace qm740 {
namespace {

// Runs `inspect` on the message box once it is up, then presses Enter on it.
void WhenBoxShows(std::function<void(QMessageBox&)> inspect) {
    // inspect is captured by value because this function returns before the timer fires.
    QTimer::singleShot(0, [inspect] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr) << "no message box came up";
        inspect(*box);
        QTest::keyClick(box, Qt::Key_Return);
    });
}

TEST(QtDialogs, TheSystemErrorBoxAsShown) {
    QtDialogs dialogs;
    WhenBoxShows([](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle().toStdString(), "***** MVK SYSTEM ERROR *****");
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box.text().toStdString(),
                  "Error Number = 13\nError = Permission denied\nLocation = Declarations: WriteSetting\n\n"
                  "/tmp/a.dat\n\nPlease save this information for support assistance");
    });
    ShowSystemError(dialogs, {13, "Permission denied"}, "Declarations", "WriteSetting", "", "/tmp/a.dat");
}

// Buttons shown with no default named, and the answer Enter must then give.
struct DefaultCase {
    MessageButtons buttons;
    MessageAnswer enter;
};

TEST(QtDialogs, EnterPressesTheFirstButtonUnlessAnotherIsTheDefault) {
    const DefaultCase cases[] = {
        {MessageButtons::Ok, MessageAnswer::Ok},         {MessageButtons::OkCancel, MessageAnswer::Ok},
        {MessageButtons::YesNo, MessageAnswer::Yes},     {MessageButtons::YesNoCancel, MessageAnswer::Yes},
        {MessageButtons::RetryCancel, MessageAnswer::Retry},
        {MessageButtons::AbortRetryIgnore, MessageAnswer::Abort},
    };
    QtDialogs dialogs;
    for (const DefaultCase& c : cases) {
        WhenBoxShows([](QMessageBox&) {});
        EXPECT_EQ(dialogs.Message({"text", "Title", c.buttons, MessageIcon::Question, std::nullopt}), c.enter)
            << static_cast<int>(c.buttons);
    }
    // With No named as the default, Enter must give No although Yes comes first, as the YesNo row
    // above shows.
    WhenBoxShows([](QMessageBox& box) { EXPECT_EQ(box.windowTitle().toStdString(), "Title"); });
    EXPECT_EQ(dialogs.Message({"text", "Title", MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::No}),
              MessageAnswer::No);
}

// The room a title needs on a desktop's title bar: the title in a bold
// title font, with an icon and three buttons beside it.
int TitleBarWidth(const QString& title) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    // With a line height of 16 pixels, this asks for 64 pixels beyond the title's own width.
    return metrics.horizontalAdvance(title) + 4 * metrics.height();
}

TEST(QtDialogs, BoxesAreWideEnoughForTheirWholeTitle) {
    QtDialogs dialogs;
    for (const char* title : {"Selective Update", "DTMF Interdigit Delay", "UNSAVED CHANGES IN YOUR DAT FILE"}) {
        const QString expected = QString::fromLatin1(title);
        // Filled in by the timers through a reference; it stays 0 if no message box appears, which
        // fails the width check.
        int width = 0;
        WhenBoxShows([&](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), expected);
            width = box.width();
        });
        dialogs.Message({"Done", title, MessageButtons::Ok, MessageIcon::Information, std::nullopt});
        EXPECT_GE(width, TitleBarWidth(expected)) << title;

        // Needs a timer of its own because WhenBoxShows() accepts only a QMessageBox.
        QTimer::singleShot(0, [&] {
            auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(input, nullptr) << "no input box came up";
            EXPECT_EQ(input->windowTitle(), expected);
            width = input->width();
            QTest::keyClick(input, Qt::Key_Escape);
        });
        // Escape cancels: the answer is no value at all, not the 10 passed in.
        EXPECT_EQ(dialogs.Input("ms", title, "10"), std::nullopt);
        EXPECT_GE(width, TitleBarWidth(expected)) << title << " (input box)";
    }
}

}  // namespace
}  // namespace qm740
