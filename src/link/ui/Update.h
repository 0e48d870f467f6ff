#pragma once
#include <string>

#include <QDialog>

#include "link/UpdatePresenter.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace qm740 {

// The upload window "Send To QM740": a complete or a selective upload, its
// progress, Interrupt and Cancel. Made for one upload and shown modally; the
// behaviour is UpdatePresenter's, this window only shows it. Its size and
// place are kept in [Update] of the settings file.
class Update : public QDialog, private UpdateView {
    Q_OBJECT

public:
    Update(Configuration& config, LinkState& state, Dialogs& dialogs, Waiter& waiter, SerialLink* serial,
           DtmfLink* dtmf, std::string settingsPath, QWidget* parent = nullptr, const LinkTiming& timing = {});

    void Complete_Click() { presenter_.Complete_Click(); }
    void Update_Click() { presenter_.Update_Click(); }
    void Interrupt_Click() { presenter_.Interrupt_Click(); }
    void CloseUpdate_Click() { presenter_.CloseUpdate_Click(); }
    void StepProgress() { presenter_.StepProgress(); }
    const UpdatePresenter& Presenter() const { return presenter_; }

    // Escape and the window's close button are Cancel; while an upload runs
    // only Interrupt stops it.
    void reject() override;

private:
    void ShowProgress(bool shown) override;
    void EnableStartButtons(bool on) override;
    void EnableInterrupt(bool on) override;
    void SetBar(int value, int maximum) override;
    void SetPercentText(const std::string& text) override;
    void HideWindow() override;
    void SaveGeometry() override;

    Dialogs& dialogs_;
    std::string settingsPath_;
    UpdatePresenter presenter_;
    QPushButton* complete_ = nullptr;
    QPushButton* update_ = nullptr;
    QPushButton* interrupt_ = nullptr;
    QPushButton* closeUpdate_ = nullptr;
    QLabel* progressLabel_ = nullptr;
    QLabel* percentProgress_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
};

}  // namespace qm740
