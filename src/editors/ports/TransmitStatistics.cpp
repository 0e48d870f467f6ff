/*
 * Reads the transmit time and key-up counts of the ports from the controller over the serial
 * cable, and resets them for one port on request. A refresh opens the link, sends the query,
 * gathers one reply line, parses it and stores the fields it found in the Configuration. A reset
 * asks first, sends two commands, reports the answer and then runs a refresh. Each link is closed
 * before the result is shown to the user, and StatisticsOutcome tells the caller how it ended.
 */
#include "editors/ports/TransmitStatistics.h"

#include <algorithm>

#include "link/LinkFailure.h"
#include "link/SerialLink.h"
#include "model/ProgramVersion.h"

namespace qm740 {

namespace {

// The reply to the command just written: everything up to its line end, or
// what came before the line fell quiet, or nothing by the deadline. Leading
// CR and LF (the echo of an earlier line end) are no reply.
std::string GatherReply(SerialLink& link, Waiter& waiter, Clock& clock, const LinkTiming& timing) {
    SerialPort& port = link.Port();
    std::string reply;
    // One fixed deadline covers the whole reply, so a line that keeps trickling in cannot extend
    // the wait.
    const std::int64_t deadline = clock.MonotonicMs() + timing.statsDeadlineMs;
    while (port.IsOpen()) {
        const std::int64_t left = deadline - clock.MonotonicMs();
        if (left <= 0) break;
        // Until the first character arrives the wait may use all the time left; after that a short
        // silence ends the reply. With 40 ms left and a quiet time of 200 ms, the wait is 40 ms.
        const int wait = static_cast<int>(reply.empty() ? left : std::min<std::int64_t>(left, timing.statsQuietMs));
        if (!waiter.WaitForInput(port, wait)) {
            if (!reply.empty()) break;
            // Nothing has arrived yet, so go round again; the deadline test at the top ends the
            // loop.
            continue;
        }
        reply += port.ReadAvailable();
        // "\r\n12*3\r" becomes "12*3\r" here and is cut to "12*3" below. If only line ends have
        // come, the reply is empty again and the longer first wait applies once more.
        reply.erase(0, reply.find_first_not_of("\r\n") == std::string::npos ? reply.size()
                                                                                : reply.find_first_not_of("\r\n"));
        const auto end = reply.find_first_of("\r\n");
        if (end != std::string::npos) {
            reply.resize(end);
            break;
        }
    }
    return reply;
}

// Opens the cable port and writes the opening CR with the pauses around it;
// false (after the port's box, or the time-out box in DTMF mode) when there
// is no cable to talk over.
bool OpenForStatistics(SerialLink& link, const LinkSettings& settings, Dialogs& dialogs, Waiter& waiter,
                       const LinkTiming& timing, StatisticsOutcome& outcome) {
    // Port 0 stands for DTMF mode. It is tested before the link is touched, so no port is opened
    // in that case.
    if (settings.ComPort == 0) {
        // Tones cannot carry the answer back.
        dialogs.Message(StatisticsTimeoutBox());
        outcome = StatisticsOutcome::TimedOut;
        return false;
    }
    if (!link.IsOpen() && !link.OpenSerialPort()) {
        outcome = StatisticsOutcome::PortFailed;
        return false;
    }
    waiter.Sleep(timing.statsPauseMs);
    // A failed write closes the link here, so the caller can return at once. outcome is written
    // only on failure, which is why callers set it beforehand.
    if (!link.SendStr("\r")) {
        link.Close();
        outcome = StatisticsOutcome::PortFailed;
        return false;
    }
    return true;
}

}  // namespace

// Splits the reply at '*' into pairs of total time and key-ups, port by port. "125.7*42*3.0*9"
// gives port 1 "125" and "42", and port 2 "3" and "9". Ports not reached stay unset, and anything
// after the last port's pair is ignored.
std::optional<TransmitStatisticsReply> ParseTransmitStatistics(std::string_view reply) {
    // Fewer than eight characters are not taken as statistics at all, so "1*2*3*4", with seven, is
    // rejected.
    if (reply.size() < 8) return std::nullopt;
    TransmitStatisticsReply parsed;
    std::size_t field = 1;
    std::size_t start = 0;
    while (field <= 2 * kPortCount) {
        const std::size_t end = reply.find('*', start);
        std::string value(reply.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        // Fields are counted from 1: fields 1 and 2 give port 1, fields 3 and 4 port 2. Odd fields
        // are times, even ones key-ups.
        const std::size_t port = (field + 1) / 2;
        if (field % 2 == 1) {
            // Keeps the whole part of the time. Without a '.', find returns npos and the value is
            // kept in full.
            value = value.substr(0, value.find('.'));
            parsed.totalTime[port] = std::move(value);
        } else {
            parsed.keyups[port] = std::move(value);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
        ++field;
    }
    return parsed;
}

// Fields the reply did not hold leave the stored values alone, so a short reply updates only the
// ports it covers.
void StoreTransmitStatistics(const TransmitStatisticsReply& reply, Configuration& config) {
    for (std::size_t port = 1; port <= kPortCount; ++port) {
        if (reply.totalTime[port]) config.TXTotalTime[port] = *reply.totalTime[port];
        if (reply.keyups[port]) config.TXKeyupCount[port] = *reply.keyups[port];
    }
}

// For port 2 this gives "2*212799" and the finish command below "2*212999". The carriage return is
// added by the sender.
std::string ResetCounterCommand(int port) { return std::to_string(port) + "*212799"; }
std::string ResetCounterFinishCommand(int port) { return std::to_string(port) + "*212999"; }

// Shown for DTMF mode, for a failed send of a query or command, and for a controller that stays
// silent.
MessageBoxRequest StatisticsTimeoutBox() {
    return {"Unable to establish connection with controller. Please check serial connection and press OK to "
            "continue.",
            "Serial Timeout", MessageButtons::Ok, MessageIcon::None, std::nullopt};
}

MessageBoxRequest ResetCountersQuestion() {
    return {"This will immmediately reset THIS Port's Total TX Active Timer and Number of Keyups Counters with no "
            "further warnings. Do you wish to proceed?\r\n\r\nYes to proceed, No to return to MVK",
            "RESET TIMERS AND COUNTERS", MessageButtons::YesNo, MessageIcon::Question, std::nullopt};
}

MessageBoxRequest ResetCompleteBox() {
    return {"Reset Complete", std::string(kProgramTitle), MessageButtons::Ok, MessageIcon::None, std::nullopt};
}

MessageBoxRequest ResetRefusedBox(const std::string& command, const std::string& reply) {
    // Fills in a failure record by hand so that a refused reset is worded by the same function as
    // other link failures.
    LinkFailure failure;
    failure.result = LinkResult::Refused;
    failure.check = ReplyCheck::Controller;
    failure.command = command;
    failure.lastResponse = reply;
    MessageBoxRequest box = *LinkFailureBox(failure);
    // Nothing else was going to happen: there is no update to terminate.
    const std::string closing = "\r\n\r\nUpdate will terminate";
    // Cuts the closing sentence only when the text really ends with it. The length is compared
    // first because the unsigned subtraction would otherwise wrap on a shorter text.
    if (box.text.size() >= closing.size() && box.text.compare(box.text.size() - closing.size(), closing.size(), closing) == 0)
        box.text.resize(box.text.size() - closing.size());
    return box;
}

StatisticsOutcome RefreshTransmitStatistics(const LinkSeams& seams, const LinkSettings& settings,
                                            Configuration& config, const LinkTiming& timing) {
    SerialLink link(seams.cable, seams.waiter, seams.clock, seams.dialogs, settings, timing);
    StatisticsOutcome outcome = StatisticsOutcome::Stored;
    if (!OpenForStatistics(link, settings, seams.dialogs, seams.waiter, timing, outcome)) return outcome;
    // Gives the answer to the opening CR time to arrive before it is drained; if it came later it
    // could be taken for the statistics line.
    seams.waiter.Sleep(timing.statsPauseMs);
    // Whatever the opening CR stirred up is no part of the statistics.
    link.Drain();
    std::string reply;
    // A failed send leaves the reply empty, so it ends in the same time-out box as silence does.
    if (link.SendStr(std::string(kStatisticsQuery) + "\r")) reply = GatherReply(link, seams.waiter, seams.clock, timing);
    link.Close();
    if (reply.empty()) {
        seams.dialogs.Message(StatisticsTimeoutBox());
        return StatisticsOutcome::TimedOut;
    }
    const auto parsed = ParseTransmitStatistics(reply);
    // A reply that is too short is dropped without a box, and the configuration keeps its old
    // figures.
    if (!parsed) return StatisticsOutcome::Ignored;
    StoreTransmitStatistics(*parsed, config);
    return StatisticsOutcome::Stored;
}

StatisticsOutcome ResetTransmitStatistics(const LinkSeams& seams, const LinkSettings& settings, Configuration& config,
                                          int port, const LinkTiming& timing) {
    // Answering No skips the reset but not the refresh at the end. A link failure or a missing
    // reply during the reset returns early, without refreshing.
    if (seams.dialogs.Message(ResetCountersQuestion()) == MessageAnswer::Yes) {
        SerialLink link(seams.cable, seams.waiter, seams.clock, seams.dialogs, settings, timing);
        StatisticsOutcome outcome = StatisticsOutcome::Stored;
        if (!OpenForStatistics(link, settings, seams.dialogs, seams.waiter, timing, outcome)) return outcome;
        link.Drain();
        const std::string finish = ResetCounterFinishCommand(port);
        std::string reply;
        if (link.SendStr(ResetCounterCommand(port) + "\r")) {
            // The pause separates the two commands. Reading starts only after both are sent, and
            // if either send fails the reply stays empty.
            seams.waiter.Sleep(timing.statsResetGapMs);
            if (link.SendStr(finish + "\r")) reply = GatherReply(link, seams.waiter, seams.clock, timing);
        }
        link.Close();
        if (reply.empty()) {
            seams.dialogs.Message(StatisticsTimeoutBox());
            return StatisticsOutcome::TimedOut;
        }
        // A '-' anywhere in the reply is taken as a refusal; any other non-empty reply counts as
        // success.
        if (reply.find('-') != std::string::npos)
            seams.dialogs.Message(ResetRefusedBox(finish, reply));
        else
            seams.dialogs.Message(ResetCompleteBox());
    }
    // Runs after a refusal as well, so the stored figures show what the controller holds now. The
    // refresh opens a link of its own, which is why the one above is closed first.
    return RefreshTransmitStatistics(seams, settings, config, timing);
}

}  // namespace qm740
