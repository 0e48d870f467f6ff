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

// The records of the RTC option memory that hold the configuration's remote
// base memories 11-40 ("T1"), message macros 41-70 ("T2") and DTMF memories
// 21-50 ("T3"), one a line, without the closing "Complete". Unused entries
// ("NONE", "NONE STORED", empty) have no record; a message macro holds at
// most 9 words (its count is one digit), a longer one is cut.
std::vector<std::string> EncodeRTCRecords(const Configuration& config);
// The records of the autopatch option memory: "RA" autodial and "RT" toll
// restriction entries that hold something, "RS" the answer code and "RR"
// the ring count.
std::vector<std::string> EncodeAPRecords(const Configuration& config);

}  // namespace qm740::testing
