#pragma once
#include <cstddef>
#include <string>

#include "model/Configuration.h"
#include "support/DatText.h"

namespace qm740::testing {

// The dat key "name(n)".
std::string Key(const std::string& name, int n);

// The model item a dat key loads into: by name and index ("HangTime1", 2),
// or by the key as written ("HangTime1(2)"; "FanTime" is index 1). Throws
// std::invalid_argument for a name with no model item.
std::string& Item(Configuration& config, const std::string& name, std::size_t index);
const std::string& Item(const Configuration& config, const std::string& key);

// Expects every key of `dat` to have loaded into its model item as written.
void ExpectItemsAsWritten(const Configuration& config, const DatText& dat);

}  // namespace qm740::testing
