#pragma once
#include <string_view>

namespace qm740 {

// Defaults of the codes and prefixes that a dat file may lack. The reader,
// the editors and the memory image decoders all take them from here.
inline constexpr std::string_view kDefaultLockCode = "#";
inline constexpr std::string_view kDefaultTerminator = "D";
inline constexpr std::string_view kDefaultRemoteBasePrefix = "B2";
inline constexpr std::string_view kDefaultAPHangUpPrefix = "A2";
inline constexpr std::string_view kDefaultAPOffHookPrefix = "A1";
inline constexpr std::string_view kDefaultAPAutoDialPrefix = "A3";
inline constexpr std::string_view kDefaultAPTimerExtendPrefix = "A4";
inline constexpr std::string_view kDefaultDTMFTestPrefix = "B1";
// Row n of the DTMF regenerate prefixes defaults to this character n times.
inline constexpr char kDefaultRegenPrefixCharacter = 'C';
// The default code of a macro is this prefix followed by its number.
inline constexpr std::string_view kDefaultMacroCodePrefix = "5000";

}  // namespace qm740
