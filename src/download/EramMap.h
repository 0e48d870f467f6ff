#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/Configuration.h"

namespace qm740 {

// How the bytes of one element of a row become the model's text. The first
// group is shared by many rows; the second holds the rules that belong to a
// single field of the image.
enum class EramEncoding {
    Byte,              // the value text as it stands
    ByteTrimmed,       // the value text without blanks around it
    SixteenBit,        // low + 256 x high
    SixteenBitBlankLed,  // the same after one blank
    DigitString,       // characters up to a byte 0; the last byte never taken
    MacroBody,         // function numbers; "NONE STORED" when empty
    MacroCode,         // packed DTMF digits, low nibble first
    IdLength,          // the length of a later identification (decoder's own state)
    CwIdentification,  // CW characters, as many as the length read earlier
    VoiceIdentification,  // vocabulary words, as many as the length read earlier
    MessageMacro,      // words up to a byte 0; 255 is "ZERO"
    DtmfMemory,        // DTMF characters up to a byte 0 or 255
    SignedCorrection,  // 16-bit two's complement, "A" before a negative magnitude
    NotKept,           // read and not kept

    PreAccessPrefix,   // a digit string; empty is "0"
    SayHour,           // trimmed; anything but "0" and "1" is "0"
    EmptyFor255,       // a byte; 255 is empty
    ZeroFor255,        // a byte; 255 is "0"
    NumberZeroFor255,  // a byte as number; 255 is "0"
    CwTone2,           // blank-led 16-bit; 0 is "0000"
    MeterUnit,         // the 16-bit unit code through the meter unit table
    MeterScale,        // low + 256 x high; a high byte of 255 counts 0, both 255 are "0"
    MeterAlarmType,    // 255 is "0"; "20".."22" are "0".."2"
    MeterSetPoint,     // single x 100, rounded; all 255 is "0"
    ReceiveMacro,      // a macro number the controller has, else "90"
    SchedulerDay,      // DOW, Monthly and Week from one byte
    SchedulerHour,     // 255 empty, 254 "0A", two digits
    SchedulerMinute,   // 255 empty, two digits
    SchedulerMacro,    // below 1 "01", 255 empty, two digits
    IdExtras,          // a byte; 255 is empty
    ISDSelect,         // "5" is "0", anything else "1"
    RemoteBasePrefix,  // characters of bytes 1-5 up to a 0, 252 and 253 skipped
    RemoteFrequency,   // characters of bytes 1-7 up to a 0, 255 skipped; "NONE STORED" when empty
    DstDate,           // month and week from a digit string of 4
    TransmitTime,      // single, rounded; all 255 is "0"
    KeyUpCount,        // unsigned 4-byte count; all 255 is "0"
};

// A model text by element index (a single value ignores the index).
using EramMember = std::string& (*)(Configuration&, std::size_t index);

// One row of the image map: `count` elements of `size` bytes each from
// `firstByte` on, element e going to member(firstIndex + e). A few rules
// fill two or three members from the same bytes (the scheduler day: DOW,
// Monthly, Week; the daylight-saving dates: month, week).
struct EramRow {
    std::size_t firstByte;
    std::size_t count;
    std::size_t size;
    EramEncoding encoding;
    std::string_view memberName;  // empty when the bytes are not kept
    EramMember member;
    std::size_t firstIndex;
    std::string_view label;  // the location the error box names
    // The ID length work slot (1-8: voice IDs 1-3, pending voice IDs 1-3, CW
    // IDs 1-2) that a length row fills and an identification row reads.
    int idSlot = 0;
    EramMember second = nullptr;
    EramMember third = nullptr;
    bool eepromOnly = false;  // read only when the external EEPROM is fitted

    std::size_t ByteCount() const { return count * size; }
    std::size_t EndByte() const { return firstByte + ByteCount(); }  // one past the last
};

inline constexpr int kEramIdSlots = 8;
// The most bytes one element takes (a voice identification).
inline constexpr std::size_t kEramLargestElement = 22;
// Bytes of the main image, and of the image with the external EEPROM.
inline constexpr std::size_t kEramMainBytes = 4054;
inline constexpr std::size_t kEramExtendedBytes = 4488;

// Every row in byte order; the rows of the external EEPROM come last.
std::span<const EramRow> EramMap();

// The meter unit code of the model for a 16-bit code of the image (empty
// when the table has none), and back (nothing for an unknown text).
std::string MeterUnitText(std::int64_t code);

}  // namespace qm740
