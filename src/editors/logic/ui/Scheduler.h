#pragma once
#include "editors/ui/EditorWindow.h"

class QComboBox;

namespace qm740 {

// The scheduler and clock editor window: one setpoint at a time (chosen in
// SetPointNumSet), the daylight-saving rule, the clock options and the Set
// Clock button, which sets the controller's clock at once.
class Scheduler : public EditorWindow {
    Q_OBJECT

public:
    explicit Scheduler(EditorHost host, QWidget* parent = nullptr);

    void ClockSet_Click();
    // The controller said it has the RTC option: its clock takes no
    // correction, so the working correction becomes "0" as if typed (the
    // model stays as it is until the user applies).
    void ZeroClockCorrection();

protected:
    void AfterShow() override;
    void AfterEdit(FieldRef at) override;

private:
    QWidget* BuildSetpointFrame();
    QWidget* BuildDaylightSavingFrame();
    QWidget* BuildClockFrame();
    void ShowNoneMonths();

    QComboBox* monthStart_ = nullptr;
    QComboBox* monthStop_ = nullptr;
};

}  // namespace qm740
