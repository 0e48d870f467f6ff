// The program's event boundary: what a handler throws stops at the event it
// came from, the program's box shows (the real one, closed as a user would),
// one at a time, with a keyed transmitter released first, and the program
// goes on with the user's work as it was.
#include "platform/qt/GuardedApplication.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "link/DtmfLink.h"
#include "link/UnexpectedError.h"
#include "model/SystemError.h"
#include "platform/qt/QtDialogs.h"
#include "support/FakePlatform.h"
#include "support/ScriptedDialogs.h"
#include "support/SimSerialPort.h"
#include "support/VirtualClock.h"

namespace qm740::testing {
namespace {

// Closes every message box that comes up, as a user would with OK, once it
// has been up for `holdMs`; keeps each one's title and text.
class BoxCloser {
public:
    explicit BoxCloser(int holdMs) : holdMs_(holdMs) {
        QObject::connect(&look_, &QTimer::timeout, [this] { Look(); });
        look_.start(10);
    }
    struct Seen {
        std::string title;
        std::string text;
    };
    std::vector<Seen> seen;

private:
    void Look() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        if (box != current_) {
            current_ = box;
            up_.start();
            seen.push_back({box->windowTitle().toStdString(), box->text().toStdString()});
        }
        if (up_.elapsed() >= holdMs_) {
            current_ = nullptr;
            box->button(QMessageBox::Ok)->click();
        }
    }

    int holdMs_;
    QTimer look_;
    QMessageBox* current_ = nullptr;
    QElapsedTimer up_;
};

class EventBoundaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = GuardedApplication::Instance();
        ASSERT_NE(app_, nullptr) << "the window tests do not run in the program's own application";
    }
    void TearDown() override {
        if (app_ != nullptr) app_->SetErrorHandler(nullptr);
    }
    // The handler the program sets.
    void HandleAsTheProgramDoes(Dialogs& dialogs) {
        app_->SetErrorHandler([&dialogs](const std::string& what) { ReportUnexpectedError(dialogs, what); });
    }

    GuardedApplication* app_ = nullptr;
};

// A user's work in a window: a text typed and not saved.
struct WorkWindow {
    WorkWindow() : layout(&window) {
        edit.setText("typed, not saved");
        layout.addWidget(&edit);
        layout.addWidget(&button);
        window.show();
    }
    QWidget window;
    QVBoxLayout layout;
    QLineEdit edit;
    QPushButton button{"Go"};
};

// A button's handler and a timer's throw a std::exception and something
// else: each time the box names what failed, and the program goes on: the
// window and its text are still there, and later events run.
TEST_F(EventBoundaryTest, WhatAHandlerThrowsShowsTheBoxAndTheProgramGoesOn) {
    struct Case {
        const char* name;
        bool fromButton;
        std::function<void()> fault;
        const char* named;
    };
    const Case cases[] = {
        {"std::exception from a timer", false, [] { throw std::runtime_error("the frobnicator broke"); },
         "An unexpected error occurred: the frobnicator broke."},
        {"an int from a button", true, [] { throw 42; },
         "An unexpected error occurred: an error of a kind the program does not know."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtDialogs dialogs;
        HandleAsTheProgramDoes(dialogs);
        BoxCloser closer(100);
        WorkWindow work;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&work.window));
        QObject::connect(&work.button, &QPushButton::clicked, c.fault);
        QTimer throwing;
        throwing.setSingleShot(true);
        QObject::connect(&throwing, &QTimer::timeout, c.fault);

        if (c.fromButton) {
            QTest::mouseClick(&work.button, Qt::LeftButton);
        } else {
            throwing.start(0);
        }
        bool later = false;
        QTimer::singleShot(50, [&later] { later = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return later && !closer.seen.empty(); }, 10000));
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(closer.seen[0].title, kSystemErrorTitle);
        EXPECT_EQ(closer.seen[0].text,
                  std::string(c.named) + "\n\nYour configuration is still loaded; save it before you go on.");
        EXPECT_TRUE(work.window.isVisible());
        EXPECT_EQ(work.edit.text(), "typed, not saved");
    }
}

// Errors that keep coming while a box is up (a new timer's every 10 ms; Qt
// does not deliver one timer again while its own event runs): one box at a
// time, the next only once the first has closed, and events go on meanwhile.
TEST_F(EventBoundaryTest, ErrorsThatKeepComingShowOneBoxAtATime) {
    QtDialogs dialogs;
    int depth = 0, deepest = 0, boxes = 0;
    app_->SetErrorHandler([&](const std::string& what) {
        ++boxes;
        deepest = std::max(deepest, ++depth);
        ReportUnexpectedError(dialogs, what);
        --depth;
    });
    BoxCloser closer(300);
    int throws = 0, started = 0;
    QTimer spawning;
    QObject::connect(&spawning, &QTimer::timeout, [&] {
        if (++started == 40) spawning.stop();
        QTimer::singleShot(0, [&throws] {
            ++throws;
            throw std::runtime_error("again");
        });
    });
    spawning.start(10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return throws == 40 && depth == 0; }, 30000));
    EXPECT_EQ(deepest, 1) << "a box opened on top of another";
    EXPECT_GE(boxes, 1);
    EXPECT_LT(boxes, throws) << "no error came while a box was up: the test proves nothing";
    EXPECT_EQ(closer.seen.size(), static_cast<std::size_t>(boxes));
}

// The transmitter keyed (waiting, between tones) when a handler throws: it
// is released before the box shows, and its link plays nothing more.
TEST_F(EventBoundaryTest, AKeyedTransmitterIsReleasedBeforeTheBox) {
    VirtualClock clock;
    ScriptedDialogs dialogs;
    SimSerialPort keying{clock};
    RecordingAudio audio;
    const LinkSettings settings{0, 0, 1, 0, 2, 0};
    Configuration codes;
    codes.Terminator = "D";
    DtmfLink link(keying, audio, clock, dialogs, settings, codes);
    ASSERT_TRUE(link.KeyAndWaitKeyUp());
    HandleAsTheProgramDoes(dialogs);
    std::vector<bool> keyedAtBox;
    dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown&) {
        keyedAtBox.push_back(keying.IsOpen() || keying.Dtr() || keying.Rts());
    };
    dialogs.ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok, "An unexpected error occurred: the frobnicator broke.");

    QTimer throwing;
    throwing.setSingleShot(true);
    QObject::connect(&throwing, &QTimer::timeout, [] { throw std::runtime_error("the frobnicator broke"); });
    throwing.start(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs.AllAnswered(); }, 10000));

    EXPECT_EQ(keyedAtBox, std::vector<bool>{false}) << "the box showed with the transmitter keyed";
    EXPECT_TRUE(keying.EndsWithTheLinesClearedThenClosed());
    EXPECT_EQ(link.PlayCommand({"1"}), LinkResult::PlayFailed);
    EXPECT_TRUE(audio.played.empty());
}

}  // namespace
}  // namespace qm740::testing
