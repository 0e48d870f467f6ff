#include "link/SerialLink.h"

#include <algorithm>
#include <cstdint>

#include "link/ControllerQueries.h"
#include "link/SerialLinkReplies.h"

namespace qm740 {
namespace {

const char* WaitProcedure(ReplyCheck check) { return check == ReplyCheck::RtcBoard ? "WaitForRTC" : "CheckInput"; }

int ClampMs(std::int64_t ms) { return static_cast<int>(std::clamp<std::int64_t>(ms, 0, 24 * 3600 * 1000)); }

}  // namespace

SerialLink::SerialLink(SerialPort& port, Waiter& waiter, Clock& clock, Dialogs& dialogs, const LinkSettings& settings,
                       const LinkTiming& timing)
    : port_(port), waiter_(waiter), clock_(clock), dialogs_(dialogs), settings_(settings), timing_(timing) {}

SerialLink::~SerialLink() { Close(); }

int SerialLink::SerialDelayMs() const { return ClampMs(settings_.SerialDelay); }

bool SerialLink::OpenSerialPort() {
    waiter_.Pump();
    failure_ = {};
    if (settings_.ComPort == 0) {
        // Tones: there is no cable to open, the waits stay.
        waiter_.Sleep(SerialDelayMs());
        waiter_.Sleep(SerialDelayMs());
        return true;
    }
    if (!port_.IsOpen() && !port_.Open(settings_.ComPort)) {
        dialogs_.Message(SerialPortErrorBox(settings_.ComPort));
        return false;
    }
    pending_.clear();
    if (!SendStr("\r")) return false;
    waiter_.Sleep(SerialDelayMs());
    return true;
}

LinkResult SerialLink::Lost(const char* procedure, const char* location) {
    failure_.result = LinkResult::PortLost;
    failure_.procedure = procedure;
    failure_.location = location;
    // The port's own words for what went wrong, never a guess of ours.
    const PortFailure why = port_.Failure();
    failure_.error = {why.number, why.text};
    failure_.detail = "Serial port: COM" + std::to_string(settings_.ComPort) + "\r\nCommand: " + failure_.command;
    pending_.clear();
    return LinkResult::PortLost;
}

bool SerialLink::SendStr(const std::string& s) {
    failure_ = {};
    // The record names the command, not its line end.
    failure_.command = s.substr(0, s.find_last_not_of("\r\n") + 1);
    if (settings_.ComPort == 0) {
        waiter_.Sleep(SerialDelayMs());
        return false;
    }
    if (!port_.IsOpen() || !port_.Write(s)) {
        Lost("SendStr", "");
        ShowLinkFailure(dialogs_, failure_);
        return false;
    }
    waiter_.Sleep(SerialDelayMs());
    return true;
}

LinkResult SerialLink::CheckInput(const std::string& cmd) {
    return AwaitReply(cmd, cmd == kRestartCommand ? ReplyCheck::None : ReplyCheck::Controller);
}

LinkResult SerialLink::WaitForRTC(const std::string& cmd) { return AwaitReply(cmd, ReplyCheck::RtcBoard); }

LinkResult SerialLink::AwaitReply(const std::string& cmd, ReplyCheck check) {
    failure_ = {};
    failure_.check = check;
    failure_.command = cmd;
    if (check == ReplyCheck::None) {
        pending_.clear();
        return LinkResult::Accepted;
    }
    const char* procedure = WaitProcedure(check);
    if (!port_.IsOpen()) return Lost(procedure, "Begin");

    ReplyJudge judge(check);
    std::string input;
    input.swap(pending_);
    int resends = 0;
    // Every step of the wait is timed from its start, by the rule that also
    // times the copies' answers.
    const std::int64_t began = clock_.MonotonicMs();
    std::int64_t deadline = began + ReplyWaitMs(check, resends);
    for (;;) {
        if (!input.empty()) {
            const std::size_t used = judge.Feed(input);
            if (judge.Verdict()) {
                input.erase(0, used);
                break;
            }
            input.clear();
        }
        if (!port_.IsOpen()) return Lost(procedure, "Get InputBuffer");
        const std::int64_t now = clock_.MonotonicMs();
        if (now >= deadline) {
            if (resends >= timing_.maxResends) {
                failure_.result = LinkResult::Silent;
                failure_.lastResponse = judge.Line();
                failure_.location = "Check ErrorCounter";
                pending_.clear();
                return LinkResult::Silent;
            }
            if (!port_.Write(cmd + "\r")) return Lost(procedure, "Check ErrorCounter");
            ++resends;
            waiter_.Sleep(SerialDelayMs());
            deadline = began + ReplyWaitMs(check, resends);
        }
        // Read even when the SerialDelay overran the gap: an answer that came
        // meanwhile is judged before another copy goes out or the wait gives up.
        waiter_.WaitForInput(port_, ClampMs(deadline - clock_.MonotonicMs()));
        if (port_.IsOpen()) input = port_.ReadAvailable();
    }

    const LinkResult result = *judge.Verdict();
    failure_.result = result;
    failure_.lastResponse = judge.Line();
    if (result == LinkResult::Refused) failure_.location = "Check for NACK";
    // The controller answers every line it takes, in turn: after a resend
    // the other copies' answers may still be coming, and one of them must
    // never pass for the reply to the next command.
    if (result == LinkResult::Accepted && resends > 0)
        AwaitCopiesAnswers(check, resends, std::move(input));
    pending_.clear();
    return result;
}

std::int64_t SerialLink::ReplyWaitMs(ReplyCheck check, int resends) const {
    const std::int64_t firstResendMs = check == ReplyCheck::RtcBoard ? timing_.rtcFirstResendMs
                                                                     : timing_.replyFirstResendMs;
    // Each resend spends its SerialDelay after the write, then its gap.
    return firstResendMs + static_cast<std::int64_t>(resends) * (SerialDelayMs() + timing_.resendGapMs);
}

std::int64_t SerialLink::LineAllowanceMs(ReplyCheck check) const {
    // From the line's write: the SerialDelay after it, then the whole wait.
    return SerialDelayMs() + ReplyWaitMs(check, timing_.maxResends);
}

void SerialLink::AwaitCopiesAnswers(ReplyCheck check, int replies, std::string input) {
    // The controller works through the copies one after another: each has
    // the allowance the link gives a line, its whole wait up to giving up as
    // silent, from the answer before it (the command's own at first). So a
    // controller that takes no longer over a line than the link waits for
    // one has every copy's answer awaited. An answer later than that the
    // protocol takes for none.
    const std::int64_t allowanceMs = LineAllowanceMs(check);
    std::int64_t deadline = clock_.MonotonicMs() + allowanceMs;
    ReplyJudge judge(check);
    int heard = 0;
    for (;;) {
        std::string_view rest(input);
        while (!rest.empty() && heard < replies) {
            rest.remove_prefix(judge.Feed(rest));
            if (judge.Verdict()) {
                ++heard;
                judge = ReplyJudge(check);
                deadline = clock_.MonotonicMs() + allowanceMs;
            }
        }
        const std::int64_t now = clock_.MonotonicMs();
        if (heard >= replies || now >= deadline || !port_.IsOpen()) return;
        waiter_.WaitForInput(port_, ClampMs(deadline - now));
        input = port_.ReadAvailable();
    }
}

LinkResult SerialLink::SendCommand(const std::string& cmd, ReplyCheck check) {
    Drain();
    // A write that failed has shown its own box.
    if (!SendStr(cmd + "\r")) return LinkResult::PortLost;
    const LinkResult result = check == ReplyCheck::RtcBoard ? WaitForRTC(cmd)
                              : check == ReplyCheck::None   ? AwaitReply(cmd, ReplyCheck::None)
                                                            : CheckInput(cmd);
    ShowLastFailure();
    return result;
}

void SerialLink::ShowLastFailure() {
    ShowLinkFailure(dialogs_, failure_);
    if (failure_.result == LinkResult::RtcDetected && onRtcDetected) onRtcDetected();
}

void SerialLink::Drain() {
    pending_.clear();
    if (port_.IsOpen()) port_.ReadAvailable();
}

std::string SerialLink::ReadLine(int deadlineMs) { return ReadUpToLineEnd(deadlineMs, false); }

std::string SerialLink::ReadReply(int deadlineMs) { return ReadUpToLineEnd(deadlineMs, true); }

std::string SerialLink::ReadUpToLineEnd(int deadlineMs, bool keepUnended) {
    const std::int64_t deadline = clock_.MonotonicMs() + std::max(deadlineMs, 0);
    std::string line;
    std::string input;
    input.swap(pending_);
    for (;;) {
        for (std::size_t i = 0; i < input.size(); ++i) {
            const char c = input[i];
            if (c == '\r' || c == '\n') {
                if (line.empty()) continue;
                pending_ = input.substr(i + 1);
                return line;
            }
            if (line.size() < kMaxReplyBytes) line += c;
        }
        const std::int64_t now = clock_.MonotonicMs();
        if (now >= deadline || !port_.IsOpen()) {
            // A line without its end may be cut short ("7" of "765"): it is
            // no answer, unless the caller takes what came.
            if (keepUnended) return line;
            return {};
        }
        waiter_.WaitForInput(port_, ClampMs(deadline - now));
        input = port_.ReadAvailable();
    }
}

void SerialLink::Close() {
    pending_.clear();
    if (port_.IsOpen()) port_.Close();
}

}  // namespace qm740
