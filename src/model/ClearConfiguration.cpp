#include "model/ClearConfiguration.h"

namespace qm740 {
namespace {

template <std::size_t N>
void Empty(TextArray<N>& values) { values.Fill(std::string()); }
void Empty(std::string& value) { value.clear(); }

template <std::size_t N>
void Lower(FlagArray<N>& flags) { flags.Fill(false); }
void Lower(bool& flag) { flag = false; }

template <typename... Values>
void EmptyAll(Values&... values) { (Empty(values), ...); }
template <typename... Flags>
void LowerAll(Flags&... flags) { (Lower(flags), ...); }

void ClearPendingCodes(Configuration& c) {
    for (int* code : {&c.TimersPending, &c.CourtesyPending, &c.MacrosPending, &c.AnalogPending,
                      &c.IDPending, &c.MessageMacrosPending, &c.SchedulerPending, &c.DTMFPending,
                      &c.AlarmsRemotePending, &c.SpecialCodesPending, &c.PortSwitchPending})
        *code = ProgramState::kNothingPending;
}

}  // namespace

// What this leaves alone is on purpose: TOTReset, TOTResetTimer and
// KerchunkTimeout (their flags are cleared), the daylight-saving values and
// DSTChanged, the pending IDs and their flags, the RSSI thresholds and
// RSSIChanged, TxKeySelect, IDStartSelect, ISDSelect, DR1Select,
// VoiceResponse and their flags, the flags of DTMFTestPrefix,
// PreAccessPrefix, PreProgramPrefix, MacroSubset and MacroSubsetEnable, the
// DVR tables, the section flags, the option flags, Converted and the file
// state, and the transmit statistics. The loader assigns every kept value
// again, so only the kept flags carry over into the next changed-only upload.
void ClearConfiguration(Configuration& c) {
    ClearPendingCodes(c);

    // Scheduler and clock options.
    EmptyAll(c.DOW, c.MonthToRun, c.Hours, c.Minutes, c.MacroToRun, c.Monthly, c.Week);
    Lower(c.SetpointChanged);
    EmptyAll(c.SayYear, c.TwentyFour, c.SayHour, c.ClockCorrection);
    LowerAll(c.SayYearChanged, c.TwentyFourChanged, c.SayHourChanged, c.ClockCorrectionChanged);

    // Timers. Every flag from HangTime1Changed to AnnounceTimeChanged goes,
    // also those of the three timer values that are kept.
    EmptyAll(c.HangTime1, c.HangTime2, c.HangTime3, c.TimeOut, c.IIDTime, c.PIDTime, c.InActiveTime,
             c.InActivityMacro, c.DTMFTime, c.CTCSSTime, c.KerchunkTime, c.IDSpeakTime,
             c.AnnounceTime);
    LowerAll(c.HangTime1Changed, c.HangTime2Changed, c.HangTime3Changed, c.TimeOutChanged,
             c.TOTResetChanged, c.TOTResetTimerChanged, c.IIDTimeChanged, c.PIDTimeChanged,
             c.InActiveTimeChanged, c.InActivityMacroChanged, c.DTMFTimeChanged,
             c.CTCSSTimeChanged, c.KerchunkTimeChanged, c.KerchunkTimeoutChanged,
             c.IDSpeakTimeChanged, c.AnnounceTimeChanged);
    EmptyAll(c.FanTime, c.FanSelect, c.XmtDelay, c.TimeoutLink);
    LowerAll(c.FanTimeChanged, c.FanSelectChanged, c.XmtDelayChanged, c.TimeoutLinkChanged);
    Empty(c.AuxTime);
    Lower(c.AuxTimeChanged);
    EmptyAll(c.GeneralTimer, c.GeneralTimerMacro);
    Lower(c.GeneralTimerChanged);

    // Remote base.
    EmptyAll(c.FreqString, c.CTCSS, c.CTCSSMode, c.RadioMode);
    Lower(c.RemoteMemoryChanged);
    EmptyAll(c.RadioType, c.YaesuType, c.RemoteBasePrefix);
    LowerAll(c.RadioTypeChanged, c.RemoteBasePrefixChanged);

    // Meters (MeterChanged element 9 is Vref's) and meter alarms.
    EmptyAll(c.Meter, c.RealLow, c.MeterLow, c.RealHigh, c.MeterHigh);
    Lower(c.MeterChanged);
    EmptyAll(c.MeterAlarmType, c.MeterNum, c.MeterSetPoint, c.MeterMacro);
    Lower(c.MeterAlarmChanged);
    Empty(c.Vref);

    // Courtesy tones.
    EmptyAll(c.P1Delay1, c.P1Delay2, c.P1Delay3, c.P1Delay4, c.P1Dur1, c.P1Dur2, c.P1Dur3, c.P1Dur4,
             c.P1Tone1, c.P1Tone2, c.P1Tone3, c.P1Tone4, c.P1Tone5, c.P1Tone6, c.P1Tone7, c.P1Tone8);
    LowerAll(c.CTSegment1Changed, c.CTSegment2Changed, c.CTSegment3Changed, c.CTSegment4Changed);

    // Identification.
    EmptyAll(c.VoiceID1, c.VoiceID2, c.VoiceID3, c.CWID1, c.CWID2, c.CWSpeed, c.CWTone1, c.CWTone2,
             c.SpeechEnable, c.ConstantID, c.ID1Extras, c.ID2Extras, c.ID3Extras);
    LowerAll(c.VoiceID1Changed, c.VoiceID2Changed, c.VoiceID3Changed, c.CWID1Changed,
             c.CWID2Changed, c.CWSpeedChanged, c.CWTone1Changed, c.CWTone2Changed,
             c.SpeechEnableChanged, c.ConstantIDChanged, c.ID1ExtrasChanged, c.ID2ExtrasChanged,
             c.ID3ExtrasChanged);

    // Macros. Of the extended flags only the elements of real macros (1-15).
    EmptyAll(c.Macro, c.MacroCode, c.ShortMacro, c.ShortMacroCode, c.ExtendedMacro,
             c.ExtendedMacroCode);
    LowerAll(c.MacroChanged, c.MacroCodeChanged, c.ShortMacroChanged, c.ShortMacroCodeChanged);
    for (std::size_t n = 1; n <= kExtendedMacroCount; ++n) {
        c.ExtendedMacroChanged[n] = false;
        c.ExtendedMacroCodeChanged[n] = false;
    }
    Empty(c.PortToAllow);
    Lower(c.PortToAllowChanged);

    // Access codes and DTMF regeneration.
    EmptyAll(c.CurrentPortUnlock, c.NewPortUnlock);
    Lower(c.NewPortUnlockChanged);
    EmptyAll(c.Lock, c.NewLock, c.Terminator, c.NewTerminator);
    EmptyAll(c.DTMFRegenPrefix, c.DTMFPort, c.DTMFSpeech);

    // Autopatch and special codes.
    EmptyAll(c.APHangUpPrefix, c.APOffHookPrefix, c.APAutoDialPrefix, c.APTimerExtendPrefix,
             c.AnswerCode, c.RingNumber, c.APTimeOut, c.AllowTerminatorSpeech, c.EnablePatch,
             c.PatchMute, c.DTMFTestPrefix, c.PreAccessPrefix, c.PreProgramPrefix, c.MacroSubset,
             c.MacroSubsetEnable, c.DTMFMuteDigitSelect, c.WindDirectionSelect);
    LowerAll(c.DTMFMuteDigitSelectChanged, c.WindDirectionSelectChanged, c.NewLockChanged,
             c.NewTerminatorChanged, c.DTMFRegenChanged, c.APHangUpPrefixChanged,
             c.APOffHookPrefixChanged, c.APAutoDialPrefixChanged, c.APTimerExtendPrefixChanged,
             c.AnswerCodeChanged, c.RingNumberChanged, c.APTimeOutChanged,
             c.AllowTerminatorSpeechChanged, c.EnablePatchChanged, c.PatchMuteChanged);
    EmptyAll(c.TollRestrict, c.AutoDial);
    LowerAll(c.TollRestrictChanged, c.AutoDialChanged);

    // Logic alarms.
    EmptyAll(c.Alarm, c.AlarmLowMacroNum, c.AlarmHighMacroNum);
    LowerAll(c.AlarmChanged, c.AlarmLowMacroNumChanged, c.AlarmHighMacroNumChanged);

    // Message macros and DTMF memories, all elements whatever the options.
    Empty(c.MessageMacro);
    Lower(c.MessageMacroChanged);
    Empty(c.DTMF);
    Lower(c.DTMFChanged);
    EmptyAll(c.DTMFDur, c.DTMFDelay);
    LowerAll(c.DTMFDurChanged, c.DTMFDelayChanged);

    // Port switches and the tail messages.
    EmptyAll(c.TxEnable, c.RxEnable, c.FDup, c.PLAccess, c.DTMFEnable, c.DTMFNeedPL, c.DTMFMute,
             c.DTMFCovertone, c.MonMix, c.Kerchunk, c.SpeechOverride, c.SpeechIDOverride, c.CTCSSCT,
             c.CTCSSID, c.TailMessageNum, c.P1MessageNum, c.P2MessageNum, c.P3MessageNum,
             c.TailCounter, c.PLEncodePolarity, c.COSClose);
    LowerAll(c.TxEnableChanged, c.RxEnableChanged, c.FDupChanged, c.PLAccessChanged,
             c.DTMFEnableChanged, c.DTMFNeedPLChanged, c.DTMFMuteChanged, c.DTMFCovertoneChanged,
             c.MonMixChanged, c.KerchunkChanged, c.SpeechOverrideChanged,
             c.SpeechIDOverrideChanged, c.CTCSSCTChanged, c.CTCSSIDChanged,
             c.TailMessageNumChanged, c.TailMessagesChanged, c.TailCounterChanged,
             c.PLEncodePolarityChanged, c.COSCloseChanged);

    EmptyAll(c.RcvMacroActive, c.RcvMacroInactive);
    LowerAll(c.RcvMacroActiveChanged, c.RcvMacroInactiveChanged);

    ClearPendingCodes(c);
    c.FirmwareVersion.clear();
    c.DatSaved = true;
    c.DatLoaded = false;
}

}  // namespace qm740
