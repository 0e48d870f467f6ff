#pragma once
#include <array>

#include <QDialog>

#include "link/AccessCodes.h"
#include "link/LinkSeams.h"
#include "link/LinkSettings.h"
#include "link/LinkTiming.h"
#include "model/Configuration.h"
#include "platform/ui/RefusedClick.h"

class QLineEdit;
class QPushButton;

namespace qm740 {

// The access-code window "Unlock, Lock, and Terminator": the current and new
// unlock code of each port, lock code and terminator, and the buttons that
// send the new codes now, save them for the next complete upload, record
// them as already made, cancel them or close the window. Shown modally; it
// only binds its boxes to AccessCodes, which decides everything.
class frmUnlock : public QDialog {
    Q_OBJECT

public:
    // The caller holds the busy guard while the window is up: a send runs
    // on the platform's ports.
    frmUnlock(Configuration& config, const LinkSeams& seams, const LinkSettings& settings, QWidget* parent = nullptr,
              const LinkTiming& timing = {});

    void cmdSend_Click();
    void cmdSave_Click();
    void cmdRecord_Click();
    void cmdCancel_Click();
    void cmdClose_Click();

    const AccessCodes& Presenter() const { return codes_; }

    // Escape and the window's close button close as Close does.
    void reject() override { cmdClose_Click(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCodes();
    void ShowColours();
    void FocusBox(const std::optional<CodeBox>& box);
    QLineEdit* NewBox(CodeBox box) const;
    // Runs a button's handler, or a box's check, unless one is already
    // running (the waits of a send let window events run); free again
    // however it ends.
    template <typename Handler>
    void Guarded(Handler handler);

    Configuration& config_;
    LinkSeams seams_;
    const LinkSettings& settings_;
    LinkTiming timing_;
    AccessCodes codes_;
    std::array<QLineEdit*, 5> currentBoxes_{};
    std::array<QLineEdit*, 5> newBoxes_{};
    // The click on a button whose press moved the focus out of a box that
    // then refused its code: the box's check has already said what is wrong
    // and kept the focus, so that click does nothing.
    RefusedClick refusedClick_;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    bool busy_ = false;
    bool showing_ = false;
};

}  // namespace qm740
