#pragma once

#include <string_view>
#include <vector>

#include "base/signal.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"

namespace karvex::graphics {

/// While enabled, replaces a light by the cheaper extra direction light that the game's shaders have.
class UploadLightParameter : public Component {
public:
    static constexpr std::string_view WeaponLightPos = "_AdditionalLightDir";
    static constexpr std::string_view WeaponLightColor = "_AdditionalLightColor";
    static constexpr std::string_view PointlightOff = "POINTLIGHT_OFF";

    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnLateUpdate() override;
    void OnDisable() override;
    void SetLightEnabled(bool enabled);

    Ref<Light> _light;
    /// Taken as it is made rather than before its first frame, so that being disabled before then clears them too.
    PropertyId _weaponLightPosId{WeaponLightPos};
    PropertyId _weaponLightColorId{WeaponLightColor};
};

/// Says which shaders need the extra light.
class MultipleLightsShaderFilter : public Asset {
public:
    static constexpr std::string_view ShaderKeyword = "ADDITIONAL_DIR_LIGHT";

    void Describe(Fields& fields) override;

private:
    int _layer = 0;
    std::vector<Ref<Shader>> _ignoreShader;
};

/// Keeps a sky mesh around the camera, and turns it slowly or with the camera's heading.
class Skydome : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnCameraDraws(Camera& camera);

    Vector3 _positionOffset;
    float _rotationSpeed = 0;
    /// Follows the level's camera instead of each camera that draws.
    bool _useMainCamera = false;
    bool _followRotation = false;
};

/// A lamp that may flicker now and then. Each flicker puts off that of every other lamp.
class BlinkingLights : public Component {
public:
    static Signal<>& UpdateNextBlink();

    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void IncreaseNextBlink();
    /// Waits for the next blink, which others may put off meanwhile, and blinks.
    Routine Call_Blink();
    /// Puts off every light's next blink, blinks one to four times, and waits for the next blink again.
    Routine Blink();
    Routine SingleBlink();
    void SetLit(bool lit);

    float _chanceToBlink = 0.2F;
    float _timeToBlink = 30;
    float _nextBlink = 0;
    std::vector<Ref<Renderer>> _renderers;
};

/// Steps a string of lights to its next pattern once a second.
class ChristmasLights : public Component {
private:
    void OnCreate() override;
    void OnUpdate() override;

    Ref<Renderer> _renderer;
    float _currUV = 0;
    float _timer = 0;
};

}  // namespace karvex::graphics
