#pragma once
#include <string>
#include <vector>

#include "download/LoadEram.h"
#include "model/Configuration.h"
#include "platform/Dialogs.h"

namespace qm740 {

// The decoders of the two option memories. Each record of the capture is one
// line that starts with a two-letter tag; lines with any other start (empty
// lines, "Complete") are skipped, and a later record for the same entry
// wins. The outcome is that of the main image decoder with an empty label:
// result 0 or 8, and on a fault the line at fault (counting from 1), its text
// and the reason. What was decoded before a fault stays in the model; the
// record at fault changes nothing.

// The autopatch option memory: "RA" autodial and "RT" toll restriction
// entries (a three-digit entry number, then the value), "RS" the answer code,
// "RR" the ring count, "RI" nothing. Values are stored as they stand; no
// changed flag is set.
EramOutcome DecodeAPEram(Configuration& config, const std::vector<std::string>& lines);
// The same, and on a fault the system error box (module "LoadEram",
// procedure "LoadAPEram", no location, "Error in Autopatch download").
EramOutcome LoadAPEram(Configuration& config, const std::vector<std::string>& lines, Dialogs& dialogs);
EramOutcome LoadAPEram(Configuration& config, const std::string& fileName, Dialogs& dialogs);

// The RTC option memory: a two-letter tag and a two-digit record number
// 01-30, then the payload: "T1" remote base memory r + 10 (sets
// RemoteModified), "T2" message macro r + 40, "T3" DTMF memory r + 20. A
// tagged line without the two digits (such as "T3C") is no record.
EramOutcome DecodeRTCEram(Configuration& config, const std::vector<std::string>& lines);
// The same, and on a fault the system error box (module "LoadEram",
// procedure "LoadRTCEram", no location, "Error in RTC download").
EramOutcome LoadRTCEram(Configuration& config, const std::vector<std::string>& lines, Dialogs& dialogs);
EramOutcome LoadRTCEram(Configuration& config, const std::string& fileName, Dialogs& dialogs);

}  // namespace qm740
