#pragma once

#include "engine/scene/scene_object.h"

namespace karvex {
class Animator;
class Material;
class ParticleSystem;
class Texture;
}  // namespace karvex

namespace karvex::level {

class TimedSpawner;

/// Leaves a print at each step of a walking figure.
class CreateFootprint : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    Ref<SceneObject> _footQuad;
    Ref<Animator> _animator;
    // Set by code only; being private it carries the leading underscore of every private field.
    bool _isLeftFoot = false;
};

/// An enemy marksman's laser sight, wandering about the player.
class DeziveLaser : public Component {
public:
    void Describe(Fields& fields) override;

    void Recalculate();
    void ActivateSight() { _sightSceneObject->SetActive(true); }
    void DeactivateSight() { _sightSceneObject->SetActive(false); }

private:
    void OnUpdate() override;

    /// Degrees.
    float _maxAngleOffset = 0;
    /// Larger is slower.
    float _shakeSpeed = 1;
    Ref<SceneObject> _sightSceneObject;
    float _recalculateThreshold = 0;
    // Degrees about the X and the Y axis.
    float _currentXOffset = 0;
    float _currentYOffset = 0;
    float _desiredXOffset = 0;
    float _desiredYOffset = 0;
};

/// Lets an action change how fast particles start.
class ChangeParticleSpeed : public Component {
public:
    void Describe(Fields& fields) override;
    void ChangeSpeed(float newSpeed);

private:
    Ref<ParticleSystem> _particle;
};

/// Lets an action calm the sea.
class SmallerWaveVariation : public Component {
public:
    void Describe(Fields& fields) override;
    void ReduceWave();
};

/// Gives each person that a spawner makes the skin of a zombie, and takes their hair.
class ZombieTextureSetter : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnObjectSpawned(SceneObject& spawned);
    void Paint(Material& material) const;

    Ref<TimedSpawner> _spawner;
    Ref<Texture> _maleHeadDiffuse;
    Ref<Texture> _maleHeadNormal;
    Ref<Texture> _maleLowerDiffuse;
    Ref<Texture> _maleUpperDiffuse;
    Ref<Texture> _femaleHeadDiffuse;
    Ref<Texture> _femaleHeadNormal;
    Ref<Texture> _femaleLowerDiffuse;
    Ref<Texture> _femaleUpperDiffuse;
};

}  // namespace karvex::level
