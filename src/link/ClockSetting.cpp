/*
 * Sets the controller's clock over the air or over the cable and reports success with a box.
 * ClockSet picks the route from the settings, and each route builds its own link, gets it ready
 * and hands it to the matching SendClockSet. Both come back to one place that closes the ports and
 * turns the LinkResult into true or false.
 */
#include "link/ClockSetting.h"

#include "link/CommandSenders.h"
#include "link/DtmfLink.h"
#include "link/SerialLink.h"

namespace qm740 {

MessageBoxRequest ClockSetDoneBox() {
    return {"Clock and Calendar have been successfully set", "Done", MessageButtons::Ok, MessageIcon::None};
}

MessageBoxRequest ClockSetNeedsDatFileBox() {
    return {"The access codes that unlock the controller are kept in the .DAT file.\r\n\r\n"
            "Please open a .DAT file first.",
            "No DAT File Open", MessageButtons::Ok, MessageIcon::Exclamation};
}

namespace {

LinkResult SetOverTheAir(const LinkSeams& seams, const LinkSettings& settings, const Configuration& codes,
                         const LinkTiming& timing) {
    DtmfLink link(seams.keying, seams.audio, seams.waiter, seams.dialogs, settings, codes, timing);
    // A transmitter that could not be keyed hears nothing: nothing is played.
    if (!link.KeyAndWaitKeyUp()) return LinkResult::KeyFailed;
    LinkResult result = link.SendPortUnlock(1);
    // SendClockSet, on the link keyed already, locks and unkeys itself;
    // after a failed unlock only the unkey is left to do.
    if (Succeeded(result)) return SendClockSet(link, seams.waiter, seams.clock, timing);
    link.ReleaseTransmitter();
    return result;
}

// No access codes are passed in, which is why this route works without a dat file.
LinkResult SetOverTheCable(const LinkSeams& seams, const LinkSettings& settings,
                           const std::function<void()>& onRtcDetected, const LinkTiming& timing) {
    SerialLink link(seams.cable, seams.waiter, seams.clock, seams.dialogs, settings, timing);
    // Attached before the port opens, so it is in place for anything the link detects from then
    // on.
    link.onRtcDetected = onRtcDetected;
    if (!link.OpenSerialPort()) return LinkResult::PortLost;
    return SendClockSet(link, seams.waiter, seams.clock, timing);
}

}  // namespace

bool ClockSet(const LinkSeams& seams, const LinkSettings& settings, const Configuration& codes, bool datLoaded,
              const std::function<void()>& onRtcDetected, const LinkTiming& timing) {
    // ComPort 0 stands for no cable, so the commands go out as tones.
    const bool overTheAir = settings.ComPort == 0;
    if (overTheAir && !datLoaded) {
        seams.dialogs.Message(ClockSetNeedsDatFileBox());
        return false;
    }
    const LinkResult result = overTheAir ? SetOverTheAir(seams, settings, codes, timing)
                                         : SetOverTheCable(seams, settings, onRtcDetected, timing);
    // Runs after success and failure alike, and before the closing box, so no port is held while
    // the user reads it. The IsOpen tests are there because the route may have closed its port
    // already.
    if (seams.cable.IsOpen()) seams.cable.Close();
    if (seams.keying.IsOpen()) seams.keying.Close();
    if (!Succeeded(result)) return false;
    seams.dialogs.Message(ClockSetDoneBox());
    return true;
}

}  // namespace qm740
