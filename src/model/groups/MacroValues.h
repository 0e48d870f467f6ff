#pragma once
#include "model/groups/ModelArrays.h"

namespace qm740 {

// Macros, message macros and courtesy tones.
struct MacroValues {
    // Macro numbers 1-40, 41-90 (ShortMacro index = number - 40) and 91-105
    // (ExtendedMacro index = number - 90, used only with the external EEPROM).
    TextArray<kMacroCount> Macro, MacroCode;
    FlagArray<kMacroCount> MacroChanged, MacroCodeChanged;
    TextArray<kShortMacroCount> ShortMacro, ShortMacroCode;
    FlagArray<kShortMacroCount> ShortMacroChanged, ShortMacroCodeChanged;
    TextArray<kExtendedMacroCount> ExtendedMacro, ExtendedMacroCode;
    // Declared longer than the extended macros; only elements 1-15 are used.
    FlagArray<50> ExtendedMacroChanged, ExtendedMacroCodeChanged;
    TextArray<kMacroNumberMax> PortToAllow;
    FlagArray<kMacroNumberMax> PortToAllowChanged;
    PortTexts RcvMacroActive, RcvMacroInactive;
    PortFlags RcvMacroActiveChanged, RcvMacroInactiveChanged;

    // Without the RTC option only the first message macros are used
    // (MessageMacroCount).
    TextArray<kMessageMacroMax> MessageMacro;
    FlagArray<kMessageMacroMax> MessageMacroChanged;

    // Courtesy tones 1-10. CTSegmentkChanged(n) covers segment k of tone n:
    // P1Delayk, P1Durk and the tone pair P1Tone(2k-1), P1Tone(2k).
    TextArray<kCourtesyToneCount> P1Delay1, P1Delay2, P1Delay3, P1Delay4, P1Dur1, P1Dur2, P1Dur3,
        P1Dur4, P1Tone1, P1Tone2, P1Tone3, P1Tone4, P1Tone5, P1Tone6, P1Tone7, P1Tone8;
    FlagArray<kCourtesyToneCount> CTSegment1Changed, CTSegment2Changed, CTSegment3Changed,
        CTSegment4Changed;

    friend bool operator==(const MacroValues&, const MacroValues&) = default;
};

}  // namespace qm740
