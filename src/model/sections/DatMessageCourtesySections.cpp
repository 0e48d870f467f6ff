#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/DatKeys.h"
#include "model/DatSections.h"
#include "model/OptionCounts.h"
#include "model/sections/DatNumberText.h"
#include "tables/LookupText.h"
#include "tables/Validators.h"
#include "tables/WordListRules.h"

namespace qm740 {

namespace {

constexpr std::string_view kMessageSection = "MessageMacros";
constexpr std::string_view kCourtesySection = "Courtesy";
constexpr std::string_view kNoneStored = "NONE STORED";

// Message macros above 40 exist only with the clock option, and a file saved
// before the option was fitted has no keys for them: those are filled as
// empty without an entry.
constexpr std::size_t kAlwaysPresentMessageMacros = 40;

void LoadMessageMacro(DatLoad& load, std::size_t n) {
    Configuration& config = load.config;
    const std::string key = DatKeyName("MessageMacro", n);
    std::string& item = config.MessageMacro[n];
    item = NormalizeSpaces(UpperAscii(load.Read(kMessageSection, key)));
    if (item.empty() && n > kAlwaysPresentMessageMacros) {
        item = kNoneStored;
        config.MessageMacrosModified = true;
        return;
    }
    CheckStored(load, item, key, ValidateMessageMacroText, kNoneStored, "Message: Number " + std::to_string(n),
                kReceivedIs, config.MessageMacrosModified);
}

// One of the sixteen values of a courtesy tone.
struct CourtesyKey {
    TextArray<kCourtesyToneCount> MacroValues::*values;
    std::string_view name;
    std::int16_t high;
    std::string_view defaultValue;
    std::string_view label;
    // The tones of segments 3 and 4 quote the default in the log entry.
    bool quotedDefault;
};

// In the order the keys of one tone are read and written.
constexpr std::array<CourtesyKey, 16> kCourtesyKeys{{
    {&MacroValues::P1Delay1, "P1Delay1", 1000, "250", ": Segment 1: Delay to This Segment", false},
    {&MacroValues::P1Delay2, "P1Delay2", 1000, "250", ": Segment 2: Delay to This Segment", false},
    {&MacroValues::P1Delay3, "P1Delay3", 1000, "250", ": Segment 3: Delay to This Segment", false},
    {&MacroValues::P1Delay4, "P1Delay4", 1000, "250", ": Segment 4: Delay to This Segment", false},
    {&MacroValues::P1Dur1, "P1Dur1", 1000, "250", ": Segment 1: Duration", false},
    {&MacroValues::P1Dur2, "P1Dur2", 1000, "250", ": Segment 2: Duration", false},
    {&MacroValues::P1Dur3, "P1Dur3", 1000, "250", ": Segment 3: Duration", false},
    {&MacroValues::P1Dur4, "P1Dur4", 1000, "250", ": Segment 4: Duration", false},
    {&MacroValues::P1Tone1, "P1Tone1", 3500, "0", ": Segment 1: Tone 1", false},
    {&MacroValues::P1Tone2, "P1Tone2", 3500, "0", ": Segment 1: Tone 2", false},
    {&MacroValues::P1Tone3, "P1Tone3", 3500, "0", ": Segment 2: Tone 1", false},
    {&MacroValues::P1Tone4, "P1Tone4", 3500, "0", ": Segment 2: Tone 2", false},
    {&MacroValues::P1Tone5, "P1Tone5", 3500, "0", ": Segment 3: Tone 1", true},
    {&MacroValues::P1Tone6, "P1Tone6", 3500, "0", ": Segment 3: Tone 2", true},
    {&MacroValues::P1Tone7, "P1Tone7", 3500, "0", ": Segment 4: Tone 1", true},
    {&MacroValues::P1Tone8, "P1Tone8", 3500, "0", ": Segment 4: Tone 2", true},
}};

void LoadCourtesyValue(DatLoad& load, const CourtesyKey& field, std::size_t n) {
    Configuration& config = load.config;
    const std::string key = DatKeyName(field.name, n);
    std::string& item = (config.*field.values)[n];
    item = load.Read(kCourtesySection, key);
    if (IsInvalidNumber(item, 0, field.high) == kValid) {
        item = PlainNumberText(item);
        return;
    }
    const std::string received = item;
    item = std::string(field.defaultValue);
    // The tone is the same pool for all ports; the entries have always named
    // port 1.
    const std::string label = "Courtesy Tones: Port 1: Courtesy Tone " + std::to_string(n) + std::string(field.label);
    const std::string shown = field.quotedDefault ? "'" + item + "'" : item;
    LogDefaulted(load, label, key, received, shown, kReceivedIs);
    config.CourtesyModified = true;
}

}  // namespace

void LoadMessageMacroAndCourtesySections(DatLoad& load) {
    const std::size_t messageCount = MessageMacroCount(load.config);
    for (std::size_t n = 1; n <= messageCount; ++n) LoadMessageMacro(load, n);
    for (std::size_t n = 1; n <= kCourtesyToneCount; ++n)
        for (const CourtesyKey& field : kCourtesyKeys) LoadCourtesyValue(load, field, n);
}

}  // namespace qm740
