#include "tables/TimerTables.h"

#include <charconv>
#include <optional>

#include "tables/LookupText.h"
#include "tables/Validators.h"

namespace qm740 {

const ListTable& TailMessageChoices() {
    static const ListTable table({{"NONE", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}});
    return table;
}

void InitTimerPortChoices() { (void)TailMessageChoices(); }

int TimerPortChoiceIndex(std::string_view code) { return TailMessageChoices().IndexOfCode(code); }

const ListTable& CourtesyTonePositions() {
    static const ListTable table({{"After COS", "0"},
                                  {"After CT Seg 1", "1"},
                                  {"After CT Seg 2", "2"},
                                  {"After CT Seg 3", "3"},
                                  {"After CT Seg 4", "4"}});
    return table;
}

void InitCourtesyTonePositions() { (void)CourtesyTonePositions(); }

namespace {

// A decimal number with optional blanks around it and an optional sign, such
// as "10", " 10 ", "-5" or "2.5"; nothing else (an empty text is not a number).
std::optional<double> NumericValue(std::string_view text) {
    text = TrimmedOfBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars would also take "inf" and "nan"; a number starts with a
    // digit or a decimal point.
    if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.'))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace

int ValidateTimerValue(std::string_view speechTime, std::string_view pendingIdTime) {
    if (IsInvalidNumber(speechTime, 0, 15300) != kValid) return kInvalid;
    const auto pending = NumericValue(pendingIdTime);
    if (!pending) return kInvalid;
    if (*pending == 0) return kValid;
    // "NONE" passed the range check above and means no speech time: 0 seconds.
    const double speech = (speechTime == "NONE") ? 0 : *NumericValue(speechTime);
    return (*pending * 60 < speech) ? kInvalid : kValid;
}

}  // namespace qm740
