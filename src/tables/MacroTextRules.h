#pragma once
#include <string>
#include <string_view>

#include "tables/CaretText.h"
#include "tables/ListTable.h"

namespace qm740 {

// A macro is held as its function numbers separated by single blanks, or
// "NONE STORED" when empty. These rules know no macro number: the byte
// limits of the macro groups belong to the callers.

// Blanks trimmed; empty text, "NONE" and "NONE STORED" (any case) become
// "NONE STORED"; otherwise runs of blanks collapse to one. The numbers are
// neither checked nor changed.
std::string NormalizeMacroText(std::string_view text);

// 0 when the text is "NONE STORED" or every blank-separated part is the code
// of a row of `functionList` (the working macro function list); 8 when the
// text is empty or a part is unknown. An empty part matches the empty code
// of a separator row, so callers normalise first.
int ValidateMacroFunctions(std::string_view text, const ListTable& functionList);

// Bytes of controller memory the macro takes: per part 1 for 1-255, 2 for
// 256-510, 3 for 511-765, 4 for 766-1020, 5 for any other number (0 and
// negatives too), 0 for a part that is not a number. "NONE STORED" and an
// empty or blank text take none.
int MacroByteCount(std::string_view text);

// The macro spelled out for a tooltip: each function's description (from
// `functionList`) or "***ERROR***", each followed by " | ". Empty for an
// empty text and for "NONE" or "NONE SELECTED" in any case; callers leave
// the tooltip of "NONE STORED" empty themselves.
std::string DescribeMacro(std::string_view text, const ListTable& functionList);

// Inserts a function number at the box's caret; a box that holds only
// "NONE STORED" or "NONE" is taken as empty, whatever its caret.
CaretText InsertMacroFunctionAtCursor(const CaretText& box, std::string_view number);

}  // namespace qm740
