#pragma once

#include "engine/math/color.h"

#include <vector>

namespace karvex {

/// A colour that changes evenly from key to key, usually over 0..1.
struct Gradient {
    struct Key {
        float time = 0;
        Color color;

        bool operator==(const Key&) const = default;
    };

    /// In order of time.
    std::vector<Key> keys;

    static Gradient Between(Color start, Color end);

    /// White for a gradient without keys.
    Color Evaluate(float time) const;

    bool operator==(const Gradient&) const = default;
};

/// In content: one colour, evenly spaced colours ["#fff", "#000"], or keys [[time, colour], ...].
KARVEX_FIELD_TYPE(Gradient);

}  // namespace karvex
