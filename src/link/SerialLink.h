#pragma once
#include <functional>
#include <string>

#include "link/LinkResult.h"
#include "link/LinkTiming.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/SerialPort.h"
#include "platform/Waiter.h"
#include "shell/core/LinkSettings.h"

namespace qm740 {

// Which reply rule a command is judged by.
enum class ReplyCheck {
    Controller,  // CheckInput: "+" accepts, "-" refuses, "$" is the RTC option
    RtcBoard,    // WaitForRTC: "+" or "G" anywhere accepts, exactly "B" refuses
    None,        // the restart command, which is never answered
};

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
    bool OpenSerialPort();
    // Writes s as it stands (no CR added) and waits SerialDelay. False when
    // the port is closed or refused the bytes (system error box shown).
    bool SendStr(const std::string& s);
    // Waits for the reply to cmd (just written, without its CR): resends it on
    // silence as the controller expects. Shows nothing.
    LinkResult CheckInput(const std::string& cmd);
    LinkResult WaitForRTC(const std::string& cmd);

    // The usual calling order in one: drain the input, write cmd + CR, wait
    // by `check`, and on failure show the box that fits (ShowLinkFailure).
    LinkResult SendCommand(const std::string& cmd, ReplyCheck check = ReplyCheck::Controller);

    // Discards whatever has arrived (a late reply must not acknowledge the
    // next command).
    void Drain();
    // Reads up to a line end (CR or LF, not kept) or the deadline; leading
    // CR and LF are skipped. Empty optional-like: empty string on silence.
    std::string ReadLine(int deadlineMs);

    void Close();
    bool IsOpen() const { return port_.IsOpen(); }

    // The reply text the last wait judged (shown in the failure boxes).
    const std::string& LastResponse() const { return lastResponse_; }
    // Called when the controller says "$" (the scheduler editor zeroes its
    // clock correction box). The model is never written here.
    std::function<void()> onRtcDetected;

    SerialPort& Port() { return port_; }
    Waiter& GetWaiter() { return waiter_; }
    Dialogs& GetDialogs() { return dialogs_; }
    const LinkSettings& Settings() const { return settings_; }
    const LinkTiming& Timing() const { return timing_; }

private:
    SerialPort& port_;
    Waiter& waiter_;
    Clock& clock_;
    Dialogs& dialogs_;
    const LinkSettings& settings_;
    LinkTiming timing_;
    std::string lastResponse_;
};

// Shows the box that a failed exchange calls for: the communications error
// box ("QM740 Communications Error" / "RTC Communications Error") for a
// refusal or silence, "RTC Detected" for "$" (and runs the hook), the system
// error box for a lost port, the tones box for a failed play. Nothing for
// Accepted or KeyFailed (its box was shown when the port failed to open).
void ShowLinkFailure(Dialogs& dialogs, LinkResult result, ReplyCheck check, const std::string& command,
                     const std::string& lastResponse);

}  // namespace qm740
