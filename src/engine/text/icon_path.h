#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"

namespace karvex {

/// The outline of an icon of our own, drawn on a grid 24 high with y down. Contours inside others are holes.
struct IconPath {
    static constexpr float GridSize = 24;

    struct Point {
        Vector2 position;
        bool isControl = false;
    };

    /// Reads "M x y" (a new contour), further "x y" (lines), "Q cx cy x y" (a curve) and "O x y r" (a circle),
    /// separated by spaces. Nothing when the text is malformed.
    static std::optional<IconPath> Parse(std::string_view text);

    std::vector<std::vector<Point>> contours;
};

}  // namespace karvex
