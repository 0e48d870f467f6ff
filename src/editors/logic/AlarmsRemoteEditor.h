#pragma once
#include <cstddef>
#include <string>

#include "editors/EditorField.h"

namespace qm740 {

// The logic alarms and remote base editor: five alarms shown one at a time
// (AlarmNumSet), the radio setup and the remote base memories shown one at
// a time (OtherMemoryNum; 10, or 40 with the RTC option, counted when the
// editor is made). A memory's stored frequency is edited as its digits (a
// text box) and its offset digit (three option buttons); Apply joins them.
const EditorDefinition& AlarmsRemoteEditor();

// Pending-edit codes of the three text boxes.
inline constexpr int kRemoteBasePrefixPendingCode = 1;
inline constexpr int kFrequencyPendingCode = 2;
inline constexpr int kCtcssPendingCode = 3;

// The Held fields behind the option groups, named after the frames whose
// captions turn red; and the Held field of the stored frequency.
inline constexpr const char* kOffsetField = "OffsetFrame";
inline constexpr const char* kCtcssModeField = "PLFrame";
inline constexpr const char* kRadioModeField = "ModeFrame";
inline constexpr const char* kStoredFrequencyField = "FreqString";

// The stored frequency of a memory as the editor splits it: the digits
// without the last one, and the last one (the offset); "NONE" both for an
// unused memory.
std::string FrequencyDigits(const std::string& stored);
std::string OffsetDigit(const std::string& stored);
// The other way: "NONE" unless both parts are given.
std::string StoredFrequency(const std::string& digits, const std::string& offset);

}  // namespace qm740
