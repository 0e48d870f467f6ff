/*
 * Runs a clock set or a controller reset as a complete exchange over either link. Each command
 * goes out only if the step before it succeeded, and the first failure becomes the result. The
 * serial runs end by closing the port, and the DTMF runs end by releasing the transmitter once it
 * has keyed up.
 */
#include "link/CommandSenders.h"
#include "link/DtmfLink.h"
#include "link/SerialLink.h"
#include "platform/Waiter.h"

namespace qm740 {

LinkResult SendClockSet(SerialLink& link, Waiter& waiter, const Clock& clock, const LinkTiming& timing) {
    const LocalDateTime date = clock.Now();
    LinkResult result = RunSerial(link, waiter, ClockDateCommand(date, timing).serial);
    // The clock is read again after the date has been sent, so TimeReading gets both the reading
    // behind the date and a fresh one.
    if (Succeeded(result)) result = RunSerial(link, waiter, ClockTimeCommand(TimeReading(date, clock.Now()), timing).serial);
    link.Close();
    return result;
}

LinkResult SendClockSet(DtmfLink& link, Waiter& waiter, const Clock& clock, const LinkTiming& timing) {
    LinkResult result = link.KeyAndWaitKeyUp() ? LinkResult::Accepted : LinkResult::KeyFailed;
    // Read only after the key-up wait, so that delay does not age the date.
    const LocalDateTime date = clock.Now();
    if (Succeeded(result)) result = RunDtmf(link, waiter, ClockDateCommand(date, timing).dtmf);
    if (Succeeded(result))
        result = RunDtmf(link, waiter, ClockTimeCommand(TimeReading(date, clock.Now()), timing).dtmf);
    // A failed command skips the lock, but the release below still happens.
    if (Succeeded(result)) result = link.SendLock();
    link.ReleaseTransmitter();
    return result;
}

LinkResult SendControllerReset(SerialLink& link, Waiter& waiter, const LinkTiming& timing) {
    if (!link.IsOpen() && !link.OpenSerialPort()) return LinkResult::PortLost;
    // Never answered: the controller restarts on it.
    const LinkResult result = RunSerial(link, waiter, ResetCommand(timing).serial);
    link.Close();
    return result;
}

LinkResult SendControllerReset(DtmfLink& link, Waiter& waiter, const LinkTiming& timing) {
    if (!link.KeyAndWaitKeyUp()) return LinkResult::KeyFailed;
    LinkResult result = link.SendPortUnlock(1);
    // No lock after it: the controller is restarting.
    if (Succeeded(result)) result = RunDtmf(link, waiter, ResetCommand(timing).dtmf);
    link.ReleaseTransmitter();
    return result;
}

}  // namespace qm740
