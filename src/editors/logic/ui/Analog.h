#pragma once
#include "editors/ui/EditorWindow.h"

class QTabWidget;

namespace qm740 {

// The analog meters window: a tab per meter channel with its unit and its
// calibration pairs, and a last tab with the reference voltage and the
// meter alarms, one at a time as the alarm number chooses.
class Analog : public EditorWindow {
    Q_OBJECT

public:
    explicit Analog(EditorHost host, QWidget* parent = nullptr);

private:
    QWidget* BuildChannelTab(std::size_t meter);
    QWidget* BuildReferenceTab();

    QTabWidget* tabs_ = nullptr;
};

}  // namespace qm740
