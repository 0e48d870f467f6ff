#pragma once
#include <string>
#include <vector>

#include "link/UploadPlan.h"
#include "model/Configuration.h"

namespace qm740::testing {

// The full configuration of the dat file at `path` (every option as given),
// with every remote base memory complete, DVR writing off and nothing
// flagged: what a complete upload sends in full.
Configuration UploadConfiguration(const std::string& path, bool rtc = true, bool eeprom = true, bool ap1 = true);

// The serial lines an upload plan sends, in order ("" for a bare CR).
std::vector<std::string> PlannedLines(const std::vector<PlannedItem>& plan);

}  // namespace qm740::testing
