#pragma once

#include "engine/render/material.h"
#include "engine/scene/layers.h"

namespace karvex {
class Camera;
}

namespace karvex::graphics {

/// Draws some layers with one material, which gives each object its id as a colour. Our visibility bake
/// (apps/content/occlusion_bake.cpp) tells what a cell sees by casting rays at each renderer's bounds instead of
/// reading ids back from a picture, so nothing of ours draws with this pass yet; it stays for a bake that counts
/// pixels.
class OcclusionRenderPass {
public:
    static const PropertyId DrawObjectPassDataPropID;

    OcclusionRenderPass(Ref<Material> material, LayerMask layerMask) : _material(material), _layerMask(layerMask) {}

    /// Into the camera's target; the camera's own settings are left as they were. Our drawing takes no passes from
    /// outside, so the pass is the camera drawn once with the material over all that it sees. It has no profiler
    /// scopes or pooled command buffers either, so the pass names no sampler or buffer.
    void Execute(Camera& camera) const;

private:
    Ref<Material> _material;
    LayerMask _layerMask;
};

class OcclusionRendererData;

/// What a visibility bake draws its cameras with.
class OcclusionRenderer {
public:
    explicit OcclusionRenderer(Ref<const OcclusionRendererData> data) : _data(data) {}

    /// A pass with the data's present settings, for the caller to draw with its camera: our drawing has no render
    /// context or per-frame rendering data to hand over, and no queue to put the pass on. The renderer reads its data
    /// anew at each setup, so a change to the data needs no new renderer.
    OcclusionRenderPass Setup() const;

private:
    Ref<const OcclusionRendererData> _data;
};

class OcclusionRendererData : public Asset {
public:
    void Describe(Fields& fields) override;
    OcclusionRenderer Create() const { return OcclusionRenderer(this); }

    const Ref<Material>& ObjectIdsMaterial() const { return _objectIdsMaterial; }
    void SetObjectIdsMaterial(Ref<Material> material) { _objectIdsMaterial = material; }
    karvex::LayerMask LayerMask() const { return _layerMask; }
    void SetLayerMask(karvex::LayerMask mask) { _layerMask = mask; }

private:
    Ref<Material> _objectIdsMaterial;
    karvex::LayerMask _layerMask;
};

}  // namespace karvex::graphics
