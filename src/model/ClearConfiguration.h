#pragma once
#include "model/Configuration.h"

namespace qm740 {

// Empties the configuration before a load or a download decodes into it.
// Deliberately keeps a few values and flags that the loader assigns anyway
// (the daylight-saving values, the pending IDs, the RSSI thresholds, some
// special codes and port switches, the DVR tables), the section flags, the
// option flags and the file state; see the definition for the exact set.
// Afterwards DatSaved is true and DatLoaded false, whatever was unsaved:
// callers ask about unsaved changes first.
void ClearConfiguration(Configuration& config);

}  // namespace qm740
