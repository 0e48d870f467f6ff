#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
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
    WhenBoxShows([](QMessageBox& box) { EXPECT_EQ(box.windowTitle().toStdString(), "Title"); });
    EXPECT_EQ(dialogs.Message({"text", "Title", MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::No}),
              MessageAnswer::No);
}

}  // namespace
}  // namespace qm740
