#pragma once
#include <optional>
#include <string>

#include "platform/Dialogs.h"

namespace qm740 {

// What an answer typed into one of the delay boxes amounts to.
enum class DelayAnswer {
    Cancelled,  // the box was cancelled: the old value stays, nothing is written
    OutOfRange, // negative (a negative wait would hang the link) or too large
    TooLarge,   // above the box's own maximum (the serial delay's 1 ms)
    Accepted,
};

struct DelayEntry {
    DelayAnswer answer = DelayAnswer::Cancelled;
    long value = 0;    // the number at the start of the text, rounded, halves to even
    std::string text;  // the text as typed: what mvk.ini receives
};

// Reads the answer of a delay box. `maximum` is the box's own upper bound,
// if it has one.
DelayEntry ReadDelayAnswer(const std::optional<std::string>& answer, std::optional<long> maximum);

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
