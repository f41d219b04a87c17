/*
 * Finds a time's place among the keys by binary search, which needs them sorted, and blends the
 * two neighbours; times beyond either end get the end colour.
 */
#include "engine/math/gradient.h"

#include "engine/math/scalar.h"

#include <algorithm>

namespace karvex {

Gradient Gradient::Between(Color start, Color end) {
    return {{{0, start}, {1, end}}};
}

Color Gradient::Evaluate(float time) const {
    if (keys.empty()) {
        return Color::White;
    }
    // Of keys that share a time, the last decides the colour there.
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
    if (next == keys.begin()) {
        return next->color;
    }
    const Key& previous = *(next - 1);
    if (next == keys.end()) {
        return previous.color;
    }
    return Color::Lerp(previous.color, next->color, InverseLerp(previous.time, next->time, time));
}

}  // namespace karvex
