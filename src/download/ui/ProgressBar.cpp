/*
 * Shows one window for both phases of a download: a bar with a working Escape button during a
 * capture, and a label alone with that button disabled during decoding. ShowCapture and
 * ShowDecoding switch between the phases, and HideProgress ends them. The window stops nothing
 * itself; it sets DownloadCancel, which the running capture has to look at.
 */
#include "download/ui/ProgressBar.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm740 {
namespace {

QLabel* AddLabel(QWidget* parent, QVBoxLayout* layout, const char* name, const char* caption) {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return label;
}

}  // namespace

ProgressBar::ProgressBar(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ProgressBar"));
    setWindowTitle(QStringLiteral("Download From QM-740"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    lblDownloading_ = AddLabel(this, layout, "lblDownloading", "Downloading Data");
    lblDecodeController_ = AddLabel(this, layout, "lblDecodeController", "Decoding Controller Data");
    lblDecodeAP_ = AddLabel(this, layout, "lblDecodeAP", "Decoding Autopatch Data");
    lblDecodingRTC_ = AddLabel(this, layout, "lblDecodingRTC", "Decoding RTC Data");
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setMinimumWidth(320);
    layout->addWidget(bar_);
    AddLabel(this, layout, "Label1", "Please Wait");
    cancel_ = new QPushButton(QStringLiteral("&Escape"), this);
    cancel_->setObjectName(QStringLiteral("Cancel"));
    // Buttons in a QDialog are auto-default, so without this the Enter key could press Escape and
    // cancel the capture.
    cancel_->setAutoDefault(false);
    layout->addWidget(cancel_, 0, Qt::AlignCenter);
    connect(cancel_, &QPushButton::clicked, this, [this] { Cancel_Click(); });
    // Leaves one of the four step labels visible before the window is first shown.
    ShowStep("Download From QM-740", DownloadStep::Downloading);
}

void ProgressBar::ShowStep(const std::string& caption, DownloadStep step) {
    setWindowTitle(QString::fromStdString(caption));
    lblDownloading_->setVisible(step == DownloadStep::Downloading);
    lblDecodeController_->setVisible(step == DownloadStep::DecodeController);
    lblDecodeAP_->setVisible(step == DownloadStep::DecodeAP);
    lblDecodingRTC_->setVisible(step == DownloadStep::DecodeRTC);
}

void ProgressBar::ShowCapture(const std::string& caption, int maximum) {
    ShowStep(caption, DownloadStep::Downloading);
    // The range is set before the value because QProgressBar ignores a value outside its range.
    bar_->setRange(0, maximum);
    bar_->setValue(0);
    bar_->setVisible(true);
    cancel_->setEnabled(true);
    // show() returns at once, unlike exec(), so the caller can go on with its capture.
    show();
}

void ProgressBar::SetProgressValue(int value) { bar_->setValue(value); }

void ProgressBar::ShowDecoding(const std::string& caption, DownloadStep step) {
    ShowStep(caption, step);
    bar_->setVisible(false);
    // A cancel pressed now would land on the next capture.
    cancel_->setEnabled(false);
    show();
}

// hide() does not pass through reject() or closeEvent(), so ending a step never sets the cancel
// flag.
void ProgressBar::HideProgress() { hide(); }

void ProgressBar::Cancel_Click() { DownloadCancel = true; }

// QDialog::reject is deliberately not called, as it would hide the window. The button's enabled
// state decides: during decoding, the Escape key does nothing.
void ProgressBar::reject() {
    if (cancel_->isEnabled()) Cancel_Click();
}

void ProgressBar::closeEvent(QCloseEvent* event) {
    event->ignore();
    reject();
}

}  // namespace qm740
