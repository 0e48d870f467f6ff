#pragma once
#include <ostream>

#include "tables/CaretText.h"

namespace qm740 {

// Lets a failed comparison show the box instead of its bytes.
inline void PrintTo(const CaretText& box, std::ostream* out) {
    *out << '"' << box.text << "\" caret " << box.caret << " selection " << box.selectionLength;
}

}  // namespace qm740
