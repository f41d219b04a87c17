#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/transform.h"

namespace karvex::graphics {

class RenderSettingsAdditive;

/// Gives its object one of four colours by the level's daytime, as soon as that is known.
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
    void OnStart() override;
    void OnDestroy() override;
    void UpdateMaterial();
    void SetStrength(float strength);

    /// Set once its first values are known.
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
    void OnUpdate() override;

    float _offset = 45;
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

/// Marks an effect that may be scaled.
class EffectScaler : public Component {};

/// Mirrors a particle system's state in fields, for inspection.
class ParticleSystemDebug : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    bool _isAlive = false;
    bool _isPlaying = false;
    bool _isStopped = false;
    bool _isPaused = false;
    bool _isRendererEnabled = false;
};

}  // namespace karvex::graphics
