// The user DTMF regenerate rows of [Unlock], [Autopatch] and the small
// special-code sections, read in that order.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "editors/logic/MacroNumbers.h"
#include "editors/logic/PortChoices.h"
#include "editors/ports/LookupText.h"
#include "model/DatKeys.h"
#include "model/DatSections.h"
#include "model/FactoryDefaults.h"
#include "model/LeadingNumber.h"
#include "model/Validators.h"

namespace qm740 {

namespace {

// What happens to a value between reading and checking it.
enum class Before {
    Nothing,
    UpperCase,
    EmptyBecomesDefault,  // an empty value takes the default silently
    UpperCaseEmptyBecomesDefault,
};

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
    item = Prepared(load.Read(section, key), before, defaultValue);
    return CheckStored(load, item, key, check, defaultValue, label, kReceivedIs, flag);
}

auto DigitString(int minimum, int maximum) {
    return [=](const std::string& value) {
        return IsInvalidDigitString(value, static_cast<std::int16_t>(minimum), static_cast<std::int16_t>(maximum));
    };
}

auto NumberIn(int minimum, int maximum) {
    return [=](const std::string& value) {
        return IsInvalidNumber(value, static_cast<std::int16_t>(minimum), static_cast<std::int16_t>(maximum));
    };
}

auto PortSet(int mode) {
    return [=](const std::string& value) { return PortChoiceIndex(value, mode) < 0 ? kInvalid : kValid; };
}

int Flag(const std::string& value) { return IsInvalidFlag(value); }

void LoadRegenerateRows(DatLoad& load) {
    Configuration& config = load.config;
    for (std::size_t n = 1; n <= kPortCount; ++n) {
        bool& flag = config.DTMFRegenChanged[n];
        LoadSpecialField(load, config.DTMFRegenPrefix[n],
                         {"Unlock", DatKeyName("DTMFRegenPrefix", n), Before::UpperCase,
                          std::string(n, kDefaultRegenPrefixCharacter), "User DTMF Regenerate: User DTMF Prefix"},
                         DigitString(1, 6), flag);
        LoadSpecialField(load, config.DTMFPort[n],
                         {"Unlock", DatKeyName("DTMFPort", n), Before::Nothing, "1",
                          "User DTMF Regenerate: Send To Port"},
                         PortSet(kPortChoicesNone99), flag);
        LoadSpecialField(load, config.DTMFSpeech[n],
                         {"Unlock", DatKeyName("DTMFSpeech", n), Before::Nothing, "0",
                          "User DTMF Regenerate: Macro To Use", "'0' (NONE)"},
                         NumberIn(0, 105), flag);
        config.DTMFSpeech[n] = PlainNumber(config.DTMFSpeech[n], 2);
    }
}

void LoadAutopatch(DatLoad& load) {
    Configuration& config = load.config;
    bool& flag = config.AutopatchModified;
    const auto prefix = [&](std::string& item, const char* key, std::string_view defaultValue) {
        LoadSpecialField(load, item, {"Autopatch", key, Before::Nothing, std::string(defaultValue), "Prefix"},
                         DigitString(1, 5), flag);
    };
    prefix(config.APHangUpPrefix, "APHangUpPrefix", kDefaultAPHangUpPrefix);
    prefix(config.APOffHookPrefix, "APOffHookPrefix", kDefaultAPOffHookPrefix);
    prefix(config.APAutoDialPrefix, "APAutoDialPrefix", kDefaultAPAutoDialPrefix);
    prefix(config.APTimerExtendPrefix, "APTimerExtendPrefix", kDefaultAPTimerExtendPrefix);
    LoadSpecialField(load, config.AnswerCode,
                     {"Autopatch", "AnswerCode", Before::EmptyBecomesDefault, "6093", "Answer Code"},
                     DigitString(1, 15), flag);

    // Free text of the special codes editor: nothing to check.
    for (std::size_t i = 1; i <= kAutoDialCount; ++i)
        config.AutoDial[i] = load.Read("Autopatch", DatKeyName("AutoDial", i));
    for (std::size_t i = 1; i <= kTollRestrictCount; ++i)
        config.TollRestrict[i] = load.Read("Autopatch", DatKeyName("TollRestrict", i));

    if (LoadSpecialField(load, config.RingNumber,
                         {"Autopatch", "RingNumber", Before::EmptyBecomesDefault, "2", "Number of Rings to Answer"},
                         NumberIn(1, 8), flag))
        config.RingNumber = PlainNumber(config.RingNumber, 1);
    if (LoadSpecialField(load, config.APTimeOut,
                         {"Autopatch", "APTimeOut", Before::EmptyBecomesDefault, "120", "Timeout"},
                         NumberIn(1, 32767), flag))
        config.APTimeOut = PlainNumber(config.APTimeOut, 1);
    LoadSpecialField(load, config.EnablePatch,
                     {"Autopatch", "EnablePatch", Before::Nothing, "1", "Ports To Allow"},
                     PortSet(kPortChoicesNoneZero), flag);
    LoadSpecialField(load, config.PatchMute, {"Autopatch", "PatchMute", Before::Nothing, "1", "Patch Muting"},
                     Flag, flag);
}

// Macros above 90 live in the external EEPROM; without it a subset that
// reaches past 90 is cut back to 90 at either end.
std::string CapMacroSubset(std::string subset) {
    const std::string highest = PlainNumber(std::to_string(HighestMacroNumber(false)), 3);
    if (LeadingNumber(subset.substr(3, 3)) > HighestMacroNumber(false)) subset.replace(3, 3, highest);
    if (LeadingNumber(subset.substr(0, 3)) > HighestMacroNumber(false)) subset.replace(0, 3, highest);
    return subset;
}

void LoadSingleSettings(DatLoad& load) {
    Configuration& config = load.config;
    LoadSpecialField(load, config.DTMFTestPrefix,
                     {"PadTest", "DTMFTestPrefix", Before::Nothing, std::string(kDefaultDTMFTestPrefix),
                      "DTMF Pad Test: Prefix"},
                     DigitString(1, 5), config.AutopatchModified);
    LoadSpecialField(load, config.PreAccessPrefix,
                     {"PreAccess", "PreAccessPrefix", Before::UpperCase, "0", "Pre Access Code"},
                     DigitString(1, 3), config.AutopatchModified);
    LoadSpecialField(load, config.PreProgramPrefix,
                     {"PreProgram", "PreProgramPrefix", Before::UpperCaseEmptyBecomesDefault, "0",
                      "Pre Program Prefix"},
                     DigitString(1, 4), config.AutopatchModified);

    // "0", "NONE" and an empty value all mean every macro, without an entry.
    // A fault in the macro subset is logged but flags nothing.
    bool subsetFlag = false;
    const std::string allMacros = "001105";
    const std::string subsetRead = load.Read("MacroSubset", "MacroSubset");
    if (subsetRead.empty() || subsetRead == "0" || subsetRead == "NONE")
        config.MacroSubset = allMacros;
    else
        LoadSpecialField(load, config.MacroSubset,
                         {"MacroSubset", "MacroSubset", Before::Nothing, allMacros, "Macro Subset: Range"},
                         ValidateMacroRange, subsetFlag);
    if (!config.HasEEPROM) config.MacroSubset = CapMacroSubset(config.MacroSubset);
    LoadSpecialField(load, config.MacroSubsetEnable,
                     {"MacroSubset", "MacroSubsetEnable", Before::Nothing, "0", "Macro Subset: Enable"}, Flag,
                     subsetFlag);

    LoadSpecialField(load, config.DTMFMuteDigitSelect,
                     {"DTMFMuteDigitSelect", "DTMFMuteDigitSelect", Before::EmptyBecomesDefault, "1",
                      "DTMF Mute Select"},
                     NumberIn(1, 2), config.DTMFMuteDigitSelectChanged);
    LoadSpecialField(load, config.WindDirectionSelect,
                     {"WindDirectionSelect", "WindDirectionSelect", Before::Nothing, "1", "Wind Direction Select"},
                     NumberIn(0, 1), config.WindDirectionSelectChanged);
    LoadSpecialField(load, config.ISDSelect,
                     {"ISDSelect", "ISDSelect", Before::Nothing, "0", "ISD Select"},
                     NumberIn(0, 1), config.ISDSelectChanged);
    LoadSpecialField(load, config.DR1Select, {"DR1Select", "DR1Select", Before::Nothing, "0", "DR1Select"},
                     NumberIn(0, 1), config.DR1SelectChanged);
    LoadSpecialField(load, config.VoiceResponse,
                     {"VoiceResponse", "VoiceResponse", Before::Nothing, "1", "Voice Response Select"},
                     NumberIn(0, 1), config.VoiceResponseChanged);
}

}  // namespace

void LoadAutopatchSections(DatLoad& load) {
    LoadRegenerateRows(load);
    LoadAutopatch(load);
    LoadSingleSettings(load);
}

}  // namespace qm740
