// Reading and resetting the transmit statistics against the simulated
// controller on virtual time, and the reply parser.
#include "editors/ports/TransmitStatistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LinkTestBench.h"

namespace qm740::testing {
namespace {

// Covers the reply parser with plain strings, then the whole exchange with a simulated controller
// on a virtual clock. A refresh opens the port, asks one question, parses the answer and stores
// times and keyups per port in the configuration; a reset asks the user, sends two commands if the
// answer is Yes, and then refreshes. The tests script the message boxes they expect, and the
// fixture's TearDown fails a test that leaves a box unshown or the port open.
struct ParseCase {
    const char* reply;
    std::vector<const char*> totals;  // ports 1-3; nullptr: not carried
    std::vector<const char*> keyups;
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.reply << '"'; }

class StatisticsReplyTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(StatisticsReplyTest, FieldsAsTheyStand) {
    const ParseCase& c = GetParam();
    const auto parsed = ParseTransmitStatistics(c.reply);
    // An empty list marks a reply that the parser has to refuse.
    if (c.totals.empty()) {
        EXPECT_FALSE(parsed);
        return;
    }
    ASSERT_TRUE(parsed);
    for (std::size_t port = 1; port <= 3; ++port) {
        const char* total = c.totals[port - 1];
        const char* keyups = c.keyups[port - 1];
        // A value the reply does not carry differs from an empty one: "10*2*20*4" has nothing for
        // port 3, while "********" gives every port an empty text.
        EXPECT_EQ(parsed->totalTime[port].has_value(), total != nullptr) << port;
        EXPECT_EQ(parsed->keyups[port].has_value(), keyups != nullptr) << port;
        if (total) {
            EXPECT_EQ(*parsed->totalTime[port], total);
        }
        if (keyups) {
            EXPECT_EQ(*parsed->keyups[port], keyups);
        }
    }
}

// Fields alternate between time and keyups, split at the stars, and those after the sixth are
// ignored. A time is cut at its first point, so " 1.9.9" becomes " 1" with its blank kept. Seven
// characters are too short to count as a reply, while eight are accepted even without a star.
INSTANTIATE_TEST_SUITE_P(
    Replies, StatisticsReplyTest,
    ::testing::Values(ParseCase{"12.5*40*3.0*7*0*0", {"12", "3", "0"}, {"40", "7", "0"}},
                      ParseCase{"5*1", {}, {}},
                      ParseCase{"1234567", {}, {}},
                      ParseCase{"10*2*20*4", {"10", "20", nullptr}, {"2", "4", nullptr}},
                      ParseCase{"12345678", {"12345678", nullptr, nullptr}, {nullptr, nullptr, nullptr}},
                      ParseCase{" 1.9.9* 2 *3*4*5*6*7*8", {" 1", "3", "5"}, {" 2 ", "4", "6"}},
                      ParseCase{"********", {"", "", ""}, {"", "", ""}}));

class TransmitStatisticsTest : public ::testing::Test, protected LinkTestBench {
protected:
    LinkSettings settings{0, 0, 1, 1, 2, 0};  // COM1 cable
    Configuration config;

    void SetUp() override {
        cable.Controller().Config().txTotalTime = {"12.5", "3.0", "0"};
        cable.Controller().Config().txKeyups = {"40", "7", "0"};
    }
    void TearDown() override {
        EXPECT_TRUE(dialogs.AllAnswered()) << dialogs.Pending() << " expected box(es) never shown";
        EXPECT_FALSE(cable.IsOpen()) << "the operation left its port open";
    }
    void ExpectStored(const char* t1, const char* k1, const char* t2, const char* k2, const char* t3, const char* k3) {
        EXPECT_EQ(config.TXTotalTime[1], t1);
        EXPECT_EQ(config.TXKeyupCount[1], k1);
        EXPECT_EQ(config.TXTotalTime[2], t2);
        EXPECT_EQ(config.TXKeyupCount[2], k2);
        EXPECT_EQ(config.TXTotalTime[3], t3);
        EXPECT_EQ(config.TXKeyupCount[3], k3);
    }
};

TEST_F(TransmitStatisticsTest, RefreshAsksAndStoresEveryPort) {
    EXPECT_EQ(RefreshTransmitStatistics(Seams(), settings, config), StatisticsOutcome::Stored);
    ExpectStored("12", "40", "3", "7", "0", "0");
    EXPECT_EQ(Lines(), std::vector<std::string>{"1GetTXStats"});
    const std::string written = cable.Written();
    // The command with both carriage returns is 13 characters long, so this holds when it is the
    // last thing written, whatever went before it.
    EXPECT_EQ(written.rfind("\r1GetTXStats\r"), written.size() - 13) << written;
    EXPECT_TRUE(dialogs.Transcript().empty());
}

TEST_F(TransmitStatisticsTest, ASplitReplyAndAStrayLineEndAreGatheredFirst) {
    for (auto kind : {sim::FaultKind::Split, sim::FaultKind::StrayLineEnd}) {
        // Otherwise the first round's fault would still be there in the second; the fresh
        // configuration likewise keeps values stored earlier from passing for new ones.
        cable.Controller().ClearFaults();
        cable.Controller().AddFault({"1GetTXStats", sim::Match::Exact, kind, 0, 1, 60, 3});
        config = Configuration{};
        EXPECT_EQ(RefreshTransmitStatistics(Seams(), settings, config), StatisticsOutcome::Stored);
        ExpectStored("12", "40", "3", "7", "0", "0");
    }
}

TEST_F(TransmitStatisticsTest, SilenceTimesOutOnTheDeadline) {
    cable.Controller().AddFault({"1GetTXStats", sim::Match::Exact, sim::FaultKind::Silent});
    config.TXTotalTime[2] = "99";
    dialogs.ExpectMessage("Serial Timeout", MessageAnswer::Ok,
                          "Unable to establish connection with controller. Please check serial connection and press "
                          "OK to continue.");
    const auto start = clock.MonotonicMs();
    EXPECT_EQ(RefreshTransmitStatistics(Seams(), settings, config), StatisticsOutcome::TimedOut);
    // Virtual milliseconds: the wait lasts at least 4 seconds and ends less than half a second
    // later. A read that times out leaves the stored value alone.
    EXPECT_GE(clock.MonotonicMs() - start, 4000);
    EXPECT_LT(clock.MonotonicMs() - start, 4500);
    EXPECT_EQ(config.TXTotalTime[2], "99");
    EXPECT_EQ(dialogs.Messages().back().icon, MessageIcon::None);
}

TEST_F(TransmitStatisticsTest, DtmfModeTimesOutAtOnceAndAPortThatFailsShowsItsOwnBox) {
    // With port number 0 the same time-out box comes with no time spent and no open tried.
    settings.ComPort = 0;
    dialogs.ExpectMessage("Serial Timeout", MessageAnswer::Ok);
    EXPECT_EQ(RefreshTransmitStatistics(Seams(), settings, config), StatisticsOutcome::TimedOut);
    EXPECT_EQ(clock.MonotonicMs(), 0);
    EXPECT_EQ(cable.Opens(), 0);

    settings.ComPort = 1;
    cable.failOpen = true;
    dialogs.ExpectMessage("Serial Port Error", MessageAnswer::Ok, "COM1 could not be opened");
    EXPECT_EQ(RefreshTransmitStatistics(Seams(), settings, config), StatisticsOutcome::PortFailed);
}

TEST_F(TransmitStatisticsTest, ResetClearsThePortThenReadsAgain) {
    dialogs.ExpectMessage("RESET TIMERS AND COUNTERS", MessageAnswer::Yes,
                          "This will immmediately reset THIS Port's Total TX Active Timer and Number of Keyups "
                          "Counters with no further warnings. Do you wish to proceed?\r\n\r\nYes to proceed, No to "
                          "return to MVK")
        .ExpectMessage("MVK", MessageAnswer::Ok, "Reset Complete");
    EXPECT_EQ(ResetTransmitStatistics(Seams(), settings, config, 2), StatisticsOutcome::Stored);
    // The port number leads both reset commands, and the read follows them in an open of its own,
    // which makes two opens in all.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"2*212799", "2*212999", "1GetTXStats"}));
    ExpectStored("12", "40", "0", "0", "0", "0");
    EXPECT_EQ(dialogs.Messages()[0].icon, MessageIcon::Question);
    EXPECT_EQ(cable.Opens(), 2);
}

TEST_F(TransmitStatisticsTest, ResetAnsweredNoStillReads) {
    // Declining skips the reset commands and the completion box, but the read runs all the same.
    dialogs.ExpectMessage("RESET TIMERS AND COUNTERS", MessageAnswer::No);
    EXPECT_EQ(ResetTransmitStatistics(Seams(), settings, config, 1), StatisticsOutcome::Stored);
    EXPECT_EQ(Lines(), std::vector<std::string>{"1GetTXStats"});
    ExpectStored("12", "40", "3", "7", "0", "0");
}

TEST_F(TransmitStatisticsTest, ARefusedResetShowsTheRefusalNeverComplete) {
    cable.Controller().AddFault({"3*212999", sim::Match::Exact, sim::FaultKind::Refuse});
    // Both commands are refused, yet one error box is expected, and it names 3*212999, the later
    // of the two in sending order.
    cable.Controller().AddFault({"3*212799", sim::Match::Exact, sim::FaultKind::Refuse});
    dialogs.ExpectMessage("RESET TIMERS AND COUNTERS", MessageAnswer::Yes)
        .ExpectMessage("QM740 Communications Error", MessageAnswer::Ok, "3*212999");
    ResetTransmitStatistics(Seams(), settings, config, 3);
    // Box 0 is the question, so the error is box 1.
    const std::string text = dialogs.Messages()[1].text;
    EXPECT_NE(text.find("NACK"), std::string::npos);
    EXPECT_EQ(text.find("Update will terminate"), std::string::npos);
    for (const auto& shown : dialogs.Messages()) EXPECT_EQ(shown.text.find("Reset Complete"), std::string::npos);
}

}  // namespace
}  // namespace qm740::testing
