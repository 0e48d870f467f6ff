#include "link/UploadStart.h"

#include <cstdint>

#include "link/ControllerQueries.h"
#include "link/SerialLink.h"
#include "model/Settings.h"
#include "model/WriteFailedBoxes.h"

namespace qm740 {

namespace {

constexpr const char* kVersionTitle = "VERSION DIFFERENCE";
constexpr std::string_view kVersionSection = "Version";
constexpr const char* kProceedText =
    "Do you wish to proceed anyway? (if you do, your dat file will be updated with this version number)\r\n"
    "YES to proceed\r\n"
    "NO to cancel upload";

std::string TrimmedBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

// A reply shown in a box: bytes that are no text would garble it.
std::string Printable(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

// Writes the [Version] keys the user agreed to; a failure is told, and the
// upload goes on as the user chose.
void WriteVersionKeys(const Configuration& config, Dialogs& dialogs,
                      std::initializer_list<std::pair<std::string_view, std::string_view>> keys) {
    for (const auto& [key, value] : keys) {
        if (const WriteResult written = WriteSetting(kVersionSection, key, value, config.DatFileName); !written) {
            dialogs.Message(WriteFailedBox(kVersionTitle, written.error));
            return;
        }
    }
}

// One reply of the connection: collected to its line end, or what came of
// it by the deadline. The "+" that follows a version answer is no reply of
// its own. Empty when nothing came.
std::string ReadConnectionReply(SerialLink& link, Clock& clock, const LinkTiming& timing) {
    const std::int64_t deadline = clock.MonotonicMs() + timing.connectionDeadlineMs;
    for (;;) {
        const std::int64_t left = deadline - clock.MonotonicMs();
        std::string reply = link.ReadReply(static_cast<int>(left > 0 ? left : 0));
        if (reply != "+" || left <= 0) return reply;
    }
}

// A query of the connection: written after whatever earlier answers left
// behind has been discarded.
bool Ask(SerialLink& link, const std::string& query) {
    link.Drain();
    return link.SendStr(query + "\r");
}

CableConnection Stop(SerialLink& link) {
    link.Close();
    return CableConnection::Stopped;
}

CableConnection TimedOut(SerialLink& link) {
    link.GetDialogs().Message(VersionTimeoutBox());
    return Stop(link);
}

}  // namespace

MessageBoxRequest NoDatFileToUploadBox() {
    return {"You do not have a DAT file open to be loaded to the controller", "Controller Update Error",
            MessageButtons::Ok, MessageIcon::Exclamation};
}

MessageBoxRequest UndefinedFirmwareBox(const std::string& programFirmware) {
    return {"The Firmware version is not defined\r\n"
            "This MVK is for Firmware version: " +
                programFirmware +
                "xx\r\n\r\n"
                "Uploading a DAT file for one version of the firmware with MVK for a different version can create "
                "errors in your data\r\n\r\n" +
                kProceedText,
            kVersionTitle, MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::No};
}

MessageBoxRequest FirmwareDifferenceBox(const std::string& programFirmware, const std::string& firmwareVersion) {
    return {"This version of MVK is for use with Firmware version " + programFirmware +
                "xx\r\n"
                "This DAT file is for Firmware version " +
                firmwareVersion +
                "\r\n\r\n"
                "This version of the MVK is NOT consistent with the Firmware version of the DAT file\r\n"
                "Uploading the DAT file with this version of the MVK could create errors in your controller\r\n\r\n" +
                kProceedText,
            kVersionTitle, MessageButtons::YesNo, MessageIcon::Critical, MessageAnswer::No};
}

MessageBoxRequest FirmwareRefusedBox(const std::string& version) {
    const std::string shown = Printable(version);
    // The version as m.nn, then a line break (the controller's line end once
    // stood there).
    const std::string release = shown.substr(0, 1) + "." + (shown.size() > 1 ? shown.substr(1, 2) : std::string());
    // No title of its own: the box carries the program's.
    return {"The firmware version installed in your QM740 is " + release +
                "\r\n This version MVK is not compatible - Firmware Version must be " + kOldestUploadRelease +
                " or later.",
            "", MessageButtons::Ok, MessageIcon::Information};
}

bool UploadFileLoaded(const Configuration& config, Dialogs& dialogs) {
    if (config.DatLoaded) return true;
    dialogs.Message(NoDatFileToUploadBox());
    return false;
}

bool AcceptFirmwareVersion(const Configuration& config, Dialogs& dialogs) {
    if (config.FirmwareVersion.empty()) {
        if (dialogs.Message(UndefinedFirmwareBox(config.ProgramFirmware)) != MessageAnswer::Yes) return false;
        WriteVersionKeys(config, dialogs, {{"MVKVersion", "7.65"}});
        return true;
    }
    if (config.FirmwareVersion.starts_with(config.ProgramFirmware)) return true;
    if (dialogs.Message(FirmwareDifferenceBox(config.ProgramFirmware, config.FirmwareVersion)) != MessageAnswer::Yes)
        return false;
    WriteVersionKeys(config, dialogs, {{"FirmwareVersion", "750"}, {"MVKVersion", "750"}});
    return true;
}

int FirmwareNumber(std::string_view version) {
    int number = 0;
    for (char c : version) {
        if (c < '0' || c > '9') break;
        number = number * 10 + (c - '0');
        if (number > 32767) return 32767;
    }
    return number;
}

CableConnection OpenCableConnection(SerialLink& link, Clock& clock, Configuration& config, LinkState& state,
                                    const std::function<void()>& eepromFound, const LinkTiming& timing) {
    Waiter& waiter = link.GetWaiter();
    state.PortOpenFailed = false;
    if (!link.IsOpen() && !link.OpenSerialPort()) {
        state.PortOpenFailed = true;
        return Stop(link);
    }
    // A write that failed has shown its own box.
    if (!link.SendStr("\r")) return Stop(link);
    waiter.Sleep(timing.connectionCrGapMs);
    if (!Ask(link, kOpeningString)) return Stop(link);
    waiter.Sleep(timing.connectionPauseMs);
    const std::string opening = ReadConnectionReply(link, clock, timing);
    if (opening.empty()) return TimedOut(link);

    state.EEPROMReply = TrimmedBlanks(std::string_view(opening).substr(0, 3));
    const std::string fileSays = ReadSetting(kVersionSection, "HasEEPROM", config.DatFileName);
    // A controller without the EEPROM leaves the file's word as it is.
    if (state.EEPROMReply == "YES" && fileSays != "1" && eepromFound) eepromFound();
    waiter.Sleep(timing.connectionPauseMs);
    // A port that went meanwhile (an adapter pulled out) is told as every
    // lost reply of the connection is, never by silence.
    if (!link.IsOpen()) return TimedOut(link);

    // The first answer may carry what the opening stirred up: only the
    // second counts.
    if (!Ask(link, kVersionQuery)) return Stop(link);
    waiter.Sleep(timing.connectionPauseMs);
    if (ReadConnectionReply(link, clock, timing).empty()) return TimedOut(link);
    if (!Ask(link, kVersionQuery)) return Stop(link);
    const std::string version = ReadConnectionReply(link, clock, timing).substr(0, 3);
    if (version.empty()) return TimedOut(link);

    waiter.Sleep(timing.connectionPauseMs);
    if (!link.IsOpen() && !link.OpenSerialPort()) return Stop(link);
    if (!Ask(link, kRtcVersionQuery)) return Stop(link);
    waiter.Sleep(timing.connectionPauseMs);
    const std::string rtcVersion = ReadConnectionReply(link, clock, timing);
    if (rtcVersion.empty()) return TimedOut(link);
    state.RTCVersionReply = rtcVersion.substr(0, 3);

    if (FirmwareNumber(version) < kOldestUploadFirmware) {
        link.GetDialogs().Message(FirmwareRefusedBox(version));
        return Stop(link);
    }
    config.FirmwareVersion = version;
    return CableConnection::Ready;
}

}  // namespace qm740
