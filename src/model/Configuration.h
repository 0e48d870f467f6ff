#pragma once
#include "model/groups/AccessAutopatchValues.h"
#include "model/groups/AnalogRemoteValues.h"
#include "model/groups/IdentificationValues.h"
#include "model/groups/MacroValues.h"
#include "model/groups/PortSwitchValues.h"
#include "model/groups/ProgramState.h"
#include "model/groups/SchedulerValues.h"
#include "model/groups/TimerValues.h"

namespace qm740 {

// One controller's whole configuration: every value as the text of its dat
// key, a changed flag beside every item (set by an editor's Apply, cleared as
// the upload sends the item), and the state of the open dat file.
//
// The groups are split over a few headers only to keep them readable; the
// members are addressed flat (config.HangTime1[2], config.DatSaved) under the
// names of their dat keys. Plain data: a default-constructed Configuration
// has every value empty, every flag false and nothing pending. It is passed
// to whoever needs it, never held in a global.
struct Configuration : TimerValues,
                       SchedulerValues,
                       AnalogRemoteValues,
                       IdentificationValues,
                       AccessAutopatchValues,
                       MacroValues,
                       PortSwitchValues,
                       ProgramState {
    friend bool operator==(const Configuration&, const Configuration&) = default;
};

}  // namespace qm740
