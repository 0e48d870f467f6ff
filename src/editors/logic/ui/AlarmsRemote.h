#pragma once
#include <string>
#include <utility>
#include <vector>

#include "editors/ui/EditorWindow.h"

class QComboBox;
class QGroupBox;
class QRadioButton;

namespace qm740 {

// The logic alarms and remote base editor window (caption "Alarms"): one
// alarm at a time (AlarmNumSet), the radio setup, and one remote base memory
// at a time (OtherMemoryNum, chosen with the mouse only). The memory's
// offset, CTCSS mode and radio mode are groups of option buttons whose frame
// caption turns red when the memory's value differs from the model.
class Alarms_Remote : public EditorWindow {
    Q_OBJECT

public:
    explicit Alarms_Remote(EditorHost host, QWidget* parent = nullptr);

protected:
    void AfterShow() override;
    void AfterEdit(FieldRef at) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct OptionGroup {
        std::size_t field = 0;
        QGroupBox* frame = nullptr;
        std::vector<std::pair<QRadioButton*, std::string>> buttons;  // each with its value
    };

    QWidget* BuildAlarmFrame();
    QWidget* BuildRadioFrame();
    QWidget* BuildMemoryFrame();
    QGroupBox* AddOptionGroup(const char* field, const QString& title,
                              const std::vector<std::pair<const char*, QString>>& buttons);
    void BindOptionGroups();
    void ShowOptions();

    std::vector<OptionGroup> groups_;
    QComboBox* memories_ = nullptr;
};

}  // namespace qm740
