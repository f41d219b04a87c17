#include "game/graphics/effects/mirror_reflection.h"

#include <utility>

#include "engine/render/graphics.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"

namespace karvex::graphics {
namespace {

/// The clip plane lies a little below the mirror, so that nothing that stands on it shows a gap.
constexpr float ClipDrop = 0.1F;
/// Before every camera of the scene.
constexpr float ReflectionCameraDepth = -10;

Matrix4 ReflectionIn(const Plane& plane) {
    Matrix4 reflection;
    const Vector4 equation = Vector4::From(plane.normal, plane.distance);
    for (int row = 0; row < 3; ++row) reflection.SetRow(row, reflection.Row(row) - equation * (2 * plane.normal[row]));
    return reflection;
}

}  // namespace

KARVEX_COMPONENT(MirrorReflection);

/// Lowers the cost of drawing while it exists: the fog, level of detail and its bias are put back afterwards.
class MirrorReflection::PlanarReflectionSettingData {
public:
    PlanarReflectionSettingData() = default;
    PlanarReflectionSettingData(const PlanarReflectionSettingData&) = delete;
    ~PlanarReflectionSettingData() {
        RenderSettings::Current().fog = _fog;
        _pipeline.maximumLodLevel = _maxLod;
        _pipeline.lodBias = _lodBias;
    }

private:
    RenderPipeline& _pipeline = RenderPipeline::Active();
    bool _fog = std::exchange(RenderSettings::Current().fog, false);
    int _maxLod = std::exchange(_pipeline.maximumLodLevel, 1);
    float _lodBias = std::exchange(_pipeline.lodBias, _pipeline.lodBias / 2);
};

Global<Ref<Camera>> MirrorReflection::_reflectionCamera;

void MirrorReflection::PlanarReflectionSettings::Describe(Fields& fields) {
    fields("m_ClipPlaneOffset", clipPlaneOffset);
    fields("m_ReflectLayers", reflectLayers);
}

void MirrorReflection::Describe(Fields& fields) {
    fields("m_settings", _settings);
    fields("targetCamera", targetCamera);
    fields("target", _target);
    fields("m_planeOffset", _planeOffset);
}

void MirrorReflection::OnEnable() {
    _quality = &KarvexQualitySettings::InForce();
    _quality->OnApplyQuality.Subscribe(this, &MirrorReflection::ApplyMirrorQuality);
    // The reflection is drawn each frame at the moment the engine draws into textures: as a frame that is drawn
    // starts, before any of its cameras.
    Graphics::FrameStarting().Subscribe(this, &MirrorReflection::ExecutePlanarReflections);
    if (const auto* latest = _quality->LatestQualityChange()) ApplyMirrorQuality(*latest);
}

void MirrorReflection::OnDisable() {
    const Ref<Renderer> renderer = GetComponent<Renderer>();
    _targetMaterials = renderer ? renderer->SharedMaterials() : std::vector<Ref<Material>>();
    for (const Ref<Material>& material : _targetMaterials) {
        if (material) material->SetTexture(_planarReflectionTextureId, &Texture::White());
    }
    Graphics::FrameStarting().UnsubscribeAll(this);
    if (_quality) _quality->OnApplyQuality.UnsubscribeAll(this);
}

void MirrorReflection::OnDestroy() {
    if (*_reflectionCamera) {
        (*_reflectionCamera)->targetTexture = nullptr;
        Destroy((*_reflectionCamera)->GetSceneObject());
    }
    _reflectionTexture.reset();
}

void MirrorReflection::ApplyMirrorQuality(const KarvexQualitySettings::QualityChange& change) {
    const auto* ours = dynamic_cast<const KarvexQualitySettings::KarvexQualityChange*>(&change);
    SetEnabled(ours && ours->KarvexQualityDescriptor.EnableReflectionInGearView());
}

void MirrorReflection::ExecutePlanarReflections() {
    if (!targetCamera) return;
    Camera& camera = UpdateReflectionCamera();
    camera.targetTexture = &PlanarReflectionTexture();
    const PlanarReflectionSettingData cheaper;
    // The drawing turns the faces' winding round by itself for a mirrored view, so culling needs no inverting here.
    camera.Render();
    Publish(*_reflectionTexture);
}

RenderTexture& MirrorReflection::PlanarReflectionTexture() {
    if (!_reflectionTexture) {
        const Vector2 size = targetCamera->PixelRect().Size() * RenderPipeline::Active().renderScale;
        _reflectionTexture = std::make_unique<RenderTexture>(static_cast<int>(size.x), static_cast<int>(size.y));
    }
    return *_reflectionTexture;
}

Vector4 MirrorReflection::CameraSpacePlane(const Matrix4& view, Vector3 point, Vector3 normal, float sideSign,
                                           float clipPlaneOffset) {
    const Plane plane = Plane::FromPoint(view.TransformVector(normal).Normalized() * sideSign,
                                         view.TransformPoint(point + normal * clipPlaneOffset));
    return Vector4::From(plane.normal, plane.distance);
}

Camera& MirrorReflection::UpdateReflectionCamera() {
    if (!*_reflectionCamera) {
        SceneObject& object = SceneObject::Create("Planar Reflections");
        object.SetHidden(true);
        object.GetTransform().SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
        *_reflectionCamera = &object.AddComponent<Camera>();
        (*_reflectionCamera)->SetEnabled(false);
        (*_reflectionCamera)->depth = ReflectionCameraDepth;
    }
    const Vector3 point = _target ? _target->Position() + Vector3::Up * _planeOffset : Vector3::Zero;
    const Vector3 normal = _target ? _target->Up() : Vector3::Up;

    Camera& camera = **_reflectionCamera;
    // The engine has no occlusion culling, so the copy leaves none to switch off.
    camera.CopyFrom(*targetCamera);
    const Matrix4 view =
        targetCamera->ViewMatrix() * ReflectionIn(Plane::FromPoint(normal, point + normal * _settings.clipPlaneOffset));
    const Vector3 forward = targetCamera->GetTransform().Forward();
    camera.GetTransform().SetRotation(Quaternion::LookRotation(forward.WithY(-forward.y)));
    camera.SetViewMatrix(view);
    camera.SetProjectionMatrix(targetCamera->ObliqueProjection(
        CameraSpacePlane(view, point + Vector3::Down * ClipDrop, normal, 1, _settings.clipPlaneOffset)));
    camera.cullingMask = _settings.reflectLayers;
    // The copy takes the view, not the viewed camera's place among the others: the reflection fills the whole of its
    // own texture, draws no overlays over it and is no overlay itself, casts no shadows (it is drawn as cheaply as the
    // fog and detail settings below make it), and clears what the last frame left in the texture where the viewed
    // camera would only clear depth over the cameras before it.
    camera.viewport = {0, 0, 1, 1};
    camera.overlayStack.clear();
    camera.isOverlay = camera.renderShadows = false;
    if (camera.clearMode != ClearMode::Sky) camera.clearMode = ClearMode::Color;
    const Vector3 eye = targetCamera->GetTransform().Position();
    camera.GetTransform().SetPosition(eye.WithY(2 * point.y - eye.y));
    return camera;
}

void MirrorReflection::Publish(Texture& texture) {
    // A mirror placed without a renderer of its own has no materials to hand the picture to.
    const Ref<Renderer> renderer = GetComponent<Renderer>();
    if (!renderer) return;
    // A slot of the renderer may be left without a material.
    for (const Ref<Material>& material : renderer->SharedMaterials()) {
        if (material) material->SetTexture(_planarReflectionTextureId, &texture);
    }
}

}  // namespace karvex::graphics
