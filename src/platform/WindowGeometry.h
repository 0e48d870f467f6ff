#pragma once
#include <optional>

namespace qm740 {

// A window's size, position and state as the settings file keeps them.
// Sizes and positions are in twips, as the file has always held them; a
// pixel of a 96-dpi screen (Qt's device-independent pixel) is 15 twips.
inline constexpr double kTwipsPerPixel = 15.0;

// As read back: a value that is missing or not a number is left empty, and
// the window keeps its designed value for it.
struct WindowGeometry {
    std::optional<double> width, height, top, left;
    std::optional<int> state;  // 0 normal, 1 minimised, 2 maximised
};

// As written: the size and place the window returns to, and its state.
struct ExitGeometry {
    double width = 0, height = 0, top = 0, left = 0;
    int state = 0;
};

}  // namespace qm740
