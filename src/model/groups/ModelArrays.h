#pragma once
#include <cstddef>
#include <string>

#include "model/OneBasedArray.h"
#include "tables/ConfigurationSizes.h"

namespace qm740 {

// Every configuration value is text, exactly as the dat file holds it; every
// indexed value and its changed flags are 1-based arrays.
template <std::size_t N>
using TextArray = OneBasedArray<std::string, N>;
template <std::size_t N>
using FlagArray = OneBasedArray<bool, N>;

using PortTexts = TextArray<kPortCount>;
using PortFlags = FlagArray<kPortCount>;

}  // namespace qm740
