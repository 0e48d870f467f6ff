// Interrupt Upload clicked near the end of an upload, through the upload
// window's presenter on virtual time, over the air and over the cable. Only
// while a command is still to be sent is there anything to stop: a click
// before the last command asks, and Yes leaves that command unsent; a click
// once every command has started gets the note that all had been sent, the
// done box and, after a complete upload, the reset, as in an untouched run,
// whatever the user would have answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/UpdatePresenter.h"
#include "support/QuietUpdateView.h"
#include "support/UploadSupport.h"

namespace qm740::testing {
namespace {

std::string Named(const MessageBoxRequest& box) { return box.title + ": " + box.text; }

// The user at the boxes: the complete upload's question answered Yes, the
// interrupt question with `answer` whenever it shows, every other box Ok.
// Each box is kept, and whether the transmitter was keyed while it showed.
class InterruptingUser : public Dialogs {
public:
    InterruptingUser(MessageAnswer answer, std::function<bool()> onAir) : answer_(answer), onAir_(std::move(onAir)) {}

    MessageAnswer Message(const MessageBoxRequest& request) override {
        boxes.push_back(Named(request));
        if (onAir_()) boxesOnTheAir.push_back(request.title);
        if (Named(request) == Named(InterruptQuestionBox())) return answer_;
        if (Named(request) == Named(CompleteUploadQuestionBox())) return MessageAnswer::Yes;
        return MessageAnswer::Ok;
    }
    std::optional<std::string> Input(const std::string& prompt, const std::string&, const std::string&) override {
        ADD_FAILURE() << "unexpected input box: " << prompt;
        return std::nullopt;
    }
    std::optional<std::string> OpenFileName(const FileDialogRequest&) override {
        ADD_FAILURE() << "unexpected file box";
        return std::nullopt;
    }
    std::optional<std::string> SaveFileName(const FileDialogRequest&) override {
        ADD_FAILURE() << "unexpected file box";
        return std::nullopt;
    }
    void Beep() override {}

    std::vector<std::string> boxes;
    std::vector<std::string> boxesOnTheAir;

private:
    MessageAnswer answer_;
    std::function<bool()> onAir_;
};

enum class Road { Air, Cable };

// What one upload through the presenter sent: the sounds played (over the
// air) or the command lines received (over the cable), the times the
// transmitter was keyed, the boxes, and the state it left.
struct InterruptedUpload {
    std::vector<std::string> sent;
    int keyings = 0;
    bool clicked = false;
    std::vector<std::string> boxes;
    std::vector<std::string> boxesOnTheAir;
    bool interruptLeft = true;
    bool commandsLeft = true;
    bool released = false;
    std::string lastPortUnlock;  // over the air: port 3's unlock code, with the terminator, at the end
};

// Where a click comes: while the sound `index` plays (0 the first), or
// while `line` awaits its reply.
struct ClickAt {
    std::size_t index = 0;
    std::string line;
};

// Runs one upload of every changed item, or a complete one, with a click on
// Interrupt Upload when `click` is given.
InterruptedUpload RunUpload(Road road, bool complete, const std::optional<ClickAt>& click,
                            MessageAnswer answer = MessageAnswer::No) {
    InterruptedUpload result;
    QuietUpdateView view;
    if (road == Road::Air) {
        DtmfUploadWorld world;
        FlagEverything(world.config);
        InterruptingUser user(answer, [&world] {
            return world.keying.IsOpen() || world.keying.Dtr() || world.keying.Rts();
        });
        UpdatePresenter presenter(view, world.config, world.state, user, world.clock, nullptr, &world.link);
        world.audio.whilePlaying = [&] {
            if (!click || result.clicked || world.audio.played.size() - 1 != click->index) return;
            result.clicked = true;
            presenter.Interrupt_Click();
        };
        complete ? presenter.Complete_Click() : presenter.Update_Click();
        result.sent = world.link.TokenLog();
        result.keyings = world.keying.Opens();
        result.boxes = user.boxes;
        result.boxesOnTheAir = user.boxesOnTheAir;
        result.interruptLeft = world.state.UpdateInterrupted;
        result.commandsLeft = world.state.CommandsLeftToSend;
        result.released = world.keying.EndsWithTheLinesClearedThenClosed();
        result.lastPortUnlock = world.config.CurrentPortUnlock[3] + world.config.Terminator;
        return result;
    }
    SerialUploadWorld world;
    FlagEverything(world.config);
    InterruptingUser user(answer, [] { return false; });
    UpdatePresenter presenter(view, world.config, world.state, user, world.clock, &world.link, nullptr);
    world.clock.onPump = [&] {
        if (!click || result.clicked) return;
        const auto& transcript = world.port.Controller().Transcript();
        if (transcript.empty() || transcript.back().line != click->line) return;
        result.clicked = true;
        presenter.Interrupt_Click();
    };
    complete ? presenter.Complete_Click() : presenter.Update_Click();
    world.clock.onPump = nullptr;
    for (const std::string& line : world.Received())
        if (!line.empty()) result.sent.push_back(line);
    result.boxes = user.boxes;
    result.interruptLeft = world.state.UpdateInterrupted;
    result.commandsLeft = world.state.CommandsLeftToSend;
    result.released = !world.port.IsOpen();
    return result;
}

// Where the click comes, counted back from the end of the upload (the
// reset after a complete one left out).
enum class Moment {
    OneButLastCommand,
    LastCommand,
    ClosingLock,  // over the air: the lock after the last command's period
    ExtraLock,    // over the air: the lock after every period was locked
};

struct LateCase {
    const char* name;
    Road road;
    bool complete;
    Moment moment;
    MessageAnswer answer;
};

TEST(UploadInterruptTest, OnlyACommandStillToBeSentCanBeInterrupted) {
    struct Untouched {
        InterruptedUpload run;
        std::size_t uploadEnd;  // sounds or lines of the upload, the reset's left out
        std::string lock;       // over the air: the lock token at the end
    };
    auto untouched = [](Road road, bool complete) {
        Untouched u{RunUpload(road, complete, std::nullopt), 0, {}};
        const std::vector<std::string>& sent = u.run.sent;
        const std::size_t reset = complete ? 2 : 0;
        EXPECT_GT(sent.size(), 1000u);
        u.uploadEnd = sent.size() - reset;
        if (road == Road::Air) {
            // The last command, the lock that closes its period, the extra lock.
            u.lock = sent[u.uploadEnd - 1];
            EXPECT_EQ(sent[u.uploadEnd - 2], u.lock);
            EXPECT_EQ(sent[u.uploadEnd - 3].rfind("*8003", 0), 0u) << sent[u.uploadEnd - 3];
            EXPECT_EQ(sent[u.uploadEnd - 4].rfind("*8002", 0), 0u) << sent[u.uploadEnd - 4];
        } else {
            EXPECT_EQ(sent[u.uploadEnd - 1].rfind("3*8003", 0), 0u) << sent[u.uploadEnd - 1];
            EXPECT_EQ(sent[u.uploadEnd - 2].rfind("3*8002", 0), 0u) << sent[u.uploadEnd - 2];
        }
        return u;
    };
    const Untouched airComplete = untouched(Road::Air, true);
    const Untouched airSelective = untouched(Road::Air, false);
    const Untouched cableComplete = untouched(Road::Cable, true);
    const Untouched cableSelective = untouched(Road::Cable, false);

    const MessageAnswer yes = MessageAnswer::Yes;
    const MessageAnswer no = MessageAnswer::No;
    const LateCase cases[] = {
        {"AirCompleteOneButLastCommandYes", Road::Air, true, Moment::OneButLastCommand, yes},
        {"AirCompleteOneButLastCommandNo", Road::Air, true, Moment::OneButLastCommand, no},
        {"AirCompleteLastCommandYes", Road::Air, true, Moment::LastCommand, yes},
        {"AirCompleteLastCommandNo", Road::Air, true, Moment::LastCommand, no},
        {"AirCompleteClosingLockYes", Road::Air, true, Moment::ClosingLock, yes},
        {"AirCompleteClosingLockNo", Road::Air, true, Moment::ClosingLock, no},
        {"AirCompleteExtraLockYes", Road::Air, true, Moment::ExtraLock, yes},
        {"AirCompleteExtraLockNo", Road::Air, true, Moment::ExtraLock, no},
        {"AirSelectiveOneButLastCommandYes", Road::Air, false, Moment::OneButLastCommand, yes},
        {"AirSelectiveOneButLastCommandNo", Road::Air, false, Moment::OneButLastCommand, no},
        {"AirSelectiveLastCommandYes", Road::Air, false, Moment::LastCommand, yes},
        {"AirSelectiveLastCommandNo", Road::Air, false, Moment::LastCommand, no},
        {"AirSelectiveClosingLockYes", Road::Air, false, Moment::ClosingLock, yes},
        {"AirSelectiveClosingLockNo", Road::Air, false, Moment::ClosingLock, no},
        {"AirSelectiveExtraLockYes", Road::Air, false, Moment::ExtraLock, yes},
        {"AirSelectiveExtraLockNo", Road::Air, false, Moment::ExtraLock, no},
        {"CableCompleteOneButLastCommandYes", Road::Cable, true, Moment::OneButLastCommand, yes},
        {"CableCompleteOneButLastCommandNo", Road::Cable, true, Moment::OneButLastCommand, no},
        {"CableCompleteLastCommandYes", Road::Cable, true, Moment::LastCommand, yes},
        {"CableCompleteLastCommandNo", Road::Cable, true, Moment::LastCommand, no},
        {"CableSelectiveOneButLastCommandYes", Road::Cable, false, Moment::OneButLastCommand, yes},
        {"CableSelectiveOneButLastCommandNo", Road::Cable, false, Moment::OneButLastCommand, no},
        {"CableSelectiveLastCommandYes", Road::Cable, false, Moment::LastCommand, yes},
        {"CableSelectiveLastCommandNo", Road::Cable, false, Moment::LastCommand, no},
    };
    for (const LateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool air = c.road == Road::Air;
        const Untouched& u = air ? (c.complete ? airComplete : airSelective)
                                 : (c.complete ? cableComplete : cableSelective);
        // The sounds (or lines) are counted back from the extra lock (or
        // the last line).
        std::size_t back = 0;
        switch (c.moment) {
            case Moment::ExtraLock: back = 0; break;
            case Moment::ClosingLock: back = 1; break;
            case Moment::LastCommand: back = air ? 2 : 0; break;
            case Moment::OneButLastCommand: back = air ? 3 : 1; break;
        }
        const std::size_t lastCommand = u.uploadEnd - (air ? 3 : 1);
        const std::size_t clickAt = u.uploadEnd - 1 - back;
        const InterruptedUpload run = RunUpload(c.road, c.complete, ClickAt{clickAt, u.run.sent[clickAt]}, c.answer);
        ASSERT_TRUE(run.clicked) << "the click never came";

        const bool asked = c.moment == Moment::OneButLastCommand;
        const bool stopped = asked && c.answer == MessageAnswer::Yes;
        std::vector<std::string> boxes;
        if (c.complete) boxes.push_back(Named(CompleteUploadQuestionBox()));
        const std::string done = Named(c.complete ? CompleteUploadDoneBox() : SelectiveUpdateDoneBox());
        if (!asked) {
            boxes.insert(boxes.end(), {Named(NothingLeftToInterruptBox()), done});
        } else if (stopped) {
            boxes.insert(boxes.end(),
                         {Named(InterruptQuestionBox()), Named(InterruptWaitBox()), Named(UpdateErrorBox())});
        } else {
            boxes.insert(boxes.end(), {Named(InterruptQuestionBox()), done});
        }
        EXPECT_EQ(run.boxes, boxes);

        // What went out: the untouched run's, the reset included; stopped
        // before the last command (its period locked for the question); or,
        // going on over the air, a lock and an unlock around the question.
        std::vector<std::string> sent = u.run.sent;
        int keyings = u.run.keyings;
        if (stopped) {
            sent.resize(lastCommand);
            if (air) {
                sent.push_back(u.lock);
                keyings = 1;
            }
        } else if (asked && air) {
            sent.insert(sent.begin() + static_cast<std::ptrdiff_t>(lastCommand), {u.lock, u.run.lastPortUnlock});
            ++keyings;
        }
        EXPECT_EQ(run.sent, sent);
        EXPECT_EQ(run.keyings, keyings) << "keyed other times than the answer needs";
        EXPECT_EQ(run.boxesOnTheAir, std::vector<std::string>{}) << "boxes shown with the transmitter keyed";
        EXPECT_FALSE(run.interruptLeft);
        EXPECT_FALSE(run.commandsLeft);
        EXPECT_TRUE(run.released);
    }
}

// Over the air: Interrupt clicked during the one-but-last command and
// answered No; the driver keys again and waits the key-up delay before the
// last command. A second click in that wait comes while the last command is
// still to be sent: it is asked about before that command starts, as the
// first was.
TEST(UploadInterruptTest, AClickDuringTheKeyingAgainAfterNoIsAskedAbout) {
    // Where the last command's sounds are, from an untouched run.
    std::size_t oneButLast = 0;
    {
        DtmfUploadWorld world;
        FlagEverything(world.config);
        ASSERT_EQ(world.Upload(false), 0);
        const std::size_t sounds = world.link.TokenLog().size();
        // ..., one-but-last command, last command, its period's lock, the extra lock
        oneButLast = sounds - 4;
    }
    DtmfUploadWorld world;
    FlagEverything(world.config);
    InterruptingUser user(MessageAnswer::No, [&world] { return world.keying.IsOpen(); });
    QuietUpdateView view;
    UpdatePresenter presenter(view, world.config, world.state, user, world.clock, nullptr, &world.link);
    bool firstClick = false;
    bool secondClick = false;
    world.audio.whilePlaying = [&] {
        if (firstClick || world.audio.played.size() - 1 != oneButLast) return;
        firstClick = true;
        presenter.Interrupt_Click();
    };
    world.clock.whileSleeping = [&] {
        // The first sleep with the transmitter keyed after the question:
        // the key-up delay before the last command.
        if (!firstClick || secondClick || !world.keying.IsOpen()) return;
        if (std::count(user.boxes.begin(), user.boxes.end(), Named(InterruptQuestionBox())) != 1) return;
        secondClick = true;
        presenter.Interrupt_Click();
    };
    presenter.Update_Click();
    ASSERT_TRUE(firstClick);
    ASSERT_TRUE(secondClick);
    const auto questions = std::count(user.boxes.begin(), user.boxes.end(), Named(InterruptQuestionBox()));
    const auto notes = std::count(user.boxes.begin(), user.boxes.end(), Named(NothingLeftToInterruptBox()));
    EXPECT_EQ(questions + notes, 2) << "a click was taken and never answered";
    EXPECT_EQ(questions, 2) << "the second click came before the last command started";
}

}  // namespace
}  // namespace qm740::testing
