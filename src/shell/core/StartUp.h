#pragma once
#include <string_view>
#include <vector>

#include "model/Configuration.h"
#include "model/ProgramVersion.h"

namespace qm740 {

// The names of the list table builders, in the order StartUp runs them.
std::vector<std::string_view> StartUpTableOrder();

// Sets the version strings of the model and builds every list table once, in
// a fixed order: nothing reads a table before this has run.
void StartUp(Configuration& config);

}  // namespace qm740
