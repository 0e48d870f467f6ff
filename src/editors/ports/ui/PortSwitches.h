#pragma once
#include "editors/ui/EditorWindow.h"

namespace qm740 {

// The port switches editor window: one frame per port, and the
// controller-wide speech and transmit timer unit settings.
class PortSwitches : public EditorWindow {
    Q_OBJECT

public:
    explicit PortSwitches(EditorHost host, QWidget* parent = nullptr);

signals:
    // The unit of the transmit statistics as now chosen (applied or not).
    void TxTimeUnitChosen(bool hours);

protected:
    void AfterEdit(FieldRef at) override;
    void AfterCancel() override;

private:
    QWidget* BuildPortFrame(std::size_t port);
};

}  // namespace qm740
