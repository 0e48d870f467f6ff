#pragma once
#include <string>

#include "link/LinkSeams.h"
#include "link/LinkSettings.h"
#include "link/LinkTiming.h"
#include "model/Configuration.h"
#include "platform/Dialogs.h"

namespace qm740 {

// How a DVR recording ended.
enum class DvrOutcome {
    Recorded,      // the commands went out and the file played: "Success!" shown
    CommandsOnly,  // no file chosen: the record commands only, no box
    PortFailed,    // the cable or keying port did not open (its box shown), nothing sent
    LinkFailed,    // a write failed or the tones did not play (its box shown); stopped there
    FileFailed,    // the file did not play (its box shown); the recording was still stopped
    BadTrack,      // no such track: nothing done
};

// Records DVR track `track` (1 to kDvrTrackCount) from the ".wav" file
// `wavFile` (empty: none chosen). Over the cable (ComPort 1-8): opens the
// port, the record lines and "G", plays the file, "S", closes. Over the air
// (ComPort 0): keys, waits the key-up delay, unlocks port 1, plays the two
// record commands, the file, then locks and unkeys. No reply is read. The
// boxes come last, once the port is closed and the transmitter dropped.
DvrOutcome RecordDvrTrack(const LinkSeams& seams, const LinkSettings& settings, const Configuration& codes, int track,
                          const std::string& wavFile, const LinkTiming& timing = {});

// The box after a recording whose file played.
MessageBoxRequest DvrSuccessBox();
// The box for a file that could not be played, naming it.
MessageBoxRequest WavFileNotPlayedBox(const std::string& path);

}  // namespace qm740
