#pragma once
#include <string>

#include "platform/Dialogs.h"

namespace qm740 {

// The boxes and file dialogs of the download and the Linux import.

// Which road a box belongs to, where their wording differs.
enum class DownloadRoadKind { Download, Import };

// The capture files' dialogs in their own form: entries separated by ";;".
inline constexpr const char* kLinuxCaptureFilter = "Linux Memory Download (*.mem);;All files (*.*)";
inline constexpr const char* kLinuxMainTitle = "Open Linux QM740 memory download file";
inline constexpr const char* kLinuxRTCTitle = "Open Linux QM740 RTC memory download file";
inline constexpr const char* kLinuxAPTitle = "Open Linux QM740 AP memory download file";

// Before the road replaces the configuration that holds unsaved changes
// (Yes, No, Cancel).
MessageBoxRequest DownloadUnsavedChangesBox(DownloadRoadKind road);
MessageBoxRequest DtmfModeRefusedBox();
MessageBoxRequest ConfirmDownloadBox();
// No reply to the cable opening string.
MessageBoxRequest OpeningTimeoutBox();
// The main capture failed.
MessageBoxRequest DownloadErrorBox();
// The main image could not be decoded.
MessageBoxRequest EramDecodeErrorBox();
// The option questions; No is the default button.
MessageBoxRequest RTCQuestionBox(DownloadRoadKind road);
MessageBoxRequest AP1QuestionBox(DownloadRoadKind road);

// What went wrong with an option memory; the road goes on without it.
enum class OptionFailure {
    RTCCaptureFailed,
    RTCDecodeFailed,
    APCaptureFailed,
    APDecodeFailed,
    RTCNotSelected,
    RTCNotFound,
    APNotSelected,
    APNotFound,
};
MessageBoxRequest OptionFailureBox(DownloadRoadKind road, OptionFailure failure);

// The new dat file is written and will now be loaded. `dateTime` is the
// "yyyymmdd_hhnn" text its name carries.
MessageBoxRequest DownloadedBox(const std::string& path, const std::string& dateTime);

}  // namespace qm740
