#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "editors/EditorField.h"
#include "tables/CaretText.h"

namespace qm740 {

// The message macro editor: message macros 1 to MessageMacroCount, each a
// box "MessageSet(n)" holding up to 9 vocabulary words or "NONE STORED".
// Two fields share the box name: macros 1-40, and 41-70 (control offset
// 40), which take part only with the clock option. Every box uses pending
// code 1; the group flag is MessageMacrosModified.
const EditorDefinition& MessageMacrosEditor();

inline constexpr int kMessageMacroPendingCode = 1;
inline constexpr std::size_t kMessageMacrosPerTab = 10;
// Message macros that every controller has; the rest need the clock option.
inline constexpr std::size_t kMessageMacrosWithoutRtc = 40;

// "1-10", "11-20" ... "61-70": the caption of page `page` (0-based).
std::string MessageMacroPageCaption(std::size_t page);
// The page (0-based) that shows message macro n.
inline std::size_t MessageMacroPage(std::size_t n) { return (n - 1) / kMessageMacrosPerTab; }

// The warning of a message macro that is refused.
std::string MessageMacroWarningText();

// A vocabulary word put into a message macro box at the caret; a box that
// shows "NONE STORED" counts as empty.
CaretText InsertMessageMacroWord(const CaretText& box, std::string_view word);

}  // namespace qm740
