#pragma once
#include <cstddef>
#include <string>

#include "link/LinkCommand.h"
#include "link/LinkTiming.h"
#include "model/Configuration.h"
#include "platform/Clock.h"

namespace qm740 {

class DtmfLink;
class SerialLink;
class Waiter;

// The commands the program sends outside the upload's item walk (and that
// the upload shares): windows ask for these, never build a command string.

// Port p's receive macros: active, then inactive.
LinkCommand ReceiveMacrosCommand(const Configuration& config, std::size_t port);
// The new unlock code of port p, the new lock code, the new terminator (its
// DTMF form is still ended by the terminator in force).
LinkCommand NewPortUnlockCommand(std::size_t port, const std::string& code);
LinkCommand NewLockCommand(const std::string& code);
LinkCommand NewTerminatorCommand(const std::string& code);
// Erase every macro and port restriction: two steps, each its own command
// (DTMF: played within one unlock period, a settle wait after each).
LinkCommand EraseAllMacrosCommand(const Configuration& config, const LinkTiming& timing);
// Restart the controller (never answered over the cable).
LinkCommand ResetCommand(const LinkTiming& timing);
// The controller's clock takes the date and the time as two commands. The
// time is read just before its own command goes out, so the controller is
// not set late by the date command's round trip and settle wait.
LinkCommand ClockDateCommand(const LocalDateTime& now, const LinkTiming& timing);
LinkCommand ClockTimeCommand(const LocalDateTime& now, const LinkTiming& timing);
// The reading whose time goes out: `later`, unless midnight passed since the
// date was read (then the date sent and `later`'s time would not match, and
// the first reading's time keeps the pair consistent).
LocalDateTime TimeReading(const LocalDateTime& dateReading, const LocalDateTime& later);

// The tracks of the controller's voice recorder that can be recorded.
inline constexpr int kDvrTrackCount = 19;
// Record DVR track `track`: over the cable the two record lines (never
// answered) and the start key "G" (no CR); over the air the same two
// commands, each ended by D (never by the terminator), the first followed by
// a settle wait.
LinkCommand DvrRecordCommand(int track, const LinkTiming& timing);
// Once the sound has played: the stop key "S" (no CR) over the cable;
// nothing over the air (the lock ends the recording).
LinkCommand DvrStopCommand();

// Sets the controller's clock from `clock` over the cable (the caller has
// opened the port; it is closed at the end, also after a failure). A failed
// exchange has shown its box.
LinkResult SendClockSet(SerialLink& link, Waiter& waiter, const Clock& clock, const LinkTiming& timing = {});
// The same by DTMF: the caller has keyed, waited the key-up delay and
// unlocked port 1; this plays the two commands, locks and unkeys.
LinkResult SendClockSet(DtmfLink& link, Waiter& waiter, const Clock& clock, const LinkTiming& timing = {});

// Resets the controller at the end of a complete upload. Over the cable:
// opens the port when needed, writes the two reset lines (never answered)
// and closes it. Over the air: keys, waits the key-up delay, unlocks port 1,
// plays the reset and unkeys (no lock: the controller is restarting).
LinkResult SendControllerReset(SerialLink& link, Waiter& waiter, const LinkTiming& timing = {});
LinkResult SendControllerReset(DtmfLink& link, Waiter& waiter, const LinkTiming& timing = {});

}  // namespace qm740
