/*
 * Gives a lens a still picture: a temporary camera at the view target draws into a texture, which
 * the lens material then shows and shifts as the target turns. `Setup` makes the camera and binds
 * the texture, `RenderScope` draws, and `Clean` removes the camera, so they run in that order.
 * `OnUpdate` relies on the material and the starting direction that `Setup` stored.
 */
#include "game/weapons/views/scope.h"

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "framework/core/utils/scene_utils.h"

namespace karvex::weapons {

KARVEX_COMPONENT(Scope);
KARVEX_COMPONENT(ScopeRender);

void Scope::Describe(Fields& fields) {
    fields.Required("_scopeTarget", _scopeTarget);
}

void ScopeRender::Describe(Fields& fields) {
    fields("_textureSize", _textureSize);
    fields("_cullingMask", _cullingMask);
    fields.Required("_viewTarget", _viewTarget);
    fields("_fov", _fov);
    fields("_imageScale", _imageScale);
    fields("_offsetSpeed", _offsetSpeed);
    fields("_startingOffset", _startingOffset);
}

void ScopeRender::OnStart() {
    TakePicture();
    // Without a device yet, or after it is made anew, the picture is taken (again) once there is one.
    Graphics::Opened().Subscribe(this, &ScopeRender::TakePicture);
}

void ScopeRender::TakePicture() {
    Setup();
    RenderScope();
    Clean();
}

void ScopeRender::Setup() {
    constexpr int depthBits = 16;
    // A second setup keeps the texture it made before rather than leaving that one unreleased.
    Clean();
    _renderCamera = &SceneObject::Create("ScopeCamera").AddComponent<Camera>();
    // Disabled, it draws only when `RenderScope` asks it to, not every frame.
    _renderCamera->SetEnabled(false);
    _renderCamera->GetTransform().SetParent(_viewTarget);
    core::KarvexUtils::ResetLocal(_renderCamera->GetTransform());

    if (!_tex) _tex = CreateAsset<RenderTexture>(_textureSize, _textureSize, depthBits);
    _tex->SetName("__scopeRender");
    _renderCamera->targetTexture = _tex;
    _renderCamera->cullingMask = _cullingMask;
    _renderCamera->fieldOfView = _fov;

    _scopeMaterial = GetComponent<Renderer>()->OwnMaterials().front();
    _scopeMaterial->SetMainTexture(_tex);
    _scopeMaterial->SetMainTextureScale(_imageScale);
    // Taken anew with each picture, so the shift is measured from the direction in which that
    // picture was drawn.
    _startForward = _viewTarget->Forward();
}

void ScopeRender::RenderScope() {
    if (_renderCamera) _renderCamera->Render();
}

void ScopeRender::Clean() {
    if (!_renderCamera) return;
    // The texture outlives the camera, since the lens material goes on showing it.
    _renderCamera->targetTexture = nullptr;
    Destroy(_renderCamera->GetSceneObject());
    _renderCamera = nullptr;
}

void ScopeRender::OnUpdate() {
    // With the target turned 30 degrees sideways from the start, the difference measures 0.5 along
    // its own x; an `_offsetSpeed` of 0.2 then shifts the picture by 0.1 from `_startingOffset`.
    const Vector3 turn = _viewTarget->InverseTransformDirection(_viewTarget->Forward() - _startForward);
    _scopeMaterial->SetMainTextureOffset(_startingOffset + turn.XY() * _offsetSpeed);
}

void ScopeRender::OnDestroy() {
    Graphics::Opened().Unsubscribe(this, &ScopeRender::TakePicture);
    DestroyImmediate(_tex);
}

}  // namespace karvex::weapons
