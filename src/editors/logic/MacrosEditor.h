#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "editors/EditorField.h"

namespace qm740 {

// The macros editor: the functions and the DTMF code of macros 1-105, the
// ports each macro may run from, and each port's receive macros. Pending
// code MacrosPending; a port restriction sets PortToAllowModified, every
// other item MacrosModified.
const EditorDefinition& MacrosEditor();

// The three groups of macros, each with its own arrays, boxes and limit.
struct MacroGroup {
    const char* textBox;     // "MacroSet"
    const char* codeBox;     // "MacroCodeSet"
    std::size_t firstMacro;  // macro number of slot 1
    std::size_t count;       // slots
    int slotLimit;           // bytes the controller gives one macro
    int textPendingCode;
    int codePendingCode;
};
inline constexpr MacroGroup kMacroGroups[] = {
    {"MacroSet", "MacroCodeSet", 1, 40, 15, 1, 2},
    {"ShortMacroSet", "ShortMacroCodeSet", 41, 50, 6, 3, 4},
    {"ExtendedMacroSet", "ExtendedMacroCodeSet", 91, 15, 20, 5, 6},
};

// The group of a macro text or code box, by the box's field name; null for
// any other field.
const MacroGroup* MacroGroupOf(std::string_view fieldName);

// The tooltip of a macro box: each function spelled out, nothing for an
// empty box or "NONE STORED".
std::string MacroTooltip(std::string_view boxText);

// What the slot label says on each tab of the window (0-based tab).
std::string SlotLimitCaption(int tab);

}  // namespace qm740
