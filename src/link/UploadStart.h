#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "link/LinkState.h"
#include "link/LinkTiming.h"
#include "model/Configuration.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

namespace qm740 {

class SerialLink;

// The start of an upload: whether it may begin at all, and over the cable
// the opening of the connection, which tells whether the controller has the
// external EEPROM and which firmware it runs.

// The controller answers this (and a CR) with "YES" when the external EEPROM
// is fitted.
inline constexpr const char* kOpeningString = "1640275839";
inline constexpr const char* kRtcVersionQuery = "1GetRTCVersion";
// The oldest firmware the upload serves; the refusal names the release.
inline constexpr int kOldestUploadFirmware = 761;
inline constexpr const char* kOldestUploadRelease = "7.65";

MessageBoxRequest NoDatFileToUploadBox();
MessageBoxRequest UndefinedFirmwareBox(const std::string& programFirmware);
MessageBoxRequest FirmwareDifferenceBox(const std::string& programFirmware, const std::string& firmwareVersion);
// `version` as the controller gave it ("760").
MessageBoxRequest FirmwareRefusedBox(const std::string& version);

// False, after its box, when no dat file is loaded.
bool UploadFileLoaded(const Configuration& config, Dialogs& dialogs);
// The firmware questions: an empty FirmwareVersion, or one that does not
// begin with ProgramFirmware, asks whether to go on; Yes writes the version
// keys of [Version] into the dat file (the model keeps its value). False when
// the user stopped (nothing written).
bool AcceptFirmwareVersion(const Configuration& config, Dialogs& dialogs);

// The number the version's leading digits make (0 when it begins with none).
int FirmwareNumber(std::string_view version);

enum class CableConnection {
    Ready,    // the controller answered and runs firmware the upload serves
    Stopped,  // the port did not open, a reply never came or the firmware is refused; the port is closed
};

// Opens the cable connection: a CR, the opening string and its reply, the
// firmware version query twice (the first answer discarded) and the RTC
// version query, each reply collected to its line end (or what came of it by
// connectionDeadlineMs). Fills EEPROMReply and RTCVersionReply; when the
// controller has the EEPROM and the dat file does not say so, runs
// `eepromFound` before the version queries. Sets FirmwareVersion to the
// controller's once it is accepted. Every failure shows its box ("Serial
// Timeout", the refusal) and closes the port.
CableConnection OpenCableConnection(SerialLink& link, Clock& clock, Configuration& config, LinkState& state,
                                    const std::function<void()>& eepromFound, const LinkTiming& timing = {});

}  // namespace qm740
