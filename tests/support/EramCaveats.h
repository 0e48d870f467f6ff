#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "model/Configuration.h"

namespace qm740::testing {

// Why a dat value may come back changed from a trip through the test
// encoder's memory image and the decoder, the dat writer and reader: what
// the image cannot hold, another valid form of the same setting, the
// writer's own forms. Empty when it must come back as it went in. `original`
// is the configuration that was encoded.
std::string EncoderCaveat(std::string_view name, std::size_t index, const std::string& before,
                          const std::string& after, const Configuration& original);

}  // namespace qm740::testing
