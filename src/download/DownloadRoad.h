#pragma once
#include <string>
#include <vector>

#include "download/DownloadBoxes.h"
#include "download/DownloadProgress.h"
#include "link/LinkSettings.h"
#include "link/LinkTiming.h"
#include "model/Configuration.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/SerialPort.h"
#include "platform/Waiter.h"

namespace qm740 {

// The two roads that turn a controller's memory into a dat file: the
// download over the cable and the import of captures made on Linux. Both
// decode into a fresh model, so the configuration in the program, its file
// and its editors stay as they are until the new dat file has been written;
// then the shell loads that file as File Open does (with DownloadMode set).
// The shell runs its own guards first (busy, unapplied edits, unsaved
// changes).

struct DownloadRoadSeams {
    Dialogs& dialogs;
    Clock& clock;
    Waiter& waiter;
    AppPaths& paths;
    SerialPort& cable;
    DownloadProgress& progress;
};

struct DownloadRoadResult {
    bool written = false;     // the new dat file is on disk: load it
    std::string datFileName;  // its full path
};

// The download from the controller, from the DTMF refusal to the box that
// names the new file. `current` gives the program's own version strings;
// it is not changed.
DownloadRoadResult DownloadFromQM740(const Configuration& current, const LinkSettings& link,
                                     DownloadRoadSeams& seams, const LinkTiming& timing = {});

// The import of a main capture and, on the user's word, the two option
// captures, chosen in file dialogs.
DownloadRoadResult ImportLinuxDownload(const Configuration& current, DownloadRoadSeams& seams);

// ---- Steps both roads share ----

// "yyyymmdd_hhnn".
std::string DownloadDateTimeText(const LocalDateTime& when);
// folder/"Dwnld_" dateTime ".dat", or with "_2", "_3" ... before ".dat"
// when that file is there already: a download never overwrites a file.
std::string FreeDownloadDatName(const std::string& folder, const std::string& dateTime);

// An empty model to decode into: nothing of `current` but the program's own
// version strings.
Configuration FreshDownloadModel(const Configuration& current);

// Whether a main capture was made by a controller with the external
// EEPROM: it holds more bytes than the main image. One that holds fewer than
// the EEPROM's last byte (4487) too was cut short, and its decode fails at
// its end rather than dropping macros 91-105.
bool CaptureHoldsEEPROM(const std::vector<std::string>& lines);

}  // namespace qm740
