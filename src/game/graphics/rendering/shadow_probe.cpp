#include "game/graphics/rendering/shadow_probe.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/log.h"
#include "base/numbers.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "game/graphics/rendering/command_buffer_service.h"

namespace karvex::graphics {
namespace {

constexpr const char* Tag = "static-shadows";
const PropertyId ProbeKeyword("_SHADOW_PROBE_ON"), ProjectionId("_shadowProbeProjection");
// The older probe's own two.
const PropertyId ProbeMapId("_shadowProbeMap"), ProbeParametersId("_shadowProbeParameters");

/// The first corner with the greatest distance.
int Farthest(const std::array<float, 8>& distances) {
    int farthest = 0;
    for (int index = 1; index < 8; ++index) {
        if (distances[index] > distances[farthest]) farthest = index;
    }
    return farthest;
}

Transformation FitBox(const Matrix4& targetBox, Vector3 direction, BoxFitScratch& scratch,
                      const int (&edgePairVert)[6]) {
    auto& [verts, distances] = scratch;
    direction = direction.Normalized();
    const Vector3 centre = targetBox.TransformPoint(Vector3::Zero);
    for (int index = 0; index < 8; ++index) {
        verts[index] =
            targetBox.TransformPoint({index & 1 ? 0.5F : -0.5F, index & 2 ? 0.5F : -0.5F, index & 4 ? 0.5F : -0.5F}) -
            centre;
    }
    for (int index = 0; index < 8; ++index) distances[index] = Vector3::Dot(direction, verts[index]);
    for (int index = 0; index < 8; ++index) verts[index] -= direction * distances[index];
    const int maxIndex = Farthest(distances);
    int minIndex = 0;
    for (int index = 1; index < 8; ++index) {
        if (distances[index] < distances[minIndex]) minIndex = index;
    }
    const float depth = std::abs(distances[maxIndex]);

    // The box lines up with an edge of the outline that the light sees, which touches neither of those two corners;
    // the last such edge decides. An edge that runs along the light is seen end-on and gives no direction: taking it
    // would flatten the box to no height whenever the light lies along one of the region's sides, so it is passed
    // over like the others.
    Vector3 up;
    float width = 0;
    float height = 0;
    for (int from = 0; from < std::ssize(edgePairVert); ++from) {
        const int other = edgePairVert[from];
        if (other == maxIndex || other == minIndex || from == maxIndex || from == minIndex) continue;
        const Vector3 edge = verts[other] - verts[from];
        if (edge.Normalized() == Vector3::Zero) continue;
        const Vector3 offset = verts[from] - edge * (Vector3::Dot(verts[from], edge) / edge.LengthSquared());
        up = edge.Normalized();
        width = offset.Length();
        for (int index = 0; index < 8; ++index) distances[index] = Vector3::Dot(up, verts[index]);
        height = std::abs(distances[Farthest(distances)]);
    }
    return {centre, Quaternion::LookRotation(direction, up), {width, height, depth}};
}

/// The region is the probe's own transform; the light comes along the sun, or along the probe without one.
Transformation FitAround(const Transform& region, const Ref<Light>& sun,
                         Transformation (*fit)(const Matrix4&, Vector3)) {
    return fit(region.LocalToWorldMatrix(), (sun ? sun->GetTransform() : region).Forward());
}

}  // namespace

KARVEX_COMPONENT(ShadowProbe);
KARVEX_COMPONENT(LegacyShadowProbe);

Global<BoxFitScratch> ShadowProbe::scratch;
Global<BoxFitScratch> LegacyShadowProbe::scratch;

Transformation ShadowProbe::GetBestFitDirectionAlignedBox(const Matrix4& targetBox, Vector3 direction) {
    return FitBox(targetBox, direction, *scratch, edgePairVert);
}

Transformation LegacyShadowProbe::GetBestFitDirectionAlignedBox(const Matrix4& targetBox, Vector3 direction) {
    return FitBox(targetBox, direction, *scratch, edgePairVert);
}

void ShadowProbe::Describe(Fields& fields) {
    fields("sun", _sun);
    fields("cullingMask", _cullingMask);
    fields("bias", _bias);
    fields("normalBias", _normalBias);
    fields("resolution", _resolution);
    fields("ShadowProbePassName", _shadowProbePassName);
    fields.Method("BakeShadowMap", &ShadowProbe::BakeShadowMap);
}

void ShadowProbe::BakeShadowMap() {
    CommandBufferService::Update(Tag);
}

int ShadowProbe::Resolution() const {
    // Held to its bounds where it is read as well, for a value that the scene's data sets past them: past 30 the map's
    // side would not even fit an int.
    return std::clamp(_resolution, 3, 12);
}

void ShadowProbe::SetResolution(int resolution) {
    _resolution = std::clamp(resolution, 3, 12);
}

void ShadowProbe::OnEnable() {
    EnableShadowProbes();
    Shader::Globals().EnableKeyword(ProbeKeyword);
    // A bake made before the window has a drawing context draws nothing, so it is made again once there is one.
    Graphics::Opened().Subscribe(this, &ShadowProbe::BakeShadowMap);
}

void ShadowProbe::EnableShadowProbes() {
    Log::Info("[GRAPHICS] Shadow probe register");
    CommandBufferService::Register(Tag, this, &ShadowProbe::PrepareShadowBuffer, &ShadowProbe::LoadShadowBuffer,
                                   &ShadowProbe::RenderShadowBuffer);
}

void ShadowProbe::OnDisable() {
    Graphics::Opened().Unsubscribe(this, &ShadowProbe::BakeShadowMap);
    DisableShadowProbe();
    Shader::Globals().DisableKeyword(ProbeKeyword);
}

void ShadowProbe::DisableShadowProbe() {
    Log::Info("[GRAPHICS] Shadow probe unregister");
    CommandBufferService::Unregister(Tag, this, &ShadowProbe::PrepareShadowBuffer, &ShadowProbe::LoadShadowBuffer,
                                     &ShadowProbe::RenderShadowBuffer);
    _shadowMap.reset();
}

void ShadowProbe::PrepareShadowBuffer(const std::string&, CommandBuffer& buffer) {
    UpdateShadowMap();
    UpdateShadowProjection();
    PrepareBuffer(_shadowCameraView, _shadowCameraProjection, _bias, _normalBias, buffer, *_shadowMap);
}

void ShadowProbe::PrepareBuffer(const Matrix4& view, const Matrix4& projection, float bias, float normalBias,
                                CommandBuffer& buffer, RenderTexture& shadowMap) const {
    // Our views look down their +z axis, along the light, so the light lies behind.
    const Vector4 lightDirection = Vector4::From(view.Inverse().TransformVector(Vector3::Back).Normalized());
    buffer.SetViewProjection(view, projection);
    buffer.SetRenderTarget(shadowMap);
    buffer.SetGlobal("_MainLightPosition", lightDirection);
    buffer.SetGlobal("_LightDirection", lightDirection);
    buffer.SetGlobal("_ShadowBias", Vector4{bias, normalBias});
    buffer.SetGlobal("_ProjectionParams", _projectionParams);
    // Our drawing has no built-in shadow bias, orthographic parameters or camera placement for a caster to read: the
    // caster pass takes the light's direction and the bias from the values above, and the orthographic parameters
    // have no built-in value to be handed to.
    buffer.ClearDepth();
}

void ShadowProbe::LoadShadowBuffer(const std::string&, CommandBuffer& buffer) {
    CollectPassOneShot(Matrix4{{}}, _cullingMask, buffer);
}

void ShadowProbe::CollectPassOneShot(const Matrix4&, LayerMask cullingMask, CommandBuffer& buffer) const {
    for (const Ref<MeshRenderer>& renderer : FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->Enabled() || !renderer->GetMesh() || !cullingMask.Contains(renderer->GetSceneObject().Layer()))
            continue;
        // Each material draws its own part; a material past the mesh's last part names none, and draws nothing, as a
        // renderer without a mesh draws nothing at all. This engine draws a renderer that lists no material, or an
        // empty slot, with its default material, so a missing material is no gap here: the map takes the renderer as
        // the camera draws it, or the scenery that the camera shows would cast no shadow.
        const int parts = renderer->GetMesh()->SubMeshCount();
        const auto materials = std::max<std::ptrdiff_t>(1, std::ssize(renderer->SharedMaterials()));
        for (int index = 0; index < materials && index < parts; ++index) {
            const Material& material = renderer->MaterialAt(index);
            const int pass = material.GetShader().FindPass(_shadowProbePassName);
            if (pass >= 0) buffer.DrawMesh(*renderer, *renderer->GetMesh(), index, material, pass);
        }
    }
}

void ShadowProbe::RenderShadowPass(const CommandBuffer& buffer) const {
    buffer.Execute();
}

void ShadowProbe::RenderShadowBuffer(const std::string&, CommandBuffer& buffer) {
    if (!_sun) return;
    RenderShadowPass(buffer);
    PropertyBlock& globals = Shader::Globals();
    globals.SetMatrix(ProjectionId, _shadowCameraProjection * _shadowCameraView);
    globals.SetTexture("_ShadowProbeTexture", _shadowMap.get());
    globals.SetFloat("_shadowProbePixelOffset", 0.5F / static_cast<float>(_shadowMap->Width()));
}

void ShadowProbe::UpdateShadowMap() {
    const int side = 1 << Resolution();
    if (_shadowMap && _shadowMap->Width() == side) return;
    _shadowMap.reset();
    _shadowMap = std::make_unique<RenderTexture>(side, side, 16, TextureFormat::Depth);
    _shadowMap->SetName("ShadowProbe_RT");
}

void ShadowProbe::UpdateShadowProjection() {
    _lightFrustum = FitAround(GetTransform(), _sun, &GetBestFitDirectionAlignedBox);
    const auto [x, y, z] = _lightFrustum.scale;
    _shadowCameraProjection = Matrix4::Orthographic(-x, x, -y, y, -z, z);
    // Our views already look down their +z axis, along the light, so the view needs no flip of its depth.
    _shadowCameraView = Matrix4::Compose(_lightFrustum.position, _lightFrustum.rotation, Vector3::One).Inverse();
    _orthoParams = {x, y, 0, 1};
    _projectionParams = {-1, -z, z, 1 / z};
}

void LegacyShadowProbe::Describe(Fields& fields) {
    fields("sun", _sun);
    fields("cullingMask", _cullingMask);
    fields("resolution", _resolution);
    fields("bias", _bias);
    fields("smoothness", _smoothness);
    fields.Method("BakeShadowMap", &LegacyShadowProbe::BakeShadowMap);
}

void LegacyShadowProbe::BakeShadowMap() {
    if (!_sun) return;
    _bakeShader = &Shader::Find("Hidden/Vorn/Bakers/DepthBake");
    UpdateShadowProjection();
    _shadowMap.reset();
    _shadowMap = std::make_unique<RenderTexture>(_width, _height, 8, TextureFormat::Red);
    Camera& camera = GetShadowCamera();
    Shader::Globals().SetMatrix(ProjectionId, camera.ProjectionMatrix() * camera.ViewMatrix());
    camera.targetTexture = _shadowMap.get();
    camera.RenderWithShader(*_bakeShader);
    Shader::Globals().SetTexture(ProbeMapId, _shadowMap.get());
    UploadShadowParams();
    camera.targetTexture = nullptr;
    Destroy(camera.GetSceneObject());
}

Camera& LegacyShadowProbe::GetShadowCamera() const {
    SceneObject& object = SceneObject::Create("ShadowCamera");
    object.GetTransform().SetPositionAndRotation(_cameraPosition, _cameraRotation);
    Camera& camera = object.AddComponent<Camera>();
    camera.SetEnabled(false);
    camera.orthographic = true;
    camera.SetProjectionMatrix(_cameraProjection);
    camera.cullingMask = _cullingMask;
    camera.clearMode = ClearMode::Color;
    camera.backgroundColor = Color::White;
    // Multisampling here belongs to the target texture, and the bake's map has one sample; our cameras have no wide
    // colour range or depth texture to ask for, and the bake writes its depths as colour.
    return camera;
}

void LegacyShadowProbe::UpdateShadowProjection() {
    _lightFrustum = FitAround(GetTransform(), _sun, &GetBestFitDirectionAlignedBox);
    const auto [x, y, z] = _lightFrustum.scale;
    _cameraRotation = _lightFrustum.rotation;
    _cameraScale = _lightFrustum.scale;
    _cameraPosition = _lightFrustum.position - _cameraRotation * Vector3::Forward * z;
    _cameraProjection = Matrix4::Orthographic(-x, x, -y, y, 0, 2 * z);
    _cameraView = Matrix4::Compose(_cameraPosition, _cameraRotation, Vector3::One).Inverse();
    _aspectRatioRaw = std::abs(y / x);
    _depth = z;
    _inverseDepth = 1 / z;
    const auto longer = static_cast<float>(_resolution);
    _width = _aspectRatioRaw <= 1 ? _resolution : CeilToInt(longer / _aspectRatioRaw);
    _height = _aspectRatioRaw <= 1 ? CeilToInt(longer * _aspectRatioRaw) : _resolution;
}

void LegacyShadowProbe::UploadShadowParams() const {
    Shader::Globals().SetVector(ProbeParametersId, {_bias * _inverseDepth, _inverseDepth * (_bias + _smoothness)});
}

void LegacyShadowProbe::EnableShadowProbe() {
    if (_shadowMap) Shader::Globals().EnableKeyword(ProbeKeyword);
}

void LegacyShadowProbe::DisableShadowProbe() {
    if (!_shadowMap) return;
    _shadowMap.reset();
    Shader::Globals().DisableKeyword(ProbeKeyword);
}

}  // namespace karvex::graphics
