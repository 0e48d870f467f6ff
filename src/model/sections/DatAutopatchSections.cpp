// The user DTMF regenerate rows of [Unlock], [Autopatch] and the small
// special-code sections, read in that order.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/DatKeys.h"
#include "model/DatSections.h"
#include "model/FactoryDefaults.h"
#include "model/LeadingNumber.h"
#include "model/sections/DatNumberText.h"
#include "tables/LookupText.h"
#include "tables/MacroNumbers.h"
#include "tables/PortChoices.h"
#include "tables/Validators.h"

namespace qm740 {

namespace {

// What happens to a value between reading and checking it.
enum class Before {
    // The value reaches the check exactly as read, so an empty one is judged by the check as well.
    Nothing,
    UpperCase,
    EmptyBecomesDefault,  // an empty value takes the default silently
    UpperCaseEmptyBecomesDefault,
};

// Neither logs nor flags. With the default "120", an empty value becomes "120" under
// EmptyBecomesDefault but stays empty under Nothing, where the check has to deal with it.
std::string Prepared(std::string value, Before before, std::string_view defaultValue) {
    if (before == Before::UpperCase || before == Before::UpperCaseEmptyBecomesDefault) value = UpperAscii(value);
    if (value.empty() && (before == Before::EmptyBecomesDefault || before == Before::UpperCaseEmptyBecomesDefault))
        value = defaultValue;
    return value;
}

// The per-field procedure of these sections: the value is prepared before
// its check, and an entry quotes it as prepared. True when it passed.
template <typename Check>
bool LoadSpecialField(DatLoad& load, std::string& item, std::string_view section, const std::string& key,
                      Before before, Check check, std::string_view defaultValue, std::string_view label, bool& flag) {
    // The default serves twice: here it may quietly stand in for an empty value, and in
    // CheckStored it replaces a value that fails, with an entry and the flag set.
    item = Prepared(load.Read(section, key), before, defaultValue);
    return CheckStored(load, item, key, check, defaultValue, label, kReceivedIs, flag);
}

// The limits are a length in characters, not a value. They are cast to 16 bits, so they must fit
// that range.
auto DigitString(int minimum, int maximum) {
    return [=](const std::string& value) {
        return IsInvalidDigitString(value, static_cast<std::int16_t>(minimum), static_cast<std::int16_t>(maximum));
    };
}

// Here the limits are numeric values. The same 16-bit cast applies: 32767, used for the autopatch
// timeout, is the largest limit that survives it.
auto NumberIn(int minimum, int maximum) {
    return [=](const std::string& value) {
        return IsInvalidNumber(value, static_cast<std::int16_t>(minimum), static_cast<std::int16_t>(maximum));
    };
}

// The mode is handed to the lookup along with the value; a negative index means that the value is
// not among the port choices for that mode.
auto PortSet(int mode) {
    return [=](const std::string& value) { return PortChoiceIndex(value, mode) < 0 ? kInvalid : kValid; };
}

// Each port has its own changed flag, so a fault in the row of port 2 marks port 2 and no other.
void LoadRegenerateRows(DatLoad& load) {
    Configuration& config = load.config;
    for (std::size_t n = 1; n <= kPortCount; ++n) {
        bool& flag = config.DTMFRegenChanged[n];
        // The default prefix repeats one character as many times as the port number, once for port
        // 1 and three times for port 3, so no two ports share a default.
        LoadSpecialField(load, config.DTMFRegenPrefix[n], "Unlock", DatKeyName("DTMFRegenPrefix", n),
                         Before::UpperCase, DigitString(1, 6), std::string(n, kDefaultRegenPrefixCharacter),
                         "Special Codes/Autopatch: User DTMF Regenerate: User DTMF Prefix", flag);
        LoadSpecialField(load, config.DTMFPort[n], "Unlock", DatKeyName("DTMFPort", n), Before::Nothing,
                         PortSet(kPortChoicesNone99), "1",
                         "Special Codes/Autopatch: User DTMF Regenerate: Send To Port", flag);

        // "No macro" is logged in words rather than as the stored "0".
        const std::string speechKey = DatKeyName("DTMFSpeech", n);
        std::string& speech = config.DTMFSpeech[n];
        speech = load.Read("Unlock", speechKey);
        // Done by hand instead of through LoadSpecialField, because CheckStored would log the
        // default exactly as it is stored.
        if (IsInvalidNumber(speech, 0, 105) != kValid) {
            LogDefaulted(load, "Special Codes/Autopatch: User DTMF Regenerate: Macro To Use", speechKey, speech,
                         "'0' (NONE)", kReceivedIs);
            // Has to follow the log call, which quotes the rejected text still held in this same
            // string.
            speech = "0";
            flag = true;
        }
        // Runs for accepted and defaulted values alike, so both end in the same stored form.
        speech = TwoDigitNumberText(speech);
    }
}

// Faults in the checked fields all set AutopatchModified. The auto-dial and toll-restrict texts
// are stored as read and can set nothing.
void LoadAutopatch(DatLoad& load) {
    Configuration& config = load.config;
    bool& flag = config.AutopatchModified;
    // The four prefixes share one log label, so in an entry it is the key that tells them apart.
    const auto prefix = [&](std::string& item, const char* key, std::string_view defaultValue) {
        LoadSpecialField(load, item, "Autopatch", key, Before::Nothing, DigitString(1, 5), defaultValue,
                         "Special Codes/Autopatch: Prefix", flag);
    };
    prefix(config.APHangUpPrefix, "APHangUpPrefix", kDefaultAPHangUpPrefix);
    prefix(config.APOffHookPrefix, "APOffHookPrefix", kDefaultAPOffHookPrefix);
    prefix(config.APAutoDialPrefix, "APAutoDialPrefix", kDefaultAPAutoDialPrefix);
    prefix(config.APTimerExtendPrefix, "APTimerExtendPrefix", kDefaultAPTimerExtendPrefix);
    LoadSpecialField(load, config.AnswerCode, "Autopatch", "AnswerCode", Before::EmptyBecomesDefault,
                     DigitString(1, 15), "6093", "Special Codes/Autopatch: Answer Code", flag);

    // Free text of the special codes editor: nothing to check.
    for (std::size_t i = 1; i <= kAutoDialCount; ++i)
        config.AutoDial[i] = load.Read("Autopatch", DatKeyName("AutoDial", i));
    for (std::size_t i = 1; i <= kTollRestrictCount; ++i)
        config.TollRestrict[i] = load.Read("Autopatch", DatKeyName("TollRestrict", i));

    // Only a value that passed is rewritten as a plain number; after a failure the field already
    // holds the default "2". The timeout below follows the same pattern.
    if (LoadSpecialField(load, config.RingNumber, "Autopatch", "RingNumber", Before::EmptyBecomesDefault,
                         NumberIn(1, 8), "2", "Special Codes/Autopatch: Number of Rings to Answer", flag))
        config.RingNumber = PlainNumberText(config.RingNumber);
    if (LoadSpecialField(load, config.APTimeOut, "Autopatch", "APTimeOut", Before::EmptyBecomesDefault,
                         NumberIn(1, 32767), "120", "Special Codes/Autopatch: Timeout", flag))
        config.APTimeOut = PlainNumberText(config.APTimeOut);
    LoadSpecialField(load, config.EnablePatch, "Autopatch", "EnablePatch", Before::Nothing,
                     PortSet(kPortChoicesNoneZero), "1", "Special Codes/Autopatch: Ports To Allow", flag);
    LoadSpecialField(load, config.PatchMute, "Autopatch", "PatchMute", Before::Nothing, IsInvalidFlag, "1",
                     "Special Codes/Autopatch: Patch Muting", flag);
}

// Macros above 90 live in the external EEPROM; without it a subset that
// reaches past 90 is cut back to 90 at either end (the last number first).
std::string CapMacroSubset(std::string subset) {
    // Expects six characters, the first macro number in three digits and then the last. With a
    // highest number of 90, "001105" becomes "001090" and "095105" becomes "090090". A text
    // shorter than three characters would make substr(3, 3) throw.
    const int highest = HighestMacroNumber(false);
    std::string highestText = std::to_string(highest);
    // Pads "90" to "090" so that each replacement keeps the subset six characters long. The
    // subtraction is unsigned and needs a highest number of at most three digits.
    highestText.insert(0, 3 - highestText.size(), '0');
    if (LeadingNumber(subset.substr(3, 3)) > highest) subset.replace(3, 3, highestText);
    if (LeadingNumber(subset.substr(0, 3)) > highest) subset.replace(0, 3, highestText);
    return subset;
}

// The pad test, pre-access and pre-program prefixes report through AutopatchModified, while the
// selections at the end each have a changed flag of their own.
void LoadSingleSettings(DatLoad& load) {
    Configuration& config = load.config;
    LoadSpecialField(load, config.DTMFTestPrefix, "PadTest", "DTMFTestPrefix", Before::Nothing, DigitString(1, 5),
                     kDefaultDTMFTestPrefix, "Special Codes/Autopatch: DTMF Pad Test: Prefix",
                     config.AutopatchModified);
    // An empty pre-access code is not filled in beforehand and meets the length check of 1 to 3,
    // whereas an empty pre-program prefix below quietly becomes "0".
    LoadSpecialField(load, config.PreAccessPrefix, "PreAccess", "PreAccessPrefix", Before::UpperCase,
                     DigitString(1, 3), "0", "Special Codes/Autopatch: Pre Access Code", config.AutopatchModified);
    LoadSpecialField(load, config.PreProgramPrefix, "PreProgram", "PreProgramPrefix",
                     Before::UpperCaseEmptyBecomesDefault, DigitString(1, 4), "0",
                     "Special Codes/Autopatch: Pre Program Prefix", config.AutopatchModified);

    // "0", "NONE" and an empty value all mean every macro, without an entry.
    // A fault in the macro subset is logged but flags nothing.
    bool subsetFlag = false;
    // Macros 001 to 105 written as one six-digit text, the form CapMacroSubset takes apart.
    const std::string_view allMacros = "001105";
    std::string& subset = config.MacroSubset;
    subset = load.Read("MacroSubset", "MacroSubset");
    if (subset.empty() || subset == "0" || subset == "NONE") subset = allMacros;
    CheckStored(load, subset, "MacroSubset", ValidateMacroRange, allMacros,
                "Special Codes/Autopatch: Macro Subset: Range", kReceivedIs, subsetFlag);
    // Comes after the check so that the cut works on an accepted range or on the default. It also
    // applies to the "every macro" default, which becomes "001090", and makes no log entry.
    // HasEEPROM must be set before this runs.
    if (!config.HasEEPROM) subset = CapMacroSubset(subset);
    LoadSpecialField(load, config.MacroSubsetEnable, "MacroSubset", "MacroSubsetEnable", Before::Nothing,
                     IsInvalidFlag, "0", "Special Codes/Autopatch: Macro Subset: Enable", subsetFlag);

    // An empty mute selection quietly becomes "1". The selections after it use Before::Nothing, so
    // for them an empty value is left to the number check.
    LoadSpecialField(load, config.DTMFMuteDigitSelect, "DTMFMuteDigitSelect", "DTMFMuteDigitSelect",
                     Before::EmptyBecomesDefault, NumberIn(1, 2), "1", "Special Codes/Autopatch: DTMF Mute Select",
                     config.DTMFMuteDigitSelectChanged);
    LoadSpecialField(load, config.WindDirectionSelect, "WindDirectionSelect", "WindDirectionSelect", Before::Nothing,
                     NumberIn(0, 1), "1", "Special Codes/Autopatch: Wind Direction Select",
                     config.WindDirectionSelectChanged);
    LoadSpecialField(load, config.ISDSelect, "ISDSelect", "ISDSelect", Before::Nothing, NumberIn(0, 1), "0",
                     "Special Codes/Autopatch: ISD Select", config.ISDSelectChanged);
    LoadSpecialField(load, config.DR1Select, "DR1Select", "DR1Select", Before::Nothing, NumberIn(0, 1), "0",
                     "Special Codes/Autopatch: DR1Select", config.DR1SelectChanged);
    LoadSpecialField(load, config.VoiceResponse, "VoiceResponse", "VoiceResponse", Before::Nothing, NumberIn(0, 1),
                     "1", "Special Codes/Autopatch: Voice Response Select", config.VoiceResponseChanged);
}

}  // namespace

// Faults are logged in the order of these calls. The configuration must already say whether the
// EEPROM is fitted, since the last call cuts the macro subset by it.
void LoadAutopatchSections(DatLoad& load) {
    LoadRegenerateRows(load);
    LoadAutopatch(load);
    LoadSingleSettings(load);
}

}  // namespace qm740
