#pragma once
#include <cstddef>

#include "editors/ui/EditorWindow.h"
#include "link/LinkTiming.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;

namespace qm740 {

struct MacroGroup;

// The macros editor window: tabs of macro functions and codes by tens and
// twenties, the port restrictions and receive macros, the function list
// that inserts into the macro box last entered, and Erase All Macros.
class Macros : public EditorWindow {
    Q_OBJECT

public:
    // `timing`: the controller's waits for the erase (tests shorten them).
    explicit Macros(EditorHost host, QWidget* parent = nullptr, const LinkTiming& timing = {});

    void SSTab1_Click(int tab);
    void FunctionList_DblClick(QListWidgetItem* item);
    void Erase_Click();

protected:
    void AfterEdit(FieldRef at) override;
    void AfterEnter(FieldRef at) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Apply and Cancel Changes keep the macro and the port shown.
    void ApplyButton_Click();
    void CancelButton_Click();
    void KeepShownAround(void (EditorWindow::*handler)());
    QWidget* BuildMacroTab(const MacroGroup& group, std::size_t firstSlot, std::size_t lastSlot, bool withCodes);
    QWidget* BuildPortTab();
    void ShowSlotCount(FieldRef at);

    LinkTiming timing_;
    QTabWidget* tabs_ = nullptr;
    QListWidget* functionList_ = nullptr;
    QLineEdit* charCounter_ = nullptr;
    QLabel* slotLimit_ = nullptr;
    QComboBox* macroNum_ = nullptr;
    QComboBox* rcvMacroPort_ = nullptr;
    QGroupBox* frame25_ = nullptr;
};

}  // namespace qm740
