/*
 * Compares two configurations key by key and separates the changes a round trip is known to cause
 * from real losses. UnexpectedDatDifferences walks the dat key groups and asks a callback to
 * excuse each changed value. EncoderCaveat supplies such excuses, but also needs the encoded
 * configuration, so a caller has to bind that argument to use it as the callback.
 */
#include "support/EramCaveats.h"

#include <algorithm>
#include <initializer_list>

#include "model/DatKeys.h"

namespace qm740::testing {
namespace {

std::string Without(std::string text, char gone) {
    std::erase(text, gone);
    return text;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // Searching on from behind the inserted text keeps a replacement that contains `from` from
    // being replaced again without end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

bool OneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string EncoderCaveat(std::string_view name, std::size_t index, const std::string& before,
                          const std::string& after, const Configuration& original) {
    // What the image cannot hold.
    if (OneOf(name, {"MacroCode", "ShortMacroCode", "ExtendedMacroCode"}) && after == Without(before, 'D'))
        return "a macro code holds digits 1-15 only";
    if (before == "NONE" && after == "0") return "a number in the image is a number";
    // "FORTY TWO" may come back as "FOURTY TWO", but the opposite change is not excused.
    if (after == Replaced(before, "FORTY", "FOURTY")) return "FORTY and FOURTY share one word code";
    // Another valid form of the same setting.
    if (name == "Week" && original.Monthly[index] == "0" && after == "1") return "a weekly setpoint has no week";
    // Only a lost leading zero passes: "07" may return as "7", not as "8".
    if (OneOf(name, {"DSTStartHour", "DSTEndHour"}) && before == "0" + after) return "an hour is a byte";
    // The dat writer's own forms.
    if (OneOf(name, {"P1MessageNum", "P2MessageNum", "P3MessageNum"}) && before == "0" && after == "90")
        return "the writer stores no tail message as 90";
    if (name == "MessageMacro" && before.empty() && after == "NONE STORED") return "the writer stores an empty message";
    return {};
}

std::string UnexpectedDatDifferences(Configuration& original, Configuration& reloaded,
                                     const AllowedDatDifference& allowed) {
    std::string out;
    for (const DatKeyGroup& group : DatKeyGroups()) {
        // The original sets the count and indexes start at 1, so entries that only `reloaded` has
        // are not compared.
        const std::size_t count = group.Count(original);
        for (std::size_t i = 1; i <= count; ++i)
            for (const DatKey& key : group.keys) {
                const std::string& before = key.value(original, i);
                const std::string& after = key.value(reloaded, i);
                // Equal values are skipped first, so the callback is asked only about real
                // changes.
                if (before == after || !allowed(key.name, i, before, after).empty()) continue;
                out += DatKeyName(key, i) + ": '" + before + "' came back as '" + after + "'\n";
            }
    }
    return out;
}

}  // namespace qm740::testing
