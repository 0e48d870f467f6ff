#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qm740 {

// Dat files older than format level 738 wrote every macro function number
// with three digits ("001 010 150"); today's form has no leading zeros.
inline constexpr double kFirstUnpaddedMacroFormat = 738;

struct ConvertedMacroBody {
    std::string body;          // "1 10 150 ": each number followed by one blank
    bool zerosRemoved = false;  // some number lost a leading zero
};

// The body in today's form, or nullopt when the normalised body is not made
// entirely of three-digit numbers separated by single blanks: a body in any
// other form (one already written without padding, say "12 450 3") is not
// an old one and must stay as it is.
std::optional<ConvertedMacroBody> ConvertOldMacroBody(std::string_view body);

}  // namespace qm740
