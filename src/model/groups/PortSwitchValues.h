#pragma once
#include "model/groups/ModelArrays.h"

namespace qm740 {

// Port switches, DTMF memories and the DVR tables.
struct PortSwitchValues {
    PortTexts TxEnable, RxEnable, FDup, PLAccess, DTMFEnable, DTMFNeedPL, DTMFMute, DTMFCovertone,
        MonMix, Kerchunk, SpeechOverride, SpeechIDOverride, CTCSSCT, CTCSSID, PLEncodePolarity,
        COSClose, IDStartSelect;
    PortFlags TxEnableChanged, RxEnableChanged, FDupChanged, PLAccessChanged, DTMFEnableChanged,
        DTMFNeedPLChanged, DTMFMuteChanged, DTMFCovertoneChanged, MonMixChanged, KerchunkChanged,
        SpeechOverrideChanged, SpeechIDOverrideChanged, CTCSSCTChanged, CTCSSIDChanged,
        PLEncodePolarityChanged, COSCloseChanged, IDStartSelectChanged;
    // RSSIChanged(n) covers both thresholds of port n.
    PortTexts RSSILow, RSSIHigh;
    PortFlags RSSIChanged;
    std::string AllowTerminatorSpeech, TxKeySelect;
    bool AllowTerminatorSpeechChanged = false, TxKeySelectChanged = false;

    // Without the RTC option only the first memories are used
    // (DTMFMemoryCount).
    TextArray<kDTMFMemoryMax> DTMF;
    FlagArray<kDTMFMemoryMax> DTMFChanged;
    // The controller's DTMF timing, not the program's tone delay setting.
    std::string DTMFDur, DTMFDelay;
    bool DTMFDurChanged = false, DTMFDelayChanged = false;

    // Sent whole, so no changed flags. Rows beyond 64 are used only when
    // ISDSelect is "1" (DVRRowCount).
    TextArray<kDVRRowMax> DVRSeconds;
    TextArray<kDVRTrackCount> DVRTracks, DVRRowsUsed;

    friend bool operator==(const PortSwitchValues&, const PortSwitchValues&) = default;
};

}  // namespace qm740
