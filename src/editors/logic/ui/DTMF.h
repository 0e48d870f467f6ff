#pragma once
#include "editors/ui/EditorWindow.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;

namespace qm740 {

// The DTMF memories window: the memory boxes on three tabs (the last two
// only with the clock option), the DTMF character list that inserts at the
// caret of the memory box last entered, the digit counter of that memory,
// and the controller's tone duration and delay.
class DTMF : public EditorWindow {
    Q_OBJECT

public:
    explicit DTMF(EditorHost host, QWidget* parent = nullptr);

    void DTMFList_DblClick(QListWidgetItem* item);

protected:
    void AfterEdit(FieldRef at) override;
    void AfterEnter(FieldRef at) override;
    void AfterLeave(FieldRef at, bool passed) override;

private:
    QWidget* BuildMemoryTab(std::size_t first, std::size_t last);
    void ShowDigitCount(FieldRef at);

    QTabWidget* tabs_ = nullptr;
    QListWidget* digitList_ = nullptr;
    QLineEdit* digitCounter_ = nullptr;
};

}  // namespace qm740
