#pragma once

#include <functional>
#include <vector>

#include "engine/scene/scene_object.h"
#include "framework/core/audio/audio_clip_info.h"
#include "framework/core/utils/number_utils.h"

namespace karvex {
class AudioSource;
}

namespace karvex::world {

/// The show of an armed person's gun: bursts, muzzle flash, projectiles and sound. It hurts nobody.
class PersonWeapon : public Component {
public:
    using Range = core::KarvexUtils::Range;

    /// Plays the shots on the gun's audio source, each a little different from the last.
    class AudioSourceMod {
    public:
        AudioSourceMod() = default;
        /// Keeps the source's own volume and pitch, and draws the gun's fixed pitch offset within the bound.
        AudioSourceMod(const Ref<AudioSource>& audioSource, float maxInitialPitchOffset);

        void PlayOneShot(const core::AudioClipInfo& clip, bool hasInitialPitchOffset, bool hasDeltaPitch,
                         float maxInitialPitchOffset, float deltaPitch, float deltaPercentageVolume);
        const Ref<AudioSource>& Source() const { return _audioSource; }

    private:
        void DrawInitialPitchOffset(float bound);

        Ref<AudioSource> _audioSource;
        float _originalVolume = 1;
        float _originalPitch = 1;
        float _cachedMaxInitialPitchOffset = 0;
        float _initialPitchOffset = 0;
    };

    void Describe(Fields& fields) override;

    // Each starts firing in the next frame.
    void ShootOnce(Vector3 target, float duration);
    void KeepShooting(Vector3 target);
    void KeepShooting(const Ref<Transform>& target);
    void Setup() { Request(true); }
    void StopShooting();
    /// The deep sound of the shot that hits the player.
    void HitShot();

    core::AudioClipInfo GetBulletClip() const;
    Range ShootRate() const { return _shootRate; }
    Range BurstSize() const { return _burstSize; }
    /// Nothing outside reads it yet: the weapon's own fire loop does.
    Range BurstInterval() const { return _burstInterval; }
    void SetBurstInterval(Range seconds) { _burstInterval = seconds; }
    /// Where the left hand holds the gun; our people's models set none.
    const Ref<Transform>& LeftHandIkDriver() const { return _leftHandIkDriver; }

private:
    void OnStart() override;
    void OnUpdate() override;

    void Request(bool repeat);
    void ShowFlash(bool shown) const;
    void PlayShotSound();
    Routine Shoot();
    Routine FlyProjectile();

    Ref<Transform> _muzzle;
    Ref<Transform> _leftHandIkDriver;
    Ref<SceneObject> _projectile;
    float _projectileLifeTime = 0;
    /// Shots a second, drawn once.
    Range _shootRate;
    float _projectileSpeed = 0;
    /// 0 to 0 for one endless burst.
    Range _burstSize;
    Range _burstInterval;
    /// The muzzle flash; the Christmas event's rocket launcher has none, so it is shown only when set.
    Ref<SceneObject> _shootFX;
    /// The scatter's radius, as a share of the distance.
    float _shootInaccuracy = 0;
    std::vector<core::AudioClipInfo> _shotSound;
    bool _randomizeClipPerShot = false;
    bool _randomizePitchPerShot = false;
    bool _hasInitialPitchOffset = false;
    float _deltaPitchPerShot = 0;
    float _maxInitialPitchOffset = 0;
    float _percentageDeltaVolume = 0;

public:
    /// Told of every projectile fired; its one listener assigns it.
    std::function<void(SceneObject&)> OnProjectileInstantiated;

private:
    Vector3 _target;
    Ref<Transform> _targetTransform;
    bool _shoot = false;
    bool _repeat = false;
    float _duration = 0;
    /// Cleared when a timed sequence ends; while set, the aiming requests are ignored. Nothing sets it.
    bool _shooting = false;
    int _currentBurst = 0;
    core::AudioClipInfo _currentShotSound;
    float _currentShootRate = 0;
    AudioSourceMod _audioSourceMod;
};

}  // namespace karvex::world
