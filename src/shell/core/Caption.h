#pragma once
#include <string>

#include "model/Configuration.h"

namespace qm740 {

// The main window's caption once a dat file is loaded: the product, the
// program version and the file (its whole path when at most 40 characters
// long, else only its name).
std::string fGetCaption(const Configuration& config);

}  // namespace qm740
