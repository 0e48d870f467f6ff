#pragma once
#include <string>

#include "download/DownloadProgress.h"
#include "platform/Clock.h"

namespace qm740 {

class SerialLink;

// The capture files in the program folder: what the captures write and the
// decoders read.
struct CapturePaths {
    std::string EramMemFile;  // "download.mem": the main memory image
    std::string RTCMemFile;   // "rtcdownload.mem": the RTC option memory
    std::string APMemFile;    // "apdownload.mem": the autopatch option memory
};
CapturePaths DownloadCapturePaths(const std::string& programFolder);

// What every capture works with. The link brings the cable port, the waiter,
// the boxes, the link settings (ComPort, SerialDelay) and the protocol's
// waits and limits (LinkTiming); its clock is given again here because the
// limits are deadlines on MonotonicMs. Each capture opens the port through
// the link when it is closed and closes it at its end, success or not.
struct CaptureEnvironment {
    SerialLink& link;
    Clock& clock;
    DownloadProgress& progress;
};

// Each capture returns 0 when the exchange completed and 8 when it failed,
// timed out, was cancelled or lost its port or file; the box that says why
// has been shown (none when the port would not open: the link showed "Serial
// Port Error"). Each clears progress.DownloadCancel as it starts.
//
// The capture file is created or truncated once the port is open and holds
// every line received, each ended by CR LF; a capture that cannot open the
// port leaves the previous file as it was, one that fails later leaves what
// it wrote.

// The main memory image into `EramMemFile`: one "address,value" line a byte,
// each acknowledged by "OK", ending with the line "Complete" (written last),
// with "+", or after 4547 lines.
int QM740Download(CaptureEnvironment& env, const std::string& EramMemFile);

// The RTC option memory into `RTCMemFile`: one record a line ("T1", "T2",
// "T3"), "r" for each read that completed records, the request again after
// "-" or "Timeout", "T3C" skipped, ending with the line "Complete". At its
// end the controller is locked again with Lock & Terminator & CR.
int RTCDownload(CaptureEnvironment& env, const std::string& RTCMemFile, const std::string& Lock,
                const std::string& Terminator);

// The autopatch option memory into `APMemFile`: records "RA", "RT", "RS",
// "RR", "RI", "o" for each read that completed records, the echo and "-"
// dropped, ending with the line "Complete"; locked again at its end.
int APDownload(CaptureEnvironment& env, const std::string& APMemFile, const std::string& Lock,
               const std::string& Terminator);

// The firmware version query: FirmwareVersion is emptied, then holds the
// digits the controller sent before its "+" (line ends removed). 8 without a
// message when no "+" came within the deadline or nothing came before it.
// No file and no progress window; locked again at its end.
int VersionDownload(CaptureEnvironment& env, const std::string& Lock, const std::string& Terminator,
                    std::string& FirmwareVersion);

}  // namespace qm740
