// The download from the controller over the cable: the opening exchange,
// the captures of the main image and, on the user's word, of the option
// memories, the version query, and the new dat file.
#include "download/DownloadRoad.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "download/CaptureLines.h"
#include "download/LoadEram.h"
#include "download/MemoryCapture.h"
#include "download/RoadSteps.h"
#include "link/SerialLink.h"
#include "model/Settings.h"

namespace qm740 {
namespace {

constexpr DownloadRoadKind kDownload = DownloadRoadKind::Download;
constexpr const char* kOpeningString = "1640275839";
constexpr std::size_t kOpeningReplyLength = 3;

std::string TrimBlanks(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The reply to the opening string: the text up to its line end, or its
// first three characters when no line end came with them (all the reply
// that counts). Leading line ends are skipped. Nothing by the deadline, or
// when the port is gone.
std::optional<std::string> AwaitOpeningReply(SerialLink& link, Clock& clock, const LinkTiming& timing) {
    const std::int64_t deadline = clock.MonotonicMs() + timing.downloadOpeningReplyMs;
    std::string text;
    for (;;) {
        if (!link.IsOpen()) return std::nullopt;
        text += link.Port().ReadAvailable();
        const std::size_t start = text.find_first_not_of("\r\n");
        text.erase(0, start == std::string::npos ? text.size() : start);
        const std::size_t end = text.find_first_of("\r\n");
        if (end != std::string::npos) return text.substr(0, end);
        if (text.size() >= kOpeningReplyLength) return text.substr(0, kOpeningReplyLength);
        const std::int64_t left = deadline - clock.MonotonicMs();
        if (left <= 0) return std::nullopt;
        const std::int64_t poll = std::min<std::int64_t>(left, timing.downloadOpeningPollMs);
        link.GetWaiter().WaitForInput(link.Port(), static_cast<int>(poll));
    }
}

// Opens the connection, sends the opening string and reads the reply: the
// EEPROM reply (its first three characters, blanks removed). Nothing when
// the port would not open or take the opening (the link's box has been
// shown) or the controller did not answer (the "Serial Timeout" box). The
// port is closed in every case.
std::optional<std::string> OpenConnection(const LinkSettings& settings, DownloadRoadSeams& seams,
                                          const LinkTiming& timing) {
    SerialLink link(seams.cable, seams.waiter, seams.clock, seams.dialogs, settings, timing);
    if (!seams.cable.IsOpen() && !link.OpenSerialPort()) return std::nullopt;
    seams.waiter.Sleep(timing.downloadOpenSettleMs);
    // A port that has gone since it opened is told by the first write's box.
    link.Drain();
    if (!link.SendStr("\r") || !link.SendStr("\r") || !link.SendStr(std::string(kOpeningString) + "\r"))
        return std::nullopt;
    seams.waiter.Sleep(timing.downloadOpenSettleMs);
    const std::optional<std::string> reply = AwaitOpeningReply(link, seams.clock, timing);
    link.Close();
    if (!reply) {
        seams.dialogs.Message(OpeningTimeoutBox());
        return std::nullopt;
    }
    return TrimBlanks(reply->substr(0, kOpeningReplyLength));
}

// An option memory's capture file, decoded; the box of the step that failed.
void DecodeOptionCapture(Configuration& fresh, const std::string& path,
                         bool (*decode)(Configuration&, const std::vector<std::string>&, DownloadRoadSeams&),
                         OptionFailure decodeFailed, DownloadRoadSeams& seams) {
    const std::optional<std::vector<std::string>> lines = ReadCaptureLines(path);
    if (!lines || !decode(fresh, *lines, seams)) seams.dialogs.Message(OptionFailureBox(kDownload, decodeFailed));
}

DownloadRoadResult Download(const Configuration& current, const LinkSettings& settings, DownloadRoadSeams& seams,
                            const LinkTiming& timing) {
    if (settings.ComPort == 0) {
        seams.dialogs.Message(DtmfModeRefusedBox());
        return {};
    }
    if (seams.dialogs.Message(ConfirmDownloadBox()) != MessageAnswer::Yes) return {};
    const std::optional<std::string> eepromReply = OpenConnection(settings, seams, timing);
    if (!eepromReply) return {};

    Configuration fresh = FreshDownloadModel(current);
    seams.progress.DownloadCancel = false;
    const CapturePaths captures = DownloadCapturePaths(seams.paths.ProgramFolder());
    const std::string dateTime = DownloadDateTimeText(seams.clock.Now());

    SerialLink link(seams.cable, seams.waiter, seams.clock, seams.dialogs, settings, timing);
    CaptureEnvironment env{link, seams.clock, seams.progress};
    if (QM740Download(env, captures.EramMemFile) != 0) {
        seams.dialogs.Message(DownloadErrorBox());
        return {};
    }
    // Kept for the user's reference; nothing reads it back, so a settings
    // file that cannot be written does not stop the download.
    (void)WriteSetting("Main", "MemFile", std::string_view(captures.EramMemFile),
                       JoinPath(seams.paths.ProgramFolder(), "mvk.ini"));

    const std::optional<std::vector<std::string>> lines = ReadCaptureLines(captures.EramMemFile);
    if (!lines) {
        ReportUnreadableMainImage(fresh, captures.EramMemFile, seams);
        seams.dialogs.Message(EramDecodeErrorBox());
        return {};
    }
    if (!DecodeMainImage(fresh, *lines, EEPROMFitted(*eepromReply), seams)) {
        seams.dialogs.Message(EramDecodeErrorBox());
        return {};
    }
    fresh.DownloadMode = true;

    // The option captures end by locking the controller again with the
    // codes the main image holds.
    fresh.HasRTC = seams.dialogs.Message(RTCQuestionBox(kDownload)) == MessageAnswer::Yes;
    if (fresh.HasRTC) {
        if (RTCDownload(env, captures.RTCMemFile, fresh.Lock, fresh.Terminator) != 0)
            seams.dialogs.Message(OptionFailureBox(kDownload, OptionFailure::RTCCaptureFailed));
        else
            DecodeOptionCapture(fresh, captures.RTCMemFile, DecodeRTCMemory, OptionFailure::RTCDecodeFailed, seams);
    }
    fresh.HasAP1 = seams.dialogs.Message(AP1QuestionBox(kDownload)) == MessageAnswer::Yes;
    if (fresh.HasAP1) {
        seams.waiter.Sleep(timing.apCaptureLeadMs);
        if (APDownload(env, captures.APMemFile, fresh.Lock, fresh.Terminator) != 0)
            seams.dialogs.Message(OptionFailureBox(kDownload, OptionFailure::APCaptureFailed));
        else
            DecodeOptionCapture(fresh, captures.APMemFile, DecodeAPMemory, OptionFailure::APDecodeFailed, seams);
    }
    // A controller that does not say its version leaves it empty: the load
    // of the new file asks the user for it.
    (void)VersionDownload(env, fresh.Lock, fresh.Terminator, fresh.FirmwareVersion);
    return SaveDownloadedModel(fresh, dateTime, seams);
}

}  // namespace

DownloadRoadResult DownloadFromQM740(const Configuration& current, const LinkSettings& settings,
                                     DownloadRoadSeams& seams, const LinkTiming& timing) {
    try {
        return Download(current, settings, seams, timing);
    } catch (const std::exception& e) {
        seams.progress.HideProgress();
        if (seams.cable.IsOpen()) seams.cable.Close();
        ReportRoadFault(seams.dialogs, "mnuQM740Download_Click", e.what());
        return {};
    }
}

}  // namespace qm740
