/*
 * Judges the delays typed into the link menu's boxes and composes the warnings that go with them.
 * Both readers return a DelayEntry and share one upper limit; they differ in how strictly they
 * take the text. Neither changes a setting: the caller must look at the entry's answer before it
 * uses the value.
 */
#include "shell/core/LinkMenuRules.h"

#include <limits>

#include "shell/core/ProgramSettings.h"

namespace qm740 {
namespace {

// The delays are waits in milliseconds kept as 32-bit values.
constexpr long kLongestDelay = 2147483647L;

}  // namespace

DelayEntry ReadDelayAnswer(const std::optional<std::string>& answer, std::optional<long> maximum) {
    DelayEntry entry;
    // A missing answer leaves the default, Cancelled. An empty string is an answer and is judged
    // below.
    if (!answer) return entry;
    entry.text = *answer;
    const std::optional<long> value = RoundedLeadingNumber(entry.text, 0, kLongestDelay);
    if (!value) {
        entry.answer = DelayAnswer::OutOfRange;
        return entry;
    }
    entry.value = *value;
    // The maximum itself is allowed: with a maximum of 1, 1 is Accepted and 2 is TooLarge. The
    // value is filled in either way.
    entry.answer = maximum && *value > *maximum ? DelayAnswer::TooLarge : DelayAnswer::Accepted;
    return entry;
}

DelayEntry ReadWholeDelayAnswer(const std::optional<std::string>& answer) {
    DelayEntry entry;
    if (!answer) return entry;
    entry.text = *answer;
    // Set ahead of the checks, so that each early return below means a refusal.
    entry.answer = DelayAnswer::OutOfRange;
    const auto first = entry.text.find_first_not_of(' ');
    if (first == std::string::npos) return entry;
    // Trims spaces only: in " 40 " first is 1 and the last digit is at 2, which gives "40". The
    // text kept in the entry stays untrimmed.
    const std::string digits = entry.text.substr(first, entry.text.find_last_not_of(' ') - first + 1);
    // Must come before the conversion, which reads just the number at the start and would take
    // "40ms" as 40.
    if (digits.find_first_not_of("0123456789") != std::string::npos) return entry;
    const std::optional<long> value = RoundedLeadingNumber(digits, 0, kLongestDelay);
    if (!value) return entry;
    entry.value = *value;
    entry.answer = DelayAnswer::Accepted;
    return entry;
}

MessageBoxRequest DelayOutOfRangeBox(const std::string& title) {
    return {"The delay must be a number of milliseconds from 0 to " + std::to_string(kLongestDelay) +
                ".\r\n\r\nThe delay was NOT changed.",
            title, MessageButtons::Ok, MessageIcon::Exclamation, std::nullopt};
}

MessageBoxRequest SerialDelayTooLargeBox() {
    return {"Value may be no greater than 1", "", MessageButtons::Ok, MessageIcon::None, std::nullopt};
}

MessageBoxRequest ComPortMissingBox(int comNumber) {
    return {"ComPort " + std::to_string(comNumber) + " does not currently exist on this system.\r\n\r\n"
            "This is normal in Windows if you are using a USB cable and you do not currently have the cable "
            "plugged into the computer.",
            "Com Port", MessageButtons::Ok, MessageIcon::Information, std::nullopt};
}

}  // namespace qm740
