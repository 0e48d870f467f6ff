#pragma once
#include <optional>
#include <string>

#include "platform/Dialogs.h"

namespace qm740 {

// What an answer typed into one of the delay boxes amounts to.
enum class DelayAnswer {
    Cancelled,  // the box was cancelled: the old value stays, nothing is written
    OutOfRange, // negative (a negative wait would hang the link), too large, or
                // for the DTMF delays anything but a whole number
    TooLarge,   // above the box's own maximum (the serial delay's 1 ms)
    Accepted,
};

struct DelayEntry {
    DelayAnswer answer = DelayAnswer::Cancelled;
    long value = 0;    // the number at the start of the text, rounded, halves to even
    std::string text;  // the text as typed: what mvk.ini receives
};

// Reads the answer of the serial delay box: the number the text starts with.
// `maximum` is the box's own upper bound, if it has one.
DelayEntry ReadDelayAnswer(const std::optional<std::string>& answer, std::optional<long> maximum);
// Reads the answer of the interdigit or key-up delay box: only a whole
// number of milliseconds, 0 or more, is taken ("40", " 40 "); "abc", "1.5",
// "-5", "40ms" and an empty answer are OutOfRange, so the old value stays
// rather than turn into a 0 ms wait the user never typed.
DelayEntry ReadWholeDelayAnswer(const std::optional<std::string>& answer);

// The warning shown for an OutOfRange answer, under the delay box's title.
MessageBoxRequest DelayOutOfRangeBox(const std::string& title);

inline constexpr const char* kSerialDelayTitle = "Serial Port Delay";
inline constexpr const char* kSerialDelayPrompt = "Enter the delay time in milliseconds (1ms max)";
inline constexpr const char* kDTMFDelayTitle = "DTMF Interdigit Delay";
inline constexpr const char* kDTMFDelayPrompt = "Enter the delay time in milliseconds";
inline constexpr long kSerialDelayMaximum = 1;
// The box shown when a serial delay above its maximum was typed; the box
// carries the program's title.
MessageBoxRequest SerialDelayTooLargeBox();

// CheckComPort's box when the port of the chosen COM number would not open.
MessageBoxRequest ComPortMissingBox(int comNumber);

}  // namespace qm740
