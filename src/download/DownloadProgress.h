#pragma once
#include <string>

namespace qm740 {

// The steps the progress window names with one of its four labels; exactly
// one label shows at a time.
enum class DownloadStep {
    Downloading,       // lblDownloading "Downloading Data": every capture
    DecodeController,  // lblDecodeController "Decoding Controller Data": the main image decoder
    DecodeRTC,         // lblDecodingRTC "Decoding RTC Data"
    DecodeAP,          // lblDecodeAP "Decoding Autopatch Data"
};

// The progress window the captures and the decoders share, as the core sees
// it. The window implements it; tests record it. The window is shown
// window-modal while a capture or a decode runs, so nothing else can start
// underneath.
class DownloadProgress {
public:
    virtual ~DownloadProgress() = default;

    // A capture begins: the window shows with this caption, lblDownloading
    // alone, ProgressBar1 visible with this maximum and value 0, and Escape
    // enabled.
    virtual void ShowCapture(const std::string& caption, int maximum) = 0;
    // ProgressBar1's value (the caller keeps it within the maximum).
    virtual void SetProgressValue(int value) = 0;
    // A decoder begins: the window shows with this caption ("Decoding ERAM",
    // "Decode RTC", "Decode AP") and the step's label alone; ProgressBar1 is
    // hidden and Escape is off (a cancel pressed now would otherwise land on
    // the next capture).
    virtual void ShowDecoding(const std::string& caption, DownloadStep step) = 0;
    // The capture or decode has ended.
    virtual void HideProgress() = 0;

    // Set by the window's Escape button (Cancel_Click) and by nothing else.
    // Each capture clears it as it starts, tests it at least every
    // LinkTiming::captureCancelPollMs while it waits, and clears it when it acts on it.
    bool DownloadCancel = false;
};

// A window that is never shown: for callers that want no progress.
class NoDownloadProgress : public DownloadProgress {
public:
    void ShowCapture(const std::string&, int) override {}
    void SetProgressValue(int) override {}
    void ShowDecoding(const std::string&, DownloadStep) override {}
    void HideProgress() override {}
};

}  // namespace qm740
