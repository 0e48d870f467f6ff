#pragma once
#include <vector>

#include "editors/ui/EditorWindow.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qm740 {

// The special codes and autopatch editor window: DTMF regenerate rows, the
// autopatch with its autodial memories and toll restrictions, the pad test,
// pre-access and pre-command prefixes, the macro subset and the small
// switches, and the button that opens the access-code window.
class SpecialCodes : public EditorWindow {
    Q_OBJECT

public:
    explicit SpecialCodes(EditorHost host, QWidget* parent = nullptr);

    void TollAdd_Click();
    void TollDelete_Click();
    void cmdUnlock_Click();

protected:
    void AfterShow() override;
    void AfterEdit(FieldRef at) override;

private:
    QWidget* BuildLeftColumn();
    QWidget* BuildAutopatchFrame();
    void Form_Load_Guarded();
    void DisableAutopatch();
    void ShowTollList();
    void ShowMacroSubset();
    void ColourOptionFrames();
    void cboMacroSubsetStart_Click(int row);
    void cboMacroSubsetEnd_Click(int row);

    QGroupBox* autopatchFrame_ = nullptr;
    QGroupBox* autoDialFrame_ = nullptr;
    QGroupBox* tollFrame_ = nullptr;
    QGroupBox* muteFrame_ = nullptr;
    QGroupBox* windFrame_ = nullptr;
    QComboBox* autoDialSlot_ = nullptr;
    QLineEdit* tollEntry_ = nullptr;
    QListWidget* tollList_ = nullptr;
    QPushButton* tollAdd_ = nullptr;
    QPushButton* tollDelete_ = nullptr;
    QComboBox* subsetStart_ = nullptr;
    QComboBox* subsetEnd_ = nullptr;
    // The labels of the autopatch controls, disabled with them.
    std::vector<QWidget*> autopatchLabels_;
};

}  // namespace qm740
