// [Macros]: the macro bodies and codes of the three size classes, the port
// restrictions and the receive macros.
#include <string>
#include <string_view>

#include "model/DatKeys.h"
#include "model/DatSections.h"
#include "model/FactoryDefaults.h"
#include "model/LeadingNumber.h"
#include "model/OptionCounts.h"
#include "model/sections/MacroFormatConversion.h"
#include "tables/LookupText.h"
#include "tables/MacroTextRules.h"
#include "tables/PortChoices.h"
#include "tables/Validators.h"

namespace qm740 {

namespace {

constexpr std::string_view kSection = "Macros";
constexpr std::string_view kNoneStored = "NONE STORED";
constexpr std::string_view kDefaultPorts = "123";
constexpr std::string_view kDefaultReceiveMacro = "90";

// One size class of macros: its keys, where its numbers start, how many
// bytes a body may take and how its entries read.
struct MacroClass {
    std::string_view bodyName;
    std::string_view codeName;
    std::size_t numberBeforeFirst;  // macro number of index n is n + this
    int byteLimit;
    bool shortMacroCodeEntry;    // the code entry names the short macro index and quotes the value
    std::string_view rangeText;  // "1-40": for the conversion notice
};

constexpr MacroClass kMacros{"Macro", "MacroCode", 0, 15, false, "1-40"};
constexpr MacroClass kShortMacros{"ShortMacro", "ShortMacroCode", kMacroCount, 6, true, "41-90"};
constexpr MacroClass kExtendedMacros{"ExtendedMacro", "ExtendedMacroCode", kMacroCount + kShortMacroCount, 20, false,
                                     "91-105"};

void LogEntry(DatLoad& load, std::string_view first, std::string_view second, std::string_view third) {
    std::string message;
    message.append(first).append("\r\n").append(second).append("\r\n").append(third);
    load.log.LogDatError(message, 1);
}

std::string DefaultMacroCode(std::size_t number) {
    return std::string(kDefaultMacroCodePrefix) + std::to_string(number);
}

// Reads one macro's body and code. Returns true when an old-format body
// lost a leading zero, which the class's notice reports.
bool LoadMacro(DatLoad& load, const MacroClass& cls, std::size_t n, std::string& body, std::string& code) {
    Configuration& config = load.config;
    const std::size_t number = n + cls.numberBeforeFirst;
    const std::string numberText = std::to_string(number);
    bool converted = false;

    const std::string bodyKey = DatKeyName(cls.bodyName, n);
    body = NormalizeMacroText(UpperAscii(load.Read(kSection, bodyKey)));
    if (body != kNoneStored) {
        if (LeadingNumber(config.Converted) < kFirstUnpaddedMacroFormat) {
            if (auto newForm = ConvertOldMacroBody(body)) {
                body = std::move(newForm->body);
                if (newForm->zerosRemoved) {
                    config.MacrosModified = true;
                    converted = true;
                }
            }
        }
        const auto replaceBody = [&](std::string_view fault) {
            LogEntry(load, "Macros: Macro Number " + numberText + std::string(fault) + " -- DAT item: " + bodyKey,
                     "Value received is " + body, "Value has been defaulted to " + std::string(kNoneStored));
            body = kNoneStored;
            config.MacrosModified = true;
        };
        if (ValidateMacroFunctions(body, load.macroFunctions) != kValid)
            replaceBody(": Contains invalid macro functions");
        if (MacroByteCount(body) > cls.byteLimit) replaceBody(": Exceeds allowed number of macro functions");
    }

    const std::string codeKey = DatKeyName(cls.codeName, n);
    code = UpperAscii(load.Read(kSection, codeKey));
    if (IsInvalidDigitString(code, 1, 8) != kValid) {
        const std::string received = code;
        code = DefaultMacroCode(number);
        std::string first = "Macros: Macro Number " + numberText;
        if (cls.shortMacroCodeEntry) first += " (Short Macro " + std::to_string(n) + ")";
        first += ": Code not valid -- DAT item: " + codeKey;
        LogEntry(load, first,
                 cls.shortMacroCodeEntry ? "Value received is '" + received + "'" : "Value received is " + received,
                 "Value has been defaulted to " + code);
        config.MacrosModified = true;
    }
    return converted;
}

void ShowConversionNotice(DatLoad& load, const MacroClass& cls) {
    MessageBoxRequest notice;
    notice.text = "MVK has automatically updated Macro Functions " + std::string(cls.rangeText) +
                  " to the new format\r\n\r\n"
                  "          PLEASE SAVE YOUR DAT FILE TO WRITE THESE UPDATED FUNCTIONS"
                  "                                     NUMBERS BEFORE PROCEEDING";
    notice.buttons = MessageButtons::Ok;
    notice.icon = MessageIcon::None;
    load.dialogs.Message(notice);
}

template <std::size_t N>
void LoadMacroClass(DatLoad& load, const MacroClass& cls, TextArray<N>& bodies, TextArray<N>& codes) {
    bool converted = false;
    for (std::size_t n = 1; n <= N; ++n)
        if (LoadMacro(load, cls, n, bodies[n], codes[n])) converted = true;
    if (converted) ShowConversionNotice(load, cls);
}

void LoadPortRestrictions(DatLoad& load, std::size_t first) {
    Configuration& config = load.config;
    for (std::size_t m = first; m <= MacroCount(config); ++m) {
        const std::string key = DatKeyName("PortToAllow", m);
        std::string& ports = config.PortToAllow[m];
        ports = load.Read(kSection, key);
        if (PortChoiceIndex(ports, kPortChoicesNoNone) >= 0) continue;
        const std::string received = ports;
        ports = kDefaultPorts;
        LogDefaulted(load, "Macros: Port Restrictions: Port " + std::to_string(m), key, received, ports, kReceivedIs);
        config.MacrosModified = true;
    }
}

// A missing receive macro takes the default silently; a bad one with an
// entry. Either way the port's flag makes the next selective upload send it.
void LoadReceiveMacro(DatLoad& load, std::size_t port, std::string_view name, std::string& item, bool& changed) {
    const std::string key = DatKeyName(name, port);
    item = load.Read(kSection, key);
    if (item.empty()) {
        item = kDefaultReceiveMacro;
        changed = true;
    }
    if (IsInvalidNumber(item, 1, 105) == kValid) return;
    const std::string received = item;
    item = kDefaultReceiveMacro;
    LogDefaulted(load, "Macros: Port " + std::to_string(port) + " " + std::string(name), key, received, item,
                 kReceivedIs);
    changed = true;
}

}  // namespace

void LoadEepromMacroItems(DatLoad& load) {
    Configuration& config = load.config;
    LoadMacroClass(load, kExtendedMacros, config.ExtendedMacro, config.ExtendedMacroCode);
    LoadPortRestrictions(load, kMacroCount + kShortMacroCount + 1);
}

void LoadMacroSection(DatLoad& load) {
    Configuration& config = load.config;
    LoadMacroClass(load, kMacros, config.Macro, config.MacroCode);
    LoadMacroClass(load, kShortMacros, config.ShortMacro, config.ShortMacroCode);
    // Macros 91-105 live in the external EEPROM: without it they stay empty
    // and their keys are not even looked at.
    if (config.HasEEPROM) LoadMacroClass(load, kExtendedMacros, config.ExtendedMacro, config.ExtendedMacroCode);
    LoadPortRestrictions(load, 1);
    for (std::size_t p = 1; p <= kPortCount; ++p) {
        LoadReceiveMacro(load, p, "RcvMacroActive", config.RcvMacroActive[p], config.RcvMacroActiveChanged[p]);
        LoadReceiveMacro(load, p, "RcvMacroInactive", config.RcvMacroInactive[p], config.RcvMacroInactiveChanged[p]);
    }
}

}  // namespace qm740
