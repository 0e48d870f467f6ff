#pragma once
#include <functional>
#include <string>

#include "link/LinkFailure.h"
#include "link/LinkResult.h"
#include "link/LinkSettings.h"
#include "link/LinkTiming.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/SerialPort.h"
#include "platform/Waiter.h"

namespace qm740 {

// The cable link of one operation: created when the operation starts, closed
// when it ends (the destructor closes the port too). It never keys a
// transmitter: the keying line is a separate port (DtmfLink).
class SerialLink {
public:
    SerialLink(SerialPort& port, Waiter& waiter, Clock& clock, Dialogs& dialogs, const LinkSettings& settings,
               const LinkTiming& timing = {});
    ~SerialLink();
    SerialLink(const SerialLink&) = delete;
    SerialLink& operator=(const SerialLink&) = delete;

    // Opens ComPort and writes one CR (SerialDelay after it, and again).
    // False, after the "Serial Port Error" box, when the port cannot be opened.
    // With ComPort 0 (tones) it opens nothing, waits the two SerialDelays and
    // returns true.
    bool OpenSerialPort();
    // Writes s as it stands (no CR added) and waits SerialDelay. False when
    // the port is closed or refused the bytes (system error box shown); with
    // ComPort 0 nothing is written, the wait stays and the result is false.
    bool SendStr(const std::string& s);
    // Waits for the reply to cmd (just written, without its CR): resends it on
    // silence as the controller expects. Once a resent command is
    // acknowledged, the answers still due to its other copies are awaited
    // (until all have come, each within a line's whole wait of the answer
    // before it), so none can pass for the next command's reply. Shows nothing;
    // LastFailure() holds what the box needs. The restart command is not
    // awaited (Accepted).
    // A closed or vanished port is PortLost at once.
    LinkResult CheckInput(const std::string& cmd);
    LinkResult WaitForRTC(const std::string& cmd);

    // The usual calling order in one: drain the input, write cmd + CR, wait
    // by `check`, and on failure show the box that fits (ShowLinkFailure).
    LinkResult SendCommand(const std::string& cmd, ReplyCheck check = ReplyCheck::Controller);

    // Discards whatever has arrived (a late reply must not acknowledge the
    // next command).
    void Drain();
    // Reads up to a line end (CR or LF, not kept) or until deadlineMs from
    // now; leading CR and LF are skipped, nothing is drained, what follows
    // the line stays for the next read. Empty when no whole line came in
    // time (a line without its end may be cut short). Lines are cut at
    // kMaxReplyBytes.
    std::string ReadLine(int deadlineMs);
    // The same, but a reply that has not ended by the deadline is what came
    // of it: empty only when nothing but line ends arrived. For replies a
    // controller may leave without their line end.
    std::string ReadReply(int deadlineMs);

    void Close();
    bool IsOpen() const { return port_.IsOpen(); }

    // The reply text the last wait judged (shown in the failure boxes).
    const std::string& LastResponse() const { return failure_.lastResponse; }
    // How the last wait or write ended, with all its box needs.
    const LinkFailure& LastFailure() const { return failure_; }
    // Shows the box for LastFailure() (nothing when it succeeded) and, after
    // the "RTC Detected" box, runs onRtcDetected.
    void ShowLastFailure();
    // Called when the controller says "$" (the scheduler editor zeroes its
    // clock correction box). The model is never written here.
    std::function<void()> onRtcDetected;

    SerialPort& Port() { return port_; }
    Waiter& GetWaiter() { return waiter_; }
    Dialogs& GetDialogs() { return dialogs_; }
    const LinkSettings& Settings() const { return settings_; }
    const LinkTiming& Timing() const { return timing_; }

private:
    LinkResult AwaitReply(const std::string& cmd, ReplyCheck check);
    // The one rule for how long a line is awaited: how long the wait for it
    // has lasted, from its start, when after `resends` resends it writes the
    // next copy or, after the last (maxResends), gives up as silent.
    std::int64_t ReplyWaitMs(ReplyCheck check, int resends) const;
    // All the time a line has for its answer, counted from its write (the
    // SerialDelay after the write, then the whole wait): also each copy's
    // allowance, counted from the answer before it.
    std::int64_t LineAllowanceMs(ReplyCheck check) const;
    // Reads and drops the answers still due to resent copies (`replies` of
    // them, judged by `check`), starting with `input`, until all have come
    // or one has not come within a line's whole wait of the one before.
    void AwaitCopiesAnswers(ReplyCheck check, int replies, std::string input);
    LinkResult Lost(const char* procedure, const char* location);
    int SerialDelayMs() const;
    std::string ReadUpToLineEnd(int deadlineMs, bool keepUnended);

    SerialPort& port_;
    Waiter& waiter_;
    Clock& clock_;
    Dialogs& dialogs_;
    const LinkSettings& settings_;
    LinkTiming timing_;
    // Bytes read but not yet used (what followed a line ReadLine returned).
    std::string pending_;
    LinkFailure failure_;
};

}  // namespace qm740
