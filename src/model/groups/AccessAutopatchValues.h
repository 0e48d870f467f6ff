#pragma once
#include "model/groups/ModelArrays.h"

namespace qm740 {

// Access codes, DTMF regeneration, the autopatch and the special codes.
struct AccessAutopatchValues {
    // A New... flag means a new code waits to be sent; the current codes
    // have no flag.
    PortTexts CurrentPortUnlock, NewPortUnlock;
    PortFlags NewPortUnlockChanged;
    std::string Lock, NewLock, Terminator, NewTerminator;
    bool NewLockChanged = false, NewTerminatorChanged = false;

    // DTMFRegenChanged(n) covers all three values of row n.
    PortTexts DTMFRegenPrefix, DTMFPort, DTMFSpeech;
    PortFlags DTMFRegenChanged;

    std::string APHangUpPrefix, APOffHookPrefix, APAutoDialPrefix, APTimerExtendPrefix, AnswerCode,
        RingNumber, APTimeOut, EnablePatch, PatchMute;
    bool APHangUpPrefixChanged = false, APOffHookPrefixChanged = false,
         APAutoDialPrefixChanged = false, APTimerExtendPrefixChanged = false,
         AnswerCodeChanged = false, RingNumberChanged = false, APTimeOutChanged = false,
         EnablePatchChanged = false, PatchMuteChanged = false;
    TextArray<kAutoDialCount> AutoDial;
    FlagArray<kAutoDialCount> AutoDialChanged;
    TextArray<kTollRestrictCount> TollRestrict;
    FlagArray<kTollRestrictCount> TollRestrictChanged;

    std::string DTMFTestPrefix, PreAccessPrefix, PreProgramPrefix, MacroSubset, MacroSubsetEnable,
        DTMFMuteDigitSelect, WindDirectionSelect, ISDSelect, DR1Select, VoiceResponse;
    bool DTMFTestPrefixChanged = false, PreAccessPrefixChanged = false,
         PreProgramPrefixChanged = false, MacroSubsetChanged = false,
         MacroSubsetEnableChanged = false, DTMFMuteDigitSelectChanged = false,
         WindDirectionSelectChanged = false, ISDSelectChanged = false, DR1SelectChanged = false,
         VoiceResponseChanged = false;

    friend bool operator==(const AccessAutopatchValues&, const AccessAutopatchValues&) = default;
};

}  // namespace qm740
