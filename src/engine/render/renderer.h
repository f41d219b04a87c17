#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace karvex {

class LodGroup;
class Mesh;

/// What a renderer hands a camera: a mesh whose parts go with its materials in order.
struct Geometry {
    const Mesh* mesh = nullptr;
    Matrix4 toWorld;
    /// For a skinned mesh, the three upper rows of each bone's matrix.
    std::span<const Vector4> bones;
};

/// Something that cameras draw while it is active and enabled.
class Renderer : public Component {
public:
    void Describe(Fields& fields) override;

    /// Changing a shared material changes everything that uses it.
    Ref<Material> SharedMaterial() const;
    const std::vector<Ref<Material>>& SharedMaterials() const { return _materials; }
    void SetSharedMaterial(Ref<Material> material);
    void SetSharedMaterials(std::vector<Ref<Material>> materials);
    /// This renderer's own copies, named "<name> (Instance)". They are made on first use and end with it.
    Material& OwnMaterial();
    const std::vector<Ref<Material>>& OwnMaterials();
    /// What part `index` of the mesh is drawn with; never missing.
    const Material& MaterialAt(std::size_t index) const;

    /// Values that hold over its materials', for this renderer alone.
    PropertyBlock& Properties() { return _properties; }
    const PropertyBlock& Properties() const { return _properties; }
    void SetPropertyBlock(const PropertyBlock& block) { _properties = block; }

    virtual Bounds WorldBounds() const = 0;
    /// Called for each camera that sees its bounds. The answer must hold until the next call.
    virtual Geometry GetGeometry(const Camera& camera) = 0;

    /// Whether its level of detail is the one in use; always so outside a LodGroup.
    bool IsDetailShown() const { return _detailShown; }
    /// Whether a camera saw it in the last frame that was drawn; not kept up for batched static meshes.
    bool IsVisible() const { return _visible; }

    /// Among the opaque and among the blended, higher orders draw later. See `Camera::sortsWithWidgets` too.
    int sortingOrder = 0;
    /// For a renderer below a canvas: its positions are screen pixels, and it draws among the widgets, by no camera.
    bool screenSpace = false;
    /// Only opaque materials ever cast shadows.
    bool castShadows = true;
    bool receiveShadows = true;
    /// Into `RenderSettings::lightmaps`; the second texture coordinates are scaled by xy and moved by zw.
    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCloned(const Component& original) override;

private:
    friend class LodGroup;
    friend class RenderWorld;
    friend class StaticBatches;

    virtual Material& DefaultMaterial() const { return Material::Default(); }
    void MakeOwn(Ref<Material>& slot);

    std::vector<Ref<Material>> _materials;
    std::vector<Ref<Material>> _ownedMaterials;
    PropertyBlock _properties;
    int _worldSlot = -1;
    bool _inStaticBatch = false;
    /// It is in a level of detail, or has changed while in a static batch.
    bool _neverBatched = false;
    bool _detailShown = true;
    bool _seen = false;
    bool _visible = false;
};

}  // namespace karvex
