#pragma once

#include "engine/scene/scene_object.h"
#include "framework/core/audio/audio_clip_info.h"

namespace karvex::weapons {

/// Speeds up along its nose, and explodes on the first trigger it touches, or else vanishes after a while. Any damage
/// is its explosion's own doing.
class Rocket final : public Component {
public:
    void Describe(Fields& fields) override;
    void OnTriggerEnter(Collider& other) override;

private:
    void OnFixedUpdate() override;

    /// The designers' name for it, as their templates spell it.
    Ref<SceneObject> _explostion;
    float _acceleration = 0;
    float _maxSpeed = 0;
    float _lifetime = 0;
    core::AudioClipInfo _explosionSound;
    float _lifeSpent = 0;
    bool _hasExploded = false;
};

/// Is thrown once, tumbling, and sets off the `Explosion` that it spawns on the first trigger it touches; untouched, it
/// vanishes after a while.
class GrenadeLauncherGrenade final : public Component {
public:
    void Describe(Fields& fields) override;
    void OnTriggerEnter(Collider& other) override;

private:
    void OnFixedUpdate() override;

    /// The designers' name for it, as their templates spell it.
    Ref<SceneObject> _explostion;
    float _speed = 0;
    float _lifetime = 0;
    float _upwardsSpeed = 0;
    /// Radians a second.
    float _rotationSpeed = 0;
    core::AudioClipInfo _explosionSound;
    /// False until the first physics step has thrown it.
    bool _firstUpgrade = false;
    float _lifeSpent = 0;
    bool _hasExploded = false;
};

}  // namespace karvex::weapons
