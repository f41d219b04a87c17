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

/// Gives its particles one of four colours by the level's daytime, as soon as that is known.
class ChangeParticleColorDueDaytime : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void UpdateParticleSystem();
    /// Empty for a daytime that is none of the four.
    std::optional<Color> TakeColor() const;

    Color _dayInitialColor = Color::White;
    Color _nightInitialColor = Color::White;
    Color _overcastInitialColor = Color::White;
    Color _sunsetInitialColor = Color::White;
    Ref<ParticleSystem> _particleSystem;
    Ref<RenderSettingsAdditive> _renderSettingsAdditive;
};

/// Sets "_TintColor" of the renderer's shared material to one of four colours by the level's daytime, as soon as that
/// is known.
class ChangeMaterialColorDueDaytime : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void UpdateMaterial();
    std::optional<Color> TakeColor() const;

    Color _dayInitialColor = Color::White;
    Color _nightInitialColor = Color::White;
    Color _overcastInitialColor = Color::White;
    Color _sunsetInitialColor = Color::White;
    Ref<Renderer> _renderer;
    Ref<RenderSettingsAdditive> _renderSettingsAdditive;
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
    float _initialStartCloudSpeed = 0;
    float _initialStartParticleSpeed = 0;
    Color _initialColor;
    /// The shared material whose first values were read; none until then.
    Ref<Material> _material;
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

    bool _isAlive = false;
    bool _isPlaying = false;
    bool _isStopped = false;
    bool _isPaused = false;
    bool _isRendererEnabled = false;
    Ref<ParticleSystem> _particleSystem;
    /// A particle system is its own renderer here, so this is the same component.
    Ref<Renderer> _renderer;
};

}  // namespace karvex::graphics
