#include "link/ControllerQueries.h"

#include "link/SerialLink.h"

namespace qm740 {

MessageBoxRequest RestartQuestionBox() {
    return {"This will restart the QM740. Are you sure want to reboot the controller?", "Restart",
            MessageButtons::YesNo, MessageIcon::None};
}

MessageBoxRequest SerialOnlyBox() {
    // No title of its own: the box carries the program's.
    return {"This feature can only be used with a direct serial connection", "", MessageButtons::Ok,
            MessageIcon::None};
}

MessageBoxRequest FirmwareVersionBox(const std::string& version) {
    return {"The Firmware Version installed in this controller is " + version, "", MessageButtons::Ok,
            MessageIcon::None};
}

MessageBoxRequest VersionTimeoutBox() {
    return {"Unable to establish connection with controller. Please check serial connection and press OK to "
            "continue.",
            "Serial Timeout", MessageButtons::Ok, MessageIcon::None};
}

std::string FirmwareVersionText(const std::string& reply) {
    if (reply.empty()) return {};
    return reply.substr(0, 1) + "." + reply.substr(1, 3);
}

LinkCommand RestartCommand(const LinkTiming& timing) {
    LinkCommand command;
    command.serial = {{kRestartCommand, ReplyCheck::None}, {kRestartCommand, ReplyCheck::None, timing.restartGapMs}};
    return command;
}

bool Restart740(const LinkSeams& seams, const LinkSettings& settings, const LinkTiming& timing) {
    if (seams.dialogs.Message(RestartQuestionBox()) != MessageAnswer::Yes) return false;
    if (settings.ComPort == 0) {
        seams.dialogs.Message(SerialOnlyBox());
        return false;
    }
    SerialLink link(seams.cable, seams.waiter, seams.clock, seams.dialogs, settings, timing);
    if (!link.OpenSerialPort()) return false;
    const bool written = Succeeded(RunSerial(link, seams.waiter, RestartCommand(timing).serial));
    link.Close();
    return written;
}

std::string GetVersion(const LinkSeams& seams, const LinkSettings& settings, const LinkTiming& timing) {
    if (settings.ComPort == 0) {
        seams.dialogs.Message(SerialOnlyBox());
        return {};
    }
    SerialLink link(seams.cable, seams.waiter, seams.clock, seams.dialogs, settings, timing);
    if (!link.OpenSerialPort()) return {};
    // A write that failed has shown its own box; the wait would only add a
    // second one.
    if (!link.SendStr("\r")) return {};
    seams.waiter.Sleep(timing.versionPauseMs);
    // Whatever the opening carriage returns stirred up must not pass for the
    // reply; the reply itself is collected to its line end, however many
    // pieces it comes in.
    link.Drain();
    if (!link.SendStr(std::string(kVersionQuery) + "\r")) return {};
    const std::string version = FirmwareVersionText(link.ReadLine(timing.versionDeadlineMs));
    link.Close();
    if (version.empty()) {
        seams.dialogs.Message(VersionTimeoutBox());
        return {};
    }
    seams.dialogs.Message(FirmwareVersionBox(version));
    return version;
}

}  // namespace qm740
