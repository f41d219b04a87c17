#include "game/graphics/rendering/wound_projector.h"

#include <algorithm>

#include "engine/render/renderer.h"

namespace karvex::graphics {
namespace {

const PropertyId EnabledId("_WoundEnabled"), MatrixId("_WoundMatrix"), TextureId("_WoundTex");

}  // namespace

KARVEX_COMPONENT(WoundProjector);

void WoundProjector::Describe(Fields& fields) {
    fields("near", _near);
    fields("far", _far);
    fields("fov", _fov);
    fields("aspect", _aspect);
    fields("matchingMaterials", _matchingMaterials);
    fields("tex", _tex);
    fields("targetShader", _targetShader);
    fields("targetObject", targetObject);
}

void WoundProjector::OnStart() {
    findTargetMaterials();
    OnUpdate();
}

void WoundProjector::OnUpdate() {
    if (_matchingMaterials.empty()) return;
    // Our perspective looks down +z; flipping the projector's z keeps the wound going out along its -z.
    const Matrix4 pose = Matrix4::Compose(GetTransform().Position(), GetTransform().Rotation(), {1, 1, -1});
    _projectionMat = Matrix4::Perspective(_fov, _aspect, _near, _far) * pose.Inverse();
    for (const Ref<Material>& material : _matchingMaterials) {
        // The target's own copies go with it when the target is destroyed before the projector.
        if (!material) continue;
        // Material values hold no integers here; the wound shader reads the switch as a number.
        material->SetFloat(EnabledId, 1);
        material->SetMatrix(MatrixId, _projectionMat);
        material->SetTexture(TextureId, _tex);
    }
}

void WoundProjector::OnDestroy() {
    for (const Ref<Material>& material : _matchingMaterials) {
        if (material) material->SetFloat(EnabledId, 0);
    }
}

void WoundProjector::findTargetMaterials() {
    if (!targetObject) return;
    // A renderer may leave a material slot empty.
    const auto wounded = [this](const Ref<Material>& material) {
        return material && _targetShader == &material->GetShader();
    };
    for (const Ref<Renderer>& renderer : targetObject->GetComponentsInChildren<Renderer>()) {
        if (std::ranges::none_of(renderer->SharedMaterials(), wounded)) continue;
        // A whole crowd shares its materials, and the wound would show on everyone who stands in its way: it goes on
        // the target's own copies.
        for (const Ref<Material>& material : renderer->OwnMaterials()) {
            if (wounded(material)) _matchingMaterials.push_back(material);
        }
    }
}

}  // namespace karvex::graphics
