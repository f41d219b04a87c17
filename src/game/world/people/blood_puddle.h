#pragma once

#include <memory>

#include "engine/math/curve.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"

namespace karvex {
class Material;
class MeshRenderer;
class RenderTexture;
}  // namespace karvex

namespace karvex::world {

/// A pool of blood that spreads under a body. It photographs the ground once, so that the ground shows through it.
class BloodPuddle : public Component {
public:
    BloodPuddle();
    ~BloodPuddle() override;

    void Describe(Fields& fields) override;

    void BeginBloodPuddle(Vector3 position, Vector3 normal, float newSize, float newLifetime);
    void BeginBloodPuddle(Vector3 position, Vector3 normal);
    /// Makes the ground texture anew when its side is not the resolution's.
    void UpdateBakeTextures();
    RenderTexture& GetBakeTarget();
    /// Makes the puddle's own copy when it has none; answers the shared material.
    Ref<Material> GetBloodMaterial();
    void SetupCamera();
    void BakeGroundMap();

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void ShowSpread();

    int _groundMapResolution = 64;
    float _lifetime = 0;
    float _size = 0;
    Ref<Camera> _projectionCamera;
    Ref<MeshRenderer> _puddleRenderer;
    Ref<Material> _bloodMaterial;
    Curve _spreadCurve;
    /// The bake sees what the projection camera's own mask shows, so nothing reads this.
    LayerMask _groundLayer;

    float _timer = 0;
    /// The puddle's own copy of the blood material; a puddle given no material has none and shows no spread.
    Ref<Material> _internalBlood;
    std::unique_ptr<RenderTexture> _groundMap;
    float _poodleSize = 0;
};

/// A tool for trying puddles out: drops one wherever the screen is tapped. A test bench, so no mission places it.
class BloodShooter : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    Ref<SceneObject> _bloodTemplate;
};

}  // namespace karvex::world
