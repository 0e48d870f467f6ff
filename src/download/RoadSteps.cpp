/*
 * Turns captured lines into a saved configuration, one step per function, for callers that decide
 * the order. A model from FreshDownloadModel is filled by the decode steps, which run inside
 * WithDecodingStep so that the progress window is up meanwhile, and SaveDownloadedModel then
 * writes it under a free dated name. The steps share the caller's model and the seams; a false
 * result means that a box has already told the user.
 */
#include "download/RoadSteps.h"

#include <cstdio>
#include <filesystem>

#include "download/CaptureLines.h"
#include "download/EramMap.h"
#include "download/LoadEram.h"
#include "download/LoadOptionEram.h"
#include "model/ClearConfiguration.h"
#include "model/DatFile.h"
#include "model/SystemError.h"
#include "platform/ScopeExit.h"

namespace qm740 {
namespace {

// A file that is merely missing leaves `error` clear, so it does count as free.
bool Exists(const std::string& path) {
    std::error_code error;
    // A path that cannot even be examined is not taken as free.
    return std::filesystem::exists(std::filesystem::path(path), error) || error;
}

// The progress window shows the decoding step while `decode` runs and is
// hidden after it, whatever happens.
template <typename Decode>
bool WithDecodingStep(DownloadRoadSeams& seams, const char* caption, DownloadStep step, Decode decode) {
    seams.progress.ShowDecoding(caption, step);
    // Lets the window paint before `decode` occupies the thread. The decoder's error box opens
    // inside `decode`, so the window is hidden only after that box is closed.
    seams.waiter.Pump();
    const ScopeExit hide([&seams] { seams.progress.HideProgress(); });
    return decode();
}

}  // namespace

std::string DownloadDateTimeText(const LocalDateTime& when) {
    char text[32];
    // Each part is padded with zeros to a fixed width: hour 9 and minute 5 give "0905".
    std::snprintf(text, sizeof text, "%04d%02d%02d_%02d%02d", when.year, when.month, when.day, when.hour,
                  when.minute);
    return text;
}

std::string FreeDownloadDatName(const std::string& folder, const std::string& dateTime) {
    const std::string stem = JoinPath(folder, "Dwnld_" + dateTime);
    std::string name = stem + ".dat";
    // The plain name counts as the first, so the next one tried ends in "_2", then "_3".
    for (int n = 2; Exists(name); ++n) name = stem + "_" + std::to_string(n) + ".dat";
    return name;
}

Configuration FreshDownloadModel(const Configuration& current) {
    Configuration fresh;
    fresh.ProgramVersion = current.ProgramVersion;
    fresh.ProgramFirmware = current.ProgramFirmware;
    ClearConfiguration(fresh);
    return fresh;
}

// The count must exceed the main bytes: a capture with exactly kEramMainBytes data lines holds no
// EEPROM part.
bool CaptureHoldsEEPROM(const std::vector<std::string>& lines) {
    return CaptureDataLineCount(lines) > kEramMainBytes;
}

bool DecodeMainImage(Configuration& fresh, const std::vector<std::string>& lines, bool hasEEPROM,
                     DownloadRoadSeams& seams) {
    return WithDecodingStep(seams, "Decoding ERAM", DownloadStep::DecodeController, [&] {
        // The window is repainted between the groups; its Escape is off.
        const EramProgress repaint = [&](std::size_t, std::size_t) { seams.waiter.Pump(); };
        return LoadEram(fresh, lines, hasEEPROM, seams.dialogs, repaint).result == 0;
    });
}

// There are no lines to count here, so the EEPROM flag comes from the model. The result is
// dropped, as the call is made for its box.
void ReportUnreadableMainImage(Configuration& fresh, const std::string& fileName, DownloadRoadSeams& seams) {
    WithDecodingStep(seams, "Decoding ERAM", DownloadStep::DecodeController, [&] {
        return LoadEram(fresh, fileName, fresh.HasEEPROM, seams.dialogs).result == 0;
    });
}

// After a false result `fresh` still holds the records decoded before the fault.
bool DecodeRTCMemory(Configuration& fresh, const std::vector<std::string>& lines, DownloadRoadSeams& seams) {
    return WithDecodingStep(seams, "Decode RTC", DownloadStep::DecodeRTC,
                            [&] { return LoadRTCEram(fresh, lines, seams.dialogs).result == 0; });
}

bool DecodeAPMemory(Configuration& fresh, const std::vector<std::string>& lines, DownloadRoadSeams& seams) {
    return WithDecodingStep(seams, "Decode AP", DownloadStep::DecodeAP,
                            [&] { return LoadAPEram(fresh, lines, seams.dialogs).result == 0; });
}

DownloadRoadResult SaveDownloadedModel(Configuration& fresh, const std::string& dateTime, DownloadRoadSeams& seams) {
    const std::string path = FreeDownloadDatName(seams.paths.ProgramFolder(), dateTime);
    // SaveDatFile is given no path of its own, so the name must be in the model first. It stays
    // there even when the save fails.
    fresh.DatFileName = path;
    if (!SaveDatFile(fresh, seams.dialogs)) return {};
    seams.dialogs.Message(DownloadedBox(path, dateTime));
    return {true, path};
}

void ReportRoadFault(Dialogs& dialogs, const char* procedure, const std::string& reason) {
    ShowSystemError(dialogs, ErrorInfo{0, reason}, "MVKMain", procedure, "", "Error during QM740 download");
}

}  // namespace qm740
