#pragma once
#include "editors/EditorField.h"

namespace qm740 {

// The port switches editor: seventeen switches and two RSSI thresholds per
// port, speech after the terminator and the unit of the transmit timer
// statistics. Every edit sets PortSwitchPending to 0.
const EditorDefinition& PortSwitchesEditor();

}  // namespace qm740
