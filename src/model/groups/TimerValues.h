#pragma once
#include "model/groups/ModelArrays.h"

namespace qm740 {

// Port timers, controller timers, tail messages, general timers, logic
// alarms, and the transmit statistics last read from the controller.
struct TimerValues {
    // Per port.
    PortTexts HangTime1, HangTime2, HangTime3, TimeOut, TOTReset, TOTResetTimer, IIDTime, PIDTime,
        InActiveTime, InActivityMacro, DTMFTime, CTCSSTime, KerchunkTime, KerchunkTimeout,
        IDSpeakTime, AnnounceTime, AuxTime;
    PortFlags HangTime1Changed, HangTime2Changed, HangTime3Changed, TimeOutChanged, TOTResetChanged,
        TOTResetTimerChanged, IIDTimeChanged, PIDTimeChanged, InActiveTimeChanged,
        InActivityMacroChanged, DTMFTimeChanged, CTCSSTimeChanged, KerchunkTimeChanged,
        KerchunkTimeoutChanged, IDSpeakTimeChanged, AnnounceTimeChanged, AuxTimeChanged;

    // Controller as a whole.
    std::string FanTime, FanSelect, XmtDelay, TimeoutLink;
    bool FanTimeChanged = false, FanSelectChanged = false, XmtDelayChanged = false,
         TimeoutLinkChanged = false;

    // Tail messages, per port. TailMessagesChanged(n) covers P1MessageNum(n)
    // to P3MessageNum(n).
    PortTexts TailMessageNum, P1MessageNum, P2MessageNum, P3MessageNum, TailCounter;
    PortFlags TailMessageNumChanged, TailMessagesChanged, TailCounterChanged;

    // GeneralTimerChanged(n) covers both values of timer n.
    TextArray<kGeneralTimerCount> GeneralTimer, GeneralTimerMacro;
    FlagArray<kGeneralTimerCount> GeneralTimerChanged;

    TextArray<kLogicAlarmCount> Alarm, AlarmLowMacroNum, AlarmHighMacroNum;
    FlagArray<kLogicAlarmCount> AlarmChanged, AlarmLowMacroNumChanged, AlarmHighMacroNumChanged;

    // Shown by the timers editor; never part of the dat file, and a reload
    // keeps them.
    PortTexts TXKeyupCount, TXTotalTime;

    friend bool operator==(const TimerValues&, const TimerValues&) = default;
};

}  // namespace qm740
