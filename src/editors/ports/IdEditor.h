#pragma once
#include <string_view>

#include "editors/EditorField.h"

namespace qm740 {

// The ID editor: per port, the three voice IDs, three pending IDs and two CW
// IDs (word lists), the CW speed and tones, the speech and constant ID
// switches and the ID extras of each voice ID. Everything sets IDModified
// but the extras, which set IDExtrasModified; pending code IDPending.
const EditorDefinition& IdEditor();

// The pending-edit codes of the pending ID boxes (the other codes are the
// ones the controller tool has always used: 1-3 voice IDs, 4-5 CW IDs, 6-8
// the CW numbers, 0 the check boxes and combos).
inline constexpr int kPendingID1PendingCode = 9;
inline constexpr int kPendingID2PendingCode = 10;
inline constexpr int kPendingID3PendingCode = 11;

// Which list feeds a field's box: the vocabulary (voice and pending IDs),
// the CW characters (CW IDs), or none.
enum class IdWordList { None, Vocabulary, Cw };
IdWordList WordListOf(std::string_view fieldName);

}  // namespace qm740
