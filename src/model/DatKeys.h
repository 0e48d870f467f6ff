#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "model/Configuration.h"

namespace qm740 {

// The one list of the dat file's keys, in the order the writer writes them.
// The writer walks it to write a file, the reader looks keys up in it, and
// anything that must treat every key alike (clearing, tests) walks it too:
// nobody keeps a second list of keys.

// The few keys the writer does not copy as they stand.
enum class DatWriteRule {
    AsIs,
    ZeroStoredAsNinety,       // tail message choice "0" becomes "90", in the model too
    HourNinetyNineAsZeroA,    // scheduler hour "99" is written as "0A"; the model keeps "99"
    EmptyStoredAsNoneStored,  // an empty message macro becomes "NONE STORED", in the model too
};

using DatValueAccessor = std::string& (*)(Configuration&, std::size_t index);
using DatChangedAccessor = bool& (*)(Configuration&, std::size_t index);

struct DatKey {
    std::string_view section;  // without brackets: "Timers"
    std::string_view name;     // the model member of the same name
    bool indexed;              // written as name(index); a single value ignores the index
    DatValueAccessor value;
    // The changed flag that covers this value (it may cover several values,
    // e.g. SetpointChanged(n) the seven fields of setpoint n); nullptr when
    // the value has none (current access codes, DVR tables).
    DatChangedAccessor changed;
    DatWriteRule rule = DatWriteRule::AsIs;
};

// One loop of the writer: passes 1..Count, each pass writing every key in
// order at that index.
struct DatKeyGroup {
    std::size_t fixedCount;                         // used when countOf is null
    std::size_t (*countOf)(const Configuration&);  // option-dependent count
    bool yieldEachPass;                             // let the window repaint before each pass
    std::span<const DatKey> keys;

    std::size_t Count(const Configuration& config) const {
        return countOf != nullptr ? countOf(config) : fixedCount;
    }
};

// Every group of model keys in the writer's order, the access codes last.
std::span<const DatKeyGroup> DatKeyGroups();

// The [Version] keys, written first and in this order. They are not kept
// here as model accessors because none of them is a stored text: the writer
// derives them (MVKVersion from ProgramVersion, FirmwareVersion trimmed,
// Converted always the current format level, the option flags as "1"/"0").
// DVRWrite belongs to [Version] too but only the DVR menus write it.
inline constexpr std::string_view kDatVersionSection = "Version";
inline constexpr std::array<std::string_view, 6> kDatVersionKeys = {
    "MVKVersion", "FirmwareVersion", "Converted", "HasRTC", "HasEEPROM", "HasAP1"};

// The name of every section of a dat file, once each, [Version] first and
// the rest as the writer first writes them.
std::span<const std::string_view> DatSectionNames();

// True for the keys a controller has only with the external EEPROM: the
// extended macros (numbers 91-105), their codes and their port restrictions.
// Without the option the reader leaves them unread and the writer leaves
// them in the file as they are.
bool IsEEPROMOnlyKey(const DatKey& key, std::size_t index);

// The descriptor of a model key by its exact (case-sensitive) name, nullptr
// when there is none. The loader's own names (InitialID1 for VoiceID1 ...)
// are its business.
const DatKey* FindDatKey(std::string_view name);

// "FanTime"; "HangTime1(2)".
std::string DatKeyName(std::string_view name);
std::string DatKeyName(std::string_view name, std::size_t index);
// The key as written for this pass: indexed keys get "(index)".
std::string DatKeyName(const DatKey& key, std::size_t index);

}  // namespace qm740
