/*
 * Turns a short drawing text into contours of points, one command at a time from a stream. Each
 * command adds one point or a whole circle, and the first one that cannot be read discards the
 * entire result.
 */
#include "engine/text/icon_path.h"

#include <cctype>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/math/scalar.h"

namespace karvex {
namespace {

constexpr float LargestCoordinate = 5 * IconPath::GridSize;

bool ReadPoint(std::istream& input, Vector2& point) {
    return input >> point.x >> point.y && point.Length() <= LargestCoordinate;
}

std::vector<IconPath::Point> Circle(Vector2 center, float radius) {
    constexpr int Corners = 12;
    // The corners lie outside the circle so that the midpoints between neighbours lie on it:
    // radius 10 gives a reach of about 10.35.
    const float reach = radius / std::cos(Pi / Corners);
    std::vector<IconPath::Point> points;
    for (int corner = 0; corner < Corners; ++corner) {
        const float angle = 2 * Pi * static_cast<float>(corner) / Corners;
        points.push_back({center + Vector2{std::cos(angle), std::sin(angle)} * reach, true});
    }
    return points;
}

}  // namespace

std::optional<IconPath> IconPath::Parse(std::string_view text) {
    std::istringstream input{std::string(text)};
    IconPath path;
    while (!(input >> std::ws).eof()) {
        // Bare numbers count as a line point, so "Q 12 0 24 12" is read in two turns: control
        // point (12, 0), then ordinary point (24, 12).
        const int command = std::isalpha(input.peek()) ? input.get() : 'L';
        Vector2 point;
        if (!ReadPoint(input, point)) return std::nullopt;
        if (float radius = 0; command == 'O' && input >> radius && radius <= GridSize) {
            path.contours.push_back(Circle(point, radius));
        } else if (command == 'M') {
            path.contours.push_back({{point}});
        } else if ((command == 'L' || command == 'Q') && !path.contours.empty()) {
            path.contours.back().push_back({point, command == 'Q'});
        } else {
            return std::nullopt;
        }
    }
    return path.contours.empty() ? std::nullopt : std::optional(path);
}

}  // namespace karvex
