#pragma once

#include "engine/math/curve.h"
#include "engine/scene/scene_object.h"

namespace karvex {
class Material;
class MeshRenderer;
}  // namespace karvex

namespace karvex::world {

/// A street lamp that is lit while its curve is at one half or above. It stops for good once its globe is gone.
class LampAnimation : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    Curve _lightCurve;
    Ref<MeshRenderer> _globe;
    Ref<Material> _onMaterial;
    Ref<Material> _offMaterial;
    Ref<SceneObject> _light;
    float _timer = 0;
};

/// The alternating red and blue lamps of a police car.
class PoliceCarLampAnimation : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;
    void Show(bool red);

    float _switchTime = 0;
    Ref<SceneObject> _redLight;
    Ref<SceneObject> _blueLight;
    Ref<SceneObject> _redFillLight;
    Ref<SceneObject> _blueFillLight;
    float _timer = 0;
};

}  // namespace karvex::world
