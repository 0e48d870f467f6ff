/*
 * Turns the record of a failed exchange, or a COM port that would not open or key, into the
 * message box the user sees. LinkFailureBox chooses by the result first and, for a refusal or
 * silence, by the reply check; helpers then join fixed wording with the record's command and last
 * reply. The box builders only return a request and keep no state, so they can run without a
 * dialog. Only the two ShowLinkFailure overloads put a box on screen, and the longer one first
 * fills a record from loose values.
 */
#include "link/LinkFailure.h"

namespace qm740 {
namespace {

// A plain pointer, so a string literal cannot be added to it directly: one side of the first +
// must already be a std::string, hence the explicit std::string(...) around several literals
// below.
constexpr const char* kCrLf = "\r\n";

// commandLine is the label put before the command and must bring its own trailing space. The
// procedure and location come from the caller, not from the record's fields of the same name. A
// refusal by the controller gives "Location = Declarations: CheckInput: Check for NACK". With an
// empty last response, that line simply ends after its colon.
std::string CommunicationsErrorText(const std::string& reason, const std::string& commandLine,
                                    const LinkFailure& failure, const std::string& procedure,
                                    const std::string& location) {
    std::string text = reason + kCrLf + kCrLf;
    text += commandLine + failure.command + kCrLf + kCrLf;
    text += "The last response from the QM740 was: " + failure.lastResponse + kCrLf + kCrLf;
    text += "Location = Declarations: " + procedure + ": " + location + kCrLf + kCrLf;
    text += "Update will terminate";
    return text;
}

constexpr const char* kDtmfErrorTitle = "DTMF Error";
constexpr const char* kPttPortErrorTitle = "Com Port for PTT Port Error";

MessageBoxRequest Exclamation(std::string text, std::string title) {
    return {std::move(text), std::move(title), MessageButtons::Ok, MessageIcon::Exclamation, std::nullopt};
}

// The system's words for a port's failure, with its number when it gave one.
std::string SystemsReason(const PortFailure& why) {
    std::string reason = "\"" + why.text + "\"";
    // Number 0 means the system gave none, so the suffix is dropped: text "Access is denied" with
    // number 5 becomes "Access is denied" (error 5), with 0 just the quoted text.
    if (why.number != 0) reason += " (error " + std::to_string(why.number) + ")";
    return reason;
}

// Begins without a line break, so each caller puts the blank line before it.
std::string PttPortAdvice() {
    return std::string("The cable or USB-to-serial adapter of the PTT port may have been unplugged, or it is not "
                       "working properly (Configure MVK --> Use DTMF --> Com # For PTT).") +
           kCrLf + kCrLf + "Please check it and try again";
}

// Whatever is not Refused is worded as silence, so only Refused and Silent may be passed in.
MessageBoxRequest ControllerFailureBox(const LinkFailure& failure) {
    const bool refused = failure.result == LinkResult::Refused;
    const std::string reason = refused ? "MVK received a NACK from the QM740 after sending it a command string"
                                       : "MVK did not receive a valid response from the QM740 after sending it a "
                                         "command string";
    // The step is derived from the result because a record built from loose values has an empty
    // location for these results.
    return Exclamation(CommunicationsErrorText(reason, "The command string send was: ", failure, "CheckInput",
                                               refused ? "Check for NACK" : "Check ErrorCounter"),
                       "QM740 Communications Error");
}

// The RTC board's box differs in its reason, in the command line's wording
// and, for a refusal, in its title.
MessageBoxRequest RtcBoardFailureBox(const LinkFailure& failure) {
    if (failure.result == LinkResult::Refused) {
        return Exclamation(CommunicationsErrorText("MVK received a NACK from the RTC after sending it a command string",
                                                   "The command string send was: ", failure, "WaitForRTC",
                                                   "Check for NACK"),
                           "RTC Communications Error");
    }
    return Exclamation(
        CommunicationsErrorText("MVK did not receive a valid response from the RTC after sending it a command string",
                                "The command string sent was: ", failure, "WaitForRTC", "Check ErrorCounter"),
        "QM740 Communications Error");
}

}  // namespace

// wrongPortReason is given without its number, since the "2. " is added here; a caller that
// numbered it would show it twice.
std::string PortOpenFailureText(const std::string& headline, const std::string& wrongPortReason) {
    std::string text = headline + kCrLf + kCrLf;
    text += std::string("This is most likely caused by one of the following reasons:") + kCrLf;
    text += std::string("1. Your serial cable (or USB cable) is not connected to the computer") + kCrLf;
    text += "2. " + wrongPortReason + kCrLf;
    text += std::string("3. You are using a USB cable and have not loaded the drivers for the USB-to-serial adapter") +
            kCrLf;
    text += std::string("4. You do not have power to the QM740") + kCrLf;
    text += std::string("5. Your USB-to-serial adapter is not working properly (often happens with less expensive "
                        "adapters based on the 'Prolific' adapter chip)") +
            kCrLf;
    text += std::string("6. The serial port is in use by another program") + kCrLf + kCrLf;
    text += "Please check your connections and try again";
    return text;
}

MessageBoxRequest KeyingPortErrorBox(int comPort) {
    return Exclamation(PortOpenFailureText("COM" + std::to_string(comPort) +
                                               " could not be opened to key the transmitter",
                                           "You have configured MVK with the wrong DTMF port (Configure MVK --> Use "
                                           "DTMF --> Com # For PTT)"),
                       kPttPortErrorTitle);
}

MessageBoxRequest KeyingLineRefusedBox(int comPort, const PortFailure& why) {
    return Exclamation("COM" + std::to_string(comPort) + " could not key the transmitter: the port answered " +
                           SystemsReason(why) + "." + kCrLf + kCrLf + PttPortAdvice(),
                       kPttPortErrorTitle);
}

// Takes the tones title, not the port title of the refused line, because playing had already begun
// and the controller may hold part of a command.
MessageBoxRequest KeyingLineLostBox(int comPort, const PortFailure& why) {
    return Exclamation("The transmitter's keying port COM" + std::to_string(comPort) +
                           " went away while MVK played DTMF tones: the port answered " + SystemsReason(why) + "." +
                           kCrLf + kCrLf +
                           "The transmitter was not keyed for all of the tones, so the QM740 may have received "
                           "only some of them, or none." +
                           kCrLf + kCrLf + PttPortAdvice(),
                       kDtmfErrorTitle);
}

MessageBoxRequest SerialPortErrorBox(int comPort) {
    return Exclamation(
        PortOpenFailureText("COM" + std::to_string(comPort) + " could not be opened",
                            "You have configured MVK with the wrong serial port (Configure MVK --> Use Serial Port "
                            "--> Com#)"),
        "Serial Port Error");
}

// The switch has no default, so a compiler can warn when a new LinkResult is left out.
std::optional<MessageBoxRequest> LinkFailureBox(const LinkFailure& failure) {
    switch (failure.result) {
        case LinkResult::Accepted:
        case LinkResult::KeyFailed: return std::nullopt;
        case LinkResult::Refused:
        case LinkResult::Silent:
            // A check of None also lands in the controller's box; only RtcBoard is singled out.
            return failure.check == ReplyCheck::RtcBoard ? RtcBoardFailureBox(failure) : ControllerFailureBox(failure);
        case LinkResult::RtcDetected:
            return Exclamation(std::string("The QM740 is reporting that it has an RTC installed.") + kCrLf + kCrLf +
                                   "As such, you are not able to set a Correction Factor." + kCrLf +
                                   "Click OK to continue",
                               "RTC Detected");
        case LinkResult::PlayFailed:
            // A sound can fail after part of it went out, and the plays
            // before it in the same operation did go out.
            return Exclamation(std::string("MVK could not play all of the DTMF tones through the sound card, so "
                                           "the QM740 may have received only some of them, or none.") +
                                   kCrLf + kCrLf + "Please check the computer's sound output and try again",
                               kDtmfErrorTitle);
        case LinkResult::PortLost:
            // Built directly because Exclamation would fix the icon, and this box needs Critical.
            // It is the one case that reads the record's procedure, location, error and detail, so
            // these must be filled for PortLost.
            return MessageBoxRequest{SystemErrorText(failure.error, "Declarations", failure.procedure,
                                                     failure.location, failure.detail),
                                     kSystemErrorTitle, MessageButtons::Ok, MessageIcon::Critical, std::nullopt};
    }
    // Reached only by a value outside the enumerators; it gives no box.
    return std::nullopt;
}

// Can be called after every wait, whatever the result, as SerialLink::ShowLastFailure does: a
// result without a box shows nothing.
void ShowLinkFailure(Dialogs& dialogs, const LinkFailure& failure) {
    if (auto box = LinkFailureBox(failure)) dialogs.Message(*box);
}

void ShowLinkFailure(Dialogs& dialogs, LinkResult result, ReplyCheck check, const std::string& command,
                     const std::string& lastResponse) {
    LinkFailure failure;
    failure.result = result;
    failure.check = check;
    failure.command = command;
    failure.lastResponse = lastResponse;
    // The other results' boxes need at most the command, check and last response, so only a lost
    // port gets more fields. Its location stays empty.
    if (result == LinkResult::PortLost) {
        failure.procedure = check == ReplyCheck::RtcBoard ? "WaitForRTC" : "CheckInput";
        // Number 0 because no system error is at hand here, only the result.
        failure.error = {0, "The serial port is not open"};
        failure.detail = "The serial port closed while waiting for the reply to: " + command;
    }
    // Two arguments select the overload above, so this does not recurse.
    ShowLinkFailure(dialogs, failure);
}

}  // namespace qm740
