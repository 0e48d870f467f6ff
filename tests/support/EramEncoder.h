#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/Configuration.h"

namespace qm740::testing {

// The controller's main memory image of a configuration, one byte value a
// byte, built by walking the image map from the model back to the bytes:
// bytes 0-4053, and 0-4487 with the external EEPROM. What the image cannot
// hold goes in as the nearest thing it can ("NONE" in a number as 0, "D" in
// a macro code left out); bytes no member fills are 0.
std::vector<std::uint8_t> EncodeEramBytes(const Configuration& config, bool hasEEPROM);

// The same as capture lines, "address,value".
std::vector<std::string> EncodeEramLines(const Configuration& config, bool hasEEPROM);
std::vector<std::string> CaptureLinesOf(const std::vector<std::uint8_t>& bytes);

}  // namespace qm740::testing
