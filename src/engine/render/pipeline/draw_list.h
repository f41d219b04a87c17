#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/layers.h"

namespace karvex {

class View;

/// One part of a mesh with one material.
struct DrawItem {
    Geometry geometry;
    SubMesh range;
    const Material* material = nullptr;
    /// Null for merged meshes, whose materials' main colours are already in their vertices.
    const Renderer* renderer = nullptr;
    RenderState state;
    bool receiveShadows = true;
    int sortingOrder = 0;
    float distance = 0;
    /// A static chunk, whose triangles run backwards: of two at the same depth, the one drawn first shows.
    bool backwards = false;
    /// Equal for small meshes that may be merged as they are drawn; 0 for the others.
    std::size_t mergeKey = 0;
    std::size_t sequence = 0;

    bool IsOpaque() const { return state.queue <= RenderQueue::LastOpaque; }
};

/// Which renderers a pass draws, and with what in place of their own materials.
struct Replacement {
    /// Keeps each material's values. With a tag, shaders that lack it are left out.
    const Shader* shader = nullptr;
    std::string_view tag;
    const Material* material = nullptr;
    /// Draws only opaque things that cast shadows.
    bool shadowCastersOnly = false;
    /// Draws the renderers in screen space instead of those in the world.
    bool screenSpace = false;
};

/// What one view sees, in the order it is drawn.
class DrawList {
public:
    void Collect(const Camera& camera, const View& view, const Replacement& replacement);
    /// Puts the sorting order before everything else.
    void SortByOrder();

    std::span<const DrawItem> Items() const { return _items; }
    /// Draws a run of the items into the device's target.
    void Draw(std::span<const DrawItem> items, const View& view);

private:
    void Add(Renderer& renderer, const Camera& camera, float distance);
    void Add(DrawItem item);
    bool CanMerge(const DrawItem& first, const DrawItem& next) const;
    DrawItem Merge(std::span<const DrawItem> run);
    void DrawOne(const DrawItem& item, const View& view);

    std::vector<DrawItem> _items;
    Replacement _replacement;
    Mesh _merged;
    PropertyBlock _itemValues;
};

}  // namespace karvex
