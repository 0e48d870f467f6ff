/*
 * Rewrites a macro body of three-digit numbers without padding, in two passes: all parts are
 * checked before one is changed, so a body is converted whole or not at all.
 */
#include "model/sections/MacroFormatConversion.h"

#include "tables/TextParts.h"
#include "tables/Validators.h"

namespace qm740 {

std::optional<ConvertedMacroBody> ConvertOldMacroBody(std::string_view body) {
    const auto parts = SplitAtBlanks(body);
    // A single part of another length rejects the body.
    for (const auto part : parts)
        if (part.size() != 3 || !IsDigitsOnly(part)) return std::nullopt;

    ConvertedMacroBody result;
    for (auto part : parts) {
        // At most two zeros go, so "000" keeps its last digit.
        for (int i = 0; i < 2 && part.front() == '0'; ++i) {
            part.remove_prefix(1);
            result.zerosRemoved = true;
        }
        result.body.append(part).append(1, ' ');
    }
    return result;
}

}  // namespace qm740
