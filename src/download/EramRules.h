#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "download/EramMap.h"
#include "download/EramValues.h"

namespace qm740 {

// What a decode keeps besides the model: whether the external EEPROM is
// fitted, and the identification lengths, read before the identifications
// they belong to (slot 1-8, port 1-3).
struct EramDecodeState {
    bool hasEEPROM = false;
    std::array<std::array<std::int64_t, 3>, kEramIdSlots> idLengths{};

    std::int64_t& IdLength(int slot, std::size_t port) { return idLengths.at(slot - 1).at(port - 1); }
};

// The texts one element gives its row's members (first, second, third); a
// member without a text is left as it is.
struct EramElementTexts {
    std::optional<std::string> first, second, third;
};

// Decodes one element (index `index` of the row's member) from its bytes.
// Throws EramFault.
EramElementTexts DecodeEramElement(const EramRow& row, std::size_t index, EramBytes bytes, EramDecodeState& state);

}  // namespace qm740
