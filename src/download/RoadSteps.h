#pragma once
#include <string>
#include <vector>

#include "download/DownloadRoad.h"

namespace qm740 {

// The steps the download and the import share, each with the progress
// window's decoding step around it.

// The main image into `fresh` (captions "Decoding ERAM"); false after the
// decoder's own error box.
bool DecodeMainImage(Configuration& fresh, const std::vector<std::string>& lines, bool hasEEPROM,
                     DownloadRoadSeams& seams);
// The same from a capture file that could not be read: the decoder's error
// box for the file.
void ReportUnreadableMainImage(Configuration& fresh, const std::string& fileName, DownloadRoadSeams& seams);

// The option memories ("Decode RTC", "Decode AP"); false after the
// decoder's own error box.
bool DecodeRTCMemory(Configuration& fresh, const std::vector<std::string>& lines, DownloadRoadSeams& seams);
bool DecodeAPMemory(Configuration& fresh, const std::vector<std::string>& lines, DownloadRoadSeams& seams);

// Writes `fresh` as the first free dated dat file and names it in the
// "Download from QM740" box. Not written: the writer's boxes were shown.
DownloadRoadResult SaveDownloadedModel(Configuration& fresh, const std::string& dateTime, DownloadRoadSeams& seams);

// A fault nobody foresaw ends the road with the system error box.
void ReportRoadFault(Dialogs& dialogs, const char* procedure, const std::string& reason);

}  // namespace qm740
