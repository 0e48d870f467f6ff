/*
 * Builds FieldCheck values from bounds and wording, so that editor definitions need not write
 * their own lambdas. Each range builder captures its bounds by value, hands the text to a
 * validator from Validators.h, returns that verdict unchanged, and composes the message once, when
 * the check is built. FixedText and NumberedTitle supply the callables that FieldCheck expects for
 * messages and titles.
 */
#include "editors/FieldChecks.h"

#include "tables/Validators.h"

namespace qm740 {

FieldCheck RangeCheck(std::int16_t minimum, std::int16_t maximum, std::string messageHead,
                      std::function<std::string(std::size_t index)> title) {
    const std::string message = messageHead + std::to_string(minimum) + " and " + std::to_string(maximum);
    return FieldCheck{
        [minimum, maximum](const std::string& value, const EditorPresenter&, std::size_t) {
            return IsInvalidNumber(value, minimum, maximum);
        },
        FixedText(message), std::move(title)};
}

FieldCheck StrictRangeCheck(std::int32_t minimum, std::int32_t maximum, std::string messageHead,
                            std::function<std::string(std::size_t index)> title) {
    // Only the bounds are inserted, so the head must end with its own space: "VREF invalid, must
    // be between " with 0 and 520 gives "VREF invalid, must be between 0 and 520".
    const std::string message = messageHead + std::to_string(minimum) + " and " + std::to_string(maximum);
    return FieldCheck{
        [minimum, maximum](const std::string& value, const EditorPresenter&, std::size_t) {
            return IsInvalidNumberStrict(value, minimum, maximum);
        },
        FixedText(message), std::move(title)};
}

FieldCheck DigitStringCheck(std::int16_t shortest, std::int16_t longest, std::string messageHead,
                            std::function<std::string(std::size_t index)> title) {
    const std::string message =
        messageHead + std::to_string(shortest) + " and " + std::to_string(longest) + " DTMF characters";
    return FieldCheck{
        [shortest, longest](const std::string& value, const EditorPresenter&, std::size_t) {
            return IsInvalidDigitString(value, shortest, longest);
        },
        FixedText(message), std::move(title)};
}

std::function<std::string(std::size_t index)> NumberedTitle(std::string head, std::string tail) {
    // The strings are moved into the closure because it outlives this call.
    return [head = std::move(head), tail = std::move(tail)](std::size_t index) {
        return head + std::to_string(index) + tail;
    };
}

std::function<std::string(std::size_t index)> FixedText(std::string text) {
    return [text = std::move(text)](std::size_t) { return text; };
}

}  // namespace qm740
