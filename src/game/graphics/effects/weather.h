#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/global.h"
#include "engine/scene/transform.h"

namespace karvex::graphics {

class RenderSettingsAdditive;

/// Gives its object one of four colours by the level's daytime, as soon as that is known. The particle and the material
/// forms share their four colours, their look-up of the render settings and the colour taken from its name here; each
/// keeps its own apply step and its fallback for a daytime that is none of the four.
class DaytimeColor : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void OnCreate() override;
    /// The first steps of its kind's daytime apply step: false while its object is off by its own flag, or while no
    /// render settings are known.
    bool FindRenderSettings();
    /// Empty for a daytime that is none of the four.
    std::optional<Color> TakeColor() const;

private:
    /// Its kind's daytime apply step.
    virtual void ApplyDaytime() = 0;

    void OnEnable() override;
    void OnDestroy() override;

    Color _dayInitialColor = Color::White;
    Color _nightInitialColor = Color::White;
    Color _overcastInitialColor = Color::White;
    Color _sunsetInitialColor = Color::White;
    Ref<RenderSettingsAdditive> _renderSettingsAdditive;
};

class ChangeParticleColorDueDaytime : public DaytimeColor {
private:
    void OnCreate() override;
    void ApplyDaytime() override { UpdateParticleSystem(); }
    void UpdateParticleSystem();

    Ref<ParticleSystem> _particleSystem;
};

/// Sets "_TintColor" of the renderer's shared material.
class ChangeMaterialColorDueDaytime : public DaytimeColor {
private:
    void OnCreate() override;
    void ApplyDaytime() override { UpdateMaterial(); }
    void UpdateMaterial();

    Ref<Renderer> _renderer;
};

/// Makes the particles of its object's system more, faster and drifting as the wind grows.
class ChangeParticleEmissionDueWind : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void UpdateParticles();

    /// One for every instance and the whole run: the zero vector until the first instance in a level chooses it.
    static Global<Vector3> windDirection;

    Ref<ParticleSystem> _particleSystem;
    int _initialMaxParticles = 0;
    float _initialEmissionRate = 0;
    /// The wind multiplies the speeds that the system was given.
    FloatRange _initialStartSpeed;
};

/// Brightens and speeds up a shared cloud material with the wind, and restores it when destroyed.
class ChangeSpeedDueWind : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void UpdateMaterial();

    Ref<Renderer> _renderer;
    /// The shared material whose first values were read; none until then.
    Ref<Material> _material;
    Color _initialColor;
    float _initialStartCloudSpeed = 0;
    float _initialStartParticleSpeed = 0;
};

/// Keeps a rain emitter on the ground ahead of the player.
class RaindropsPosition : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnUpdate() override;

    Ref<Transform> _playerTransform;
    float _offset = 45;
    /// The player's last view direction, flat.
    Vector3 _flatForward;
};

/// Publishes the slow looping clock that water shaders read.
class WaterAnim : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    float _speed = 0.002F;
    float _currentTime = 0;
};

/// Hides its object in levels whose scene name contains one of the listed names.
class FilterByLevel : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;

    std::vector<std::string> _levelNames;
};

/// Marks an effect that may be scaled; it has no fields and does nothing.
class EffectScaler : public Component {};

/// Mirrors a particle system's state in fields, for inspection. A development aid that no effect of ours carries.
class ParticleSystemDebug : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnUpdate() override;

    Ref<ParticleSystem> _particleSystem;
    /// A particle system is its own renderer here, so this is the same component.
    Ref<Renderer> _renderer;
    bool _isAlive = false;
    bool _isPlaying = false;
    bool _isStopped = false;
    bool _isPaused = false;
    bool _isRendererEnabled = false;
};

}  // namespace karvex::graphics
