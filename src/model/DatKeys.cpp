/*
 * Describes the keys of a dat file as constant tables: the section and name of each, how to reach
 * its value and changed flag in a Configuration, and any special rule for writing it. Keys that
 * are repeated the same number of times are gathered into groups, and kGroups fixes the order in
 * which a walk meets them. The section list and the lookup by name are derived from those groups,
 * so a key table that is not entered in kGroups is invisible to both. The tables hold no values
 * themselves; each accessor is handed the Configuration to work on.
 */
#include "model/DatKeys.h"

#include <algorithm>
#include <vector>

#include "model/OptionCounts.h"

namespace qm740 {
namespace {

// Each key names its member once; the macros make the accessors from it.
#define QM740_ARRAY(section, member, flag)                                                 \
    DatKey{section, #member, true,                                                         \
           [](Configuration& c, std::size_t i) -> std::string& { return c.member[i]; },   \
           [](Configuration& c, std::size_t i) -> bool& { return c.flag[i]; }}
// For values without a changed flag. The flag accessor is null, so code walking the tables must
// test it before calling it.
#define QM740_ARRAY_UNFLAGGED(section, member)                                             \
    DatKey{section, #member, true,                                                         \
           [](Configuration& c, std::size_t i) -> std::string& { return c.member[i]; },   \
           nullptr}
// The accessors take an index only to share one signature with the array keys; they ignore it, and
// the false makes DatKeyName leave the number off.
#define QM740_SINGLE(section, member, flag)                                                \
    DatKey{section, #member, false,                                                        \
           [](Configuration& c, std::size_t) -> std::string& { return c.member; },        \
           [](Configuration& c, std::size_t) -> bool& { return c.flag; }}
#define QM740_SINGLE_UNFLAGGED(section, member)                                            \
    DatKey{section, #member, false,                                                        \
           [](Configuration& c, std::size_t) -> std::string& { return c.member; }, nullptr}
// A value whose flag has the value's own name with "Changed" appended.
#define QM740_ARRAY_OWN(section, member) QM740_ARRAY(section, member, member##Changed)
// FanTime, for example, gives the key "FanTime", the value c.FanTime and the flag
// c.FanTimeChanged. Renaming a member therefore renames its key in the file, and existing files
// would no longer match.
#define QM740_SINGLE_OWN(section, member) QM740_SINGLE(section, member, member##Changed)

// Works on a copy and returns it, so it can wrap a macro's result inside a constant table. Keys
// not wrapped keep the rule a DatKey starts with.
constexpr DatKey WithRule(DatKey key, DatWriteRule rule) {
    key.rule = rule;
    return key;
}

// Section names as they stand in the file. The order here has no effect: DatSectionNames follows
// the order of first use in kGroups.
constexpr std::string_view kTimers = "Timers";
constexpr std::string_view kPortSwitches = "PortSwitches";
constexpr std::string_view kAlarms = "Alarms";
constexpr std::string_view kScheduler = "Scheduler";
constexpr std::string_view kAnalog = "Analog";
constexpr std::string_view kRemote = "Remote";
constexpr std::string_view kID = "ID";
constexpr std::string_view kIDExtras = "IDExtras";
constexpr std::string_view kUnlock = "Unlock";
constexpr std::string_view kAutopatch = "Autopatch";
constexpr std::string_view kMacros = "Macros";
constexpr std::string_view kMessageMacros = "MessageMacros";
constexpr std::string_view kCourtesy = "Courtesy";
constexpr std::string_view kDTMF = "DTMF";
constexpr std::string_view kDVR = "DVR";

// Tables are cut by how often their keys repeat, not by section, which is why two PortSwitches
// keys stand among the timers. One pass takes all the keys at one index, so HangTime1(2) to
// TailCounter(2) come before HangTime1(3).
constexpr DatKey kPortTimerKeys[] = {
    QM740_ARRAY_OWN(kTimers, HangTime1),       QM740_ARRAY_OWN(kTimers, HangTime2),
    QM740_ARRAY_OWN(kTimers, HangTime3),       QM740_ARRAY_OWN(kTimers, TimeOut),
    QM740_ARRAY_OWN(kTimers, TOTReset),        QM740_ARRAY_OWN(kTimers, TOTResetTimer),
    QM740_ARRAY_OWN(kTimers, IIDTime),         QM740_ARRAY_OWN(kTimers, PIDTime),
    QM740_ARRAY_OWN(kTimers, InActiveTime),    QM740_ARRAY_OWN(kTimers, InActivityMacro),
    QM740_ARRAY_OWN(kTimers, DTMFTime),        QM740_ARRAY_OWN(kTimers, CTCSSTime),
    QM740_ARRAY_OWN(kTimers, KerchunkTime),    QM740_ARRAY_OWN(kTimers, KerchunkTimeout),
    QM740_ARRAY_OWN(kTimers, IDSpeakTime),     QM740_ARRAY_OWN(kPortSwitches, TailMessageNum),
    QM740_ARRAY_OWN(kTimers, AnnounceTime),    QM740_ARRAY_OWN(kPortSwitches, TailCounter),
};
// The three numbers at one index share a flag: a change to P2MessageNum(1) also marks
// P1MessageNum(1) and P3MessageNum(1).
constexpr DatKey kTailMessageKeys[] = {
    WithRule(QM740_ARRAY(kPortSwitches, P1MessageNum, TailMessagesChanged), DatWriteRule::ZeroStoredAsNinety),
    WithRule(QM740_ARRAY(kPortSwitches, P2MessageNum, TailMessagesChanged), DatWriteRule::ZeroStoredAsNinety),
    WithRule(QM740_ARRAY(kPortSwitches, P3MessageNum, TailMessagesChanged), DatWriteRule::ZeroStoredAsNinety),
};
constexpr DatKey kAuxTimeKeys[] = {QM740_ARRAY_OWN(kTimers, AuxTime)};
// A timer and its macro share one flag, so neither can be marked as changed without the other.
constexpr DatKey kGeneralTimerKeys[] = {
    QM740_ARRAY(kAlarms, GeneralTimer, GeneralTimerChanged),
    QM740_ARRAY(kAlarms, GeneralTimerMacro, GeneralTimerChanged),
};
constexpr DatKey kControllerTimerKeys[] = {
    QM740_SINGLE_OWN(kTimers, FanTime), QM740_SINGLE_OWN(kTimers, FanSelect),
    QM740_SINGLE_OWN(kTimers, XmtDelay), QM740_SINGLE_OWN(kTimers, TimeoutLink),
};
// Alarm is kept in PortSwitches, away from the two macro numbers, yet is indexed by the same
// alarm. Each of the three has its own flag.
constexpr DatKey kLogicAlarmKeys[] = {
    QM740_ARRAY_OWN(kAlarms, AlarmLowMacroNum),
    QM740_ARRAY_OWN(kAlarms, AlarmHighMacroNum),
    QM740_ARRAY_OWN(kPortSwitches, Alarm),
};
// All seven keys of a setpoint share SetpointChanged at its index, so a new Minutes(5) marks the
// whole of setpoint 5. Only the hour needs a write rule.
constexpr DatKey kSetpointKeys[] = {
    QM740_ARRAY(kScheduler, DOW, SetpointChanged),
    QM740_ARRAY(kScheduler, MonthToRun, SetpointChanged),
    QM740_ARRAY(kScheduler, Monthly, SetpointChanged),
    QM740_ARRAY(kScheduler, Week, SetpointChanged),
    WithRule(QM740_ARRAY(kScheduler, Hours, SetpointChanged), DatWriteRule::HourNinetyNineAsZeroA),
    QM740_ARRAY(kScheduler, Minutes, SetpointChanged),
    QM740_ARRAY(kScheduler, MacroToRun, SetpointChanged),
};
// The six daylight-saving values stand or fall together under the single DSTChanged; the other
// clock options are flagged one by one.
constexpr DatKey kClockKeys[] = {
    QM740_SINGLE(kScheduler, DSTMonthStart, DSTChanged),
    QM740_SINGLE(kScheduler, DSTMonthStop, DSTChanged),
    QM740_SINGLE(kScheduler, DSTWeekStart, DSTChanged),
    QM740_SINGLE(kScheduler, DSTWeekStop, DSTChanged),
    QM740_SINGLE(kScheduler, DSTStartHour, DSTChanged),
    QM740_SINGLE(kScheduler, DSTEndHour, DSTChanged),
    QM740_SINGLE_OWN(kScheduler, TwentyFour),
    QM740_SINGLE_OWN(kScheduler, SayHour),
    QM740_SINGLE_OWN(kScheduler, SayYear),
    QM740_SINGLE_OWN(kScheduler, ClockCorrection),
};
// One flag covers the five values of a meter, so a changed limit also marks the meter's type and
// its other limits.
constexpr DatKey kMeterKeys[] = {
    QM740_ARRAY(kAnalog, Meter, MeterChanged),    QM740_ARRAY(kAnalog, RealLow, MeterChanged),
    QM740_ARRAY(kAnalog, MeterLow, MeterChanged), QM740_ARRAY(kAnalog, RealHigh, MeterChanged),
    QM740_ARRAY(kAnalog, MeterHigh, MeterChanged),
};
// The meter flags' last element belongs to the reference voltage.
constexpr DatKey kVrefKeys[] = {QM740_SINGLE(kAnalog, Vref, MeterChanged[kMeterCount + 1])};
constexpr DatKey kMeterAlarmKeys[] = {
    QM740_ARRAY(kAnalog, MeterAlarmType, MeterAlarmChanged),
    QM740_ARRAY(kAnalog, MeterNum, MeterAlarmChanged),
    QM740_ARRAY(kAnalog, MeterSetPoint, MeterAlarmChanged),
    QM740_ARRAY(kAnalog, MeterMacro, MeterAlarmChanged),
};
// YaesuType has no flag of its own: changing it raises RadioTypeChanged, as changing the radio
// type does.
constexpr DatKey kRadioKeys[] = {
    QM740_SINGLE(kRemote, RadioType, RadioTypeChanged),
    QM740_SINGLE(kRemote, YaesuType, RadioTypeChanged),
    QM740_SINGLE_OWN(kRemote, RemoteBasePrefix),
};
constexpr DatKey kRemoteMemoryKeys[] = {
    QM740_ARRAY(kRemote, FreqString, RemoteMemoryChanged),
    QM740_ARRAY(kRemote, CTCSS, RemoteMemoryChanged),
    QM740_ARRAY(kRemote, CTCSSMode, RemoteMemoryChanged),
    QM740_ARRAY(kRemote, RadioMode, RemoteMemoryChanged),
};
constexpr DatKey kIdentificationKeys[] = {
    QM740_ARRAY_OWN(kID, VoiceID1),     QM740_ARRAY_OWN(kID, VoiceID2),
    QM740_ARRAY_OWN(kID, VoiceID3),     QM740_ARRAY_OWN(kID, PendingID1),
    QM740_ARRAY_OWN(kID, PendingID2),   QM740_ARRAY_OWN(kID, PendingID3),
    QM740_ARRAY_OWN(kID, CWID1),        QM740_ARRAY_OWN(kID, CWID2),
    QM740_ARRAY_OWN(kID, CWSpeed),      QM740_ARRAY_OWN(kID, CWTone1),
    QM740_ARRAY_OWN(kID, CWTone2),      QM740_ARRAY_OWN(kID, SpeechEnable),
    QM740_ARRAY_OWN(kID, ConstantID),   QM740_ARRAY_OWN(kIDExtras, ID1Extras),
    QM740_ARRAY_OWN(kIDExtras, ID2Extras), QM740_ARRAY_OWN(kIDExtras, ID3Extras),
};
// Kept in the Unlock section beside the access codes, but walked as a group of its own. The three
// values at an index share one flag.
constexpr DatKey kDTMFRegenKeys[] = {
    QM740_ARRAY(kUnlock, DTMFRegenPrefix, DTMFRegenChanged),
    QM740_ARRAY(kUnlock, DTMFPort, DTMFRegenChanged),
    QM740_ARRAY(kUnlock, DTMFSpeech, DTMFRegenChanged),
};
constexpr DatKey kAutopatchPrefixKeys[] = {
    QM740_SINGLE_OWN(kAutopatch, APHangUpPrefix),      QM740_SINGLE_OWN(kAutopatch, APOffHookPrefix),
    QM740_SINGLE_OWN(kAutopatch, APAutoDialPrefix),    QM740_SINGLE_OWN(kAutopatch, APTimerExtendPrefix),
    QM740_SINGLE_OWN(kAutopatch, AnswerCode),
};
constexpr DatKey kAutoDialKeys[] = {QM740_ARRAY_OWN(kAutopatch, AutoDial)};
constexpr DatKey kTollRestrictKeys[] = {QM740_ARRAY_OWN(kAutopatch, TollRestrict)};
constexpr DatKey kAutopatchKeys[] = {
    QM740_SINGLE_OWN(kAutopatch, RingNumber), QM740_SINGLE_OWN(kAutopatch, APTimeOut),
    QM740_SINGLE_OWN(kAutopatch, EnablePatch), QM740_SINGLE_OWN(kAutopatch, PatchMute),
};
// Each special code has a section of its own (the macro subset has two keys).
constexpr DatKey kSpecialCodeKeys[] = {
    QM740_SINGLE_OWN("PadTest", DTMFTestPrefix),
    QM740_SINGLE_OWN("PreAccess", PreAccessPrefix),
    QM740_SINGLE_OWN("PreProgram", PreProgramPrefix),
    QM740_SINGLE_OWN("MacroSubset", MacroSubset),
    QM740_SINGLE_OWN("MacroSubset", MacroSubsetEnable),
    QM740_SINGLE_OWN("DTMFMuteDigitSelect", DTMFMuteDigitSelect),
    QM740_SINGLE_OWN("WindDirectionSelect", WindDirectionSelect),
    QM740_SINGLE_OWN("ISDSelect", ISDSelect),
    QM740_SINGLE_OWN("DR1Select", DR1Select),
    QM740_SINGLE_OWN("VoiceResponse", VoiceResponse),
};
constexpr DatKey kMacroKeys[] = {QM740_ARRAY_OWN(kMacros, Macro), QM740_ARRAY_OWN(kMacros, MacroCode)};
constexpr DatKey kShortMacroKeys[] = {
    QM740_ARRAY_OWN(kMacros, ShortMacro), QM740_ARRAY_OWN(kMacros, ShortMacroCode)};
constexpr DatKey kExtendedMacroKeys[] = {
    QM740_ARRAY_OWN(kMacros, ExtendedMacro), QM740_ARRAY_OWN(kMacros, ExtendedMacroCode)};
// Indexed by the overall macro number, which runs on through the normal, short and extended
// macros, whereas each of the three macro tables above counts from 1. IsEEPROMOnlyKey relies on
// this numbering.
constexpr DatKey kPortToAllowKeys[] = {QM740_ARRAY_OWN(kMacros, PortToAllow)};
constexpr DatKey kMessageMacroKeys[] = {
    WithRule(QM740_ARRAY_OWN(kMessageMacros, MessageMacro), DatWriteRule::EmptyStoredAsNoneStored)};
constexpr DatKey kReceiverMacroKeys[] = {
    QM740_ARRAY_OWN(kMacros, RcvMacroActive), QM740_ARRAY_OWN(kMacros, RcvMacroInactive)};
// Segment k of a courtesy tone is delay k, duration k and tones 2k-1 and 2k.
constexpr DatKey kCourtesyKeys[] = {
    QM740_ARRAY(kCourtesy, P1Delay1, CTSegment1Changed), QM740_ARRAY(kCourtesy, P1Delay2, CTSegment2Changed),
    QM740_ARRAY(kCourtesy, P1Delay3, CTSegment3Changed), QM740_ARRAY(kCourtesy, P1Delay4, CTSegment4Changed),
    QM740_ARRAY(kCourtesy, P1Dur1, CTSegment1Changed),   QM740_ARRAY(kCourtesy, P1Dur2, CTSegment2Changed),
    QM740_ARRAY(kCourtesy, P1Dur3, CTSegment3Changed),   QM740_ARRAY(kCourtesy, P1Dur4, CTSegment4Changed),
    QM740_ARRAY(kCourtesy, P1Tone1, CTSegment1Changed),  QM740_ARRAY(kCourtesy, P1Tone2, CTSegment1Changed),
    QM740_ARRAY(kCourtesy, P1Tone3, CTSegment2Changed),  QM740_ARRAY(kCourtesy, P1Tone4, CTSegment2Changed),
    QM740_ARRAY(kCourtesy, P1Tone5, CTSegment3Changed),  QM740_ARRAY(kCourtesy, P1Tone6, CTSegment3Changed),
    QM740_ARRAY(kCourtesy, P1Tone7, CTSegment4Changed),  QM740_ARRAY(kCourtesy, P1Tone8, CTSegment4Changed),
};
constexpr DatKey kDTMFMemoryKeys[] = {QM740_ARRAY_OWN(kDTMF, DTMF)};
constexpr DatKey kDTMFTimingKeys[] = {QM740_SINGLE_OWN(kDTMF, DTMFDur), QM740_SINGLE_OWN(kDTMF, DTMFDelay)};
// Every switch has its own flag except the two RSSI thresholds, which share RSSIChanged at their
// index.
constexpr DatKey kPortSwitchKeys[] = {
    QM740_ARRAY_OWN(kPortSwitches, TxEnable),         QM740_ARRAY_OWN(kPortSwitches, RxEnable),
    QM740_ARRAY_OWN(kPortSwitches, FDup),             QM740_ARRAY_OWN(kPortSwitches, SpeechOverride),
    QM740_ARRAY_OWN(kPortSwitches, SpeechIDOverride), QM740_ARRAY_OWN(kPortSwitches, PLAccess),
    QM740_ARRAY_OWN(kPortSwitches, DTMFEnable),       QM740_ARRAY_OWN(kPortSwitches, DTMFNeedPL),
    QM740_ARRAY_OWN(kPortSwitches, DTMFMute),         QM740_ARRAY_OWN(kPortSwitches, DTMFCovertone),
    QM740_ARRAY_OWN(kPortSwitches, MonMix),           QM740_ARRAY_OWN(kPortSwitches, Kerchunk),
    QM740_ARRAY_OWN(kPortSwitches, CTCSSID),          QM740_ARRAY_OWN(kPortSwitches, CTCSSCT),
    QM740_ARRAY_OWN(kPortSwitches, PLEncodePolarity), QM740_ARRAY_OWN(kPortSwitches, COSClose),
    QM740_ARRAY_OWN(kPortSwitches, IDStartSelect),
    QM740_ARRAY(kPortSwitches, RSSILow, RSSIChanged), QM740_ARRAY(kPortSwitches, RSSIHigh, RSSIChanged),
};
constexpr DatKey kControllerSwitchKeys[] = {
    QM740_SINGLE_OWN(kPortSwitches, AllowTerminatorSpeech), QM740_SINGLE_OWN(kPortSwitches, TxKeySelect)};
// The DVR values are split into three tables because seconds are counted by row and the other two
// by track. Tracks and rows used also have separate loops, so all of DVRTracks comes before the
// first DVRRowsUsed.
constexpr DatKey kDVRSecondsKeys[] = {QM740_ARRAY_UNFLAGGED(kDVR, DVRSeconds)};
constexpr DatKey kDVRTracksKeys[] = {QM740_ARRAY_UNFLAGGED(kDVR, DVRTracks)};
constexpr DatKey kDVRRowsUsedKeys[] = {QM740_ARRAY_UNFLAGGED(kDVR, DVRRowsUsed)};
// A new access code saved for later stays in the file until a send or a
// record makes it current: the next complete upload sends it from there.
constexpr DatKey kPortUnlockKeys[] = {
    QM740_ARRAY_UNFLAGGED(kUnlock, CurrentPortUnlock),
    QM740_ARRAY_OWN(kUnlock, NewPortUnlock),
};
// Only the new codes carry flags, since a current code is never itself waiting to be sent. The
// names must stay equal to those AccessCodeStore builds, which writes the same keys one at a time.
constexpr DatKey kLockKeys[] = {
    QM740_SINGLE_UNFLAGGED(kUnlock, Lock),
    QM740_SINGLE_OWN(kUnlock, NewLock),
    QM740_SINGLE_UNFLAGGED(kUnlock, Terminator),
    QM740_SINGLE_OWN(kUnlock, NewTerminator),
};

#undef QM740_ARRAY
#undef QM740_ARRAY_UNFLAGGED
#undef QM740_SINGLE
#undef QM740_SINGLE_UNFLAGGED
#undef QM740_ARRAY_OWN
#undef QM740_SINGLE_OWN

// For a count that is the same in every configuration; the null function tells a walker to use the
// number.
constexpr DatKeyGroup Loop(std::size_t count, bool yieldEachPass, std::span<const DatKey> keys) {
    return DatKeyGroup{count, nullptr, yieldEachPass, keys};
}
// For a count that depends on the controller's options. The 0 is not the real count: when the
// function is set, it must be called with the configuration at hand, and again after an option
// changes.
constexpr DatKeyGroup OptionLoop(std::size_t (*countOf)(const Configuration&), bool yieldEachPass,
                                 std::span<const DatKey> keys) {
    return DatKeyGroup{0, countOf, yieldEachPass, keys};
}
// One pass, without a yield. The index of that pass reaches accessors that ignore it.
constexpr DatKeyGroup Singles(std::span<const DatKey> keys) { return DatKeyGroup{1, nullptr, false, keys}; }

constexpr bool kYield = true;
constexpr bool kNoYield = false;

// The order matters beyond the walk itself: it also sets the order of DatSectionNames and which
// key FindDatKey meets first. A group gives only a number of passes, while the model's indexes
// start at 1, so a walk runs from 1 up to and including the count.
constexpr DatKeyGroup kGroups[] = {
    Loop(kPortCount, kYield, kPortTimerKeys),
    Loop(kPortCount, kNoYield, kTailMessageKeys),
    Loop(kPortCount, kYield, kAuxTimeKeys),
    Loop(kGeneralTimerCount, kNoYield, kGeneralTimerKeys),
    Singles(kControllerTimerKeys),
    Loop(kLogicAlarmCount, kYield, kLogicAlarmKeys),
    Loop(kSetpointCount, kYield, kSetpointKeys),
    Singles(kClockKeys),
    Loop(kMeterCount, kYield, kMeterKeys),
    Singles(kVrefKeys),
    Loop(kMeterAlarmCount, kNoYield, kMeterAlarmKeys),
    Singles(kRadioKeys),
    OptionLoop(RemoteMemoryCount, kNoYield, kRemoteMemoryKeys),
    Loop(kPortCount, kYield, kIdentificationKeys),
    Loop(kPortCount, kNoYield, kDTMFRegenKeys),
    Singles(kAutopatchPrefixKeys),
    Loop(kAutoDialCount, kNoYield, kAutoDialKeys),
    Loop(kTollRestrictCount, kNoYield, kTollRestrictKeys),
    Singles(kAutopatchKeys),
    Singles(kSpecialCodeKeys),
    Loop(kMacroCount, kYield, kMacroKeys),
    Loop(kShortMacroCount, kYield, kShortMacroKeys),
    Loop(kExtendedMacroCount, kYield, kExtendedMacroKeys),
    Loop(kMacroNumberMax, kNoYield, kPortToAllowKeys),
    OptionLoop(MessageMacroCount, kYield, kMessageMacroKeys),
    Loop(kPortCount, kNoYield, kReceiverMacroKeys),
    Loop(kCourtesyToneCount, kYield, kCourtesyKeys),
    OptionLoop(DTMFMemoryCount, kYield, kDTMFMemoryKeys),
    Singles(kDTMFTimingKeys),
    Loop(kPortCount, kYield, kPortSwitchKeys),
    Singles(kControllerSwitchKeys),
    OptionLoop(DVRRowCount, kNoYield, kDVRSecondsKeys),
    Loop(kDVRTrackCount, kNoYield, kDVRTracksKeys),
    Loop(kDVRTrackCount, kNoYield, kDVRRowsUsedKeys),
    // The access codes last.
    Loop(kPortCount, kNoYield, kPortUnlockKeys),
    Singles(kLockKeys),
};

}  // namespace

// The span views a constant table that lives as long as the program, so callers may keep it and
// own nothing.
std::span<const DatKeyGroup> DatKeyGroups() { return kGroups; }

std::span<const std::string_view> DatSectionNames() {
    // Built on the first call and shared by all later ones. The views stay valid because they
    // point at string constants.
    static const std::vector<std::string_view> names = [] {
        // Entered by hand, because the loops below add only sections that a key names.
        // WhyNotADatFile thus accepts a file holding just this section.
        std::vector<std::string_view> found{kDatVersionSection};
        for (const DatKeyGroup& group : kGroups)
            for (const DatKey& key : group.keys)
                if (std::find(found.begin(), found.end(), key.section) == found.end()) found.push_back(key.section);
        return found;
    }();
    return names;
}

bool IsEEPROMOnlyKey(const DatKey& key, std::size_t index) {
    // These arrays hold only extended macros, so the index does not matter.
    if (key.name == "ExtendedMacro" || key.name == "ExtendedMacroCode") return true;
    // PortToAllow is shared by all macros, so here the index decides. With the extended macros
    // numbered from 91, PortToAllow(90) is kept for every controller and PortToAllow(91) needs the
    // EEPROM.
    return key.name == "PortToAllow" && index > kMacroCount + kShortMacroCount;
}

// Takes the bare name, in exact case and without an index: "HangTime1" is found, "HangTime1(2)" is
// not. The result points into the constant tables and must not be freed; it is null for an unknown
// name.
const DatKey* FindDatKey(std::string_view name) {
    for (const DatKeyGroup& group : kGroups)
        for (const DatKey& key : group.keys)
            if (key.name == name) return &key;
    return nullptr;
}

std::string DatKeyName(std::string_view name) { return std::string(name); }

// Index 2 of HangTime1 becomes "HangTime1(2)", with no spaces or leading zeros. The file is
// searched by this exact text, so readers and writers should all build names here.
std::string DatKeyName(std::string_view name, std::size_t index) {
    std::string key(name);
    key += '(';
    key += std::to_string(index);
    key += ')';
    return key;
}

// Lets a walk pass its index for every key alike: on pass 1, FanTime stays "FanTime" while AuxTime
// becomes "AuxTime(1)".
std::string DatKeyName(const DatKey& key, std::size_t index) {
    return key.indexed ? DatKeyName(key.name, index) : DatKeyName(key.name);
}

}  // namespace qm740
