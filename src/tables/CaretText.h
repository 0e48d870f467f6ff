#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace qm740 {

// What a text box holds when something is inserted at its caret: the text,
// the caret (characters before it) and the length of the selection that
// follows the caret. The insert helpers return the box's new state, whose
// selection is always empty. Positions count the bytes of the text; the
// boxes that use them hold ASCII.
struct CaretText {
    std::string text;
    std::size_t caret = 0;
    std::size_t selectionLength = 0;
    friend bool operator==(const CaretText&, const CaretText&) = default;
};

// Puts `item` into the box as its own blank-separated entry and moves the
// caret past it:
//  - caret at the start: the selection is dropped, then item, blank, rest;
//    the caret lands after that blank;
//  - caret at the end: text, blank, item; the caret lands at the end;
//  - caret inside: the selection is dropped, then before, blank, item,
//    blank, after; the caret lands after the second blank.
// Blanks may double or trail; the box's own leave handling tidies them.
// A caret or selection past the end of the text is taken as the end.
CaretText InsertItemAtCaret(const CaretText& box, std::string_view item);

}  // namespace qm740
