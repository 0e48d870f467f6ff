/*
 * Normalises, checks, measures and describes macros written as blank-separated function numbers.
 * Normalising comes first: it removes the empty parts that validation would otherwise match to a
 * separator row. Validation and description look each part up in the caller's function list, while
 * the byte count works from the numeric value alone and needs no list. The comparisons with "NONE
 * STORED" in validation and counting are exact, which the normalised spelling satisfies.
 */
#include "tables/MacroTextRules.h"

#include <optional>

#include "tables/MacroFunctions.h"
#include "tables/TextParts.h"
#include "tables/Validators.h"

namespace qm740 {

namespace {

constexpr std::string_view kNoneStored = "NONE STORED";

// An integer with an optional sign. The value saturates instead of
// overflowing: anything that large costs the same as any other
// out-of-range number.
std::optional<double> IntegerValue(std::string_view part) {
    bool negative = false;
    if (!part.empty() && (part.front() == '-' || part.front() == '+')) {
        negative = part.front() == '-';
        part.remove_prefix(1);
    }
    if (!IsDigitsOnly(part)) return std::nullopt;
    double value = 0;
    // A double grows towards infinity on a very long digit string, where an int would overflow.
    for (char c : part) value = value * 10 + (c - '0');
    return negative ? -value : value;
}

// The bounds are half-open, so 255 costs 1 byte, 256 and 510 cost 2, and 511 costs 3. Zero,
// negatives and values from 1021 up match no range and fall through to 5.
int FunctionByteCost(double value) {
    if (value > 0 && value < 256) return 1;
    if (value >= 256 && value < 511) return 2;
    if (value >= 511 && value < 766) return 3;
    if (value >= 766 && value < 1021) return 4;
    return 5;
}

}  // namespace

std::string NormalizeMacroText(std::string_view text) {
    const auto trimmed = TrimmedOfBlanks(text);
    if (trimmed.empty() || EqualsIgnoringCase(trimmed, "NONE") || EqualsIgnoringCase(trimmed, kNoneStored))
        return std::string(kNoneStored);
    std::string result;
    for (const auto part : SplitAtBlanks(trimmed)) {
        // Runs of blanks split into empty parts; skipping them is what collapses each run to one
        // blank.
        if (part.empty()) continue;
        if (!result.empty()) result += ' ';
        result.append(part);
    }
    return result;
}

int ValidateMacroFunctions(std::string_view text, const ListTable& functionList) {
    if (text == kNoneStored) return kValid;
    if (text.empty()) return kInvalid;
    for (const auto part : SplitAtBlanks(text))
        if (MacroFunctionRow(functionList, part) < 0) return kInvalid;
    return kValid;
}

int MacroByteCount(std::string_view text) {
    if (text == kNoneStored || TrimmedOfBlanks(text).empty()) return 0;
    // Parts that are not integers add nothing, so "5 256 X" counts 1 + 2 + 0 = 3 bytes.
    int bytes = 0;
    for (const auto part : SplitAtBlanks(text))
        if (const auto value = IntegerValue(part)) bytes += FunctionByteCost(*value);
    return bytes;
}

std::string DescribeMacro(std::string_view text, const ListTable& functionList) {
    if (text.empty() || EqualsIgnoringCase(text, "NONE") || EqualsIgnoringCase(text, "NONE SELECTED")) return {};
    std::string description;
    for (const auto part : SplitAtBlanks(text)) {
        if (part.empty()) continue;
        const int row = MacroFunctionRow(functionList, part);
        if (row < 0) {
            description += "***ERROR***";
        } else {
            // The display text starts with the number: a one-digit number
            // loses its blank too, longer ones keep it in front.
            const std::string& shown = functionList.Row(static_cast<std::size_t>(row)).text;
            // The lookup is exact, so the part is as long as the number that opens the row's text.
            // For "990" the cut is 3 and " Call Macro 90" remains, blank included; for a one-digit
            // part the cut of 2 takes the blank as well. This relies on rows of the form number,
            // blank, description.
            const std::size_t cut = part.size() == 1 ? 2 : part.size();
            if (cut < shown.size()) description.append(shown, cut);
        }
        description += " | ";
    }
    return description;
}

CaretText InsertMacroFunctionAtCursor(const CaretText& box, std::string_view number) {
    const auto trimmed = TrimmedOfBlanks(box.text);
    // A fresh box replaces the placeholder, so its old caret and selection cannot matter:
    // inserting "12" gives "12 " with the caret at 3.
    if (trimmed == kNoneStored || trimmed == "NONE") return InsertItemAtCaret(CaretText{}, number);
    return InsertItemAtCaret(box, number);
}

}  // namespace qm740
