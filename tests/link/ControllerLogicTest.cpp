/*
 * Drives the simulated controller's logic directly, with no port and no real clock: a test passes
 * text and a time in milliseconds to Receive, then asks for the output due by a later time. Time
 * moves only through those arguments, so delays, wire pacing and hang-ups can be checked to the
 * exact millisecond. Behaviour is set up in two ways: a ControllerConfig given at construction,
 * and Fault scripts added afterwards that match received lines. Tests then compare the replies
 * with two records the logic keeps, the Transcript of lines received and the Accepted list of
 * those it took.
 */
#include "controller-sim/ControllerLogic.h"

#include <gtest/gtest.h>

#include <functional>

namespace qm740::sim {
namespace {

// Sends one line (with its CR) at time 0 and returns every byte due by then.
std::string Answer(ControllerLogic& logic, const std::string& line) {
    // The CR is what completes a line, so without it the text would stay in PartialLine and get no
    // reply. Receipt and collection both happen at time 0, which means a delayed or paced reply
    // does not come back from this helper.
    logic.Receive(line + "\r", 0);
    return logic.TakeDueBytes(0);
}

// One row of the reply table. The setup function edits a default configuration before the logic is
// built from it, and accepted says whether the line must also appear in Accepted().
struct ReplyCase {
    const char* name;
    std::function<void(ControllerConfig&)> setup;
    std::string line;
    std::string reply;
    bool accepted;
};

TEST(ControllerLogicTest, AnswersEachCommandAsTheControllerDoes) {
    const auto none = [](ControllerConfig&) {};
    const auto rtc51 = [](ControllerConfig& c) { c.rtcVersion = "5.1"; };
    const std::vector<ReplyCase> cases = {
        {"opening string", none, "1640275839", "YES\r\n", true},
        {"opening string without EEPROM", [](ControllerConfig& c) { c.hasEeprom = false; }, "1640275839", "NO\r\n", true},
        {"version", none, "1GetVersion", "765\r\n+\r\n", true},
        {"other version", [](ControllerConfig& c) { c.firmwareVersion = "760"; }, "1GetVersion", "760\r\n+\r\n", true},
        {"RTC version", none, "1GetRTCVersion", "5.0\r\n", true},
        {"RTC version 5.1", rtc51, "1GetRTCVersion", "5.1\r\n", true},
        {"plain command", none, "1*10001", "+\r\n", true},
        {"port switch", none, "11111", "+\r\n", true},
        {"restart", none, "0*137128", "", true},
        {"restart every port", none, "1*0*137128", "", true},
        {"restart with more after it is a command", none, "0*1371280", "+\r\n", true},
        {"clock correction", none, "1*51050", "+\r\n", true},
        {"clock correction, RTC fitted", [](ControllerConfig& c) { c.rtcFitted = true; }, "1*51050", "$\r\n", false},
        {"statistics", [](ControllerConfig& c) {
             // The reply interleaves the two lists port by port, time first and key-ups second, so
             // {"12.5", "3.0", "0"} and {"40", "7", "0"} give 12.5*40*3.0*7*0*0. The times are
             // strings and come back exactly as written, "3.0" included.
             c.txTotalTime = {"12.5", "3.0", "0"};
             c.txKeyups = {"40", "7", "0"};
         }, "1GetTXStats", "12.5*40*3.0*7*0*0\r\n", true},
        {"message macro 41 on RTC 5.1", rtc51, "1*210341" "001002", "G\r\n", true},
        {"message macro 40 on RTC 5.1", rtc51, "1*210340" "001002", "+\r\n", true},
        {"message macro 41 on RTC 5.0", none, "1*210341" "001002", "+\r\n", true},
        {"DTMF memory 21 on RTC 5.1", rtc51, "1*210521" "123", "G\r\n", true},
        {"DTMF memory 20 on RTC 5.1", rtc51, "1*210520" "123", "+\r\n", true},
        {"empty DTMF memory 50 on RTC 5.1", rtc51, "1*210550", "G\r\n", true},
        {"remote memory 11 stored on RTC 5.1", rtc51, "1*208611", "G\r\n", true},
        {"remote memory 10 stored on RTC 5.1", rtc51, "1*208610", "+\r\n", true},
        {"RTC board refusing", [](ControllerConfig& c) {
             // With the board refusing, item 41 gets B and is not accepted, while item 40 in the
             // next row still gets + because the controller itself holds it.
             c.rtcVersion = "5.1";
             c.rtcBoardRefuses = true;
         }, "1*210341", "B\r\n", false},
        {"RTC board refusal leaves the controller's items alone", [](ControllerConfig& c) {
             c.rtcVersion = "5.1";
             c.rtcBoardRefuses = true;
         }, "1*210340", "+\r\n", true},
    };
    // Each row gets its own configuration and logic, so a setting or a transcript entry from one
    // row cannot affect the next, and index 0 is the row's own line.
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerConfig config;
        c.setup(config);
        ControllerLogic logic(config);
        EXPECT_EQ(Answer(logic, c.line), c.reply);
        ASSERT_EQ(logic.Transcript().size(), 1u);
        EXPECT_EQ(logic.Transcript()[0].line, c.line);
        EXPECT_EQ(logic.Transcript()[0].reply, c.reply);
        // A refused line is still in the transcript with its reply, but the accepted list must
        // then be empty. A restart counts as accepted although its reply is empty.
        EXPECT_EQ(logic.Accepted(), c.accepted ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    }
}

// Lines may arrive in pieces, so the logic has to carry unfinished text over from one Receive to
// the next.
TEST(ControllerLogicTest, FramesOnCarriageReturnDropsLineFeedsAndLeavesEmptyLinesUnanswered) {
    ControllerLogic logic;
    logic.Receive("\r\n1Get", 0);
    logic.Receive("Ver\nsion", 0);
    // The first CR closed an empty line. Both line feeds were dropped, the second from the middle
    // of a word, which leaves the two pieces joined as one unfinished command.
    EXPECT_EQ(logic.PartialLine(), "1GetVersion");
    EXPECT_EQ(logic.TakeDueBytes(0), "");
    // The first CR completes 1GetVersion, the second makes another empty line, and 1*2125 is
    // answered with +. The closing 1*2091 has no CR and must wait as partial text.
    logic.Receive("\r\r1*2125\r1*2091", 0);
    EXPECT_EQ(logic.TakeDueBytes(0), "765\r\n+\r\n+\r\n");
    EXPECT_EQ(logic.PartialLine(), "1*2091");

    ASSERT_EQ(logic.Transcript().size(), 4u);
    EXPECT_EQ(logic.Transcript()[0].line, "");
    EXPECT_EQ(logic.Transcript()[0].reply, "");
    EXPECT_EQ(logic.Transcript()[1].line, "1GetVersion");
    EXPECT_EQ(logic.Transcript()[2].line, "");
    EXPECT_EQ(logic.Transcript()[3].line, "1*2125");
    EXPECT_EQ(logic.Accepted(), (std::vector<std::string>{"1GetVersion", "1*2125"}));
}

// The data lines of a remote base memory carry no number; they belong to the
// memory after the one last selected, and a new connection starts again.
TEST(ControllerLogicTest, RemoteMemoryDataLinesGoToTheBoardThatStoresTheMemory) {
    ControllerConfig config;
    config.rtcVersion = "5.1";
    ControllerLogic logic(config);
    // Enters one memory the way a client does: three unnumbered data lines, then the line that
    // stores it under number i. The result joins the four replies, so it shows which board
    // answered each line.
    const auto memory = [&](int i) {
        std::string replies;
        for (const std::string line : {"1**2221146520", "1**222210", "1**22232"}) replies += Answer(logic, line);
        return replies + Answer(logic, "1*2086" + std::to_string(i));
    };
    EXPECT_EQ(memory(9), "+\r\n+\r\n+\r\n+\r\n");
    // The data lines follow the storing of memory 9 and so belong to 10, still the controller's.
    // After 10 is stored they belong to 11, which is the RTC board's, and all four replies in the
    // next check turn to G.
    EXPECT_EQ(memory(10), "+\r\n+\r\n+\r\n+\r\n");
    EXPECT_EQ(memory(11), "G\r\nG\r\nG\r\nG\r\n");
    EXPECT_EQ(memory(40), "G\r\nG\r\nG\r\nG\r\n");
    // Memory 40 was selected last, so further data lines would belong to the RTC board. The
    // opening string starts a new connection and forgets that selection, which is why the data
    // lines for memory 1 get + again.
    EXPECT_EQ(Answer(logic, "1640275839"), "YES\r\n");
    EXPECT_EQ(memory(1), "+\r\n+\r\n+\r\n+\r\n");
}

TEST(ControllerLogicTest, ResetCommandsClearTheirPortsCounters) {
    ControllerConfig config;
    config.txTotalTime = {"12.5", "3.0", "8"};
    config.txKeyups = {"40", "7", "9"};
    ControllerLogic logic(config);
    // The leading digit picks the port: here only port 2's total time goes from 3.0 to 0, and its
    // 7 key-ups stay until 2*212999 clears them. Ports 1 and 3 must keep their values throughout.
    EXPECT_EQ(Answer(logic, "2*212799"), "+\r\n");
    EXPECT_EQ(Answer(logic, "1GetTXStats"), "12.5*40*0*7*8*9\r\n");
    EXPECT_EQ(Answer(logic, "2*212999"), "+\r\n");
    EXPECT_EQ(Answer(logic, "1GetTXStats"), "12.5*40*0*0*8*9\r\n");
    EXPECT_EQ(Answer(logic, "3*212799"), "+\r\n");
    EXPECT_EQ(Answer(logic, "3*212999"), "+\r\n");
    EXPECT_EQ(Answer(logic, "1GetTXStats"), "12.5*40*0*0*0*0\r\n");
}

TEST(ControllerLogicTest, RefusedResetKeepsTheCounters) {
    ControllerConfig config;
    config.txTotalTime = {"5", "0", "0"};
    ControllerLogic logic(config);
    // A refusal has to come before the command takes effect. The time of 5 must therefore survive,
    // and only the later query counts as accepted.
    logic.AddFault({.pattern = "1*2127", .match = Match::Prefix, .kind = FaultKind::Refuse});
    EXPECT_EQ(Answer(logic, "1*212799"), "-\r\n");
    EXPECT_EQ(Answer(logic, "1GetTXStats"), "5*0*0*0*0*0\r\n");
    EXPECT_EQ(logic.Accepted(), std::vector<std::string>{"1GetTXStats"});
}

// Each receipt of the same line, answered under a script: what was due at
// once, what came later, and when.
struct FaultCase {
    const char* name;
    Fault fault;
    std::vector<std::string> lines;  // sent 100 ms apart
    // Per line: every write as (ms after the line, bytes).
    std::vector<std::vector<std::pair<int, std::string>>> writes;
    // How many of the lines the logic must list as accepted. A line that is refused or met with
    // silence does not count, so two silent receipts followed by a normal one give 1.
    std::size_t accepted;
};

TEST(ControllerLogicTest, FaultScriptsShapeTheReplies) {
    // A script that sets no times acts on one receipt, and times 0 makes it act on every match.
    // Skip lets that many matching receipts pass first, and without Match::Prefix the pattern must
    // equal the whole line.
    const std::vector<FaultCase> cases = {
        {"refuse once", {.pattern = "1*1001", .match = Match::Prefix, .kind = FaultKind::Refuse},
         {"1*1001120", "1*1001120"}, {{{0, "-\r\n"}}, {{0, "+\r\n"}}}, 1},
        {"silent for two receipts", {.pattern = "1*1001120", .kind = FaultKind::Silent, .times = 2},
         {"1*1001120", "1*1001120", "1*1001120"}, {{}, {}, {{0, "+\r\n"}}}, 1},
        {"exact pattern leaves longer lines alone", {.pattern = "1*1001", .kind = FaultKind::Silent, .times = 0},
         {"1*1001", "1*10011", "1*1001"}, {{}, {{0, "+\r\n"}}, {}}, 1},
        {"skip the first receipt", {.pattern = "1GetVersion", .kind = FaultKind::Silent, .skip = 1},
         {"1GetVersion", "1GetVersion", "1GetVersion"}, {{{0, "765\r\n+\r\n"}}, {}, {{0, "765\r\n+\r\n"}}}, 2},
        {"late", {.pattern = "1*2125", .match = Match::Prefix, .kind = FaultKind::Late, .delayMs = 40},
         {"1*21251"}, {{{40, "+\r\n"}}}, 1},
        {"split", {.pattern = "1GetVersion", .kind = FaultKind::Split, .delayMs = 30, .splitAt = 2},
         {"1GetVersion"}, {{{0, "76"}, {30, "5\r\n+\r\n"}}}, 1},
        {"stray line end", {.pattern = "1*2125", .match = Match::Prefix, .kind = FaultKind::StrayLineEnd, .delayMs = 5},
         {"1*21251"}, {{{0, "\r\n"}, {5, "+\r\n"}}}, 1},
        {"late restart stays unanswered", {.pattern = "0*137128", .kind = FaultKind::Late, .delayMs = 5},
         {"0*137128"}, {{}}, 1},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerLogic logic;
        logic.AddFault(c.fault);
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const std::int64_t at = static_cast<std::int64_t>(i) * 100;
            logic.Receive(c.lines[i] + "\r", at);
            std::vector<std::pair<int, std::string>> got;
            // Polling every millisecond of the line's 100 ms window turns each write into an
            // offset from its own line. A reply delayed by 40 ms is seen as {40, "+\r\n"}; a delay
            // of 100 ms or more would fall into the next line's window and be credited to it.
            for (std::int64_t t = at; t < at + 100; ++t) {
                for (const Output& o : logic.TakeDue(t)) got.emplace_back(static_cast<int>(t - at), o.bytes);
            }
            EXPECT_EQ(got, c.writes[i]) << "line " << i;
        }
        EXPECT_EQ(logic.Accepted().size(), c.accepted);
        EXPECT_FALSE(logic.HungUp());
    }
}

TEST(ControllerLogicTest, RefusalScriptOnAnRtcBoardItemAnswersTheBoardsRefusal) {
    ControllerConfig config;
    config.rtcVersion = "5.1";
    ControllerLogic logic(config);
    // Times 0 keeps the script active for both lines. The refusal text depends on who holds the
    // item: B from the RTC board for 41, - from the controller for 40.
    logic.AddFault({.pattern = "1*2103", .match = Match::Prefix, .kind = FaultKind::Refuse, .times = 0});
    EXPECT_EQ(Answer(logic, "1*210341"), "B\r\n");
    EXPECT_EQ(Answer(logic, "1*210340"), "-\r\n");
    EXPECT_TRUE(logic.Accepted().empty());
}

TEST(ControllerLogicTest, HangUpScriptDropsTheLineAndEverythingAfter) {
    ControllerLogic logic;
    // Skip 1 lets the first 1*4002 line be answered normally, so the hang-up falls on the second
    // one.
    logic.AddFault({.pattern = "1*4002", .match = Match::Prefix, .kind = FaultKind::HangUp, .skip = 1});
    logic.AddFault({.pattern = "1*2125", .kind = FaultKind::Late, .delayMs = 50});
    EXPECT_EQ(Answer(logic, "1*40027*12*"), "+\r\n");
    logic.Receive("1*2125\r", 0);  // its late reply is still on the way
    EXPECT_EQ(Answer(logic, "1*40028*12*"), "");
    EXPECT_TRUE(logic.HungUp());
    // The late reply was due at 50 ms. The hang-up discards output still waiting, so no event
    // remains and nothing appears even at 1000 ms.
    EXPECT_EQ(logic.NextEventMs(), -1);
    EXPECT_EQ(logic.TakeDueBytes(1000), "");
    logic.Receive("1GetVersion\r", 1000);
    EXPECT_EQ(logic.TakeDueBytes(1000), "");
    // The line sent after the hang-up is not recorded at all; the third entry is the line that
    // caused it.
    ASSERT_EQ(logic.Transcript().size(), 3u);
    EXPECT_EQ(logic.Transcript()[2].note, "hang-up by script");
    // 1*2125 counts as accepted because the controller took it, even though its reply never got
    // out.
    EXPECT_EQ(logic.Accepted(), (std::vector<std::string>{"1*40027*12*", "1*2125"}));
}

TEST(ControllerLogicTest, HangsUpAfterTheGivenNumberOfCommandLines) {
    ControllerConfig config;
    // A limit of 2 means two command lines are answered and the third one ends the connection
    // without a reply.
    config.hangUpAfterLines = 2;
    ControllerLogic logic(config);
    EXPECT_EQ(Answer(logic, ""), "");  // empty lines do not count
    EXPECT_EQ(Answer(logic, "1*2125"), "+\r\n");
    EXPECT_EQ(Answer(logic, "1*2091"), "+\r\n");
    EXPECT_FALSE(logic.HungUp());
    EXPECT_EQ(Answer(logic, "1*2090"), "");
    EXPECT_TRUE(logic.HungUp());
    EXPECT_EQ(logic.Transcript().back().note, "hang-up");
}

TEST(ControllerLogicTest, ReplyDelayPutsEveryReplyLater) {
    ControllerConfig config;
    config.replyDelayMs = 7;
    ControllerLogic logic(config);
    // Received at 10 ms with a delay of 7, the reply is due at 17: nothing at 16, all of it at 17,
    // and then no further event.
    logic.Receive("1*2125\r", 10);
    EXPECT_EQ(logic.NextEventMs(), 17);
    EXPECT_EQ(logic.TakeDueBytes(16), "");
    EXPECT_EQ(logic.TakeDueBytes(17), "+\r\n");
    EXPECT_EQ(logic.NextEventMs(), -1);
}

// Answering in turn, a line that comes while the controller is busy with the
// one before waits for its answer; a line that comes when it is idle does not.
TEST(ControllerLogicTest, AnsweringInTurnALineWaitsForTheOneBefore) {
    for (const bool inTurn : {false, true}) {
        SCOPED_TRACE(inTurn ? "in turn" : "each from its own receipt");
        // The first reply is due at 100 either way. The second line arrives at 30, so it is due at
        // 130 on its own count, or at 200 when its 100 ms starts only after the first answer.
        ControllerLogic logic({.replyDelayMs = 100, .answersInTurn = inTurn});
        logic.Receive("1*2125\r", 0);
        logic.Receive("1*2091\r", 30);
        EXPECT_EQ(logic.TakeDueBytes(100), "+\r\n");
        EXPECT_EQ(logic.NextEventMs(), inTurn ? 200 : 130);
        EXPECT_EQ(logic.TakeDueBytes(inTurn ? 200 : 130), "+\r\n");
        // By 500 ms the controller has been idle for a while, so both modes answer at 600.
        logic.Receive("1*2090\r", 500);
        EXPECT_EQ(logic.NextEventMs(), 600);
    }
}

// Each image line is an index and a value. The request sends the first, and each OK brings the
// next until Complete closes the capture. Acknowledgements are not listed as accepted commands.
TEST(ControllerLogicTest, MainImageCaptureSendsOneLinePerAcknowledgementThenComplete) {
    ControllerConfig config;
    config.memoryImage = {0, 255, 7};
    ControllerLogic logic(config);
    EXPECT_EQ(Answer(logic, "OK"), "");  // the flush before the request: nothing to acknowledge
    EXPECT_EQ(Answer(logic, "1SendEram"), "0,0\r\n");
    EXPECT_EQ(Answer(logic, "OK"), "1,255\r\n");
    EXPECT_EQ(Answer(logic, "r"), "");  // another capture's acknowledgement
    EXPECT_EQ(Answer(logic, "OK"), "2,7\r\n");
    EXPECT_EQ(Answer(logic, "OK"), "Complete\r\n");
    EXPECT_EQ(Answer(logic, "OK"), "");
    EXPECT_EQ(Answer(logic, "1SendEram"), "0,0\r\n");  // a new request starts over
    EXPECT_EQ(logic.Accepted(), (std::vector<std::string>{"1SendEram", "1SendEram"}));
}

// The two option captures use different acknowledgements, r for the RTC records and o for the AP
// records. The wrong one is ignored and does not move the capture on.
TEST(ControllerLogicTest, OptionCapturesSendOneRecordPerAcknowledgement) {
    ControllerConfig config;
    config.rtcRecords = {"T101146520102", "T3015656"};
    config.apRecords = {"RA001123"};
    ControllerLogic logic(config);
    EXPECT_EQ(Answer(logic, "1SendRTCEram"), "T101146520102\r\n");
    EXPECT_EQ(Answer(logic, "o"), "");
    EXPECT_EQ(Answer(logic, "r"), "T3015656\r\n");
    EXPECT_EQ(Answer(logic, "r"), "Complete\r\n");
    EXPECT_EQ(Answer(logic, "#D"), "+\r\n");  // the lock after the capture
    EXPECT_EQ(Answer(logic, "1SendAPEram"), "RA001123\r\n");
    EXPECT_EQ(Answer(logic, "o"), "Complete\r\n");
    EXPECT_EQ(Answer(logic, "o"), "");
    EXPECT_EQ(Answer(logic, "1SendAPEram"), "RA001123\r\n");

    ControllerLogic empty;
    // With no records the request is answered by Complete at once, and the capture is over before
    // any acknowledgement.
    EXPECT_EQ(Answer(empty, "1SendRTCEram"), "Complete\r\n");
    EXPECT_EQ(Answer(empty, "r"), "");
}

TEST(ControllerLogicTest, AnIgnoredAcknowledgementGetsTheSameLineAgain) {
    ControllerConfig config;
    config.memoryImage = {1, 2};
    ControllerLogic logic(config);
    logic.AddFault({.pattern = "OK", .kind = FaultKind::Silent});
    EXPECT_EQ(Answer(logic, "1SendEram"), "0,1\r\n");
    EXPECT_EQ(Answer(logic, "OK"), "");
    EXPECT_EQ(Answer(logic, "OK"), "1,2\r\n");
}

TEST(ControllerLogicTest, WireTimeIsTenBitsACharacterAt57600Baud) {
    EXPECT_EQ(WireTimeNs(0), 0);
    // Ten bits at 57600 baud take 173,611.1 ns. The time has to be worked out for the whole count:
    // 5760 times the rounded 173,611 would give 999,999,360 ns instead of a full second.
    EXPECT_EQ(WireTimeNs(1), 173'611);  // 173.6 us
    EXPECT_EQ(WireTimeNs(5760), 1'000'000'000);
    EXPECT_EQ(WireTimeNs(57600), 10'000'000'000);
}

TEST(ControllerLogicTest, PacedLinesCountOnceTheirLastByteHasCrossedTheWire) {
    ControllerConfig config;
    config.pace57600 = true;
    ControllerLogic logic(config);
    // 12 characters in: received at 2.083 ms; 8 characters out: due 1.389 ms later.
    logic.Receive("1GetVersion\r", 0);
    EXPECT_TRUE(logic.Transcript().empty());
    // Event times are whole milliseconds rounded up, so 2.083 ms becomes 3. Rounding down would
    // have the caller poll before the line is complete.
    EXPECT_EQ(logic.NextEventMs(), 3);
    EXPECT_EQ(logic.TakeDueBytes(2), "");
    EXPECT_TRUE(logic.Transcript().empty());
    EXPECT_EQ(logic.TakeDueBytes(3), "");
    ASSERT_EQ(logic.Transcript().size(), 1u);
    EXPECT_EQ(logic.Transcript()[0].atNs, WireTimeNs(12));
    // The reply is due at 2.083 + 1.389 = 3.472 ms, counted from the exact receipt and not from
    // the poll at 3, and so it is reported as 4.
    EXPECT_EQ(logic.NextEventMs(), 4);
    EXPECT_EQ(logic.TakeDueBytes(4), "765\r\n+\r\n");
}

TEST(ControllerLogicTest, PacedWritesQueueBehindEachOtherOnTheWire) {
    ControllerConfig config;
    config.pace57600 = true;
    ControllerLogic logic(config);
    // 100 commands of 8 characters written at once: the last is received
    // after 800 characters of wire time, and the replies (3 characters each)
    // leave one after another.
    std::string burst;
    for (int i = 0; i < 100; ++i) burst += "1*21251\r";
    logic.Receive(burst, 0);
    // 800 characters take about 139 ms, so one poll at 1000 ms covers the whole burst and its
    // replies.
    logic.TakeDue(1'000);
    const auto& transcript = logic.Transcript();
    ASSERT_EQ(transcript.size(), 100u);
    EXPECT_EQ(transcript[0].atNs, WireTimeNs(8));
    EXPECT_EQ(transcript[99].atNs, WireTimeNs(800));
    // A second write waits for the first to finish.
    logic.Receive("1*2125\r", 0);
    logic.TakeDue(1'000);
    EXPECT_EQ(logic.Transcript().back().atNs, WireTimeNs(800) + WireTimeNs(7));

    ControllerLogic replies(config);
    replies.Receive("1*2125\r1*2125\r", 0);
    // The first reply has left after 7 + 3 = 10 characters of wire time, before the second line is
    // complete at 14, so the second reply does not wait.
    std::vector<Output> out = replies.TakeDue(10);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].dueNs, WireTimeNs(7) + WireTimeNs(3));
    EXPECT_EQ(out[1].dueNs, WireTimeNs(14) + WireTimeNs(3));  // the wire was free again
    ControllerLogic slowWire(config);
    // The default statistics reply, 0*0*0*0*0*0 with CR LF, is 13 characters and holds the wire
    // from 12 to 25. The short command is complete at 16, but its 3 characters can only follow at
    // 25 and end at 28.
    slowWire.Receive("1GetTXStats\r1*1\r", 0);  // a long reply holds the wire
    out = slowWire.TakeDue(10);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].dueNs, WireTimeNs(12) + WireTimeNs(13));
    EXPECT_EQ(out[1].dueNs, out[0].dueNs + WireTimeNs(3));
}

TEST(ControllerLogicTest, TranscriptLinesReadWell) {
    // 12,345,678 ns is shown as 12.346 ms, rounded to three decimals. Control characters must come
    // out escaped so that an entry stays on one line.
    TranscriptEntry entry{12'345'678, "1GetVersion", "765\r\n+\r\n", "late 5 ms"};
    EXPECT_EQ(entry.Format(), "    12.346 ms  1GetVersion  -> 765\\r\\n+\\r\\n  (late 5 ms)");
    EXPECT_EQ((TranscriptEntry{0, "", "", ""}).Format(), "     0.000 ms  (empty line)  (no reply)");
    EXPECT_EQ((TranscriptEntry{0, "a\x01", "", ""}).Format(), "     0.000 ms  a\\x01  (no reply)");
}

}  // namespace
}  // namespace qm740::sim
