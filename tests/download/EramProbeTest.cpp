/*
 * Writes chosen bytes into an otherwise uniform controller image, decodes it with DecodeEram and
 * compares the member texts with literal expectations. A row travels from Probes to RunProbes,
 * which builds the image and a new Configuration, and then to MemberText, which looks up the named
 * member after decoding. The whole table runs twice, over a background of 0 and over one of 255,
 * so a row must itself place the bytes its expected text depends on. Describe puts those bytes
 * into the failure messages.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "download/LoadEram.h"
#include "model/DatKeys.h"
#include "support/EramEncoder.h"

namespace qm740 {
namespace {

// Bytes placed by hand at the addresses the controller uses, and what the
// model must hold afterwards. Written from the controller's memory layout,
// not from the decoder's map, so a mistake made the same way in the map and
// in the test encoder still shows here.
struct Place {
    // Counts from 0 at the start of the image and must stay below its size, 4054 or 4488 bytes.
    // For an array it is the start plus the stride times the index less one: DTMFTime(1) is at 32,
    // and with two bytes an element DTMFTime(3) is at 32 + 2 * 2 = 36.
    std::size_t address;
    // Values from 0 to 255 for consecutive addresses; a larger number would lose its high bits in
    // the cast to a byte. Words go in low byte first, so {44, 1} reads as 44 + 1 * 256 = 300.
    std::vector<int> bytes;
};
struct Expect {
    // The index in parentheses starts at 1. A member that is not an array is written without it.
    std::string member;  // "DTMFTime(1)", "Lock"
    // Compared character by character, so zeros and blanks in front count: Hours(1) from byte 7
    // must be "07", and DVRRowsUsed(1) from {200, 0} must be " 200".
    std::string text;
};
struct Probe {
    // Several places are needed where one value governs another. CWID1(1) takes its length from
    // 121 and its codes from 328, so a length of 3 and the codes {1, 2, 21} give "1 2 A"; with
    // length 0 the same member is empty whatever codes follow.
    std::vector<Place> places;
    // One byte can feed several members: 31 at 616 must give DOW(1) "1", Monthly(1) "1" and
    // Week(1) "3". A second expectation can also show where a field stops, as the one for Macro(2)
    // does.
    std::vector<Expect> expects;
    // Chooses both the image size and the flag given to DecodeEram, and the flag changes how some
    // bytes are read: 91 at 322 gives "91" with the EEPROM and "90" without it. It stands last and
    // has a default, so that rows for the main image can leave it out.
    bool eeprom = false;
};

// Builds a run of equal bytes with an optional tail, to fill a field up to its end. Repeat(1, 15,
// {255, 7, 0}) gives 18 bytes from 1985 on: the 255 falls on 2000, the last of the 16 bytes of
// Macro(1), and the 7 on 2001, where Macro(2) begins.
std::vector<int> Repeat(int value, std::size_t count, std::vector<int> then = {}) {
    // The parentheses ask for count copies of value; braces would be taken as a list of elements.
    std::vector<int> bytes(count, value);
    bytes.insert(bytes.end(), then.begin(), then.end());
    return bytes;
}

// Where a text ends at a zero, the row must place that zero: {49, 50, 0} at 1190 gives "1 2" over
// both backgrounds, while without it the decoder would run on into nine background bytes. A row
// that fills its field needs none. CurrentPortUnlock(1) has nine bytes at 76, and the digits 1 to
// 9 placed there give "12345678", since the last byte is not part of the text.
const std::vector<Probe>& Probes() {
    // Static, because the returned reference must outlive the call. Some encodings to know before
    // editing a row: the float 100 is {0, 0, 200, 66} and gives "10000" in MeterSetPoint, which
    // counts hundredths, but "100" in TXTotalTime, where 2.5 and 3.5 become "2" and "4" because
    // ties go to the even number. In MacroCode the low half of a byte comes first, so 121, which
    // is 0x79, gives "97", and 203, which is 0xCB, gives "*#". ClockCorrection is signed: {251,
    // 255} is -5 and is written "A5".
    static const std::vector<Probe> probes = {
        {{{0, {0}}}, {{"PreAccessPrefix", "0"}}},
        {{{0, {49, 50, 51, 52}}}, {{"PreAccessPrefix", "123"}}},
        {{{4, {66, 49, 0}}}, {{"DTMFTestPrefix", "B1"}}},
        {{{4, {0}}}, {{"DTMFTestPrefix", ""}}},
        {{{10, {1}}}, {{"SayHour", "1"}}},
        {{{10, {7}}}, {{"SayHour", "0"}}},
        {{{11, {45}}}, {{"HangTime1(1)", "45"}}},
        {{{13, {12}}}, {{"HangTime1(3)", "12"}}},
        {{{19, {9}}}, {{"HangTime3(3)", "9"}}},
        {{{32, {30, 0}}}, {{"DTMFTime(1)", "30"}}},
        {{{32, {44, 1}}}, {{"DTMFTime(1)", "300"}}},
        {{{36, {44, 1}}}, {{"DTMFTime(3)", "300"}}},
        {{{45, {1, 2}}}, {{"KerchunkTime(3)", "513"}}},
        {{{47, {2}}}, {{"DTMFMuteDigitSelect", "2"}}},
        {{{55, {176, 4}}}, {{"XmtDelay", "1200"}}},
        {{{57, {255}}}, {{"PLEncodePolarity(1)", ""}}},
        {{{59, {1}}}, {{"PLEncodePolarity(3)", "1"}}},
        {{{60, {48, 48, 49, 49, 48, 53, 0}}}, {{"MacroSubset", "001105"}}},
        {{{72, {1}}}, {{"DTMFEnable(3)", "1"}}},
        {{{76, {49, 50, 51, 52, 53, 54, 55, 56, 57}}}, {{"CurrentPortUnlock(1)", "12345678"}}},
        {{{94, {65, 0}}}, {{"CurrentPortUnlock(3)", "A"}}},
        {{{103, {255}}}, {{"SpeechIDOverride(1)", "0"}}},
        {{{105, {1}}}, {{"SpeechIDOverride(3)", "1"}}},
        {{{106, {255, 255}}}, {{"CWTone1(1)", " 65535"}}},
        {{{112, {0, 0}}}, {{"CWTone2(1)", "0000"}}},
        {{{112, {244, 1}}}, {{"CWTone2(1)", " 500"}}},
        {{{116, {244, 1}}}, {{"CWTone2(3)", " 500"}}},
        {{{120, {25}}}, {{"CWSpeed(3)", "25"}}},
        {{{136, {1}}}, {{"PLAccess(1)", "1"}}},
        {{{146, {16, 39}}}, {{"AuxTime(3)", "10000"}}},
        {{{168, {1}}}, {{"DTMFMute(3)", "1"}}},
        {{{173, {1}}}, {{"Alarm(5)", "1"}}},
        {{{183, {77}}}, {{"AlarmHighMacroNum(5)", "77"}}},
        {{{184, {232, 3}}}, {{"Vref", "1000"}}},
        {{{186, {224, 0}}}, {{"Meter(1)", "1"}}},
        {{{186, {176, 0}}}, {{"Meter(1)", "6"}}},
        {{{186, {7, 0}}}, {{"Meter(1)", ""}}},
        {{{186, {0, 0}}}, {{"Meter(1)", "0"}}},
        {{{186, {224, 1}}}, {{"Meter(1)", ""}}},
        {{{200, {62, 0}}}, {{"Meter(8)", "2"}}},
        {{{202, {255, 0}}}, {{"RealLow(1)", "255"}}},
        {{{202, {255, 255}}}, {{"RealLow(1)", "0"}}},
        {{{202, {5, 255}}}, {{"RealLow(1)", "5"}}},
        {{{202, {255, 1}}}, {{"RealLow(1)", "511"}}},
        {{{202, {57, 4}}}, {{"RealLow(1)", "1081"}}},
        {{{264, {16, 39}}}, {{"MeterHigh(8)", "10000"}}},
        {{{266, {255}}}, {{"MeterNum(1)", "0"}}},
        {{{273, {3}}}, {{"MeterNum(8)", "3"}}},
        {{{274, {21}}}, {{"MeterAlarmType(1)", "1"}}},
        {{{274, {2}}}, {{"MeterAlarmType(1)", "2"}}},
        {{{274, {7}}}, {{"MeterAlarmType(1)", "7"}}},
        {{{274, {20}}}, {{"MeterAlarmType(1)", "0"}}},
        {{{281, {255}}}, {{"MeterAlarmType(8)", "0"}}},
        {{{282, {0, 0, 200, 66}}}, {{"MeterSetPoint(1)", "10000"}}},
        {{{282, {0, 0, 200, 194}}}, {{"MeterSetPoint(1)", "-10000"}}},
        {{{286, {0, 0, 175, 67}}}, {{"MeterSetPoint(2)", "35000"}}},
        {{{282, {255, 255, 255, 255}}}, {{"MeterSetPoint(1)", "0"}}},
        {{{282, {0, 0, 128, 127}}}, {{"MeterSetPoint(1)", "0"}}},  // infinity
        {{{282, {0, 0, 192, 255}}}, {{"MeterSetPoint(1)", "0"}}},  // not a number
        {{{282, {164, 112, 69, 65}}}, {{"MeterSetPoint(1)", "1234"}}},  // 12.34
        {{{310, {0, 0, 0, 0}}}, {{"MeterSetPoint(8)", "0"}}},
        {{{314, {255}}}, {{"MeterMacro(1)", "0"}}},
        {{{321, {42}}}, {{"MeterMacro(8)", "42"}}},
        {{{322, {5}}}, {{"RcvMacroActive(1)", "5"}}},
        {{{322, {91}}}, {{"RcvMacroActive(1)", "90"}}},
        {{{322, {91}}}, {{"RcvMacroActive(1)", "91"}}, true},
        {{{322, {0}}}, {{"RcvMacroActive(1)", "90"}}, true},
        {{{322, {255}}}, {{"RcvMacroActive(1)", "90"}}},
        {{{327, {105}}}, {{"RcvMacroInactive(3)", "105"}}, true},
        {{{327, {106}}}, {{"RcvMacroInactive(3)", "90"}}, true},
        {{{327, {105}}}, {{"RcvMacroInactive(3)", "90"}}},
        // Identifications with their lengths.
        {{{121, {3}}, {328, {1, 2, 21}}}, {{"CWID1(1)", "1 2 A"}}},
        {{{125, {2}}, {388, {52, 11}}}, {{"CWID2(2)", "K WORD_SPACE"}}},
        {{{121, {0}}, {328, {1, 2, 3}}}, {{"CWID1(1)", ""}}},
        {{{127, {2}}, {418, {1, 2, 3}}}, {{"VoiceID1(1)", "ONE TWO"}}},
        {{{127, {255}}, {418, Repeat(1, 22)}}, {{"VoiceID1(1)", "ONE ONE ONE ONE ONE ONE ONE ONE ONE ONE ONE ONE ONE ONE "
                                                              "ONE ONE ONE ONE ONE ONE ONE ONE"}}},
        {{{127, {3}}, {418, {1, 255, 2}}}, {{"VoiceID1(1)", "ONE  TWO"}}},
        {{{127, {3}}, {418, {255, 1, 2}}}, {{"VoiceID1(1)", ""}}},
        {{{135, {1}}, {594, {22}}}, {{"VoiceID3(3)", "FOURTY"}}},
        {{{3732, {2}}, {3909, {5, 6}}}, {{"PendingID3(3)", "FIVE SIX"}}},
        {{{3724, {1}}, {3733, {7}}}, {{"PendingID1(1)", "SEVEN"}}},
        {{{3728, {1}}, {3821, {8}}}, {{"PendingID2(2)", "EIGHT"}}},
        // Scheduler.
        {{{616, {31}}}, {{"DOW(1)", "1"}, {"Monthly(1)", "1"}, {"Week(1)", "3"}}},
        {{{616, {5}}}, {{"DOW(1)", "5"}, {"Monthly(1)", "0"}, {"Week(1)", ""}}},
        {{{655, {255}}}, {{"DOW(40)", "255"}, {"Monthly(40)", "0"}}},
        {{{656, {12}}}, {{"MonthToRun(1)", "12"}}},
        {{{696, {254}}}, {{"Hours(1)", "0A"}}},
        {{{696, {7}}}, {{"Hours(1)", "07"}}},
        {{{696, {12}}}, {{"Hours(1)", "12"}}},
        {{{735, {255}}}, {{"Hours(40)", "0"}}},
        {{{736, {255}}}, {{"Minutes(1)", "0"}}},
        {{{775, {5}}}, {{"Minutes(40)", "05"}}},
        {{{776, {0}}}, {{"MacroToRun(1)", "01"}}},
        {{{776, {255}}}, {{"MacroToRun(1)", "0"}}},
        {{{815, {7}}}, {{"MacroToRun(40)", "07"}}},
        // Courtesy tones.
        {{{856, {232, 3}}}, {{"P1Tone1(1)", "1000"}}},
        {{{1016, {50, 0}}}, {{"P1Delay1(1)", "50"}}},
        {{{1174, {100, 0}}}, {{"P1Dur4(10)", "100"}}},
        // Radio, DTMF, DVR.
        {{{1176, {3}}}, {{"RadioType", "3"}}},
        {{{1179, {49, 50, 51, 52, 53, 54, 55}}}, {{"DTMFRegenPrefix(1)", "123456"}}},
        {{{1188, {255}}}, {{"DTMFDur", ""}}},
        {{{1188, {10}}}, {{"DTMFDur", "10"}}},
        {{{1190, {49, 50, 0}}}, {{"DTMF(1)", "1 2"}}},
        {{{1190, {255}}}, {{"DTMF(1)", "NONE STORED"}}},
        {{{1190, {35, 42, 65, 0}}}, {{"DTMF(1)", "# * A"}}},
        {{{1190, Repeat(49, 11)}}, {{"DTMF(1)", "1 1 1 1 1 1 1 1 1 1 1"}}},
        {{{1399, {68, 0}}}, {{"DTMF(20)", "D"}}},
        {{{1410, {64}}}, {{"DVRSeconds(1)", "64"}}},
        {{{1493, {19}}}, {{"DVRTracks(20)", "19"}}},
        {{{1494, {200, 0}}}, {{"DVRRowsUsed(1)", " 200"}}},
        {{{1534, {1}}}, {{"AllowTerminatorSpeech", "1"}}},
        {{{1544, {4}}}, {{"RadioMode(10)", "4"}}},
        {{{1549, {90, 0}}}, {{"InActivityMacro(3)", "90"}}},
        {{{1551, {12}}}, {{"EnablePatch", "12"}}},
        {{{1559, {10, 0}}}, {{"GeneralTimer(4)", "10"}}},
        {{{1570, {66}}}, {{"GeneralTimerMacro(6)", "66"}}},
        {{{1571, {49, 50, 51, 52, 53}}}, {{"PreProgramPrefix", "1234"}}},
        // Message macros.
        {{{1576, {0, 1}}}, {{"MessageMacro(1)", "NONE STORED"}}},
        {{{1576, {1, 255, 0}}}, {{"MessageMacro(1)", "ONE ZERO"}}},
        {{{1576, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}}, {{"MessageMacro(1)", "ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE"}}},
        {{{1576, {1, 250, 2, 0}}}, {{"MessageMacro(1)", "ONE DVR15 TWO"}}},
        {{{1966, {22, 0}}}, {{"MessageMacro(40)", "FOURTY"}}},
        // ID extras, port by port.
        {{{1976, {255}}}, {{"ID1Extras(1)", ""}}},
        {{{1978, {4}}}, {{"ID3Extras(1)", "4"}}},
        {{{1979, {2}}}, {{"ID1Extras(2)", "2"}}},
        {{{1984, {3}}}, {{"ID3Extras(3)", "3"}}},
        // Macros and their codes.
        {{{1985, {255, 10, 0}}}, {{"Macro(1)", "265"}}},
        {{{1985, {255, 255, 1, 0}}}, {{"Macro(1)", "511"}}},
        {{{1985, {255, 255, 255, 3, 0}}}, {{"Macro(1)", "768"}}},
        {{{1985, {255, 255, 255, 255, 0}}}, {{"Macro(1)", "1020"}}},
        {{{1985, {5, 0, 7}}}, {{"Macro(1)", "5"}}},
        {{{1985, {0, 5}}}, {{"Macro(1)", "NONE STORED"}}},
        // A continuation at the field's last byte ends there.
        {{{1985, Repeat(1, 15, {255, 7, 0})}},
         {{"Macro(1)", "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 255"}, {"Macro(2)", "7"}}},
        {{{2609, {4, 0}}}, {{"Macro(40)", "4"}}},
        {{{2625, {121, 203, 0}}}, {{"MacroCode(1)", "97*#"}}},
        {{{2625, {10, 0}}}, {{"MacroCode(1)", "0"}}},
        {{{2625, {0, 121}}}, {{"MacroCode(1)", ""}}},
        {{{2625, {153, 0}}}, {{"MacroCode(1)", "99"}}},
        {{{2625, {186, 0}}}, {{"MacroCode(1)", "0*"}}},
        {{{2625, {0xF1, 0}}}, {{"MacroCode(1)", "1C"}}},
        {{{2625, {18, 52, 86, 120, 9}}}, {{"MacroCode(1)", "21436587"}}},
        {{{2820, {5, 0}}}, {{"MacroCode(40)", "5"}}},
        {{{2825, {1, 2, 3, 4, 5, 6, 7}}}, {{"ShortMacro(1)", "1 2 3 4 5 6 7"}}},
        {{{2825, {1, 2, 3, 4, 5, 6, 255, 9, 0}}}, {{"ShortMacro(1)", "1 2 3 4 5 6 255"}, {"ShortMacro(2)", "9"}}},
        {{{3168, {200, 0}}}, {{"ShortMacro(50)", "200"}}},
        {{{3175, {33, 0}}}, {{"ShortMacroCode(1)", "12"}}},
        {{{3420, {0x43, 0}}}, {{"ShortMacroCode(50)", "34"}}},
        {{{3425, {123}}}, {{"PortToAllow(1)", "123"}}},
        {{{3514, {13}}}, {{"PortToAllow(90)", "13"}}},
        {{{3515, {44, 1}}}, {{"IDSpeakTime(1)", "300"}}},
        {{{3524, {1}}}, {{"MacroSubsetEnable", "1"}}},
        // Remote base, access codes, clock.
        {{{3525, {49, 48, 0, 55, 55, 55}}}, {{"RemoteBasePrefix", "10"}}},
        {{{3525, {252, 50, 253, 51, 0, 0}}}, {{"RemoteBasePrefix", "23"}}},
        {{{3525, {49, 50, 51, 52, 53, 54}}}, {{"RemoteBasePrefix", "12345"}}},
        {{{3531, {35, 0}}}, {{"Lock", "#"}}},
        {{{3536, {68, 69}}}, {{"Terminator", "D"}}},
        {{{3538, {5, 0}}}, {{"ClockCorrection", "5"}}},
        {{{3538, {251, 255}}}, {{"ClockCorrection", "A5"}}},
        {{{3538, {0, 0}}}, {{"ClockCorrection", "0"}}},
        {{{3538, {0, 128}}}, {{"ClockCorrection", "A32768"}}},
        {{{3538, {255, 127}}}, {{"ClockCorrection", "32767"}}},
        {{{3540, {1}}}, {{"SayYear", "1"}}},
        {{{3543, {3}}}, {{"P1MessageNum(3)", "3"}}},
        {{{3549, {9}}}, {{"P3MessageNum(3)", "9"}}},
        {{{3552, {2}}}, {{"TailMessageNum(3)", "2"}}},
        {{{3557, {88, 2}}}, {{"AnnounceTime(3)", "600"}}},
        {{{3561, {6}}}, {{"TailCounter(3)", "6"}}},
        {{{3562, {49, 52, 54, 53, 50, 48, 50, 0}}}, {{"FreqString(1)", "1465202"}}},
        {{{3562, Repeat(255, 8)}}, {{"FreqString(1)", "NONE STORED"}}},
        {{{3562, {0, 49}}}, {{"FreqString(1)", "NONE STORED"}}},
        {{{3634, {52, 255, 52, 0}}}, {{"FreqString(10)", "44"}}},
        {{{3651, {49}}}, {{"CTCSS(10)", "49"}}},
        {{{3661, {2}}}, {{"CTCSSMode(10)", "2"}}},
        {{{3662, {1}}}, {{"DTMFPort(1)", "1"}}},
        {{{3663, {99}}}, {{"DTMFSpeech(1)", "99"}}},
        {{{3664, {65, 50, 0}}}, {{"APHangUpPrefix", "A2"}}},
        {{{3670, {1}}}, {{"DR1Select", "1"}}},
        {{{3673, {1}}}, {{"TOTReset(3)", "1"}}},
        {{{3676, {5}}}, {{"KerchunkTimeout(3)", "5"}}},
        {{{3677, {1}}}, {{"WindDirectionSelect", "1"}}},
        {{{3680, {1}}}, {{"ConstantID(3)", "1"}}},
        {{{3683, {1}}}, {{"IDStartSelect(3)", "1"}}},
        {{{3686, {30}}}, {{"TOTResetTimer(3)", "30"}}},
        {{{3688, {67, 67, 0}}}, {{"DTMFRegenPrefix(2)", "CC"}}},
        {{{3695, {67, 67, 67, 0}}}, {{"DTMFRegenPrefix(3)", "CCC"}}},
        {{{3702, {2}}}, {{"DTMFPort(2)", "2"}}},
        {{{3703, {99}}}, {{"DTMFPort(3)", "99"}}},
        {{{3704, {12}}}, {{"DTMFSpeech(2)", "12"}}},
        {{{3705, {13}}}, {{"DTMFSpeech(3)", "13"}}},
        {{{3706, {65, 49, 0}}}, {{"APOffHookPrefix", "A1"}}},
        {{{3712, {65, 51, 0}}}, {{"APAutoDialPrefix", "A3"}}},
        {{{3718, {65, 52, 0}}}, {{"APTimerExtendPrefix", "A4"}}},
        {{{3931, {5}}}, {{"ISDSelect", "0"}}},
        {{{3931, {4}}}, {{"ISDSelect", "1"}}},
        {{{3931, {255}}}, {{"ISDSelect", "1"}}},
        {{{3932, {9}}}, {{"DVRSeconds(65)", "9"}}},
        {{{3995, {8}}}, {{"DVRSeconds(128)", "8"}}},
        // Transmit statistics, in 64 bits.
        {{{3996, {0, 0, 200, 66}}}, {{"TXTotalTime(1)", "100"}}},
        {{{3996, {0, 0, 32, 64}}}, {{"TXTotalTime(1)", "2"}}},  // 2.5
        {{{3996, {0, 0, 96, 64}}}, {{"TXTotalTime(1)", "4"}}},  // 3.5
        {{{3996, {255, 255, 255, 255}}}, {{"TXTotalTime(1)", "0"}}},
        {{{4004, {0, 0, 0, 95}}}, {{"TXTotalTime(3)", "9223372036854775808"}}},  // 2^63
        {{{4008, {1, 1, 0, 0}}}, {{"TXKeyupCount(1)", "257"}}},
        {{{4008, {255, 255, 255, 255}}}, {{"TXKeyupCount(1)", "0"}}},
        {{{4008, {0, 0, 0, 128}}}, {{"TXKeyupCount(1)", "2147483648"}}},
        {{{4016, {254, 255, 255, 255}}}, {{"TXKeyupCount(3)", "4294967294"}}},
        {{{4020, {1}}}, {{"TxKeySelect", "1"}}},
        {{{4023, {40}}}, {{"RSSILow(3)", "40"}}},
        {{{4026, {200}}}, {{"RSSIHigh(3)", "200"}}},
        {{{4027, {12}}}, {{"PortToAllow(91)", "12"}}},
        {{{4041, {3}}}, {{"PortToAllow(105)", "3"}}},
        // Daylight saving.
        {{{4042, {48, 51, 49, 0}}}, {{"DSTMonthStart", "3"}, {"DSTWeekStart", "1"}}},
        {{{4042, {49, 49, 50, 0}}}, {{"DSTMonthStart", "11"}, {"DSTWeekStart", "2"}}},
        {{{4042, {0, 49}}}, {{"DSTMonthStart", ""}, {"DSTWeekStart", ""}}},
        {{{4046, {49, 48, 53, 0}}}, {{"DSTMonthStop", "10"}, {"DSTWeekStop", "5"}}},
        {{{4050, {2}}}, {{"DSTStartHour", "2"}}},
        {{{4052, {1}}}, {{"VoiceResponse", "1"}}},
        {{{4053, {3}}}, {{"DSTEndHour", "3"}}},
        // The external EEPROM.
        {{{4098, {255, 10, 0}}}, {{"ExtendedMacro(1)", "265"}}, true},
        {{{4392, Repeat(1, 20, {255})}}, {{"ExtendedMacro(15)", "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 255"}}, true},
        {{{4413, {121, 203, 0}}}, {{"ExtendedMacroCode(1)", "97*#"}}, true},
        {{{4483, {153, 0}}}, {{"ExtendedMacroCode(15)", "99"}}, true},
        // Every other row once, at an element past its first where it has
        // more, so that a wrong start, stride or array shows.
        {{{15, {33}}}, {{"HangTime2(2)", "33"}}},
        {{{22, {10}}}, {{"IIDTime(3)", "10"}}},
        {{{24, {11}}}, {{"PIDTime(2)", "11"}}},
        {{{28, {1}}}, {{"TxEnable(3)", "1"}}},
        {{{30, {1}}}, {{"DTMFCovertone(2)", "1"}}},
        {{{40, {1}}}, {{"Kerchunk(3)", "1"}}},
        {{{49, {1}}}, {{"CTCSSID(2)", "1"}}},
        {{{53, {1}}}, {{"CTCSSCT(3)", "1"}}},
        {{{54, {60}}}, {{"TimeoutLink", "60"}}},
        {{{68, {2}}}, {{"COSClose(2)", "2"}}},
        {{{75, {1}}}, {{"DTMFNeedPL(3)", "1"}}},
        {{{141, {1}}}, {{"MonMix(3)", "1"}}},
        {{{150, {30}}}, {{"InActiveTime(3)", "30"}}},
        {{{152, {1}}}, {{"SpeechOverride(2)", "1"}}},
        {{{156, {5}}}, {{"CTCSSTime(3)", "5"}}},
        {{{158, {1}}}, {{"FDup(2)", "1"}}},
        {{{164, {88, 2}}}, {{"TimeOut(3)", "600"}}},
        {{{176, {33}}}, {{"AlarmLowMacroNum(3)", "33"}}},
        {{{232, {10, 1}}}, {{"MeterLow(8)", "266"}}},
        {{{236, {0, 2}}}, {{"RealHigh(2)", "512"}}},
        {{{131, {1}}, {506, {3}}}, {{"VoiceID2(2)", "THREE"}}},
        {{{878, {208, 7}}}, {{"P1Tone2(2)", "2000"}}},
        {{{900, {184, 11}}}, {{"P1Tone3(3)", "3000"}}},
        {{{922, {160, 15}}}, {{"P1Tone4(4)", "4000"}}},
        {{{944, {136, 19}}}, {{"P1Tone5(5)", "5000"}}},
        {{{966, {112, 23}}}, {{"P1Tone6(6)", "6000"}}},
        {{{988, {88, 27}}}, {{"P1Tone7(7)", "7000"}}},
        {{{1010, {64, 31}}}, {{"P1Tone8(8)", "8000"}}},
        {{{1052, {20, 0}}}, {{"P1Delay2(9)", "20"}}},
        {{{1074, {30, 0}}}, {{"P1Delay3(10)", "30"}}},
        {{{1076, {40, 0}}}, {{"P1Delay4(1)", "40"}}},
        {{{1098, {60, 0}}}, {{"P1Dur1(2)", "60"}}},
        {{{1120, {70, 0}}}, {{"P1Dur2(3)", "70"}}},
        {{{1142, {80, 0}}}, {{"P1Dur3(4)", "80"}}},
        {{{1177, {2}}}, {{"YaesuType", "2"}}},
        {{{1178, {15}}}, {{"FanTime", "15"}}},
        {{{1186, {1}}}, {{"TwentyFour", "1"}}},
        {{{1187, {2}}}, {{"FanSelect", "2"}}},
        {{{1189, {80}}}, {{"DTMFDelay", "80"}}},
        {{{1552, {1}}}, {{"PatchMute", "1"}}},
        {{{1557, {44, 1}}}, {{"GeneralTimer(3)", "300"}}},
        {{{1566, {55}}}, {{"GeneralTimerMacro(2)", "55"}}},
        {{{1977, {5}}}, {{"ID2Extras(1)", "5"}}},
        {{{1980, {6}}}, {{"ID2Extras(2)", "6"}}},
        {{{1981, {7}}}, {{"ID3Extras(2)", "7"}}},
        {{{1982, {8}}}, {{"ID1Extras(3)", "8"}}},
        {{{1983, {9}}}, {{"ID2Extras(3)", "9"}}},
        {{{3523, {1}}}, {{"SpeechEnable(3)", "1"}}},
        {{{3544, {4}}}, {{"P2MessageNum(1)", "4"}}},
        {{{3725, {1}}, {3755, {9}}}, {{"PendingID1(2)", "NINE"}}},
        {{{3726, {1}}, {3777, {10}}}, {{"PendingID1(3)", "TEN"}}},
        {{{3727, {1}}, {3799, {11}}}, {{"PendingID2(1)", "ELEVEN"}}},
        {{{3729, {1}}, {3843, {12}}}, {{"PendingID2(3)", "TWELVE"}}},
        {{{3730, {1}}, {3865, {13}}}, {{"PendingID3(1)", "THIRTEEN"}}},
        {{{3731, {1}}, {3887, {14}}}, {{"PendingID3(2)", "FOURTEEN"}}},
    };
    return probes;
}

// The model text a probe names, found by its dat key; the transmit
// statistics are no dat keys.
std::string MemberText(Configuration& config, const std::string& member) {
    // Splits "DTMFTime(3)" into the name "DTMFTime" and the index 3. A name without a parenthesis,
    // such as "Lock", stays whole and goes on with index 1.
    std::string name = member;
    std::size_t index = 1;
    if (const std::size_t open = member.find('('); open != std::string::npos) {
        name = member.substr(0, open);
        // std::stoul stops at the first character that is not a digit, so the closing parenthesis
        // needs no removing: "105)" gives 105.
        index = std::stoul(member.substr(open + 1));
    }
    // These two must be answered before the search by dat key, which would not find them and would
    // end in the exception below.
    if (name == "TXTotalTime") return config.TXTotalTime[index];
    if (name == "TXKeyupCount") return config.TXKeyupCount[index];
    const DatKey* key = FindDatKey(name);
    // A misspelt member in the table would otherwise dereference a null pointer. The exception
    // carries the name, and GoogleTest by default reports it as a failure of the running test.
    if (key == nullptr) throw std::logic_error("no member " + name);
    return key->value(config, index);
}

// The rows have no names, so a failure is identified by its bytes. The row that sets DTMFTime(1)
// to 300 reads "32: 44 1; without the EEPROM", which can be searched for in the table by its
// address.
std::string Describe(const Probe& probe) {
    std::string text;
    for (const Place& place : probe.places) {
        text += std::to_string(place.address) + ":";
        for (int b : place.bytes) text += " " + std::to_string(b);
        text += "; ";
    }
    return text + (probe.eeprom ? "with the EEPROM" : "without the EEPROM");
}

// Gives each probe an image and a Configuration of its own, so nothing carries over from the row
// before and the order of the table does not matter. The function has to return void, because
// ASSERT_EQ leaves it with a plain return.
void RunProbes(std::uint8_t background) {
    for (const Probe& probe : Probes()) {
        // 4054 bytes is the main image alone, and 4488 takes in the extension. The size follows
        // the same flag that DecodeEram gets below; a row at 4098 without the flag would fall
        // outside the shorter image.
        std::vector<std::uint8_t> image(probe.eeprom ? 4488 : 4054, background);
        // Written after the fill, so placed bytes replace the background, and a later place wins
        // over an earlier one at the same address. at() turns an address past the end into an
        // exception instead of a write outside the vector.
        for (const Place& place : probe.places)
            for (std::size_t i = 0; i < place.bytes.size(); ++i)
                image.at(place.address + i) = static_cast<std::uint8_t>(place.bytes[i]);
        Configuration config;
        // DecodeEram takes capture lines and not bytes, so the image is first put into that form,
        // and a probe exercises the reading of the lines along with the map.
        const EramOutcome outcome = DecodeEram(config, testing::CaptureLinesOf(image), probe.eeprom);
        // The texts mean nothing after a failed decode, so a result other than 0 ends this run,
        // later probes included, and shows the fault's label and text. A wrong text below is just
        // recorded, and the remaining probes still run.
        ASSERT_EQ(outcome.result, 0) << Describe(probe) << ": " << outcome.label << " " << EramFaultText(outcome);
        // The message casts background to int because a std::uint8_t is streamed as a character,
        // and neither 0 nor 255 would be readable that way.
        for (const Expect& expect : probe.expects)
            EXPECT_EQ(MemberText(config, expect.member), expect.text)
                << expect.member << " from " << Describe(probe) << ", background " << int(background);
    }
}

// Zeros around the placed bytes close texts and make lengths 0. A row that forgets its closing
// zero can still pass here, and it takes the second run to show it.
TEST(EramProbes, BytesPlacedInAZeroImageGiveTheirTexts) { RunProbes(0); }

// Here the neighbouring bytes carry meaning of their own. In Macro a 255 is added to the byte
// after it, so {255, 10, 0} gives "265", and a VoiceID1 length of 255 gives the full 22 words.
// Reading one byte too far, which a zero might hide, therefore tends to change the text.
TEST(EramProbes, BytesPlacedInAnErasedImageGiveTheSameTexts) { RunProbes(255); }

}  // namespace
}  // namespace qm740
