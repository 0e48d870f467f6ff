/*
 * Describes the controller's memory image as one table: which bytes hold which setting, how each
 * element is encoded and which Configuration text it fills. A row carries a small accessor
 * function instead of a fixed address, so code walking the table can write to a model it is handed
 * without knowing its members by name. The rows run in byte order without gaps, and that order
 * also matters for decoding, because identification lengths must be read before the
 * identifications that use them. The meter unit lookup at the end serves the one encoding that
 * needs its own table of codes.
 */
#include "download/EramMap.h"

#include <array>

namespace qm740 {
namespace {

// Each row names its member once; the macros make the accessor from it.
#define QM740_ARRAY_ACCESS(member) [](Configuration& c, std::size_t i) -> std::string& { return c.member[i]; }
// Takes an index and ignores it, so that single values and arrays share the one EramMember
// signature and a caller need not tell them apart. The lambda captures nothing, which is what lets
// it convert to the plain function pointer the row stores.
#define QM740_SINGLE_ACCESS(member) [](Configuration& c, std::size_t) -> std::string& { return c.member; }
// Expands to two initializers, the memberName text and the accessor, so it has to stand exactly
// where those two neighbouring fields stand in EramRow. The index reaches the member unchanged, so
// firstIndex plus the row's count must stay within what that member can hold.
#define ARRAY(member) #member, QM740_ARRAY_ACCESS(member)
// Also fills the memberName and member fields. A row using it should have a count of 1: with a
// higher count every element would land in the same string and the last one would win.
#define SINGLE(member) #member, QM740_SINGLE_ACCESS(member)
// Fills the same two fields with an empty name and a null accessor, so the accessor of such a row
// must not be called. It is paired here only with the IdLength and NotKept encodings, for which
// the decoder returns no text; a row with another encoding would produce a text that has nowhere
// to go.
#define NOT_KEPT "", nullptr

using E = EramEncoding;

// Ties a length row to the identification rows that depend on it: both name the same slot, and the
// element index picks the port within it. For example, the row at byte 3727 fills slot 5 for ports
// 1 to 3, and the row at byte 3821, whose firstIndex is 2, reads slot 5, port 2. An identification
// row left at the default slot 0 would make the bounds-checked lookup in EramDecodeState throw.
constexpr EramRow WithIdSlot(EramRow row, int slot) {
    row.idSlot = slot;
    // The row was taken by value, so this returns a changed copy. That allows the call to wrap a
    // braced row right inside the constant table.
    return row;
}
// Adds the further destinations for encodings that draw several texts from the same bytes. Their
// order is a contract with the decoder: its second text goes with the second accessor and its
// third with the third, so swapping the arguments would put values into the wrong members without
// any compile error.
constexpr EramRow WithMembers(EramRow row, EramMember second, EramMember third = nullptr) {
    row.second = second;
    // Stays null for the daylight-saving rows, which have two texts only; the scheduler day row is
    // the one that passes a third accessor.
    row.third = third;
    return row;
}
// Marks a row whose bytes exist only in the longer image. The rows marked this way start at byte
// 4054, which equals kEramMainBytes, and end at kEramExtendedBytes. A row beyond the main image
// without this mark would point past the end of the shorter one.
constexpr EramRow OnlyWithEEPROM(EramRow row) {
    row.eepromOnly = true;
    return row;
}

// Labels that several neighbouring rows share are named once here. They are text for messages; the
// position of a row comes from its numeric columns alone, so changing a label moves no data. With
// a shared label, a message identifies the whole block and not the single row in it.
constexpr std::string_view kMeters = "Meters (186-313)";
constexpr std::string_view kRcvMacros = "Rcv Macros (322 - 327)";
// Covers two rows of 3 ports with 15 bytes each: 2 x 45 = 90 bytes, from 328 up to and including
// 417.
constexpr std::string_view kCwId = "CW ID (328 - 417)";
// Covers three rows of 3 ports with 22 bytes each: 3 x 66 = 198 bytes, from 418 up to and
// including 615.
constexpr std::string_view kVoiceId = "Voice ID (418 - 615)";
// Covers sixteen rows of 10 two-byte values. The image stores one whole array after the other, not
// one tone after the other, so the values of courtesy tone 1 lie 20 bytes apart: P1Tone1 at 856,
// P1Tone2 at 876, and so on.
constexpr std::string_view kCourtesy = "Courtesy Tone(856 - 1175)";
// Shared by nine rows of one byte. They cannot be folded into three rows of three, because the
// image goes port by port while the model has one array per ID: the bytes for ID1Extras lie three
// apart.
constexpr std::string_view kIdExtras = "ID Extras (1974 - 1982)";
constexpr std::string_view kTailMessages = "Tail Messages (3539 - 3541)";

// Columns are first byte, element count, bytes per element, encoding, name with accessor, first
// index and label. Each row begins where the previous one ends: 11 + 3 x 1 = 14, the start of the
// next. Bytes without a model member still need a NotKept row to keep this chain whole. A member
// can be split over distant rows through firstIndex: GeneralTimer takes indexes 1 to 3 from byte
// 1553 and 4 to 6 from byte 1559, and DVRSeconds continues at index 65 from byte 3932. When a size
// or count changes, every later first byte has to move with it.
constexpr EramRow kRows[] = {
    // Access prefixes, port switches and timers, CW, identification lengths.
    {0, 1, 4, E::PreAccessPrefix, SINGLE(PreAccessPrefix), 1, "PreAccess Prefix (0-3)"},
    {4, 1, 6, E::DigitString, SINGLE(DTMFTestPrefix), 1, "TT Pad Test Prefix/DTMF Test Prefix (4-9)"},
    {10, 1, 1, E::SayHour, SINGLE(SayHour), 1, "Say Hour (10)"},
    {11, 3, 1, E::Byte, ARRAY(HangTime1), 1, "Hang Time (11, 12, 13)"},
    {14, 3, 1, E::Byte, ARRAY(HangTime2), 1, "Hang Time2 (14, 15, 16)"},
    {17, 3, 1, E::Byte, ARRAY(HangTime3), 1, "Hang Time3 (17, 18, 19)"},
    {20, 3, 1, E::Byte, ARRAY(IIDTime), 1, "IID Time (20, 21, 22)"},
    {23, 3, 1, E::Byte, ARRAY(PIDTime), 1, "PID Time (23, 24, 25)"},
    {26, 3, 1, E::Byte, ARRAY(TxEnable), 1, "TX Enable (26, 27, 28)"},
    {29, 3, 1, E::Byte, ARRAY(DTMFCovertone), 1, "DTMF Covertone (29, 30, 31)"},
    {32, 3, 2, E::SixteenBit, ARRAY(DTMFTime), 1, "Covertone Time (32 - 37)"},
    {38, 3, 1, E::Byte, ARRAY(Kerchunk), 1, "Kerchunk (38, 39, 40)"},
    {41, 3, 2, E::SixteenBit, ARRAY(KerchunkTime), 1, "Kerchunk Time (41 - 46)"},
    {47, 1, 1, E::Byte, SINGLE(DTMFMuteDigitSelect), 1, "DTMFMuteDigitSelect(47)"},
    {48, 3, 1, E::Byte, ARRAY(CTCSSID), 1, "PLID (48, 49, 50)"},
    {51, 3, 1, E::Byte, ARRAY(CTCSSCT), 1, "PLCT (51, 52, 53)"},
    {54, 1, 1, E::Byte, SINGLE(TimeoutLink), 1, "TimeoutLink (54)"},
    {55, 1, 2, E::SixteenBit, SINGLE(XmtDelay), 1, "SpeakDelay/XmtDelay (55, 56)"},
    {57, 3, 1, E::EmptyFor255, ARRAY(PLEncodePolarity), 1, "PLEncodePolarity (57, 58, 59)"},
    {60, 1, 7, E::DigitString, SINGLE(MacroSubset), 1, "Macro Subset (60-66)"},
    {67, 3, 1, E::Byte, ARRAY(COSClose), 1, "DTMF Evaluate COS/CTCSS (67, 68, 69)"},
    {70, 3, 1, E::Byte, ARRAY(DTMFEnable), 1, "DTMF Enable (70, 71, 672)"},
    {73, 3, 1, E::Byte, ARRAY(DTMFNeedPL), 1, "DTMF Need PL (73, 74, 75)"},
    {76, 3, 9, E::DigitString, ARRAY(CurrentPortUnlock), 1, "Current Port Unlock (76-102)"},
    {103, 3, 1, E::NumberZeroFor255, ARRAY(SpeechIDOverride), 1, "Speech ID Override (103, 104, 105)"},
    {106, 3, 2, E::SixteenBitBlankLed, ARRAY(CWTone1), 1, "CW Tone1 (106-111)"},
    {112, 3, 2, E::CwTone2, ARRAY(CWTone2), 1, "CW Tone2 (112-117)"},
    {118, 3, 1, E::Byte, ARRAY(CWSpeed), 1, "CW Speed (118-120)"},
    WithIdSlot({121, 3, 1, E::IdLength, NOT_KEPT, 1, "CW 1 Length (121-123)"}, 7),
    WithIdSlot({124, 3, 1, E::IdLength, NOT_KEPT, 1, "CW 2 Length (124-126)"}, 8),
    WithIdSlot({127, 3, 1, E::IdLength, NOT_KEPT, 1, "Voice ID1 Length (127-129)"}, 1),
    WithIdSlot({130, 3, 1, E::IdLength, NOT_KEPT, 1, "Voice ID2 Length (130-132)"}, 2),
    WithIdSlot({133, 3, 1, E::IdLength, NOT_KEPT, 1, "Voice ID3 Length (133-135)"}, 3),
    {136, 3, 1, E::Byte, ARRAY(PLAccess), 1, "PL Access (136, 137, 138)"},
    {139, 3, 1, E::Byte, ARRAY(MonMix), 1, "MonMix (139, 140, 141)"},
    {142, 3, 2, E::SixteenBit, ARRAY(AuxTime), 1, "Aux Time (142 - 147)"},
    {148, 3, 1, E::Byte, ARRAY(InActiveTime), 1, "Inactive Time (148, 149, 150)"},
    {151, 3, 1, E::Byte, ARRAY(SpeechOverride), 1, "Speech Override (151, 152, 153)"},
    {154, 3, 1, E::Byte, ARRAY(CTCSSTime), 1, "CTCSS Time (154 - 156)"},
    {157, 3, 1, E::Byte, ARRAY(FDup), 1, "Repeat/Non-Repeat (157, 158, 159)"},
    {160, 3, 2, E::SixteenBit, ARRAY(TimeOut), 1, "Time Out (160- 165)"},
    {166, 3, 1, E::Byte, ARRAY(DTMFMute), 1, "DTMF Mute (166, 167, 168)"},
    // Logic alarms, meters and meter alarms, receive macros.
    {169, 5, 1, E::Byte, ARRAY(Alarm), 1, "Logic Alarm Enabled (169 - 173)"},
    {174, 5, 1, E::Byte, ARRAY(AlarmLowMacroNum), 1, "Logic Alarm Macro Low (174 - 178)"},
    {179, 5, 1, E::Byte, ARRAY(AlarmHighMacroNum), 1, "Logic Alarm Macro High (179 - 183)"},
    {184, 1, 2, E::SixteenBit, SINGLE(Vref), 1, "VRef (184, 185)"},
    {186, 8, 2, E::MeterUnit, ARRAY(Meter), 1, kMeters},
    {202, 8, 2, E::MeterScale, ARRAY(RealLow), 1, kMeters},
    {218, 8, 2, E::MeterScale, ARRAY(MeterLow), 1, kMeters},
    {234, 8, 2, E::MeterScale, ARRAY(RealHigh), 1, kMeters},
    {250, 8, 2, E::MeterScale, ARRAY(MeterHigh), 1, kMeters},
    {266, 8, 1, E::ZeroFor255, ARRAY(MeterNum), 1, "Meter Alarms (272-281)"},
    {274, 8, 1, E::MeterAlarmType, ARRAY(MeterAlarmType), 1, "Meter Alarm Type (282-291)"},
    {282, 8, 4, E::MeterSetPoint, ARRAY(MeterSetPoint), 1, "Meter Alarm Setpoint (292-331)"},
    {314, 8, 1, E::ZeroFor255, ARRAY(MeterMacro), 1, "Meter Alarm Macro (310- 317)"},
    {322, 3, 1, E::ReceiveMacro, ARRAY(RcvMacroActive), 1, kRcvMacros},
    {325, 3, 1, E::ReceiveMacro, ARRAY(RcvMacroInactive), 1, kRcvMacros},
    // Identifications, with the lengths read above.
    WithIdSlot({328, 3, 15, E::CwIdentification, ARRAY(CWID1), 1, kCwId}, 7),
    WithIdSlot({373, 3, 15, E::CwIdentification, ARRAY(CWID2), 1, kCwId}, 8),
    WithIdSlot({418, 3, 22, E::VoiceIdentification, ARRAY(VoiceID1), 1, kVoiceId}, 1),
    WithIdSlot({484, 3, 22, E::VoiceIdentification, ARRAY(VoiceID2), 1, kVoiceId}, 2),
    WithIdSlot({550, 3, 22, E::VoiceIdentification, ARRAY(VoiceID3), 1, kVoiceId}, 3),
    // Scheduler setpoints.
    WithMembers({616, 40, 1, E::SchedulerDay, ARRAY(DOW), 1, "Sched DOW (616 - 655)"},
                QM740_ARRAY_ACCESS(Monthly), QM740_ARRAY_ACCESS(Week)),
    {656, 40, 1, E::Byte, ARRAY(MonthToRun), 1, "Sched Months (656 - 695)"},
    {696, 40, 1, E::SchedulerHour, ARRAY(Hours), 1, "Sched Hours (696 - 735)"},
    {736, 40, 1, E::SchedulerMinute, ARRAY(Minutes), 1, "Sched Minutes (736 - 775)"},
    {776, 40, 1, E::SchedulerMacro, ARRAY(MacroToRun), 1, "Sched Macro (776 - 815)"},
    {816, 40, 1, E::NotKept, NOT_KEPT, 1, "Sched Resume/Suspend (816 - 855)"},
    // Courtesy tones, array by array.
    {856, 10, 2, E::SixteenBit, ARRAY(P1Tone1), 1, kCourtesy},
    {876, 10, 2, E::SixteenBit, ARRAY(P1Tone2), 1, kCourtesy},
    {896, 10, 2, E::SixteenBit, ARRAY(P1Tone3), 1, kCourtesy},
    {916, 10, 2, E::SixteenBit, ARRAY(P1Tone4), 1, kCourtesy},
    {936, 10, 2, E::SixteenBit, ARRAY(P1Tone5), 1, kCourtesy},
    {956, 10, 2, E::SixteenBit, ARRAY(P1Tone6), 1, kCourtesy},
    {976, 10, 2, E::SixteenBit, ARRAY(P1Tone7), 1, kCourtesy},
    {996, 10, 2, E::SixteenBit, ARRAY(P1Tone8), 1, kCourtesy},
    {1016, 10, 2, E::SixteenBit, ARRAY(P1Delay1), 1, kCourtesy},
    {1036, 10, 2, E::SixteenBit, ARRAY(P1Delay2), 1, kCourtesy},
    {1056, 10, 2, E::SixteenBit, ARRAY(P1Delay3), 1, kCourtesy},
    {1076, 10, 2, E::SixteenBit, ARRAY(P1Delay4), 1, kCourtesy},
    {1096, 10, 2, E::SixteenBit, ARRAY(P1Dur1), 1, kCourtesy},
    {1116, 10, 2, E::SixteenBit, ARRAY(P1Dur2), 1, kCourtesy},
    {1136, 10, 2, E::SixteenBit, ARRAY(P1Dur3), 1, kCourtesy},
    {1156, 10, 2, E::SixteenBit, ARRAY(P1Dur4), 1, kCourtesy},
    // Remote base radio, DTMF regeneration of port 1 and DTMF timing, DTMF
    // memories, DVR tables.
    {1176, 1, 1, E::Byte, SINGLE(RadioType), 1, "Radio Type (1176)"},
    {1177, 1, 1, E::Byte, SINGLE(YaesuType), 1, "Yaesu Type (1177)"},
    {1178, 1, 1, E::Byte, SINGLE(FanTime), 1, "Fan Timeout (1178)"},
    {1179, 1, 7, E::DigitString, ARRAY(DTMFRegenPrefix), 1, "DTMF Regen Prefix 1 (1179 - 1185)"},
    {1186, 1, 1, E::Byte, SINGLE(TwentyFour), 1, "Clock 12/24 (1186)"},
    {1187, 1, 1, E::Byte, SINGLE(FanSelect), 1, "Fan Active Select (1187)"},
    {1188, 1, 1, E::EmptyFor255, SINGLE(DTMFDur), 1, "DTMF Duration (1188)"},
    {1189, 1, 1, E::Byte, SINGLE(DTMFDelay), 1, "DTMF PauseTime (1189)"},
    {1190, 20, 11, E::DtmfMemory, ARRAY(DTMF), 1, "DTMF Memories (1190 - 1409)"},
    {1410, 64, 1, E::Byte, ARRAY(DVRSeconds), 1, "DVR Seconds (1410 - 1473)"},
    {1474, 20, 1, E::Byte, ARRAY(DVRTracks), 1, "DVR Track (1474 - 1493)"},
    {1494, 20, 2, E::SixteenBitBlankLed, ARRAY(DVRRowsUsed), 1, "DVR Rows Used (1494 - 1533)"},
    {1534, 1, 1, E::ByteTrimmed, SINGLE(AllowTerminatorSpeech), 1, "Allow Speech w/ Terminator (1534)"},
    {1535, 10, 1, E::Byte, ARRAY(RadioMode), 1, "Radio Mode (1535 - 1544)"},
    // Inactivity macros, autopatch ports, general timers, message macros.
    {1545, 3, 2, E::SixteenBit, ARRAY(InActivityMacro), 1, "Port Inactivity Macro (1545 - 1550)"},
    {1551, 1, 1, E::Byte, SINGLE(EnablePatch), 1, "AP Allowed Port(s) (1551)"},
    {1552, 1, 1, E::Byte, SINGLE(PatchMute), 1, "AP Mute (1552)"},
    {1553, 3, 2, E::SixteenBit, ARRAY(GeneralTimer), 1, "General Timers (1553 - 1558)"},
    {1559, 3, 2, E::SixteenBit, ARRAY(GeneralTimer), 4, "General Timers4-6 (1559 - 1564)"},
    {1565, 3, 1, E::Byte, ARRAY(GeneralTimerMacro), 1, "General Timer Macro (1565 - 1567)"},
    {1568, 3, 1, E::Byte, ARRAY(GeneralTimerMacro), 4, "General Timer Macro4-6 (1568 - 1570)"},
    {1571, 1, 5, E::DigitString, SINGLE(PreProgramPrefix), 1, "PreProgram Prefix (1571 -1575)"},
    {1576, 40, 10, E::MessageMacro, ARRAY(MessageMacro), 1, "Message Macros (1576 - 1975)"},
    // ID extras, port by port.
    {1976, 1, 1, E::IdExtras, ARRAY(ID1Extras), 1, kIdExtras},
    {1977, 1, 1, E::IdExtras, ARRAY(ID2Extras), 1, kIdExtras},
    {1978, 1, 1, E::IdExtras, ARRAY(ID3Extras), 1, kIdExtras},
    {1979, 1, 1, E::IdExtras, ARRAY(ID1Extras), 2, kIdExtras},
    {1980, 1, 1, E::IdExtras, ARRAY(ID2Extras), 2, kIdExtras},
    {1981, 1, 1, E::IdExtras, ARRAY(ID3Extras), 2, kIdExtras},
    {1982, 1, 1, E::IdExtras, ARRAY(ID1Extras), 3, kIdExtras},
    {1983, 1, 1, E::IdExtras, ARRAY(ID2Extras), 3, kIdExtras},
    {1984, 1, 1, E::IdExtras, ARRAY(ID3Extras), 3, kIdExtras},
    // Macros 1-90, their codes and port permissions.
    {1985, 40, 16, E::MacroBody, ARRAY(Macro), 1, "Macros 1 - 40 (1983 - 2622)"},
    {2625, 40, 5, E::MacroCode, ARRAY(MacroCode), 1, "Macro 1-40 Code (2623 - 2822)"},
    {2825, 50, 7, E::MacroBody, ARRAY(ShortMacro), 1, "Macro 41-90 (2823 - 3172)"},
    {3175, 50, 5, E::MacroCode, ARRAY(ShortMacroCode), 1, "Short Macro 41-90 Code (3173- 3422)"},
    {3425, 90, 1, E::Byte, ARRAY(PortToAllow), 1, "Macro Port Allow (3423 - 3512)"},
    {3515, 3, 2, E::SixteenBit, ARRAY(IDSpeakTime), 1, "Speak Pending ID Time (3513 - 3518)"},
    {3521, 3, 1, E::Byte, ARRAY(SpeechEnable), 1, "Speech ID Enable (3519 - 3521)"},
    {3524, 1, 1, E::Byte, SINGLE(MacroSubsetEnable), 1, "Macro Subset Enable (3522)"},
    // Remote base prefix, access codes, clock, tail messages.
    {3525, 1, 6, E::RemoteBasePrefix, SINGLE(RemoteBasePrefix), 1, "Remote Base Prefix (3523 - 3528)"},
    {3531, 1, 5, E::DigitString, SINGLE(Lock), 1, "Lock Code (3529 - 3533)"},
    {3536, 1, 2, E::DigitString, SINGLE(Terminator), 1, "Terminator (3534 - 3535)"},
    {3538, 1, 2, E::SignedCorrection, SINGLE(ClockCorrection), 1, "Clock Correction (3538 - 3539)"},
    {3540, 1, 1, E::Byte, SINGLE(SayYear), 1, "Say Year(3538)"},
    {3541, 3, 1, E::Byte, ARRAY(P1MessageNum), 1, kTailMessages},
    {3544, 3, 1, E::Byte, ARRAY(P2MessageNum), 1, kTailMessages},
    {3547, 3, 1, E::Byte, ARRAY(P3MessageNum), 1, kTailMessages},
    {3550, 3, 1, E::Byte, ARRAY(TailMessageNum), 1, "Tail Timer (3548 - 3550)"},
    {3553, 3, 2, E::SixteenBit, ARRAY(AnnounceTime), 1, "Tail Messages (3551 - 3556)"},
    {3559, 3, 1, E::Byte, ARRAY(TailCounter), 1, "Tail Counter (3557 - 3559)"},
    // Remote base memories 1-10.
    {3562, 10, 8, E::RemoteFrequency, ARRAY(FreqString), 1, "RB Memories (3560 - 3639)"},
    {3642, 10, 1, E::Byte, ARRAY(CTCSS), 1, "CTCSSTone (3640 - 3649)"},
    {3652, 10, 1, E::Byte, ARRAY(CTCSSMode), 1, "CTCSSMode (3650 - 3659)"},
    // DTMF regeneration, autopatch prefixes and other switches.
    {3662, 1, 1, E::Byte, ARRAY(DTMFPort), 1, "DTMF Memory Port (3660)"},
    {3663, 1, 1, E::Byte, ARRAY(DTMFSpeech), 1, "DTMF Regen Message (3661)"},
    {3664, 1, 6, E::DigitString, SINGLE(APHangUpPrefix), 1, "AP Hangup Code (3662 - 3667)"},
    {3670, 1, 1, E::ByteTrimmed, SINGLE(DR1Select), 1, "DR1x Mode (3668)"},
    {3671, 3, 1, E::Byte, ARRAY(TOTReset), 1, "TOT Reset(3669 - 3671)"},
    {3674, 3, 1, E::Byte, ARRAY(KerchunkTimeout), 1, "Kerchunk Timeout(3672 - 3674)"},
    {3677, 1, 1, E::ByteTrimmed, SINGLE(WindDirectionSelect), 1, "Wind Direction Select (3675)"},
    {3678, 3, 1, E::ByteTrimmed, ARRAY(ConstantID), 1, "Constant ID (3676 - 3678)"},
    {3681, 3, 1, E::ByteTrimmed, ARRAY(IDStartSelect), 1, "ID Start COS/PTT (3679 - 3681)"},
    {3684, 3, 1, E::Byte, ARRAY(TOTResetTimer), 1, "TOT Reset Timer (3682 -3684)"},
    {3687, 1, 1, E::NotKept, NOT_KEPT, 1, "DSTFlag(3685)"},
    {3688, 1, 7, E::DigitString, ARRAY(DTMFRegenPrefix), 2, "DTMF Regen Prefix 2 (3686 - 3692)"},
    {3695, 1, 7, E::DigitString, ARRAY(DTMFRegenPrefix), 3, "DTMF Regen Prefix 3 (3693 - 3699)"},
    {3702, 1, 1, E::Byte, ARRAY(DTMFPort), 2, "DTMF Regen Port 2 (3700)'"},
    {3703, 1, 1, E::Byte, ARRAY(DTMFPort), 3, "DTMF Regen Port 3 (3701)'"},
    {3704, 1, 1, E::Byte, ARRAY(DTMFSpeech), 2, "DTMF Regen Speech 3 (3702)"},
    {3705, 1, 1, E::Byte, ARRAY(DTMFSpeech), 3, "DTMF Regen Speech 3 (3703)"},
    {3706, 1, 6, E::DigitString, SINGLE(APOffHookPrefix), 1, "AP Off Hook Prefix (3704 - 3709)"},
    {3712, 1, 6, E::DigitString, SINGLE(APAutoDialPrefix), 1, "AP AutoDial Prefix (3710 - 3715)"},
    {3718, 1, 6, E::DigitString, SINGLE(APTimerExtendPrefix), 1, "AP Timer Extend Prefix (3716 - 3721)"},
    // Pending voice IDs, with their lengths.
    WithIdSlot({3724, 3, 1, E::IdLength, NOT_KEPT, 1, "Pending Voice ID1 Length(3722 - 3724)"}, 4),
    WithIdSlot({3727, 3, 1, E::IdLength, NOT_KEPT, 1, "Pending Voice ID2 Length (3725 - 3727)"}, 5),
    WithIdSlot({3730, 3, 1, E::IdLength, NOT_KEPT, 1, "Pending Voice ID3 Length (3728 - 3730)"}, 6),
    WithIdSlot({3733, 1, 22, E::VoiceIdentification, ARRAY(PendingID1), 1, "Voice ID (3731 - 3752)"}, 4),
    WithIdSlot({3755, 1, 22, E::VoiceIdentification, ARRAY(PendingID1), 2, "Voice ID (3753 - 3774)"}, 4),
    WithIdSlot({3777, 1, 22, E::VoiceIdentification, ARRAY(PendingID1), 3, "Voice ID (3775 - 3796)"}, 4),
    WithIdSlot({3799, 1, 22, E::VoiceIdentification, ARRAY(PendingID2), 1, "Voice ID (3797 - 3818)"}, 5),
    WithIdSlot({3821, 1, 22, E::VoiceIdentification, ARRAY(PendingID2), 2, "Voice ID (3819 - 3840)"}, 5),
    WithIdSlot({3843, 1, 22, E::VoiceIdentification, ARRAY(PendingID2), 3, "Voice ID (3841 - 3862)"}, 5),
    WithIdSlot({3865, 1, 22, E::VoiceIdentification, ARRAY(PendingID3), 1, "Voice ID (3863- 3884)"}, 6),
    WithIdSlot({3887, 1, 22, E::VoiceIdentification, ARRAY(PendingID3), 2, "Voice ID (3885 - 3906)"}, 6),
    WithIdSlot({3909, 1, 22, E::VoiceIdentification, ARRAY(PendingID3), 3, "Voice ID (3907 - 3928)"}, 6),
    // DVR, transmit statistics, RSSI, macro permissions 91-105, daylight saving.
    {3931, 1, 1, E::ISDSelect, SINGLE(ISDSelect), 1, "ISD Type (3929)"},
    {3932, 64, 1, E::Byte, ARRAY(DVRSeconds), 65, "DVR Seconds High(3930 - 3993)"},
    {3996, 3, 4, E::TransmitTime, ARRAY(TXTotalTime), 1, "Total TX Uptime (3996)"},
    {4008, 3, 4, E::KeyUpCount, ARRAY(TXKeyupCount), 1, "Number of KeyUps (4006)"},
    {4020, 1, 1, E::Byte, SINGLE(TxKeySelect), 1, "TxKeySelect(4018)"},
    {4021, 3, 1, E::Byte, ARRAY(RSSILow), 1, "RSSILow(4019 - 4021)"},
    {4024, 3, 1, E::Byte, ARRAY(RSSIHigh), 1, "RSSIhigh(4022- 4024)"},
    {4027, 15, 1, E::Byte, ARRAY(PortToAllow), 91, "Macro Port Restrict 91-105(4024- 4039)"},
    WithMembers({4042, 1, 4, E::DstDate, SINGLE(DSTMonthStart), 1, "DST START (4042 - 4045)"},
                QM740_SINGLE_ACCESS(DSTWeekStart)),
    WithMembers({4046, 1, 4, E::DstDate, SINGLE(DSTMonthStop), 1, "DST STOP (4046 - 4049)"},
                QM740_SINGLE_ACCESS(DSTWeekStop)),
    {4050, 1, 1, E::Byte, SINGLE(DSTStartHour), 1, "DSTStartHour(4050)"},
    {4051, 1, 1, E::NotKept, NOT_KEPT, 1, "DSTStartHour(4050)"},
    {4052, 1, 1, E::ByteTrimmed, SINGLE(VoiceResponse), 1, "Voice Response (4051)"},
    {4053, 1, 1, E::Byte, SINGLE(DSTEndHour), 1, "DSTEndHour(4052)"},
    // The external EEPROM: macros 91-105 and their codes.
    OnlyWithEEPROM({4054, 44, 1, E::NotKept, NOT_KEPT, 1, "DSTEndHour(4052)"}),
    OnlyWithEEPROM({4098, 15, 21, E::MacroBody, ARRAY(ExtendedMacro), 1, "ExtendedMacros 91 - 105"}),
    OnlyWithEEPROM(
        {4413, 15, 5, E::MacroCode, ARRAY(ExtendedMacroCode), 1, "Extended Macro 91-105 Code (External)"}),
};

// Being constexpr, it can run while compiling, so an oversized row stops the build instead of
// showing up during a download. It looks at the element size only; the unbroken order of the rows
// and the matching of ID slots rest on the table itself.
constexpr bool EveryElementFitsTheDecoder() {
    for (const EramRow& row : kRows)
        if (row.size > kEramLargestElement) return false;
    // Reached when no row exceeds 22 bytes. The voice identifications use exactly that size, and
    // the extended macros come close with 21.
    return true;
}
// A row with larger elements needs kEramLargestElement raised in the header along with it,
// otherwise this line fails the build.
static_assert(EveryElementFitsTheDecoder());

#undef ARRAY
#undef SINGLE
#undef NOT_KEPT

}  // namespace

// Hands out a view of the constant table without copying it. The table has static storage, so the
// span and the text views inside the rows stay valid for the whole run. The external EEPROM rows
// are included whatever is fitted, so a caller has to look at eepromOnly before reading their
// bytes.
std::span<const EramRow> EramMap() { return kRows; }

// Searches the table from the front for an exact match, so 224 gives "1" and 227 gives "3". The
// codes follow no order, which rules out computing the text from the number.
std::string MeterUnitText(std::int64_t code) {
    struct Unit {
        // Wide enough for a combined 16-bit value, and compared as a whole: each code in the table
        // is below 256, so a value with a nonzero high byte finds no match.
        std::int64_t code;
        const char* text;
    };
    // The texts are the model's own unit numbers, "0" to "6", and not names to display. The array
    // length is part of the type, so a new unit means raising the 7 as well.
    static constexpr std::array<Unit, 7> kUnits = {
        {{0, "0"}, {224, "1"}, {62, "2"}, {227, "3"}, {101, "4"}, {150, "5"}, {176, "6"}}};
    for (const Unit& unit : kUnits)
        if (unit.code == code) return unit.text;
    // An unknown code is no error here. The decoder passes the empty string on as a real text, so
    // the member is meant to become empty, which differs from a missing text that leaves it as it
    // was.
    return {};
}

}  // namespace qm740
