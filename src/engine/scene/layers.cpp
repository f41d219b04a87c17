/*
 * Turns layer names into bit numbers and back, with a table that is read from the project's layer
 * file on first use. Masks are built on that look-up, both for code that passes names and for
 * content, which comes in through the mask's field type.
 */
#include "engine/scene/layers.h"

#include <algorithm>
#include <vector>

#include "base/fields.h"
#include "engine/content/content_cache.h"
#include "engine/scene/global.h"

namespace karvex {

namespace {

Global<std::vector<std::string>> layerNames{[] {
    auto names = FromJson<std::vector<std::string>>(ContentCache::ReadProjectFile("layers.json"));
    // Always Count entries, so that LayerToName can index each layer in range: a shorter list is
    // filled up with empty names, a longer one is cut.
    names.resize(Layers::Count);
    return names;
}};

bool ReadMask(LayerMask& mask, const JsonValue& json) {
    if (const auto bits = json.TryInt64()) {
        mask = static_cast<std::int32_t>(*bits);
        return true;
    }
    LayerMask named;
    for (const JsonValue& name : json.IsArray() ? json.Items() : std::vector{json}) {
        const int layer = Layers::NameToLayer(name.AsString());
        // One unknown name refuses the whole value and leaves the field as it was, whereas GetMask
        // skips such a name.
        if (layer < 0) return false;
        named.value |= LayerMask::Of(layer);
    }
    mask = named;
    return true;
}

JsonValue WriteMask(const LayerMask& mask) {
    return mask.value;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    const auto found = std::ranges::find(*layerNames, name);
    // An empty name would otherwise match the first unnamed layer.
    return name.empty() || found == layerNames->end() ? -1 : static_cast<int>(found - layerNames->begin());
}

std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < Count ? (*layerNames)[layer] : std::string();
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (const std::string_view name : names) {
        if (const int layer = Layers::NameToLayer(name); layer >= 0) mask.value |= Of(layer);
    }
    return mask;
}

const FieldType& FieldTraits<LayerMask>::Type() {
    static constexpr ValueFieldType<LayerMask> type(&ReadMask, &WriteMask);
    return type;
}

}  // namespace karvex
