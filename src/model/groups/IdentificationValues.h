#pragma once
#include "model/groups/ModelArrays.h"

namespace qm740 {

// Voice and CW identification and the extras spoken with the voice IDs, per
// port. The dat file writes the first voice IDs as VoiceID1(n) but the
// loader reads them from InitialID1(n) (after carrying the older name over).
struct IdentificationValues {
    PortTexts VoiceID1, VoiceID2, VoiceID3, PendingID1, PendingID2, PendingID3, CWID1, CWID2,
        CWSpeed, CWTone1, CWTone2, SpeechEnable, ConstantID;
    PortFlags VoiceID1Changed, VoiceID2Changed, VoiceID3Changed, PendingID1Changed,
        PendingID2Changed, PendingID3Changed, CWID1Changed, CWID2Changed, CWSpeedChanged,
        CWTone1Changed, CWTone2Changed, SpeechEnableChanged, ConstantIDChanged;

    PortTexts ID1Extras, ID2Extras, ID3Extras;
    PortFlags ID1ExtrasChanged, ID2ExtrasChanged, ID3ExtrasChanged;

    friend bool operator==(const IdentificationValues&, const IdentificationValues&) = default;
};

}  // namespace qm740
