#pragma once
#include <optional>
#include <string>

#include <QDialog>

#include "link/LinkSeams.h"
#include "link/LinkSettings.h"
#include "link/LinkTiming.h"
#include "model/Configuration.h"

class QLineEdit;
class QPushButton;

namespace qm740 {

// The manual command window: a box of DTMF characters and Send, over the
// cable or as tones. Modal; its size and place are kept in [Manualsend] of
// the settings file.
class ManualSendData : public QDialog {
    Q_OBJECT

public:
    ManualSendData(const LinkSeams& seams, const LinkSettings& settings, const Configuration& codes,
                   std::string settingsPath, QWidget* parent = nullptr, const LinkTiming& timing = {});

    void ManualSendData_Change();
    void Send_Click() { SendManualCommand(); }
    void Close_Click() { done(QDialog::Rejected); }
    const std::string& PendingCommand() const { return pending_; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SendManualCommand();
    void SetSending(bool sending);
    // A close asked for during the send, taken now; false when none was.
    bool TakeAskedClose();
    void WriteGeometry();

    LinkSeams seams_;
    const LinkSettings& settings_;
    const Configuration& codes_;
    std::string settingsPath_;
    LinkTiming timing_;
    std::string pending_;
    QLineEdit* box_ = nullptr;
    bool geometryWritten_ = false;
    // The waits of a send let window events run: a second Send (a click)
    // must not start while one is on its way, nor the box change.
    bool sending_ = false;
    // A close asked for while a send was on its way, taken once it has ended
    // (its result).
    std::optional<int> closeAfterSend_;
};

}  // namespace qm740
