// The manual command window: its key filter, Send over the cable and as
// tones, and its place in [Manualsend] of mvk.ini.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "controller-sim/PtyController.h"
#include "link/DtmfLink.h"
#include "model/SerialDevices.h"
#include "model/Settings.h"
#include "platform/qt/QtAudioOut.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/QtWaiter.h"
#include "shell/ManualSendData.h"
#include "shell/core/ManualSend.h"
#include "support/DtmfDecoder.h"
#include "support/FakePlatform.h"
#include "support/LinkTestBench.h"
#include "support/ScriptedDialogs.h"
#include "support/SimSerialPort.h"
#include "support/VirtualClock.h"
#include "support/qt/MonitorRecording.h"
#include "support/qt/SoundServer.h"

namespace qm740::testing {
namespace {

class ManualSendDataTest : public ::testing::Test {
protected:
    TempFolder folder;
    VirtualClock clock;
    ScriptedDialogs dialogs;
    SimSerialPort cable{clock};
    SimSerialPort keying{clock};
    RecordingAudio audio;
    LinkSettings settings{0, 200, 1, 1, 2, 0};  // COM1 cable, COM2 keying by DTR
    Configuration codes;
    std::unique_ptr<ManualSendData> window;

    void SetUp() override {
        codes.Lock = "#";
        codes.Terminator = "D";
    }
    void TearDown() override {
        window.reset();
        EXPECT_TRUE(dialogs.AllAnswered()) << dialogs.Pending() << " expected box(es) never shown";
        EXPECT_FALSE(cable.IsOpen());
        EXPECT_FALSE(keying.IsOpen());
    }
    ManualSendData& Open(SerialPort& port) {
        window = std::make_unique<ManualSendData>(LinkSeams{port, keying, audio, clock, clock, dialogs}, settings,
                                                  codes, folder.File("mvk.ini"));
        window->show();
        return *window;
    }
    ManualSendData& Open() { return Open(cable); }
    // The real serial port, waiter and clock, to the simulated controller.
    struct RealCable {
        explicit RealCable(const TempFolder& folder) : port(SerialDevicesOf(folder)) {}
        QtSerialPort port;
        QtClock clock;
        QtWaiter waiter;
    };
    // The window over the real port to `controller` (started), its device
    // mapped to COM1 under [Ports]. The cable must outlive the test's sends.
    std::unique_ptr<RealCable> OpenOverTheRealPort(const sim::PtyController& controller) {
        EXPECT_TRUE(WriteSetting("Ports", "COM1", controller.SlavePath(), folder.File("mvk.ini")));
        auto real = std::make_unique<RealCable>(folder);
        window = std::make_unique<ManualSendData>(
            LinkSeams{real->port, keying, audio, real->waiter, real->clock, dialogs}, settings, codes,
            folder.File("mvk.ini"));
        window->show();
        return real;
    }
    // The controller received the opening CR and then `line` alone.
    static void ExpectTheOneLine(const sim::PtyController& controller, const std::string& line) {
        ASSERT_TRUE(controller.WaitForLines(2, 5000));
        const auto lines = controller.Transcript();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].line, "") << "the opening CR";
        EXPECT_EQ(lines[1].line, line);
    }
    QLineEdit* Box() const { return window->findChild<QLineEdit*>(QStringLiteral("ManualSendData")); }
    QPushButton* Button(const char* name) const {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    int Beeps() const { return BeepsOf(dialogs); }
    static int BeepsOf(const ScriptedDialogs& shown) {
        int beeps = 0;
        for (const auto& box : shown.Transcript()) beeps += box.kind == "beep";
        return beeps;
    }
};

// What a user may do to the box while a command is on its way: type more of
// a command (a key that is no DTMF character among it), take one back, press
// Enter to send it and paste the rest. Returns the box's text afterwards.
std::string TypeIntoTheBox(QLineEdit* box) {
    QTest::keyClicks(box, QStringLiteral("89x"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::clipboard()->setText(QStringLiteral("89"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    return box->text().toStdString();
}

// Runs `type` at the first window event that runs while `onItsWay` holds:
// inside the send's first wait that lets window events run.
class WhileOnItsWay {
public:
    WhileOnItsWay(std::function<bool()> onItsWay, std::function<void()> type)
        : onItsWay_(std::move(onItsWay)), type_(std::move(type)) {
        Arm();
    }
    bool Typed() const { return typed_; }

private:
    void Arm() {
        QTimer::singleShot(0, &context_, [this] {
            if (!onItsWay_()) return Arm();
            typed_ = true;
            type_();
        });
    }
    QObject context_;
    std::function<bool()> onItsWay_;
    std::function<void()> type_;
    bool typed_ = false;
};

TEST_F(ManualSendDataTest, TheKeyFilterTakesOnlyDtmfCharactersUpperCased) {
    struct Case {
        const char* typed;
        const char* box;
        int beeps;
    };
    const Case cases[] = {{"12*4", "12*4", 0}, {"b", "B", 0}, {"x", "", 1}, {"1a x#d", "1A#D", 2}, {"e9", "9", 1}};
    for (const Case& c : cases) {
        Open();
        const int before = Beeps();
        QTest::keyClicks(Box(), QString::fromLatin1(c.typed));
        EXPECT_EQ(Box()->text().toStdString(), c.box) << c.typed;
        EXPECT_EQ(Beeps() - before, c.beeps) << c.typed;
        // Built at every change of the box; a box never changed has nothing pending.
        EXPECT_EQ(window->PendingCommand(), *c.box ? std::string("999") + c.box : "") << c.typed;
    }
    Open();
    QTest::keyClicks(Box(), QStringLiteral("1a#"));
    QTest::keyClick(Box(), Qt::Key_Backspace);
    EXPECT_EQ(Box()->text().toStdString(), "1A") << "Backspace passes";
    // Text that comes in without keys (a paste) is cleaned the same way.
    Box()->setText(QStringLiteral("ab\n1x"));
    EXPECT_EQ(Box()->text().toStdString(), "AB1");
    EXPECT_TRUE(cable.Events().empty()) << "typing sent something";
}

TEST_F(ManualSendDataTest, EnterOverTheRealPortWritesOneLineEmptiesTheBoxAndBeeps) {
    sim::PtyController controller;
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    const auto real = OpenOverTheRealPort(controller);
    QtSerialPort& port = real->port;
    QTest::keyClicks(Box(), QStringLiteral("12*4"));
    const int before = Beeps();
    QElapsedTimer sending;
    sending.start();
    QTest::keyClick(Box(), Qt::Key_Return);
    // The pause after opening, measured here: the controller's thread may
    // read the two lines late on a busy machine, closer together than sent.
    EXPECT_GE(sending.elapsed(), 100);
    EXPECT_EQ(Beeps() - before, 1);
    EXPECT_EQ(Box()->text().toStdString(), "");
    EXPECT_EQ(window->PendingCommand(), "999");
    EXPECT_FALSE(port.IsOpen());
    ExpectTheOneLine(controller, "99912*4");
}

// Over the real port to the simulated controller: "4567" sent, and "89"
// typed (with the rest) during the pause after opening, the controller
// receives "9994567" alone.
TEST_F(ManualSendDataTest, TheLineOnTheWireIsTheCommandSentWhateverIsTypedDuringThePause) {
    sim::PtyController controller;
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    const auto real = OpenOverTheRealPort(controller);
    QtSerialPort& port = real->port;
    QTest::keyClicks(Box(), QStringLiteral("4567"));
    std::string boxWhileSending;
    WhileOnItsWay typing([&] { return port.IsOpen(); }, [&] { boxWhileSending = TypeIntoTheBox(Box()); });
    Button("Send")->click();

    ASSERT_TRUE(typing.Typed()) << "nothing was typed while the port was open";
    EXPECT_EQ(boxWhileSending, "4567") << "the box took what was typed";
    EXPECT_EQ(Box()->text().toStdString(), "");
    EXPECT_EQ(window->PendingCommand(), "999");
    EXPECT_FALSE(port.IsOpen());
    ExpectTheOneLine(controller, "9994567");
}

TEST_F(ManualSendDataTest, SendAgainWithTheBoxEmptySendsTheBarePrefix) {
    Open();
    Button("Send")->click();
    EXPECT_TRUE(cable.Events().empty()) << "nothing was pending before anything was typed";
    QTest::keyClicks(Box(), QStringLiteral("7"));
    Button("Send")->click();
    Button("Send")->click();
    EXPECT_EQ(cable.Written(), "\r9997\r\r999\r");
}

TEST_F(ManualSendDataTest, ASecondSendWhileOneIsOnItsWayIsRefused) {
    Open();
    QTest::keyClicks(Box(), QStringLiteral("12"));
    int clicks = 0;
    clock.onPump = [&] {
        if (clicks++ == 0) Button("Send")->click();
    };
    const int before = Beeps();
    Button("Send")->click();
    clock.onPump = nullptr;
    ASSERT_GT(clicks, 0) << "the send let no window event run";
    EXPECT_EQ(cable.Written(), "\r99912\r");
    EXPECT_EQ(Beeps() - before, 1);
}

// Keys, Enter and a paste while a command is on its way, at each of the
// send's waits: the box keeps showing the command and takes none of them,
// without a sound; what goes out is the command as it was sent, once; the
// box is empty after it.
TEST_F(ManualSendDataTest, WhatIsTypedWhileACommandIsOnItsWayChangesNothing) {
    // The tones of "4567" and of the lock, as a send of that command alone plays them.
    LinkSettings tones = settings;
    tones.ComPort = 0;
    LinkTestBench untouched;
    {
        DtmfLink link(untouched.keying, untouched.audio, untouched.clock, untouched.dialogs, tones, codes);
        ASSERT_TRUE(SendManualCommand(link, "4567"));
    }
    enum class Moment { Wait, Tone };
    struct Case {
        const char* what;
        int comPort;
        Moment moment;
        const char* wire;
        std::vector<std::vector<std::uint8_t>> played;
        const char* pendingAfter;
    };
    const Case cases[] = {
        {"the cable's pause after opening", 1, Moment::Wait, "\r9994567\r", {}, "999"},
        {"the key-up wait", 0, Moment::Wait, "", untouched.audio.played, ""},
        {"the command's tones", 0, Moment::Tone, "", untouched.audio.played, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkTestBench bench;
        settings.ComPort = c.comPort;
        ManualSendData manual(bench.Seams(), settings, codes, folder.File("mvk.ini"));
        manual.show();
        auto* box = manual.findChild<QLineEdit*>(QStringLiteral("ManualSendData"));
        QTest::keyClicks(box, QStringLiteral("4567"));
        std::optional<std::string> boxWhileSending;
        int beepsWhileSending = 0;
        auto type = [&] {
            const int before = BeepsOf(bench.dialogs);
            boxWhileSending = TypeIntoTheBox(box);
            beepsWhileSending = BeepsOf(bench.dialogs) - before;
        };
        const auto onItsWay = [&] { return bench.cable.IsOpen() || (bench.keying.IsOpen() && bench.keying.Dtr()); };
        (c.moment == Moment::Wait ? bench.clock.whileSleeping : bench.audio.whilePlaying) = [&] {
            if (!boxWhileSending && onItsWay()) type();
        };
        manual.findChild<QPushButton*>(QStringLiteral("Send"))->click();

        ASSERT_TRUE(boxWhileSending) << "nothing was typed while the command was on its way";
        EXPECT_EQ(*boxWhileSending, "4567") << "the box took what was typed";
        EXPECT_EQ(beepsWhileSending, 0) << "a key dropped during the send sounded";
        EXPECT_EQ(bench.cable.Written(), c.wire);
        EXPECT_TRUE(bench.audio.played == c.played) << "the tones played are not those of the command sent";
        EXPECT_EQ(box->text().toStdString(), "");
        EXPECT_EQ(manual.PendingCommand(), c.pendingAfter);
        EXPECT_FALSE(box->isReadOnly()) << "the box stayed closed to keys after the send";
        QTest::keyClicks(box, QStringLiteral("1"));
        EXPECT_EQ(box->text().toStdString(), "1") << "the box takes keys again after the send";
    }
}

// Over the air, the real sound card on the private sound server, its output
// recorded and decoded: "4567" sent, and "89" typed (with the rest) during
// the key-up wait, the tones heard are those of "4567" and the lock alone.
TEST_F(ManualSendDataTest, TonesHeardAreTheCommandSentWhateverIsTypedDuringTheKeyUpWait) {
    if (const std::string why = DtmfDecoder::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    if (!NoNullSinkOutput().empty()) return;
    SoundServerLock alone;
    settings.ComPort = 0;
    QtAudioOut sound;
    QtWaiter realWaiter;
    QtClock realClock;
    window = std::make_unique<ManualSendData>(LinkSeams{cable, keying, sound, realWaiter, realClock, dialogs},
                                              settings, codes, folder.File("mvk.ini"));
    window->show();
    QTest::keyClicks(Box(), QStringLiteral("4567"));
    std::string boxWhileSending;
    WhileOnItsWay typing([&] { return keying.IsOpen() && keying.Dtr(); },
                         [&] { boxWhileSending = TypeIntoTheBox(Box()); });

    MonitorRecording recording;
    ASSERT_TRUE(recording.Started()) << "parec did not start recording";
    Button("Send")->click();
    recording.Finish();

    ASSERT_TRUE(typing.Typed()) << "nothing was typed while the transmitter was keyed";
    EXPECT_EQ(boxWhileSending, "4567") << "the box took what was typed";
    const auto heard = DtmfDecoder::DecodeImage(recording.WavImage());
    ASSERT_TRUE(heard) << "the recording could not be decoded";
    EXPECT_EQ(*heard, "4567#D");
    EXPECT_EQ(Box()->text().toStdString(), "");
    EXPECT_TRUE(keying.EndsWithTheLinesClearedThenClosed());
}

TEST_F(ManualSendDataTest, TonesKeyPlayTheCommandAndTheLockThenRelease) {
    settings.ComPort = 0;
    Open();
    QTest::keyClicks(Box(), QStringLiteral("12*4"));
    EXPECT_EQ(window->PendingCommand(), "12*4");
    Button("Send")->click();
    EXPECT_EQ(audio.played.size(), 2u) << "the command, then the lock and terminator";
    ASSERT_FALSE(keying.Events().empty());
    EXPECT_EQ(keying.Events().back().kind, SimSerialPort::EventKind::Close);
    EXPECT_EQ(keying.Written(), "") << "a carriage return went into the keying port";
    EXPECT_TRUE(cable.Events().empty());
    EXPECT_EQ(Box()->text().toStdString(), "");
}

// A close asked for while the tones of a send play, by any of the window's
// ways, waits for the send to end: the command and its lock go out whole
// with the window still up, then the window closes, and the box saying its
// place could not be kept shows with the transmitter released.
TEST_F(ManualSendDataTest, ACloseDuringTheTonesIsTakenOnceTheSendHasEnded) {
    struct Way {
        const char* name;
        std::function<void()> close;
    };
    const Way ways[] = {
        {"the Close button", [this] { QTest::mouseClick(Button("Close"), Qt::LeftButton); }},
        {"Escape", [this] { QTest::keyClick(Box(), Qt::Key_Escape); }},
        {"the window's close button", [this] { window->close(); }},
    };
    settings.ComPort = 0;
    // A settings file that cannot be written: a folder in its place.
    const std::string ini = folder.File("unwritable.ini");
    std::filesystem::create_directory(ini);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        window = std::make_unique<ManualSendData>(LinkSeams{cable, keying, audio, clock, clock, dialogs}, settings,
                                                  codes, ini);
        window->show();
        QTest::keyClicks(Box(), QStringLiteral("12"));
        const std::size_t playsBefore = audio.played.size();
        int plays = 0;
        std::vector<std::pair<std::string, bool>> boxes;  // title, keyed while shown
        dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown& shown) {
            boxes.emplace_back(shown.title, keying.IsOpen() || keying.Dtr());
        };
        audio.whilePlaying = [&] {
            if (++plays != 1) return;
            ASSERT_TRUE(keying.IsOpen());
            way.close();
            EXPECT_TRUE(window->isVisible()) << "closed while the command was on its way";
        };
        dialogs.ExpectMessage("Settings Not Saved", MessageAnswer::Ok);
        Button("Send")->click();
        audio.whilePlaying = nullptr;
        dialogs.whileMessageShown = nullptr;
        EXPECT_EQ(audio.played.size() - playsBefore, 2u) << "the command, then the lock and terminator";
        EXPECT_TRUE(keying.EndsWithTheLinesClearedThenClosed());
        EXPECT_FALSE(window->isVisible()) << "the close was lost";
        EXPECT_EQ(boxes, (std::vector<std::pair<std::string, bool>>{{"Settings Not Saved", false}}));
    }
}

// An error nothing expected ends a send during which the window was asked
// to close: the close is taken then, not kept for some later send, and the
// box takes keys again. The error goes on to the program's last resort.
TEST_F(ManualSendDataTest, ACloseAskedDuringASendThatFailsUnexpectedlyIsTakenThen) {
    settings.ComPort = 0;
    Open();
    QTest::keyClicks(Box(), QStringLiteral("12"));
    audio.whilePlaying = [this] {
        audio.whilePlaying = nullptr;
        QTest::keyClick(Box(), Qt::Key_Escape);
        EXPECT_TRUE(window->isVisible()) << "closed while the command was on its way";
        throw std::runtime_error("the sound card's adapter failed");
    };
    EXPECT_THROW(Button("Send")->click(), std::runtime_error);
    EXPECT_FALSE(window->isVisible()) << "the close asked for during the send was not taken";
    EXPECT_FALSE(Box()->isReadOnly()) << "the box stayed closed to keys";
    EXPECT_FALSE(keying.IsOpen());
}

TEST_F(ManualSendDataTest, GeometryComesFromManualsendAndGoesBackInTwips) {
    const std::string ini = folder.File("mvk.ini");
    // Missing keys: the designed size.
    Open();
    const QSize designed = window->size();
    window->Close_Click();
    EXPECT_EQ(ReadSetting("Manualsend", "Window Width", ini), std::to_string(designed.width() * 15));
    EXPECT_EQ(ReadSetting("Manualsend", "Window State", ini), "0");

    ASSERT_TRUE(WriteSetting("Manualsend", "Window Width", "7500", ini));
    ASSERT_TRUE(WriteSetting("Manualsend", "Window Height", "2250", ini));
    ASSERT_TRUE(WriteSetting("Manualsend", "Window Left", "not a number", ini));
    Open();
    EXPECT_EQ(window->size(), QSize(500, 150));
    window->Close_Click();
    EXPECT_EQ(ReadSetting("Manualsend", "Window Width", ini), "7500");
    EXPECT_EQ(ReadSetting("Manualsend", "Window Height", ini), "2250");
    EXPECT_EQ(ReadSetting("Main", "Window Width", ini), "") << "the main window's keys were touched";
}

}  // namespace
}  // namespace qm740::testing
