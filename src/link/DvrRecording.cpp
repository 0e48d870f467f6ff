/*
 * Records one DVR track by sending the record command over one of two transports and then playing
 * the sound file. ComPort 0 goes through a keyed transmitter and any other value through the
 * cable; each path uses its own half of the same LinkCommand. Both paths take their link down
 * before calling Finish, which turns the file name and play result into the outcome and its box,
 * so no box stays open while the port is.
 */
#include "link/DvrRecording.h"

#include "link/CommandSenders.h"
#include "link/DtmfLink.h"
#include "link/SerialLink.h"
#include "model/WavePlayback.h"

namespace qm740 {

MessageBoxRequest DvrSuccessBox() {
    return {"DVR recordings are stored in the ISD chip on your controller. In order to ensure that tracks are "
            "recoverable it is important that the positioning data is saved. To achieve this it is imperative "
            "that a DOWNLOAD from the controller is done after you are finished either making over the air "
            "recordings or using MVK.",
            "Success!", MessageButtons::Ok, MessageIcon::Exclamation, std::nullopt};
}

MessageBoxRequest WavFileNotPlayedBox(const std::string& path) {
    return {"The sound file could not be played:\r\n" + path +
                "\r\n\r\nThe recording was stopped. Check that the file exists and is a WAV file.",
            "Wav File Error", MessageButtons::Ok, MessageIcon::Exclamation, std::nullopt};
}

namespace {

// The empty name is tested first because played is false in that case too, and would otherwise be
// reported as a file that failed.
DvrOutcome Finish(Dialogs& dialogs, const std::string& wavFile, bool played) {
    if (wavFile.empty()) return DvrOutcome::CommandsOnly;
    if (!played) {
        dialogs.Message(WavFileNotPlayedBox(wavFile));
        return DvrOutcome::FileFailed;
    }
    dialogs.Message(DvrSuccessBox());
    return DvrOutcome::Recorded;
}

DvrOutcome RecordByCable(const LinkSeams& seams, const LinkSettings& settings, const LinkCommand& record,
                         const std::string& wavFile, const LinkTiming& timing) {
    SerialLink link(seams.cable, seams.waiter, seams.clock, seams.dialogs, settings, timing);
    if (!link.OpenSerialPort()) return DvrOutcome::PortFailed;
    if (!Succeeded(RunSerial(link, seams.waiter, record.serial))) {
        link.Close();
        return DvrOutcome::LinkFailed;
    }
    bool played = false;
    // With no file, neither a sound nor the stop line follows the record lines.
    if (!wavFile.empty()) {
        played = PlayWave(seams.audio, wavFile);
        // The recorder is stopped whether or not the sound played.
        if (!Succeeded(RunSerial(link, seams.waiter, DvrStopCommand().serial))) {
            link.Close();
            return DvrOutcome::LinkFailed;
        }
    }
    link.Close();
    return Finish(seams.dialogs, wavFile, played);
}

DvrOutcome RecordOverTheAir(const LinkSeams& seams, const LinkSettings& settings, const Configuration& codes,
                            const LinkCommand& record, const std::string& wavFile, const LinkTiming& timing) {
    DtmfLink link(seams.keying, seams.audio, seams.waiter, seams.dialogs, settings, codes, timing);
    if (!link.KeyAndWaitKeyUp()) return DvrOutcome::PortFailed;
    // SendPortUnlock plays its code only when ComPort is 0, which RecordDvrTrack has checked
    // before coming here.
    LinkResult result = link.SendPortUnlock(1);
    if (Succeeded(result)) {
        seams.waiter.Sleep(timing.dvrToneGapMs);
        result = RunDtmf(link, seams.waiter, record.dtmf);
    }
    // A failed play has already marked the link failed, so a closing lock could not sound and is
    // not tried.
    if (!Succeeded(result)) {
        link.ReleaseTransmitter();
        return DvrOutcome::LinkFailed;
    }
    // The file plays through the keyed transmitter, and only while the
    // link still keys (a failed play, a keying line gone or the program's
    // last resort has released it, and the recording is over).
    const bool played = !wavFile.empty() && link.PlayWaveFileKeyed(wavFile);
    // The lock ends the recording and the transmitter drops, whether or not
    // the sound played.
    result = link.SendLock();
    link.ReleaseTransmitter();
    // A keying line lost during the file fails the link, so SendLock fails too and the outcome is
    // LinkFailed. A file that merely did not play leaves the link usable: the lock still sounds
    // and Finish reports FileFailed.
    if (!Succeeded(result)) return DvrOutcome::LinkFailed;
    return Finish(seams.dialogs, wavFile, played);
}

}  // namespace

DvrOutcome RecordDvrTrack(const LinkSeams& seams, const LinkSettings& settings, const Configuration& codes, int track,
                          const std::string& wavFile, const LinkTiming& timing) {
    // Checked before a command is built or a port opened: track 0 or kDvrTrackCount + 1 ends here
    // without a box.
    if (track < 1 || track > kDvrTrackCount) return DvrOutcome::BadTrack;
    const LinkCommand record = DvrRecordCommand(track, timing);
    if (settings.ComPort == 0) return RecordOverTheAir(seams, settings, codes, record, wavFile, timing);
    return RecordByCable(seams, settings, record, wavFile, timing);
}

}  // namespace qm740
