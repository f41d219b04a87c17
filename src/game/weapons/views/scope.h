#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace karvex {
class Camera;
class Material;
class RenderTexture;
}  // namespace karvex

namespace karvex::weapons {

/// On a scope's model: the point that the eye moves to when aiming.
class Scope : public Component {
public:
    void Describe(Fields& fields) override;

    Ref<Transform> ScopeTarget() const { return _scopeTarget; }
    void SetScopeTarget(const Ref<Transform>& target) { _scopeTarget = target; }

private:
    Ref<Transform> _scopeTarget;
};

/// The picture in a lens: drawn once, and from then on only shifted with the view.
class ScopeRender : public Component {
public:
    void Describe(Fields& fields) override;

    void Setup();
    /// Draws the picture again, between `Setup` and `Clean`.
    void RenderScope();
    void Clean();

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void TakePicture();

    int _textureSize = 0;
    LayerMask _cullingMask;
    Ref<Transform> _viewTarget;
    float _fov = 0;
    Vector2 _imageScale;
    float _offsetSpeed = 0;
    Vector2 _startingOffset;

    Vector3 _startForward;
    /// Lives only while a picture is taken: made by `Setup`, destroyed by `Clean`.
    Ref<Camera> _renderCamera;
    /// Named "__scopeRender"; the engine keeps no instance ids to add to the name, and has no power-of-two marking
    /// or save flags to set: no texture is ever saved with a scene.
    Ref<RenderTexture> _tex;
    /// The renderer's own copy of the lens material.
    Ref<Material> _scopeMaterial;
};

}  // namespace karvex::weapons
