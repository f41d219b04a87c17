#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/field_type.h"

namespace karvex {

/// The 32 layers, named in content/layers.json.
class Layers {
public:
    static constexpr int Count = 32;
    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Ui = 5;

    /// -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
};

/// A set of layers, one bit each. In content: a number, a layer's name or a list of names.
struct LayerMask {
    std::int32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::int32_t bits) : value(bits) {}
    constexpr operator std::int32_t() const { return value; }

    static constexpr LayerMask Everything() { return -1; }
    static constexpr LayerMask Of(int layer) { return static_cast<std::int32_t>(1U << (layer & 31)); }
    /// Unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);

    constexpr bool Contains(int layer) const { return (value & Of(layer).value) != 0; }
};

KARVEX_FIELD_TYPE(LayerMask);

}  // namespace karvex
