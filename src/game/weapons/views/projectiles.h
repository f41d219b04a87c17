#pragma once

#include "engine/scene/scene_object.h"
#include "framework/core/audio/audio_clip_info.h"

namespace karvex::weapons {

/// A body that explodes on the first trigger it touches, or else vanishes after a while. The rocket and the grenade
/// share this base because their lifetime, explosion template and blast sound are handled alike; each adds only how
/// it flies and what its explosion does.
class Projectile : public Component {
public:
    void Describe(Fields& fields) override;
    void OnTriggerEnter(Collider& other) override;

protected:
    /// In each physics step.
    virtual void Propel() = 0;
    virtual void OnExploded(SceneObject& /*explosion*/) {}

private:
    void OnFixedUpdate() override;

    /// The designers' name for it, as their templates spell it.
    Ref<SceneObject> _explostion;
    core::AudioClipInfo _explosionSound;
    float _lifetime = 0;
    float _lifeSpent = 0;
    bool _hasExploded = false;
};

/// Speeds up along its nose. Any damage is its explosion's own doing.
class Rocket final : public Projectile {
public:
    void Describe(Fields& fields) override;

private:
    void Propel() override;

    float _acceleration = 0;
    float _maxSpeed = 0;
};

/// Is thrown once, tumbling, and sets off the `Explosion` that it spawns.
class GrenadeLauncherGrenade final : public Projectile {
public:
    void Describe(Fields& fields) override;

private:
    void Propel() override;
    void OnExploded(SceneObject& explosion) override;

    float _speed = 0;
    float _upwardsSpeed = 0;
    /// Radians a second.
    float _rotationSpeed = 0;
    /// False until the first physics step has thrown it.
    bool _firstUpgrade = false;
};

}  // namespace karvex::weapons
