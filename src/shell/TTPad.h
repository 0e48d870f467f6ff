#pragma once
#include <optional>

#include <QDialog>

#include "shell/core/TouchTonePad.h"

class QLineEdit;

namespace qm740 {

// The touch-tone pad ("DTMF Dialer"): sixteen buttons and the keyboard play
// single tones; Tx and Rx key and release the transmitter by hand. Modal;
// closing it releases the transmitter. A close asked for while a tone plays
// or Tx's key-up delay runs is taken once that has ended; the window stays
// up meanwhile.
class TTPad : public QDialog {
    Q_OBJECT

public:
    TTPad(const LinkSeams& seams, const LinkSettings& settings, const Configuration& codes, QWidget* parent = nullptr,
          const LinkTiming& timing = {});

    void cmdNum_Click(int index);
    void TxSet_Click() { pad_.Tx(); }
    void RxSet_Click() { pad_.Rx(); }
    void Clear_Click();
    void Exit_Click() { done(QDialog::Accepted); }
    const TouchTonePad& Pad() const { return pad_; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowDisplay();
    void FinishClosing();

    TouchTonePad pad_;
    QLineEdit* txtNum_ = nullptr;
    // The result of a close the pad has not taken yet.
    std::optional<int> closeResult_;
};

}  // namespace qm740
