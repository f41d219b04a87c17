/*
 * Renders a camera once with one material over chosen layers; the asset holds both settings, and
 * the renderer copies them into a pass.
 */
#include "game/graphics/rendering/occlusion_renderer.h"

#include <utility>

#include "engine/render/camera.h"

namespace karvex::graphics {

KARVEX_ASSET(OcclusionRendererData);

const PropertyId OcclusionRenderPass::DrawObjectPassDataPropID("_DrawObjectPassData");

void OcclusionRenderPass::Execute(Camera& camera) const {
    Shader::Globals().SetVector(DrawObjectPassDataPropID, {0, 0, 0, 1});
    const Ref<Material> usualMaterial = std::exchange(camera.overrideMaterial, _material);
    // Intersected, so the pass never adds a layer the camera leaves out: camera layers {0, 1} with
    // pass layers {1, 2} draw only 1.
    const LayerMask usualMask = std::exchange(camera.cullingMask, camera.cullingMask & _layerMask);
    camera.Render();
    camera.overrideMaterial = usualMaterial;
    camera.cullingMask = usualMask;
}

OcclusionRenderPass OcclusionRenderer::Setup() const {
    // The pass keeps its own mask and material reference, so setting others on the data affects
    // only later setups.
    return {_data->ObjectIdsMaterial(), _data->LayerMask()};
}

void OcclusionRendererData::Describe(Fields& fields) {
    fields("_objectIdsMaterial", _objectIdsMaterial);
    fields("_layerMask", _layerMask);
}

}  // namespace karvex::graphics
