// The import of memory captures made by the Linux tool: the download's road
// from files the user chooses, without the controller.
#include <exception>
#include <optional>

#include "download/CaptureLines.h"
#include "download/RoadSteps.h"

namespace qm740 {
namespace {

constexpr DownloadRoadKind kImport = DownloadRoadKind::Import;

std::string TrimBlanks(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string AskForCapture(Dialogs& dialogs, const char* title) {
    return TrimBlanks(dialogs.OpenFileName({title, kLinuxCaptureFilter, {}, {}}).value_or(std::string()));
}

struct OptionImport {
    MessageBoxRequest question;
    const char* title;
    OptionFailure notSelected;
    OptionFailure notFound;
    OptionFailure decodeFailed;
    OptionFailure cut;  // the box of a serial capture that did not finish
    bool (*decode)(Configuration&, const std::vector<std::string>&, DownloadRoadSeams&);
};

// Asks whether the option is fitted and, when it is, imports its capture.
// The answer is kept whatever becomes of the file.
bool ImportOption(Configuration& fresh, const OptionImport& option, DownloadRoadSeams& seams) {
    if (seams.dialogs.Message(option.question) != MessageAnswer::Yes) return false;
    const std::string path = AskForCapture(seams.dialogs, option.title);
    if (path.empty()) {
        seams.dialogs.Message(OptionFailureBox(kImport, option.notSelected));
        return true;
    }
    // Every capture is read by the one line reader, whatever its line ends.
    const std::optional<std::vector<std::string>> lines = ReadCaptureLines(path);
    if (!lines) {
        seams.dialogs.Message(OptionFailureBox(kImport, option.notFound));
        return true;
    }
    // A capture without its end marker was cut: said as the download says
    // it of a capture that did not finish, and the records before the cut
    // are kept.
    if (!CaptureFinished(*lines)) seams.dialogs.Message(OptionFailureBox(DownloadRoadKind::Download, option.cut));
    if (!option.decode(fresh, *lines, seams)) seams.dialogs.Message(OptionFailureBox(kImport, option.decodeFailed));
    return true;
}

DownloadRoadResult Import(const Configuration& current, DownloadRoadSeams& seams) {
    const std::string mainCapture = AskForCapture(seams.dialogs, kLinuxMainTitle);
    if (mainCapture.empty()) {
        seams.dialogs.Beep();
        return {};
    }
    Configuration fresh = FreshDownloadModel(current);
    const std::string dateTime = DownloadDateTimeText(seams.clock.Now());

    std::optional<std::vector<std::string>> lines = ReadCaptureLines(mainCapture);
    if (!lines) {
        ReportUnreadableMainImage(fresh, mainCapture, seams);
        seams.dialogs.Message(EramDecodeErrorBox());
        return {};
    }
    // The capture itself says whether the controller has the external
    // EEPROM, not whatever an earlier connection of this run answered. Its
    // end marker is no byte: a capture cut short of the EEPROM's last byte
    // then fails at its end, naming how many lines it holds.
    const bool hasEEPROM = CaptureHoldsEEPROM(*lines);
    lines->resize(CaptureDataLineCount(*lines));
    if (!DecodeMainImage(fresh, *lines, hasEEPROM, seams)) {
        seams.dialogs.Message(EramDecodeErrorBox());
        return {};
    }
    fresh.DownloadMode = true;

    fresh.HasRTC = ImportOption(fresh,
                                {RTCQuestionBox(kImport), kLinuxRTCTitle, OptionFailure::RTCNotSelected,
                                 OptionFailure::RTCNotFound, OptionFailure::RTCDecodeFailed,
                                 OptionFailure::RTCCaptureFailed, DecodeRTCMemory},
                                seams);
    fresh.HasAP1 = ImportOption(fresh,
                                {AP1QuestionBox(kImport), kLinuxAPTitle, OptionFailure::APNotSelected,
                                 OptionFailure::APNotFound, OptionFailure::APDecodeFailed,
                                 OptionFailure::APCaptureFailed, DecodeAPMemory},
                                seams);
    return SaveDownloadedModel(fresh, dateTime, seams);
}

}  // namespace

DownloadRoadResult ImportLinuxDownload(const Configuration& current, DownloadRoadSeams& seams) {
    try {
        return Import(current, seams);
    } catch (const std::exception& e) {
        seams.progress.HideProgress();
        ReportRoadFault(seams.dialogs, "mnuImportLinux_Click", e.what());
        return {};
    }
}

}  // namespace qm740
