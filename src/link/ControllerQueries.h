#pragma once
#include <string>

#include "link/LinkCommand.h"
#include "link/LinkSeams.h"
#include "link/LinkSettings.h"
#include "link/LinkTiming.h"
#include "platform/Dialogs.h"

namespace qm740 {

// The restart command; the controller never answers it.
inline constexpr const char* kRestartCommand = "0*137128";
inline constexpr const char* kVersionQuery = "1GetVersion";

MessageBoxRequest RestartQuestionBox();
// Restart and Get Version over the tones: they need the cable.
MessageBoxRequest SerialOnlyBox();
MessageBoxRequest FirmwareVersionBox(const std::string& version);
MessageBoxRequest VersionTimeoutBox();

// "765" gives "7.65": the first character, a point, and up to three more.
std::string FirmwareVersionText(const std::string& reply);

// The restart command twice, restartGapMs apart, over the cable only.
LinkCommand RestartCommand(const LinkTiming& timing);

// Asks first; over the cable sends the restart command twice, restartGapMs
// apart, and closes the port. Nothing is awaited or reported: the controller
// restarts instead of answering. True when both commands were written.
bool Restart740(const LinkSeams& seams, const LinkSettings& settings, const LinkTiming& timing = {});

// Asks the controller for its firmware version over the cable and shows it,
// or the time-out box when no whole reply line came by the deadline. The
// port is closed at the end. The version shown, empty when none was.
std::string GetVersion(const LinkSeams& seams, const LinkSettings& settings, const LinkTiming& timing = {});

}  // namespace qm740
