#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "editors/EditorField.h"

namespace qm740 {

// The DTMF memories editor: memories 1-20, and 21-50 with the clock option
// (a field of their own that takes no edit without it, so Apply leaves the
// model's memories 21-50 as they are), the tone duration and the delay
// between tones. Pending code DTMFPending; group flag DTMFModified.
const EditorDefinition& DtmfEditor();

inline constexpr int kDtmfMemoryPendingCode = 1;
inline constexpr int kDtmfDurationPendingCode = 2;
inline constexpr int kDtmfDelayPendingCode = 3;
// Memories on the first tab; the rest come with the clock option.
inline constexpr std::size_t kDtmfMemoriesWithoutRtc = 20;

// Whether a memory text holds the terminator (compared in capitals); an
// empty terminator is in no text.
bool HoldsTerminator(std::string_view memory, std::string_view terminator);

}  // namespace qm740
