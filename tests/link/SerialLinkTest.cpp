// The cable link against the simulated controller on virtual time: how each
// reply is judged, when the command is resent, when the wait gives up, and
// the box the failure brings.
#include "link/SerialLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/ScriptedDialogs.h"
#include "support/SimSerialPort.h"
#include "support/VirtualClock.h"

namespace qm740::testing {
namespace {

constexpr int kSerialDelay = 40;

// The simulated controller's line with bytes no controller script makes
// (noise, a reply left over from before) put on it at given times, and a
// cable that can be pulled at a given time.
class NoisyLine : public SerialPort {
public:
    NoisyLine(SimSerialPort& sim, VirtualClock& clock) : sim_(sim), clock_(clock) {}

    void Inject(std::int64_t atMs, std::string bytes) { injected_.emplace_back(atMs, std::move(bytes)); }
    std::optional<std::int64_t> pullCableAtMs;

    bool Open(int comNumber) override { return sim_.Open(comNumber); }
    void Close() override { sim_.Close(); }
    bool IsOpen() const override { return sim_.IsOpen(); }
    int ComNumber() const override { return sim_.ComNumber(); }
    bool Write(const std::string& bytes) override { return sim_.Write(bytes); }
    PortFailure Failure() const override { return sim_.Failure(); }
    std::string ReadAvailable() override {
        Pull();
        std::string out = TakeInjected();
        return out + sim_.ReadAvailable();
    }
    bool HasInput() override {
        Pull();
        return DueInjected() || sim_.HasInput();
    }
    bool SetDtr(bool on) override { return sim_.SetDtr(on); }
    bool SetRts(bool on) override { return sim_.SetRts(on); }
    bool StillConnected() override { return sim_.StillConnected(); }

private:
    void Pull() {
        if (pullCableAtMs && clock_.MonotonicMs() >= *pullCableAtMs) sim_.Vanish();
    }
    bool DueInjected() const {
        return sim_.IsOpen() && std::any_of(injected_.begin(), injected_.end(),
                                            [&](const auto& i) { return i.first <= clock_.MonotonicMs(); });
    }
    std::string TakeInjected() {
        std::string out;
        if (!sim_.IsOpen()) return out;
        for (auto it = injected_.begin(); it != injected_.end();) {
            if (it->first <= clock_.MonotonicMs()) {
                out += it->second;
                it = injected_.erase(it);
            } else {
                ++it;
            }
        }
        return out;
    }

    SimSerialPort& sim_;
    VirtualClock& clock_;
    std::vector<std::pair<std::int64_t, std::string>> injected_;
};

struct LinkWorld {
    explicit LinkWorld(sim::ControllerConfig config = {}) : sim(clock, std::move(config)) {}
    VirtualClock clock;
    ScriptedDialogs dialogs;
    SimSerialPort sim;
    NoisyLine line{sim, clock};
    LinkSettings settings{.ComPort = 1, .DTMFComPort = 2, .SerialDelay = kSerialDelay};
    SerialLink link{line, clock, clock, dialogs, settings};

    // Opens the port (its CR and waits) and starts the clock over at the
    // command's write, so the times below read from there.
    void Open() {
        ASSERT_TRUE(link.OpenSerialPort());
        start = clock.MonotonicMs();
    }
    std::int64_t Elapsed() const { return clock.MonotonicMs() - start; }
    // When the controller received `command`, each time (ms after start).
    std::vector<std::int64_t> Receipts(const std::string& command) const {
        std::vector<std::int64_t> at;
        for (const auto& entry : sim.Controller().Transcript())
            if (entry.line == command) at.push_back(static_cast<std::int64_t>(entry.AtMs()) - start);
        return at;
    }
    std::int64_t start = 0;
};

// The communications error boxes, written out in full.
std::string ControllerBox(const std::string& reason, const std::string& command, const std::string& response,
                          const std::string& location) {
    return reason + "\r\n\r\nThe command string send was: " + command +
           "\r\n\r\nThe last response from the QM740 was: " + response +
           "\r\n\r\nLocation = Declarations: CheckInput: " + location + "\r\n\r\nUpdate will terminate";
}
const std::string kNack = "MVK received a NACK from the QM740 after sending it a command string";
const std::string kNoReply = "MVK did not receive a valid response from the QM740 after sending it a command string";

const std::string kCommand = "1*20011";  // an ordinary acknowledged command
// Resends come SerialDelay plus the gap apart, the first 9 s into the wait
// (which starts SerialDelay after the write).
constexpr std::int64_t kFirstResend = kSerialDelay + 9000;
constexpr std::int64_t kResendStep = kSerialDelay + 200;
// The whole wait for one line, from its start to giving up as silent: 9 s,
// then each of the three resends' SerialDelay and gap.
constexpr std::int64_t kLineWait = 9000 + 3 * kResendStep;
// All the time a line has for its answer, counted from its write: the
// SerialDelay after the write, then the whole wait.
constexpr std::int64_t kLineAllowance = kSerialDelay + kLineWait;
// Once a resent command is acknowledged (its answer is read after the last
// copy's SerialDelay), the copies the controller never answered are awaited
// a line's whole allowance from that answer.
constexpr std::int64_t kCopiesAllowance = kSerialDelay + kLineAllowance;

struct SerialReplyCase {
    const char* name;
    std::vector<sim::Fault> faults;
    std::vector<std::pair<std::int64_t, std::string>> noise;  // at ms after the write
    LinkResult result;
    std::vector<std::int64_t> receipts;  // of the command, ms after the write
    std::int64_t returnsAtMs;
    std::string boxTitle;  // empty: no box
    std::string boxText;
};

sim::Fault On(sim::FaultKind kind, int times = 1, int delayMs = 0, int splitAt = 1) {
    return {.pattern = kCommand, .kind = kind, .times = times, .delayMs = delayMs, .splitAt = splitAt};
}

TEST(SerialLinkTest, ControllerRepliesAreJudgedAsTheyCome) {
    using K = sim::FaultKind;
    const std::int64_t R1 = kFirstResend, R2 = R1 + kResendStep, R3 = R2 + kResendStep;
    const SerialReplyCase cases[] = {
        // "+" alone: judged without waiting for its line end (which never comes).
        {"plus alone", {On(K::Split, 1, 60000)}, {}, LinkResult::Accepted, {0}, kSerialDelay, "", ""},
        {"plus CR LF", {}, {}, LinkResult::Accepted, {0}, kSerialDelay, "", ""},
        // Event-driven: the wait ends the millisecond the reply is there.
        {"plus late, not on a poll step", {On(K::Late, 1, 137)}, {}, LinkResult::Accepted, {0}, 137, "", ""},
        {"CR LF, then plus", {On(K::StrayLineEnd, 1, 300)}, {}, LinkResult::Accepted, {0}, 300, "", ""},
        {"another line, then plus",
         {On(K::Late, 1, 300)}, {{100, "X"}, {200, "7+\r\n"}}, LinkResult::Accepted, {0}, 300, "", ""},
        {"a line that only starts with plus elsewhere is no answer",
         {On(K::Silent, 0)}, {{100, "OK+\r\n"}}, LinkResult::Silent, {0, R1, R2, R3}, R3 + kSerialDelay + 200,
         "QM740 Communications Error", ControllerBox(kNoReply, kCommand, "OK+", "Check ErrorCounter")},
        {"minus refuses at once, no resend", {On(K::Refuse)}, {}, LinkResult::Refused, {0}, kSerialDelay,
         "QM740 Communications Error", ControllerBox(kNack, kCommand, "-", "Check for NACK")},
        {"silent once: one resend", {On(K::Silent, 1)}, {}, LinkResult::Accepted, {0, R1}, R1 + kCopiesAllowance,
         "", ""},
        {"silent twice: two resends", {On(K::Silent, 2)}, {}, LinkResult::Accepted, {0, R1, R2},
         R2 + kCopiesAllowance, "", ""},
        {"silent three times: three resends", {On(K::Silent, 3)}, {}, LinkResult::Accepted, {0, R1, R2, R3},
         R3 + kCopiesAllowance, "", ""},
        {"silent four times: three resends and the box", {On(K::Silent, 4)}, {}, LinkResult::Silent,
         {0, R1, R2, R3}, R3 + kSerialDelay + 200, "QM740 Communications Error",
         ControllerBox(kNoReply, kCommand, "", "Check ErrorCounter")},
    };
    for (const SerialReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        LinkWorld world;
        for (const auto& fault : c.faults) world.sim.Controller().AddFault(fault);
        world.Open();
        for (const auto& [at, bytes] : c.noise) world.line.Inject(world.start + at, bytes);
        if (!c.boxTitle.empty()) world.dialogs.ExpectMessage(c.boxTitle, MessageAnswer::Ok);

        EXPECT_EQ(world.link.SendCommand(kCommand), c.result);
        EXPECT_EQ(world.Receipts(kCommand), c.receipts);
        EXPECT_EQ(world.Elapsed(), c.returnsAtMs);
        EXPECT_TRUE(world.dialogs.AllAnswered());
        if (!c.boxTitle.empty()) {
            ASSERT_EQ(world.dialogs.Messages().size(), 1u);
            const auto box = world.dialogs.Messages()[0];
            EXPECT_EQ(box.text, c.boxText);
            EXPECT_EQ(box.icon, MessageIcon::Exclamation);
            EXPECT_EQ(box.buttons, MessageButtons::Ok);
        }
    }
}

TEST(SerialLinkTest, DollarIsTheRtcOptionItsBoxThenTheHook) {
    LinkWorld world({.rtcFitted = true});
    int hookRuns = 0;
    world.link.onRtcDetected = [&] {
        ++hookRuns;
        EXPECT_EQ(world.dialogs.Messages().size(), 1u) << "the hook runs after the box";
    };
    world.dialogs.ExpectMessage("RTC Detected", MessageAnswer::Ok);
    world.Open();
    EXPECT_EQ(world.link.SendCommand("1*5105A3"), LinkResult::RtcDetected);
    EXPECT_EQ(hookRuns, 1);
    EXPECT_EQ(world.Receipts("1*5105A3").size(), 1u);
    ASSERT_EQ(world.dialogs.Messages().size(), 1u);
    EXPECT_EQ(world.dialogs.Messages()[0].text,
              "The QM740 is reporting that it has an RTC installed.\r\n\r\nAs such, you are not able to set a "
              "Correction Factor.\r\nClick OK to continue");
    EXPECT_EQ(world.dialogs.Messages()[0].icon, MessageIcon::Exclamation);
}

const std::string kRtcItem = "1*210345";  // message macro 45: the RTC board stores it

// A "+" that answers a resent copy must never acknowledge the next command.
// Each controller below is busy with the first command and answers it only
// after its copy has come in, then answers the copy or copies; the caller
// pauses `pauseMs` and sends the next command, which the controller answers
// as `next` says. Whatever the pace, the next command's result is its own.
TEST(SerialLinkTest, AnAnswerToAResentCopyNeverAcknowledgesTheNextCommand) {
    enum class Next { Refused, Accepted, Silent };
    struct Controller {
        std::string name;
        ReplyCheck check;
        std::string command;
        std::string next;
        sim::ControllerConfig config;
        std::vector<sim::Fault> faults;
        std::size_t receipts;      // of the command
        std::int64_t returnsAtMs;  // the last copy's answer has been heard
        std::size_t nextReceipts;  // of the next command, when it is answered
    };
    std::vector<Controller> controllers;
    // The first write is answered just after its copy comes in (9 s and a
    // SerialDelay after it), the copy `copyAnswerMs` after its receipt.
    for (const int copyAnswerMs : {0, 50, 100, 300})
        controllers.push_back(
            {"copy answered " + std::to_string(copyAnswerMs) + " ms after the first", ReplyCheck::Controller,
             kCommand, "1*20022", {},
             {On(sim::FaultKind::Late, 1, static_cast<int>(kFirstResend) + 1),
              {.pattern = kCommand, .kind = sim::FaultKind::Late, .skip = 1, .times = 1, .delayMs = 1 + copyAnswerMs}},
             2, kFirstResend + std::max(kSerialDelay, 1 + copyAnswerMs), 1});
    // A controller that works through its lines in turn, at a pace the
    // link's wait for one line allows (its first answer comes in after the
    // second copy), and the RTC board likewise at its own pace: each copy's
    // answer comes a whole pace after the one before, and so does the next
    // command's (again after its second copy).
    controllers.push_back({"controller in turn at 9.3 s a line", ReplyCheck::Controller, kCommand, "1*20022",
                           {.replyDelayMs = 9300, .answersInTurn = true}, {}, 3, 3 * 9300, 3});
    controllers.push_back({"RTC board in turn at 3.3 s a line", ReplyCheck::RtcBoard, kRtcItem, "1*210346",
                           {.rtcVersion = "5.1", .replyDelayMs = 3300, .answersInTurn = true}, {}, 3, 3 * 3300, 3});
    for (const Controller& controller : controllers) {
        for (const int pauseMs : {0, 300}) {
            for (const Next next : {Next::Refused, Next::Accepted, Next::Silent}) {
                SCOPED_TRACE(controller.name + ", pause " + std::to_string(pauseMs) + " ms, next " +
                             (next == Next::Refused ? "refused" : next == Next::Accepted ? "accepted" : "silent"));
                LinkWorld world(controller.config);
                for (const auto& fault : controller.faults) world.sim.Controller().AddFault(fault);
                if (next == Next::Refused)
                    world.sim.Controller().AddFault({.pattern = controller.next, .kind = sim::FaultKind::Refuse});
                if (next == Next::Silent)
                    world.sim.Controller().AddFault(
                        {.pattern = controller.next, .kind = sim::FaultKind::Silent, .times = 0});
                world.Open();
                EXPECT_EQ(world.link.SendCommand(controller.command, controller.check), LinkResult::Accepted);
                EXPECT_EQ(world.Receipts(controller.command).size(), controller.receipts);
                // The copies' answers are awaited, and no longer than they take.
                EXPECT_EQ(world.Elapsed(), controller.returnsAtMs);
                world.clock.Sleep(pauseMs);
                if (next != Next::Accepted) {
                    const bool boardRefuses = controller.check == ReplyCheck::RtcBoard && next == Next::Refused;
                    world.dialogs.ExpectMessage(boardRefuses ? "RTC Communications Error" : "QM740 Communications Error",
                                                MessageAnswer::Ok, controller.next);
                }
                const LinkResult expected = next == Next::Refused    ? LinkResult::Refused
                                            : next == Next::Accepted ? LinkResult::Accepted
                                                                     : LinkResult::Silent;
                EXPECT_EQ(world.link.SendCommand(controller.next, controller.check), expected);
                EXPECT_EQ(world.Receipts(controller.next).size(), next == Next::Silent ? 4u : controller.nextReceipts);
                EXPECT_TRUE(world.dialogs.AllAnswered());
            }
        }
    }
}

// A controller in turn at the very edge of what the link allows a line:
// its first answer comes in after the third copy, just before the link
// would give up, counted from the command's write (the SerialDelay after the
// write included). Its copies' answers get the same allowance each, so the
// next command's refusal is its own.
TEST(SerialLinkTest, AControllerAtTheEdgeOfALinesAllowanceHasEveryCopyAwaited) {
    const int paceMs = static_cast<int>(kLineAllowance) - 10;
    ASSERT_GT(paceMs, kLineWait) << "the pace must lie beyond the wait that follows the write";
    LinkWorld world({.replyDelayMs = paceMs, .answersInTurn = true});
    world.sim.Controller().AddFault({.pattern = "1*20022", .kind = sim::FaultKind::Refuse});
    world.Open();
    EXPECT_EQ(world.link.SendCommand(kCommand), LinkResult::Accepted);
    EXPECT_EQ(world.Receipts(kCommand).size(), 4u);
    EXPECT_EQ(world.Elapsed(), 4 * paceMs);
    world.dialogs.ExpectMessage("QM740 Communications Error", MessageAnswer::Ok, "1*20022");
    EXPECT_EQ(world.link.SendCommand("1*20022"), LinkResult::Refused);
    EXPECT_TRUE(world.dialogs.AllAnswered());
}

// A controller that works through the copies one after another, slowly: the
// first answer comes just after the third copy, then one every 4 s. Each is
// within a line's allowance of the one before, so each is awaited, and the
// next command, which the controller never answers, is not acknowledged.
TEST(SerialLinkTest, CopiesAnsweredOneAfterAnotherSlowlyAreAllAwaited) {
    const std::string kNext = "1*20022";
    const std::int64_t R1 = kFirstResend, R2 = R1 + kResendStep, R3 = R2 + kResendStep;
    const std::int64_t first = R3 + 1;
    LinkWorld world;
    const std::int64_t receipts[] = {0, R1, R2, R3};
    for (int i = 0; i < 4; ++i)
        world.sim.Controller().AddFault({.pattern = kCommand,
                                         .kind = sim::FaultKind::Late,
                                         .skip = i,
                                         .times = 1,
                                         .delayMs = static_cast<int>(first + 4000 * i - receipts[i])});
    world.sim.Controller().AddFault({.pattern = kNext, .kind = sim::FaultKind::Silent, .times = 0});
    world.Open();
    EXPECT_EQ(world.link.SendCommand(kCommand), LinkResult::Accepted);
    EXPECT_EQ(world.Receipts(kCommand).size(), 4u);
    EXPECT_EQ(world.Elapsed(), first + 3 * 4000) << "returned before the last copy's answer, or long after";
    world.dialogs.ExpectMessage("QM740 Communications Error", MessageAnswer::Ok, kNext);
    EXPECT_EQ(world.link.SendCommand(kNext), LinkResult::Silent);
    EXPECT_TRUE(world.dialogs.AllAnswered());
}

// The wait keeps its schedule from its start, but a SerialDelay that runs
// long (window events during it) never costs an answer: the third copy's
// answer comes while the sleep after its write has outrun the last gap, and
// it is read before the wait could give up.
TEST(SerialLinkTest, AnAnswerThatCameDuringALongSerialDelayIsStillJudged) {
    const std::int64_t R3 = kFirstResend + 2 * kResendStep;
    LinkWorld world;
    world.sim.Controller().AddFault(On(sim::FaultKind::Silent, 3));
    world.sim.Controller().AddFault({.pattern = kCommand, .kind = sim::FaultKind::Late, .skip = 3, .delayMs = 100});
    bool stalling = false;
    world.clock.whileSleeping = [&] {
        if (stalling || world.Receipts(kCommand).size() != 4) return;
        stalling = true;
        world.clock.Sleep(500);
        stalling = false;
    };
    world.Open();
    EXPECT_EQ(world.link.SendCommand(kCommand), LinkResult::Accepted);
    EXPECT_EQ(world.Receipts(kCommand), (std::vector<std::int64_t>{0, kFirstResend, kFirstResend + kResendStep, R3}));
    // Read when the long sleep ended; then the copies are awaited in vain.
    EXPECT_EQ(world.Elapsed(), R3 + kSerialDelay + 500 + kLineAllowance);
    EXPECT_TRUE(world.dialogs.AllAnswered());
}

TEST(SerialLinkTest, AReplyLeftOverFromBeforeIsDrainedBeforeTheCommand) {
    LinkWorld world;
    world.sim.Controller().AddFault(On(sim::FaultKind::Silent, 0));
    world.Open();
    world.line.Inject(world.start, "+\r\n");
    world.clock.Sleep(5);
    world.dialogs.ExpectMessage("QM740 Communications Error", MessageAnswer::Ok);
    EXPECT_EQ(world.link.SendCommand(kCommand), LinkResult::Silent);
}

TEST(SerialLinkTest, TheRestartIsNotAwaited) {
    LinkWorld world;
    world.Open();
    EXPECT_EQ(world.link.SendCommand("0*137128"), LinkResult::Accepted);
    EXPECT_EQ(world.Elapsed(), kSerialDelay);
    EXPECT_EQ(world.link.CheckInput("0*137128"), LinkResult::Accepted);
    EXPECT_EQ(world.Elapsed(), kSerialDelay);
}

std::string RtcBox(const std::string& reason, const std::string& commandLine, const std::string& response,
                   const std::string& location) {
    return reason + "\r\n\r\n" + commandLine + kRtcItem + "\r\n\r\nThe last response from the QM740 was: " +
           response + "\r\n\r\nLocation = Declarations: WaitForRTC: " + location + "\r\n\r\nUpdate will terminate";
}

TEST(SerialLinkTest, RtcBoardRepliesAreJudgedByTheirOwnRule) {
    using K = sim::FaultKind;
    const sim::Fault silent{.pattern = kRtcItem, .kind = K::Silent, .times = 0};
    // The board's resends start 3 s into the wait.
    const std::int64_t R1 = kSerialDelay + 3000, R2 = R1 + kResendStep, R3 = R2 + kResendStep;
    // Its whole wait for a line, also how long copies never answered are
    // awaited once the item is acknowledged.
    const std::int64_t lineWait = 3000 + 3 * kResendStep;
    struct Case {
        const char* name;
        bool refuses;
        std::vector<sim::Fault> faults;
        std::vector<std::pair<std::int64_t, std::string>> noise;
        LinkResult result;
        std::vector<std::int64_t> receipts;
        std::int64_t returnsAtMs;
        std::string boxTitle;
        std::string boxText;
    };
    const Case cases[] = {
        {"CR LF G CR LF", false, {{.pattern = kRtcItem, .kind = K::StrayLineEnd, .delayMs = 20}}, {},
         LinkResult::Accepted, {0}, kSerialDelay, "", ""},
        {"G inside other characters", false, {silent}, {{100, "xGx"}}, LinkResult::Accepted, {0}, 100, "", ""},
        {"B CR LF refuses", true, {}, {}, LinkResult::Refused, {0}, kSerialDelay, "RTC Communications Error",
         RtcBox("MVK received a NACK from the RTC after sending it a command string", "The command string send was: ",
                "B", "Check for NACK")},
        {"a line holding more than B is no answer", false, {silent}, {{100, "BB\r\n"}}, LinkResult::Silent,
         {0, R1, R2, R3}, R3 + kSerialDelay + 200, "QM740 Communications Error",
         RtcBox("MVK did not receive a valid response from the RTC after sending it a command string",
                "The command string sent was: ", "BB", "Check ErrorCounter")},
        {"a minus is no answer from the board", false, {silent}, {{100, "-\r\n"}}, LinkResult::Silent,
         {0, R1, R2, R3}, R3 + kSerialDelay + 200, "QM740 Communications Error",
         RtcBox("MVK did not receive a valid response from the RTC after sending it a command string",
                "The command string sent was: ", "-", "Check ErrorCounter")},
        {"silent twice: two resends", false, {{.pattern = kRtcItem, .kind = K::Silent, .times = 2}}, {},
         LinkResult::Accepted, {0, R1, R2}, R2 + kSerialDelay + kSerialDelay + lineWait, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkWorld world({.rtcVersion = "5.1", .rtcBoardRefuses = c.refuses});
        for (const auto& fault : c.faults) world.sim.Controller().AddFault(fault);
        world.Open();
        for (const auto& [at, bytes] : c.noise) world.line.Inject(world.start + at, bytes);
        if (!c.boxTitle.empty()) world.dialogs.ExpectMessage(c.boxTitle, MessageAnswer::Ok);
        EXPECT_EQ(world.link.SendCommand(kRtcItem, ReplyCheck::RtcBoard), c.result);
        EXPECT_EQ(world.Receipts(kRtcItem), c.receipts);
        EXPECT_EQ(world.Elapsed(), c.returnsAtMs);
        if (!c.boxTitle.empty()) {
            ASSERT_EQ(world.dialogs.Messages().size(), 1u);
            EXPECT_EQ(world.dialogs.Messages()[0].text, c.boxText);
        }
    }
}

// A port that is gone fails at once, never as a success, with the system
// error box naming the step and the port.
TEST(SerialLinkTest, ALostPortFailsAtOnceWithTheSystemErrorBox) {
    struct Case {
        const char* name;
        bool hangUp;                        // the controller drops the line on the command
        std::optional<std::int64_t> pullAt; // the cable is pulled, ms after the write
        std::string location;
        std::int64_t returnsAtMs;
    };
    const Case cases[] = {
        {"controller hangs up", true, std::nullopt, "CheckInput: Begin", kSerialDelay},
        {"cable pulled during the wait", false, 2500, "CheckInput: Get InputBuffer", 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkWorld world;
        world.sim.Controller().AddFault(On(c.hangUp ? sim::FaultKind::HangUp : sim::FaultKind::Silent, 0));
        world.Open();
        if (c.pullAt) world.line.pullCableAtMs = world.start + *c.pullAt;
        world.dialogs.ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok);
        EXPECT_EQ(world.link.SendCommand(kCommand), LinkResult::PortLost);
        EXPECT_EQ(world.Elapsed(), c.returnsAtMs);
        EXPECT_EQ(world.Receipts(kCommand).size(), 1u);
        ASSERT_EQ(world.dialogs.Messages().size(), 1u);
        const auto box = world.dialogs.Messages()[0];
        EXPECT_NE(box.text.find("Location = Declarations: " + c.location), std::string::npos) << box.text;
        // In the port's words: what the system says of a line that is gone.
        EXPECT_EQ(box.text.rfind("Error Number = 5\r\nError = " + std::string(std::strerror(EIO)) + "\r\n", 0), 0u)
            << box.text;
        EXPECT_NE(box.text.find("COM1"), std::string::npos) << box.text;
        EXPECT_EQ(box.icon, MessageIcon::Critical);
    }
}

TEST(SerialLinkTest, WritingToAClosedPortIsNoSendAndSaysSo) {
    LinkWorld world;
    world.dialogs.ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok, "Location = Declarations: SendStr");
    EXPECT_FALSE(world.link.SendStr("1*20011\r"));
    EXPECT_EQ(world.clock.MonotonicMs(), 0);
    ASSERT_EQ(world.dialogs.Messages().size(), 1u);
    EXPECT_NE(world.dialogs.Messages()[0].text.find(
                  "\r\n\r\nSerial port: COM1\r\nCommand: 1*20011\r\n\r\nPlease save this information"),
              std::string::npos)
        << world.dialogs.Messages()[0].text;
    // The waits themselves show nothing: the caller does.
    EXPECT_EQ(world.link.CheckInput(kCommand), LinkResult::PortLost);
    EXPECT_EQ(world.link.WaitForRTC(kCommand), LinkResult::PortLost);
    EXPECT_EQ(world.link.LastFailure().procedure, "WaitForRTC");
    EXPECT_EQ(world.dialogs.Messages().size(), 1u);
}

TEST(SerialLinkTest, APortThatWillNotOpenShowsTheSerialPortErrorInFull) {
    LinkWorld world;
    world.settings.ComPort = 3;
    world.sim.failOpen = true;
    world.dialogs.ExpectMessage("Serial Port Error", MessageAnswer::Ok);
    EXPECT_FALSE(world.link.OpenSerialPort());
    EXPECT_EQ(world.sim.Written(), "");
    ASSERT_EQ(world.dialogs.Messages().size(), 1u);
    EXPECT_EQ(world.dialogs.Messages()[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(world.dialogs.Messages()[0].text,
              "COM3 could not be opened\r\n\r\n"
              "This is most likely caused by one of the following reasons:\r\n"
              "1. Your serial cable (or USB cable) is not connected to the computer\r\n"
              "2. You have configured MVK with the wrong serial port (Configure MVK --> Use Serial Port --> Com#)\r\n"
              "3. You are using a USB cable and have not loaded the drivers for the USB-to-serial adapter\r\n"
              "4. You do not have power to the QM740\r\n"
              "5. Your USB-to-serial adapter is not working properly (often happens with less expensive adapters "
              "based on the 'Prolific' adapter chip)\r\n"
              "6. The serial port is in use by another program\r\n\r\n"
              "Please check your connections and try again");
}

TEST(SerialLinkTest, OpeningWritesOneCrAndWaitsTwice) {
    LinkWorld world;
    ASSERT_TRUE(world.link.OpenSerialPort());
    EXPECT_EQ(world.sim.Written(), "\r");
    EXPECT_EQ(world.clock.MonotonicMs(), 2 * kSerialDelay);

    LinkWorld tones;
    tones.settings.ComPort = 0;
    EXPECT_TRUE(tones.link.OpenSerialPort());
    EXPECT_EQ(tones.sim.Opens(), 0);
    EXPECT_EQ(tones.clock.MonotonicMs(), 2 * kSerialDelay);
}

TEST(SerialLinkTest, ReadLineTakesOneWholeLineAndLeavesTheRest) {
    LinkWorld world;
    world.Open();
    ASSERT_TRUE(world.link.SendStr("1GetVersion\r"));
    EXPECT_EQ(world.link.ReadLine(2000), "765");
    // The "+" that followed in the same read is still there for the wait.
    EXPECT_EQ(world.link.CheckInput("1GetVersion"), LinkResult::Accepted);
    EXPECT_EQ(world.Elapsed(), kSerialDelay);

    world.line.Inject(world.clock.MonotonicMs() + 10, "\r\n5.");
    world.line.Inject(world.clock.MonotonicMs() + 30, "1\r\n");
    EXPECT_EQ(world.link.ReadLine(2000), "5.1");
    EXPECT_EQ(world.Elapsed(), kSerialDelay + 30);

    // No line end in time: no line (a cut reply is no answer).
    world.line.Inject(world.clock.MonotonicMs(), "76");
    EXPECT_EQ(world.link.ReadLine(500), "");
    EXPECT_EQ(world.Elapsed(), kSerialDelay + 30 + 500);
}

}  // namespace
}  // namespace qm740::testing
