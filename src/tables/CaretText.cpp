/*
 * Splices an entry into a text box's contents and works out where the caret lands.
 */
#include "tables/CaretText.h"

#include <algorithm>

namespace qm740 {

CaretText InsertItemAtCaret(const CaretText& box, std::string_view item) {
    const std::string& text = box.text;
    // Both positions are clamped before use, the selection against what is left after the caret,
    // so the appends below cannot start past the end.
    const std::size_t caret = std::min(box.caret, text.size());
    const std::size_t selection = std::min(box.selectionLength, text.size() - caret);
    CaretText result;
    if (caret == 0) {
        result.text.append(item).append(" ").append(text, selection);
        result.caret = item.size() + 1;
    } else if (caret == text.size()) {
        result.text.append(text).append(" ").append(item);
        result.caret = result.text.size();
    } else {
        result.text.append(text, 0, caret).append(" ").append(item).append(" ");
        result.text.append(text, caret + selection);
        // The 2 counts the added blanks: "5" put into "1 2" at caret 1 gives "1 5  2" with the
        // caret at 4.
        result.caret = caret + item.size() + 2;
    }
    return result;
}

}  // namespace qm740
