// The program's last resort (an error nothing expected) once the upload's
// driver has ended: Interrupt was clicked during the last command, so the
// "nothing left to interrupt" note comes, then the done box and, after a
// complete upload, the reset. A box lets other events run, so the last
// resort may come while any of them is open, or in the reset's key-up delay
// or tones. Over the air nothing keys or plays after its stop: a complete
// upload stopped before the done box is not done (no "will now reset"), and
// one stopped after it says that the reset it promised was not sent. Over
// the cable the last resort stops nothing, and the reset goes as promised.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "link/UnexpectedError.h"
#include "link/UpdatePresenter.h"
#include "model/SystemError.h"
#include "support/QuietUpdateView.h"
#include "support/UploadSupport.h"

namespace qm740::testing {
namespace {

enum class AfterUploadStop {
    Nowhere,
    DuringTheNote,
    DuringTheDoneBox,
    InTheResetsKeyUpDelay,  // over the air only
    InTheResetsTones,       // over the air only
};

// What one run through the presenter did: the boxes (title, text), what went
// out (sounds over the air, command lines over the cable), and, over the
// air, the keyings and the keying port's events and the sounds tried when
// the last resort had done its work and at the end.
struct AfterUploadRun {
    std::vector<std::string> titles;
    std::vector<std::string> texts;
    std::vector<std::string> sent;
    bool stopped = false;
    int keyings = 0;
    std::size_t soundsAtStop = 0;
    std::size_t keyingEventsAtStop = 0;
    std::size_t soundsAtEnd = 0;
    std::size_t keyingEventsAtEnd = 0;
    bool released = false;
};

void ExpectBoxes(ScriptedDialogs& dialogs, const std::vector<std::string>& titles) {
    for (const std::string& title : titles)
        dialogs.ExpectMessage(title,
                              title == CompleteUploadQuestionBox().title ? MessageAnswer::Yes : MessageAnswer::Ok);
}

void KeepBoxes(const ScriptedDialogs& dialogs, AfterUploadRun& run) {
    for (const auto& shown : dialogs.Messages()) {
        run.titles.push_back(shown.title);
        run.texts.push_back(shown.text);
    }
}

AfterUploadRun RunOverTheAir(bool complete, AfterUploadStop stop, const std::vector<std::string>& boxes) {
    AfterUploadRun run;
    DtmfUploadWorld world;
    FlagEverything(world.config);
    ExpectBoxes(world.dialogs, boxes);
    QuietUpdateView view;
    UpdatePresenter presenter(view, world.config, world.state, world.dialogs, world.clock, nullptr, &world.link);
    bool clicked = false;
    bool doneBoxShown = false;
    auto lastResort = [&] {
        if (run.stopped) return;
        run.stopped = true;
        ReportUnexpectedError(world.dialogs, "the frobnicator broke");
        run.soundsAtStop = world.audio.played.size();
        run.keyingEventsAtStop = world.keying.Events().size();
    };
    world.audio.whilePlaying = [&] {
        // Every command has started: the click is one too late to stop any.
        if (!clicked && !world.state.CommandsLeftToSend) {
            clicked = true;
            presenter.Interrupt_Click();
        }
        if (stop == AfterUploadStop::InTheResetsTones && doneBoxShown) lastResort();
    };
    world.clock.whileSleeping = [&] {
        if (stop == AfterUploadStop::InTheResetsKeyUpDelay && doneBoxShown && world.keying.IsOpen()) lastResort();
    };
    world.dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown& shown) {
        if (shown.title == CompleteUploadDoneBox().title) doneBoxShown = true;
        if ((stop == AfterUploadStop::DuringTheNote && shown.title == NothingLeftToInterruptBox().title &&
             shown.text == NothingLeftToInterruptBox().text) ||
            (stop == AfterUploadStop::DuringTheDoneBox && shown.title == CompleteUploadDoneBox().title))
            lastResort();
    };
    complete ? presenter.Complete_Click() : presenter.Update_Click();
    EXPECT_TRUE(clicked) << "the click never came";
    EXPECT_TRUE(world.dialogs.AllAnswered()) << world.dialogs.Pending() << " expected box(es) never shown";
    KeepBoxes(world.dialogs, run);
    run.sent = world.link.TokenLog();
    run.keyings = world.keying.Opens();
    run.soundsAtEnd = world.audio.played.size();
    run.keyingEventsAtEnd = world.keying.Events().size();
    run.released = world.keying.EndsWithTheLinesClearedThenClosed();
    return run;
}

AfterUploadRun RunOverTheCable(AfterUploadStop stop, const std::vector<std::string>& boxes) {
    AfterUploadRun run;
    SerialUploadWorld world;
    FlagEverything(world.config);
    ExpectBoxes(world.dialogs, boxes);
    QuietUpdateView view;
    UpdatePresenter presenter(view, world.config, world.state, world.dialogs, world.clock, &world.link, nullptr);
    bool clicked = false;
    world.clock.onPump = [&] {
        if (clicked || world.state.CommandsLeftToSend || !world.port.IsOpen()) return;
        clicked = true;
        presenter.Interrupt_Click();
    };
    world.dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown& shown) {
        if (run.stopped) return;
        if ((stop == AfterUploadStop::DuringTheNote && shown.title == NothingLeftToInterruptBox().title &&
             shown.text == NothingLeftToInterruptBox().text) ||
            (stop == AfterUploadStop::DuringTheDoneBox && shown.title == CompleteUploadDoneBox().title)) {
            run.stopped = true;
            ReportUnexpectedError(world.dialogs, "the frobnicator broke");
        }
    };
    presenter.Complete_Click();
    world.clock.onPump = nullptr;
    EXPECT_TRUE(clicked) << "the click never came";
    EXPECT_TRUE(world.dialogs.AllAnswered()) << world.dialogs.Pending() << " expected box(es) never shown";
    KeepBoxes(world.dialogs, run);
    for (const std::string& line : world.Received())
        if (!line.empty()) run.sent.push_back(line);
    run.released = !world.port.IsOpen();
    return run;
}

struct AfterUploadCase {
    const char* name;
    bool cable;
    bool complete;
    AfterUploadStop stop;
    std::vector<std::string> boxes;
    bool resetSent;
};

TEST(UploadLastResortAfterTheUpload, NothingIsPromisedAfterTheStopAndAResetPromisedIsSaidNotToHaveGone) {
    const std::string question = CompleteUploadQuestionBox().title;
    const std::string note = NothingLeftToInterruptBox().title;
    const std::string done = CompleteUploadDoneBox().title;
    const std::string failed = UpdateErrorBox().title;
    const std::string notReset = ResetNotSentBox().title;
    const std::string selectiveDone = SelectiveUpdateDoneBox().title;
    const std::string error = kSystemErrorTitle;
    using S = AfterUploadStop;
    const AfterUploadCase cases[] = {
        {"AirDuringTheNote", false, true, S::DuringTheNote, {question, note, error, failed}, false},
        {"AirDuringTheDoneBox", false, true, S::DuringTheDoneBox, {question, note, done, error, notReset}, false},
        {"AirInTheResetsKeyUpDelay", false, true, S::InTheResetsKeyUpDelay,
         {question, note, done, error, notReset}, false},
        // The tone cut shows its own box; the reset's is still owed.
        {"AirInTheResetsTones", false, true, S::InTheResetsTones,
         {question, note, done, error, "DTMF Error", notReset}, false},
        // A selective upload has no reset: once its driver has ended, all
        // of it has gone out, and a stop later takes nothing from it.
        {"AirSelectiveDuringTheNote", false, false, S::DuringTheNote, {note, error, selectiveDone}, false},
        // Over the cable the last resort stops no link: what the boxes say
        // still happens.
        {"CableDuringTheNote", true, true, S::DuringTheNote, {question, note, error, done}, true},
        {"CableDuringTheDoneBox", true, true, S::DuringTheDoneBox, {question, note, done, error}, true},
    };
    // What went out in runs that no last resort touched (their boxes are
    // checked as they show): a complete upload ends with its reset.
    const AfterUploadRun airComplete = RunOverTheAir(true, S::Nowhere, {question, note, done});
    const AfterUploadRun airSelective = RunOverTheAir(false, S::Nowhere, {note, selectiveDone});
    const AfterUploadRun cableComplete = RunOverTheCable(S::Nowhere, {question, note, done});
    ASSERT_GT(airComplete.sent.size(), 1000u);
    ASSERT_EQ(airComplete.sent.back().rfind("*21999", 0), 0u) << "the untouched run ended without the reset";
    ASSERT_EQ(airComplete.keyings, 2) << "the untouched run keyed other than for the upload and the reset";
    ASSERT_GE(cableComplete.sent.size(), 2u);
    ASSERT_EQ(cableComplete.sent.back(), "0*137128") << "the untouched run ended without the reset";

    for (const AfterUploadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const AfterUploadRun run =
            c.cable ? RunOverTheCable(c.stop, c.boxes) : RunOverTheAir(c.complete, c.stop, c.boxes);
        EXPECT_EQ(run.titles, c.boxes);
        EXPECT_EQ(run.stopped, c.stop != S::Nowhere) << "the last resort came other than meant";
        EXPECT_TRUE(run.released);

        // Over the air, after the system error box nothing promises the
        // reset.
        const auto stopBox = c.cable ? run.titles.end() : std::find(run.titles.begin(), run.titles.end(), error);
        for (auto at = stopBox; at != run.titles.end(); ++at) {
            const std::string& text = run.texts[static_cast<std::size_t>(at - run.titles.begin())];
            EXPECT_EQ(text.find("will now reset"), std::string::npos) << "\"" << *at << "\" after the stop: " << text;
        }

        // What went out: the untouched run's, the reset left out where it
        // was not sent. A reset cut in its tones counts as not played.
        const AfterUploadRun& untouched = c.cable ? cableComplete : (c.complete ? airComplete : airSelective);
        std::vector<std::string> sent = untouched.sent;
        if (c.complete && !c.resetSent) sent.resize(sent.size() - 2);
        EXPECT_EQ(run.sent, sent);
        if (c.cable) continue;
        if (c.complete) {
            // The reset keys once more unless the stop came before it.
            const bool resetKeyed = c.stop != S::DuringTheNote && c.stop != S::DuringTheDoneBox;
            EXPECT_EQ(run.keyings, resetKeyed ? 2 : 1) << "keyed other times than the boxes said";
        }
        if (run.stopped) {
            EXPECT_EQ(run.soundsAtEnd, run.soundsAtStop) << "a sound was tried after the stop";
            EXPECT_EQ(run.keyingEventsAtEnd, run.keyingEventsAtStop) << "the keying port was touched after the stop";
        }
    }
}

}  // namespace
}  // namespace qm740::testing
