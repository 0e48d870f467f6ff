#pragma once
#include <array>

#include "editors/ui/EditorWindow.h"

class QLabel;
class QLineEdit;
class QTabWidget;

namespace qm740 {

// The timers editor window: tabs "Port 1" to "Port 3" with each port's
// timers, tail message program and transmit statistics, and "Global".
class Timers : public EditorWindow {
    Q_OBJECT

public:
    explicit Timers(EditorHost host, QWidget* parent = nullptr);

    // The unit of the total transmit time: "Hours" or "Minutes", shown at
    // once when the port switches window's unit choice is clicked.
    void SetTxTimeUnit(bool hours);
    // The last transmit statistics of the model, and the unit the model holds.
    void ShowStatistics();

    void RefreshCommand_Click(int port);
    void Reset_Click(int port);

protected:
    void AfterShow() override;

private:
    QWidget* BuildPortTab(std::size_t port);
    QWidget* BuildGlobalTab();

    QTabWidget* tabs_ = nullptr;
    std::array<QLabel*, 4> minHours_{};
    std::array<QLineEdit*, 4> totalTime_{};
    std::array<QLineEdit*, 4> totalKeyups_{};
};

}  // namespace qm740
