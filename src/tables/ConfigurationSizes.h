#pragma once
#include <cstddef>

namespace qm740 {

// Declared sizes of the configuration arrays. Where an option shortens what
// the controller uses, the array holds the larger size and model/OptionCounts.h
// says how much of it is in use.
inline constexpr std::size_t kPortCount = 3;
inline constexpr std::size_t kGeneralTimerCount = 6;
inline constexpr std::size_t kLogicAlarmCount = 5;
inline constexpr std::size_t kSetpointCount = 40;
inline constexpr std::size_t kMeterCount = 8;
inline constexpr std::size_t kMeterAlarmCount = 8;
inline constexpr std::size_t kRemoteMemoryMax = 40;
inline constexpr std::size_t kAutoDialCount = 200;
inline constexpr std::size_t kTollRestrictCount = 100;
inline constexpr std::size_t kMacroCount = 40;          // macro numbers 1-40
inline constexpr std::size_t kShortMacroCount = 50;     // macro numbers 41-90
inline constexpr std::size_t kExtendedMacroCount = 15;  // macro numbers 91-105
inline constexpr std::size_t kMacroNumberMax = 105;
inline constexpr std::size_t kMessageMacroMax = 70;
inline constexpr std::size_t kCourtesyToneCount = 10;
inline constexpr std::size_t kDTMFMemoryMax = 50;
inline constexpr std::size_t kDVRRowMax = 128;
inline constexpr std::size_t kDVRTrackCount = 20;

}  // namespace qm740
