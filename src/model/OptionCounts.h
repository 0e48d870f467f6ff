#pragma once
#include <cstddef>

#include "model/Configuration.h"

namespace qm740 {

// How much of the option-dependent arrays the controller uses. The reader,
// the writer, the upload, the decoders and the editors all ask these, so the
// option rules live here only.

// Remote base memories: 40 with the real-time clock option, else 10.
inline std::size_t RemoteMemoryCount(const Configuration& config) {
    return config.HasRTC ? kRemoteMemoryMax : 10;
}

// Message macros: 70 with the real-time clock option, else 40.
inline std::size_t MessageMacroCount(const Configuration& config) {
    return config.HasRTC ? kMessageMacroMax : 40;
}

// DTMF memories: 50 with the real-time clock option, else 20.
inline std::size_t DTMFMemoryCount(const Configuration& config) {
    return config.HasRTC ? kDTMFMemoryMax : 20;
}

// Macro numbers: 105 with the external EEPROM (extended macros 91-105), else 90.
inline std::size_t MacroCount(const Configuration& config) {
    return config.HasEEPROM ? kMacroNumberMax : kMacroCount + kShortMacroCount;
}

// DVR rows: 128 when ISDSelect is "1", else 64.
inline std::size_t DVRRowCount(const Configuration& config) {
    return config.ISDSelect == "1" ? kDVRRowMax : 64;
}

}  // namespace qm740
