// A play that a handler's exception leaves, and a play started inside
// another, on the real sound server, both ways a sound can go. The test
// application lets exceptions through its event loop here (no error handler
// is set), as a plain QApplication would.
#include "platform/qt/QtAudioOut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "link/DtmfLink.h"
#include "link/ToneSynthesis.h"
#include "link/UnexpectedError.h"
#include "model/SystemError.h"
#include "platform/qt/GuardedApplication.h"
#include "support/ScriptedDialogs.h"
#include "support/SimSerialPort.h"
#include "support/VirtualClock.h"
#include "support/qt/SoundServer.h"

namespace qm740::testing {
namespace {

struct HandlerFault : std::runtime_error {
    HandlerFault() : std::runtime_error("a handler failed") {}
};

class PlayExceptionRouteTest : public ::testing::TestWithParam<SoundRoute> {
protected:
    void SetUp() override {
        if (const std::string why = NoNullSinkOutput(); !why.empty()) GTEST_SKIP() << why;
    }
};
INSTANTIATE_TEST_SUITE_P(EveryRoute, PlayExceptionRouteTest,
                         ::testing::Values(SoundRoute::Automatic, SoundRoute::QtMultimedia),
                         [](const ::testing::TestParamInfo<SoundRoute>& route) {
                             return route.param == SoundRoute::Automatic ? "ServerStream" : "QtMultimedia";
                         });

// A timer throws 100 ms into a 500 ms tone. The play ends there, with the
// exception; the next play plays; and once the first sound would have ended
// (the server's latency of up to 2 s included) nothing has happened to the
// program, and a play after that plays too.
TEST_P(PlayExceptionRouteTest, AHandlerThatThrowsDuringAToneLeavesThePlayerAsBefore) {
    SoundServerLock alone;
    QtAudioOut audio(GetParam());
    QTimer throwing;
    throwing.setSingleShot(true);
    QObject::connect(&throwing, &QTimer::timeout, [] { throw HandlerFault(); });
    throwing.start(100);
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    EXPECT_THROW(audio.PlayWav(TonePairImage(697, 1209, 0.5)), HandlerFault);
    EXPECT_LT(sinceFirst.elapsed(), 450) << "the play did not end with the exception";
    EXPECT_EQ(audio.LastError(), "the sound was cut short by an error in the program");

    // As every tone of a link is preceded.
    audio.Stop();
    EXPECT_TRUE(audio.PlayWav(TonePairImage(770, 1336, 0.1))) << audio.LastError();
    EXPECT_EQ(audio.LastError(), "");
    QTest::qWait(static_cast<int>(std::max<qint64>(3000 - sinceFirst.elapsed(), 0)));
    audio.Stop();
    EXPECT_TRUE(audio.PlayWav(TonePairImage(852, 1477, 0.1))) << audio.LastError();
}

// The same throw as the program meets it: its boundary stops the exception
// inside the play of a keyed command. The transmitter is released and the
// sound stopped before the box, the command fails (its tones went out
// un-keyed), and the next operation's link plays, also once the first
// sound would have ended.
TEST_P(PlayExceptionRouteTest, AThrowStoppedAtTheBoundaryDuringAKeyedCommandFailsItAndTheNextPlays) {
    SoundServerLock alone;
    GuardedApplication* app = GuardedApplication::Instance();
    ASSERT_NE(app, nullptr);
    VirtualClock clock;
    ScriptedDialogs dialogs;
    SimSerialPort keying{clock};
    QtAudioOut audio(GetParam());
    const LinkSettings settings{0, 0, 1, 0, 2, 0};
    Configuration codes;
    codes.Terminator = "D";
    app->SetErrorHandler([&dialogs](const std::string& what) { ReportUnexpectedError(dialogs, what); });
    std::vector<bool> keyedAtBox;
    dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown&) { keyedAtBox.push_back(keying.IsOpen()); };
    dialogs.ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok, "a handler failed")
        .ExpectMessage("DTMF Error", MessageAnswer::Ok);
    QTimer throwing;
    throwing.setSingleShot(true);
    QObject::connect(&throwing, &QTimer::timeout, [] { throw HandlerFault(); });

    QElapsedTimer sinceFirst;
    {
        DtmfLink link(keying, audio, clock, dialogs, settings, codes);
        ASSERT_TRUE(link.KeyAndWaitKeyUp());
        throwing.start(100);
        sinceFirst.start();
        // Ten tones: about 1.5 s.
        EXPECT_EQ(link.PlayCommand({"1", "2", "3", "4", "5", "6", "7", "8", "9"}), LinkResult::PlayFailed);
        EXPECT_LT(sinceFirst.elapsed(), 1000) << "the sound played on after the error";
        EXPECT_TRUE(link.TokenLog().empty());
    }
    app->SetErrorHandler(nullptr);
    EXPECT_TRUE(dialogs.AllAnswered());
    EXPECT_EQ(keyedAtBox, (std::vector<bool>{false, false}));

    DtmfLink next(keying, audio, clock, dialogs, settings, codes);
    EXPECT_EQ(next.PlayDtmfToken("5"), LinkResult::Accepted) << audio.LastError();
    QTest::qWait(static_cast<int>(std::max<qint64>(4000 - sinceFirst.elapsed(), 0)));
    EXPECT_EQ(next.PlayDtmfToken("6"), LinkResult::Accepted) << audio.LastError();
}

// A handler plays while a sound plays (a second tone from a timer): it is
// refused and reads as refused to its own caller, and the outer play still
// reads as its own result afterwards, played or stopped.
TEST_P(PlayExceptionRouteTest, APlayRefusedInsideAnotherDoesNotReadAsTheOuterPlaysResult) {
    SoundServerLock alone;
    struct Case {
        const char* name;
        bool stopOuter;
        bool outerPlayed;
        const char* outerError;
    };
    for (const Case& c : {Case{"outer plays to its end", false, true, ""},
                          Case{"outer stopped after the refusal", true, false, "stopped"}}) {
        SCOPED_TRACE(c.name);
        QtAudioOut audio(GetParam());
        bool innerPlayed = true;
        std::string innerError;
        QTimer inner;
        inner.setSingleShot(true);
        QObject::connect(&inner, &QTimer::timeout, [&] {
            innerPlayed = audio.PlayWav(TonePairImage(941, 1633, 0.1));
            innerError = audio.LastError();
            if (c.stopOuter) audio.Stop();
        });
        inner.start(50);
        const bool outerPlayed = audio.PlayWav(TonePairImage(697, 1209, 0.4));
        EXPECT_FALSE(innerPlayed);
        EXPECT_EQ(innerError, "a sound is already playing");
        EXPECT_EQ(outerPlayed, c.outerPlayed);
        EXPECT_EQ(audio.LastError(), c.outerError);
    }
}

}  // namespace
}  // namespace qm740::testing
