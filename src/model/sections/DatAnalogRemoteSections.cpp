// [Analog] (meters, reference voltage, meter alarms) and [Remote] (remote
// base radio and memories) of a dat file.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/DatKeys.h"
#include "model/DatSections.h"
#include "model/FactoryDefaults.h"
#include "model/OptionCounts.h"
#include "model/sections/DatNumberText.h"
#include "tables/LookupText.h"
#include "tables/MeterTables.h"
#include "tables/RadioTables.h"
#include "tables/Validators.h"

namespace qm740 {

namespace {

constexpr std::string_view kAnalog = "Analog";
constexpr std::string_view kRemote = "Remote";

// Memories 1 to 10 are always in use; only above them may a memory hold
// "NONE" for "not in use".
constexpr std::size_t kLastFixedMemory = 10;
// Six frequency digits followed by the offset digit 2 (simplex), seven characters in all.
// LoadFrequency runs its later checks on this default too, so a different default must itself pass
// the length, digit and offset checks.
constexpr std::string_view kDefaultFrequency = "1465202";
constexpr std::size_t kMinimumFrequencyLength = 7;

// Builds labels from a prefix, a number and an optional suffix: "Analog: Ch " with 3 gives
// "Analog: Ch 3", and an empty prefix with 12 and ")" gives "12)".
std::string Numbered(std::string_view prefix, std::size_t n, std::string_view suffix = {}) {
    std::string text(prefix);
    text.append(std::to_string(n)).append(suffix);
    return text;
}

// Turns a table lookup that answers -1 for "no such entry" into the kind of check CheckStored
// calls: one text in, 0 out when valid.
auto NotInTable(int (*index)(std::string_view)) {
    return [index](const std::string& text) { return index(text) == -1 ? kInvalid : kValid; };
}

// The limits are copied into the returned check, so it can outlive this call. They are 16-bit: no
// limit above 32767 can be given here.
auto NumberBetween(std::int16_t minimum, std::int16_t maximum) {
    return [=](const std::string& text) { return IsInvalidNumber(text, minimum, maximum); };
}

auto StrictNumberBetween(std::int32_t minimum, std::int32_t maximum) {
    return [=](const std::string& text) { return IsInvalidNumberStrict(text, minimum, maximum); };
}

int CheckTripValue(const std::string& text) { return ValidateMeterValue(text); }

// The checks of a memory field take the memory number.
auto MemoryCheck(int (*check)(std::string_view, int), std::size_t n) {
    // CheckStored hands its check the text alone, so the memory number has to be captured here to
    // reach a validator that takes two arguments.
    return [check, n](const std::string& text) { return check(text, static_cast<int>(n)); };
}

// Goes meter by meter, then loads the one reference voltage. Each field is checked on its own, and
// nothing here compares a low value with its high value. All of them share AnalogModified as their
// group flag.
void LoadMeters(DatLoad& load) {
    Configuration& c = load.config;
    for (std::size_t n = 1; n <= kMeterCount; ++n) {
        const std::string channel = Numbered("Analog: Ch ", n);
        LoadField(load, c.Meter[n], kAnalog, DatKeyName("Meter", n), NotInTable(MeterUnitIndex), "0",
                  channel + ": Meter Type", kReceivedIs, c.AnalogModified);
        LoadField(load, c.RealLow[n], kAnalog, DatKeyName("RealLow", n), StrictNumberBetween(0, 32767), "0",
                  channel + ": Actual Low Value", kReceivedIs, c.AnalogModified);
        LoadField(load, c.MeterLow[n], kAnalog, DatKeyName("MeterLow", n), StrictNumberBetween(0, 32767), "0",
                  channel + ": Meter Low Value", kReceivedIs, c.AnalogModified);
        LoadField(load, c.RealHigh[n], kAnalog, DatKeyName("RealHigh", n), StrictNumberBetween(0, 32767), "0",
                  channel + ": Actual High Value", kReceivedIs, c.AnalogModified);
        LoadField(load, c.MeterHigh[n], kAnalog, DatKeyName("MeterHigh", n), StrictNumberBetween(0, 32767), "0",
                  channel + ": Meter High Value", kReceivedIs, c.AnalogModified);
    }
    LoadField(load, c.Vref, kAnalog, "Vref", NumberBetween(0, 520), "500",
              "Analog: Reference / Meter Alarms: Reference Voltage", kReceivedIs, c.AnalogModified);
}

// Each field is read, filled in when empty, brought to today's form and only then checked, because
// CheckStored logs and flags whatever it rejects. The fields are edited in place through
// references, so the alarm type can still change after its own check, when the meter number turns
// out to be "0".
void LoadMeterAlarms(DatLoad& load) {
    Configuration& c = load.config;
    for (std::size_t n = 1; n <= kMeterAlarmCount; ++n) {
        const std::string alarm = Numbered("Analog: Reference / Meter Alarms: Alarm Number: ", n);

        // Alarm fields left empty are simply unset: they take their
        // defaults without counting as faults.
        const std::string typeKey = DatKeyName("MeterAlarmType", n);
        std::string& type = c.MeterAlarmType[n];
        type = load.Read(kAnalog, typeKey);
        if (type.empty()) type = "0";
        CheckStored(load, type, typeKey, NotInTable(MeterAlarmTypeIndex), "0", alarm + ": Alarm Type", kReceivedIs,
                    c.AnalogModified);

        // Meter "0" is how older files switched an alarm off.
        const std::string numberKey = DatKeyName("MeterNum", n);
        std::string& meter = c.MeterNum[n];
        meter = load.Read(kAnalog, numberKey);
        if (meter.empty()) meter = "1";
        // Must come before the range check, which starts at 1. Type "2" with meter "0" ends as
        // type "0" with meter "1", and this step neither logs anything nor sets AnalogModified.
        if (meter == "0") {
            meter = "1";
            type = "0";
        }
        CheckStored(load, meter, numberKey, NumberBetween(1, 8), "1", alarm + ": Meter Number", kReceivedIs,
                    c.AnalogModified);

        // A negative trip value is marked by a leading "A" in place of "-".
        const std::string pointKey = DatKeyName("MeterSetPoint", n);
        std::string& point = c.MeterSetPoint[n];
        point = load.Read(kAnalog, pointKey);
        if (point.empty()) point = "0";
        // Replaces every "-" in the text, so "-125" becomes "A125". This happens before the check,
        // so a rejected value is logged in its converted form.
        std::replace(point.begin(), point.end(), '-', 'A');
        point = UpperAscii(point);
        // This one entry reads "... Trip Value is not valid ...".
        CheckStored(load, point, pointKey, CheckTripValue, "0", alarm + ": Trip Value is", kReceivedIs,
                    c.AnalogModified);

        const std::string macroKey = DatKeyName("MeterMacro", n);
        std::string& macro = c.MeterMacro[n];
        macro = load.Read(kAnalog, macroKey);
        if (macro.empty()) macro = "90";
        CheckStored(load, macro, macroKey, NumberBetween(1, 105), "90", alarm + ": Macro To Call", kReceivedIs,
                    c.AnalogModified);
        // Reformatted only after the check, when the text is either a macro number that passed (1
        // to 105) or the default "90".
        macro = TwoDigitNumberText(macro);
    }
}

// The radio type has to be settled first, since it decides whether the Yaesu model is read. A
// rejected type becomes "2", which then also forces the model to "0".
void LoadRadio(DatLoad& load) {
    Configuration& c = load.config;
    const std::string setup = "Logic Alarms/R Base: Remote Base Setup: ";
    LoadField(load, c.RadioType, kRemote, "RadioType", NotInTable(RadioTypeIndex), "2", setup + "Radio Type",
              kReceivedIs, c.RemoteModified);

    // Only a Yaesu radio has a model; any other radio type means "Non-Yaesu".
    if (c.RadioType != "3") {
        // Set without reading the key: a YaesuType entry that stands beside another radio type is
        // ignored and not logged.
        c.YaesuType = "0";
    } else {
        LoadField(load, c.YaesuType, kRemote, "YaesuType", NotInTable(YaesuModelIndex), "1", setup + "Yaesu Type",
                  kReceivedIs, c.RemoteModified);
    }

    c.RemoteBasePrefix = UpperAscii(load.Read(kRemote, "RemoteBasePrefix"));
    // The limits 1 and 5 are a length in characters, not a numeric range. The prefix is already in
    // upper case here, so an entry quotes it that way.
    CheckStored(
        load, c.RemoteBasePrefix, "RemoteBasePrefix",
        [](const std::string& text) { return IsInvalidDigitString(text, 1, 5); }, kDefaultRemoteBasePrefix,
        setup + "Remote Base Prefix", kReceivedIs, c.RemoteModified);
}

// The check every memory field shares: a field must hold something, and
// "NONE" (unused memory) only above the fixed memories. True when the field
// still needs its own checks; false for an accepted "NONE".
bool CheckMemoryField(DatLoad& load, std::string& field, std::size_t n, std::string_view ramLabel,
                      std::string_view key, std::string_view defaultValue) {
    // Memory 11 with "NONE" leaves here untouched. Memory 10 with "NONE" goes on to the check
    // below, is logged and gets the default.
    if (field == "NONE" && n > kLastFixedMemory) return false;
    CheckStored(
        load, field, key, [](const std::string& text) { return text.empty() || text == "NONE" ? kInvalid : kValid; },
        defaultValue, Numbered("Logic Alarms/R Base: Memory Number ", n, ramLabel) + Numbered("", n, ")"), kReceivedIs,
        load.config.RemoteModified);
    // Also true when the field has just been given its default, so the caller's own checks run on
    // that default as well.
    return true;
}

// Works in stages, each relying on the one before: spaces out, empty or "NONE" settled, at least
// seven characters, digits checked, then the offset. The last stage uses size() - 1 and so needs
// the non-empty text that the earlier ones leave.
void LoadFrequency(DatLoad& load, std::size_t n) {
    Configuration& c = load.config;
    const std::string key = DatKeyName("FreqString", n);
    std::string& frequency = c.FreqString[n];
    frequency = UpperAscii(load.Read(kRemote, key));
    // Done first so that the "NONE" comparison and the length test see no spaces: "146520 2"
    // becomes "1465202".
    std::erase(frequency, ' ');
    if (!CheckMemoryField(load, frequency, n, ": Ram_Freqstring(", key, kDefaultFrequency)) return;

    const std::string label = Numbered("Logic Alarms/R Base: Remote Base Memories: Memory Number ", n, ": Frequency");
    if (frequency.size() < kMinimumFrequencyLength) {
        // Too short to be a frequency with its offset digit: replaced, but
        // only warned about.
        std::string message = label;
        message.append(" less than required number of digits -- DAT item: ").append(key).append("\r\n");
        message.append(kReceivedIs.received).append(frequency).append("'\r\n");
        message.append("Value has been padded to ").append(kDefaultFrequency);
        // The message above quotes the text as received, so it must be built before this
        // overwrites it. This path bypasses CheckStored, which is why RemoteModified is set by
        // hand below.
        frequency = std::string(kDefaultFrequency);
        load.log.LogDatError(message, 0);
        c.RemoteModified = true;
    }
    CheckStored(load, frequency, key, MemoryCheck(IsAllDigits, n), kDefaultFrequency, label, kReceivedIs,
                c.RemoteModified);

    // The last digit is the offset: 1 minus, 2 simplex, 3 plus. A bad one is
    // replaced on its own; the frequency digits stay.
    std::string offset = frequency.substr(frequency.size() - 1);
    // Checks a copy of the last digit, so an entry quotes that digit alone. On failure the copy
    // holds "2" and is joined to the untouched digits: "1469407" becomes "1469402".
    if (!CheckStored(load, offset, key, NumberBetween(1, 3), "2",
                     Numbered("Logic Alarms/R Base: Remote Base Memories: Memory Number ", n, ": Offset"), kReceivedIs,
                     c.RemoteModified))
        frequency = frequency.substr(0, frequency.size() - 1) + offset;
}

void LoadCtcss(DatLoad& load, std::size_t n) {
    Configuration& c = load.config;
    const std::string key = DatKeyName("CTCSS", n);
    std::string& code = c.CTCSS[n];
    code = UpperAscii(load.Read(kRemote, key));
    if (!CheckMemoryField(load, code, n, ": Ram_CTCSS(", key, "10")) return;
    // Must follow the shared check, or an empty code would be padded to "00" instead of counting
    // as missing. "5" becomes "05"; the size test keeps the unsigned 2 - size() from wrapping
    // around.
    if (code.size() < 2) code.insert(0, 2 - code.size(), '0');
    CheckStored(load, code, key, MemoryCheck(ValidateCtcssCode, n), "10",
                Numbered("Logic Alarms/R Base: Remote Base Memories: Memory Number ", n, ": CTCSS Code"), kReceivedIs,
                c.RemoteModified);
}

// An accepted "NONE" stays stored as the mode and skips the mode's own check; other values,
// including a default just put in, go through it.
void LoadCtcssMode(DatLoad& load, std::size_t n) {
    Configuration& c = load.config;
    const std::string key = DatKeyName("CTCSSMode", n);
    std::string& mode = c.CTCSSMode[n];
    mode = UpperAscii(load.Read(kRemote, key));
    if (!CheckMemoryField(load, mode, n, ": Ram_CTCSSMode(", key, "0")) return;
    CheckStored(load, mode, key, MemoryCheck(ValidateCtcssMode, n), "0",
                Numbered("Logic Alarms/R Base: Remote Base Memories: Memory Number ", n, ": CTCSS Off/En/Dec"),
                kReceivedIs, c.RemoteModified);
}

// The older "0" is mapped between the shared check and the mode's own check, so the mapping itself
// makes no log entry and leaves RemoteModified alone.
void LoadRadioMode(DatLoad& load, std::size_t n) {
    Configuration& c = load.config;
    const std::string key = DatKeyName("RadioMode", n);
    std::string& mode = c.RadioMode[n];
    mode = UpperAscii(load.Read(kRemote, key));
    if (!CheckMemoryField(load, mode, n, ": Ram_RadioMode(", key, "4")) return;
    // Mode 0 in older files meant FM.
    if (mode == "0") mode = "4";
    CheckStored(load, mode, key, MemoryCheck(ValidateRadioMode, n), "4",
                Numbered("Logic Alarms/R Base: Memory Number ", n, ": Ram_RadioMode("), kReceivedIs, c.RemoteModified);
}

}  // namespace

void LoadAnalogRemoteSections(DatLoad& load) {
    LoadMeters(load);
    LoadMeterAlarms(load);
    LoadRadio(load);
    // Counted from the configuration as it stands now, so the settings it depends on must already
    // be loaded. Memories above the count are neither read nor cleared here.
    const std::size_t memories = RemoteMemoryCount(load.config);
    for (std::size_t n = 1; n <= memories; ++n) {
        LoadFrequency(load, n);
        LoadCtcss(load, n);
        LoadCtcssMode(load, n);
        LoadRadioMode(load, n);
    }
}

}  // namespace qm740
