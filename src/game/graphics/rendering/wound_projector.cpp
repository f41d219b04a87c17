#include "game/graphics/rendering/wound_projector.h"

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
    fields("tex", _tex);
    fields("targetShader", _targetShader);
    fields("targetObject", targetObject);
}

void WoundProjector::OnStart() {
    FindTargetMaterials();
    OnUpdate();
}

void WoundProjector::OnUpdate() {
    if (_matchingMaterials.empty()) return;
    const Matrix4 pose = Matrix4::Compose(GetTransform().Position(), GetTransform().Rotation(), {1, 1, -1});
    const Matrix4 projection = Matrix4::Perspective(_fov, _aspect, _near, _far) * pose.Inverse();
    for (const Ref<Material>& material : _matchingMaterials) {
        if (!material) continue;
        material->SetFloat(EnabledId, 1);
        material->SetMatrix(MatrixId, projection);
        material->SetTexture(TextureId, _tex);
    }
}

void WoundProjector::OnDestroy() {
    for (const Ref<Material>& material : _matchingMaterials) {
        if (!material) continue;
        material->SetFloat(EnabledId, 0);
        material->SetTexture(TextureId, nullptr);
    }
}

void WoundProjector::FindTargetMaterials() {
    if (!targetObject) return;
    for (const Ref<Renderer>& renderer : targetObject->GetComponentsInChildren<Renderer>()) {
        if (_targetShader != &renderer->MaterialAt(0).GetShader()) continue;
        // A whole crowd shares its materials, so the wound goes on copies.
        for (const Ref<Material>& material : renderer->OwnMaterials()) {
            if (material && _targetShader == &material->GetShader()) _matchingMaterials.push_back(material);
        }
    }
}

}  // namespace karvex::graphics
