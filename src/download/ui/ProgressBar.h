#pragma once
#include <QDialog>

#include "download/DownloadProgress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace qm740 {

// The progress window the captures and the decoders share. It is
// window-modal over its parent while shown, so nothing else in the program
// can be started under a capture; the capture keeps the window alive by
// letting events run between its passes.
class ProgressBar : public QDialog, public DownloadProgress {
    Q_OBJECT

public:
    explicit ProgressBar(QWidget* parent = nullptr);

    void ShowCapture(const std::string& caption, int maximum) override;
    void SetProgressValue(int value) override;
    void ShowDecoding(const std::string& caption, DownloadStep step) override;
    void HideProgress() override;

    // The Escape button: asks the running capture to stop, nothing else.
    void Cancel_Click();

protected:
    // The window's own close and the Escape key do what the button does; the
    // window itself goes only when the capture or decode ends.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowStep(const std::string& caption, DownloadStep step);

    QProgressBar* bar_ = nullptr;
    QLabel* lblDownloading_ = nullptr;
    QLabel* lblDecodeController_ = nullptr;
    QLabel* lblDecodeAP_ = nullptr;
    QLabel* lblDecodingRTC_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace qm740
