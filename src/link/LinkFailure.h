#pragma once
#include <optional>
#include <string>

#include "link/LinkResult.h"
#include "model/SystemError.h"
#include "platform/Dialogs.h"
#include "platform/SerialPort.h"

namespace qm740 {

// Which reply rule a command is judged by.
enum class ReplyCheck {
    Controller,  // CheckInput: "+" accepts, "-" refuses, "$" is the RTC option
    RtcBoard,    // WaitForRTC: "+" or "G" anywhere accepts, exactly "B" refuses
    None,        // the restart command, which is never answered
};

// Everything the box of a failed exchange shows.
struct LinkFailure {
    LinkResult result = LinkResult::Accepted;
    ReplyCheck check = ReplyCheck::Controller;
    std::string command;       // without its CR
    std::string lastResponse;  // the reply line the wait last heard, without CR and LF
    // A lost port: where it was noticed (procedure and step) and what
    // happened, naming the port.
    std::string procedure;
    std::string location;
    std::string detail;
    ErrorInfo error;
};

// The box for one failed exchange: the communications error box ("QM740
// Communications Error" / "RTC Communications Error") for a refusal or
// silence, "RTC Detected" for "$", the system error box for a lost port, the
// tones box for a failed play. None for Accepted or KeyFailed (the keying
// port's box was shown when it failed to open).
std::optional<MessageBoxRequest> LinkFailureBox(const LinkFailure& failure);
void ShowLinkFailure(Dialogs& dialogs, const LinkFailure& failure);
// The same for callers that hold only the reply: a lost port is reported
// without its step.
void ShowLinkFailure(Dialogs& dialogs, LinkResult result, ReplyCheck check, const std::string& command,
                     const std::string& lastResponse);

// The text of a box for a COM port that would not open: the headline, the
// six likely reasons (the second names the menu that chooses this port) and
// the closing advice, lines joined by CR LF.
std::string PortOpenFailureText(const std::string& headline, const std::string& wrongPortReason);
// The transmitter's keying port would not open.
MessageBoxRequest KeyingPortErrorBox(int comPort);
// The transmitter's keying port opened but its device refused the keying
// line: gone or failing. Names the port and gives the system's reason.
MessageBoxRequest KeyingLineRefusedBox(int comPort, const PortFailure& why);
// "DTMF Error" for tones that went out while the keying port's device went
// away: they went out un-keyed, in part or in full.
MessageBoxRequest KeyingLineLostBox(int comPort, const PortFailure& why);

// "Serial Port Error" for the cable port.
MessageBoxRequest SerialPortErrorBox(int comPort);

}  // namespace qm740
