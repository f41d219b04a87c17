/*
 * Turns firing requests into timed bursts of muzzle flash, projectiles and sound. A request only
 * stores the aim and burst size and raises a flag; the next update starts a Shoot routine, which
 * paces the shots and starts one FlyProjectile routine for each. The aim, burst counter and repeat
 * flag are members that running routines read afresh, so a later call changes a sequence already
 * under way. OnStart has to run before the first shot, because it supplies the fire rate, the clip
 * and the audio source.
 */
#include "game/world/people/person_weapon.h"

#include <utility>

#include "base/numbers.h"
#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/scene/time.h"
#include "framework/core/random/random_generator.h"

namespace karvex::world {
namespace {

// At ten shots a second this lasts about 115 days, and it still fits a 32-bit int.
constexpr int EndlessBurst = 100'000'000;
constexpr float HitShotPitch = 0.7F;

}  // namespace

KARVEX_COMPONENT(PersonWeapon);

void PersonWeapon::Describe(Fields& fields) {
    // Required because FlyProjectile reads the muzzle's position without a check, while the flash
    // and projectile are tested before use.
    fields.Required("_muzzle", _muzzle);
    fields("leftHandIkDriver", _leftHandIkDriver);
    fields("_projectile", _projectile);
    fields("_projectileLifeTime", _projectileLifeTime);
    fields("_shootRate", _shootRate);
    fields("_projectileSpeed", _projectileSpeed);
    fields("_burstSize", _burstSize);
    fields("_burstInterval", _burstInterval);
    fields("_shootFX", _shootFX);
    fields("_shootInaccuracy", _shootInaccuracy);
    fields("_shotSound", _shotSound);
    fields("_randomizeClipPerShot", _randomizeClipPerShot);
    fields("_randomizePitchPerShot", _randomizePitchPerShot);
    fields("_hasInitialPitchOffset", _hasInitialPitchOffset);
    fields("_deltaPitchPerShot", _deltaPitchPerShot);
    fields("_maxInitialPitchOffset", _maxInitialPitchOffset);
    fields("_percentageDeltaVolume", _percentageDeltaVolume);
    fields.Method("Setup", &PersonWeapon::Setup);
    fields.Method("StopShooting", &PersonWeapon::StopShooting);
    fields.Method("HitShot", &PersonWeapon::HitShot);
}

void PersonWeapon::OnStart() {
    ShowFlash(false);
    _audioSourceMod = AudioSourceMod(GetComponent<AudioSource>(), _maxInitialPitchOffset);
    _currentShotSound = GetBulletClip();
    _currentShootRate = _shootRate.RandomValue();
}

// The duration is checked only after each wait, so even zero fires one shot. With a duration of 1,
// two shots a second and a long burst, shots fall at about 0 and 0.5 seconds.
void PersonWeapon::ShootOnce(Vector3 target, float duration) {
    if (_shooting) return;
    _duration = duration;
    _target = target;
    Request(false);
}

void PersonWeapon::KeepShooting(Vector3 target) {
    if (_shooting) return;
    // FlyProjectile prefers a transform to a point, so an old one would override this target.
    _targetTransform.Reset();
    _target = target;
    Request(true);
}

void PersonWeapon::KeepShooting(const Ref<Transform>& target) {
    if (_shooting) return;
    _targetTransform = target;
    Request(true);
}

// Nothing ever sets `_shooting`, so every request is taken, and one made while a sequence runs starts a second one
// beside it.
void PersonWeapon::Request(bool repeat) {
    _repeat = repeat;
    // Several requests before the next update start a single routine, with the settings of the
    // last.
    _shoot = true;
    // The fraction is dropped: a draw of 3.8 gives three shots.
    _currentBurst = _burstSize.IsZero() ? EndlessBurst : TruncateToInt(_burstSize.RandomValue());
}

// Does not cut the routine off: it makes both halves of Shoot's loop condition false, so the
// sequence ends after its current wait. Projectiles in flight carry on.
void PersonWeapon::StopShooting() {
    _repeat = false;
    ShowFlash(false);
    _duration = 0;
}

void PersonWeapon::HitShot() {
    const Ref<AudioSource>& source = _audioSourceMod.Source();
    // A gun made without an audio source (a prop in a menu scene) fires silently.
    if (!source) return;
    // Heard as if close by: our sounds do not fade with distance, so there is no near distance to widen.
    source->SetPitch(HitShotPitch);
    // The lowered pitch stays on the source, but the next ordinary shot sets it again from the
    // saved original.
    core::AudioSourceExtensions::PlayOneShot(*source, _currentShotSound);
}

core::AudioClipInfo PersonWeapon::GetBulletClip() const {
    return core::RandomUtils::Sample(_shotSound);
}

void PersonWeapon::OnUpdate() {
    if (std::exchange(_shoot, false)) StartRoutine(Shoot());
}

void PersonWeapon::ShowFlash(bool shown) const {
    if (_shootFX) _shootFX->SetActive(shown);
}

Routine PersonWeapon::Shoot() {
    const float start = Time::TimeSinceLevelLoad();
    do {
        ShowFlash(true);
        if (_projectile) StartRoutine(FlyProjectile());
        // A burst of 3 counts down to 2 and 1, each followed by the short wait, then to 0 after
        // the third shot, which leads to the pause between bursts.
        if (--_currentBurst > 0) {
            // A rate of zero in content would hold the gun in one burst for good; it fires once a second instead.
            co_await Seconds(_currentShootRate > 0 ? 1 / _currentShootRate : 1);
        } else {
            ShowFlash(false);
            co_await Seconds(_burstInterval.RandomValue());
            _currentBurst = TruncateToInt(_burstSize.RandomValue());
        }
    } while (_repeat || Time::TimeSinceLevelLoad() - start < _duration);
    // A sequence can run out in mid-burst, with the flash still lit.
    ShowFlash(false);
    _shooting = false;
}

Routine PersonWeapon::FlyProjectile() {
    const Vector3 origin = _muzzle->Position();
    // Read for each shot, so the aim follows a moving target, while a projectile already fired
    // keeps its direction.
    if (_targetTransform) _target = _targetTransform->Position();
    // Scaling by distance keeps the angular spread alike at every range: 0.05 at 20 units moves
    // the aim point by up to 1 unit.
    const Vector3 scatter = Random::InsideUnitSphere() * Vector3::Distance(origin, _target) * _shootInaccuracy;
    const Vector3 direction = (_target + scatter - origin).Normalized();

    const Ref<SceneObject> projectile =
        Instantiate(_projectile, origin, _targetTransform ? Quaternion::LookRotation(direction) : _muzzle->Rotation());
    // A scene keeps its own originals switched off; what the gun fires flies.
    projectile->SetActive(true);
    // By the engine's clock, so that it goes even if the gun does first.
    Destroy(projectile, _projectileLifeTime);
    if (OnProjectileInstantiated) OnProjectileInstantiated(*projectile);
    PlayShotSound();

    // Ends once the projectile has been destroyed, whether by its lifetime or by something else.
    while (true) {
        co_await EndOfFrame();
        if (!projectile) co_return;
        projectile->GetTransform().Translate(direction * _projectileSpeed * Time::DeltaTime(), Space::World);
    }
}

void PersonWeapon::PlayShotSound() {
    if (!_currentShotSound.Clip()) return;
    if (_randomizeClipPerShot) _currentShotSound = GetBulletClip();
    _audioSourceMod.PlayOneShot(_currentShotSound, _hasInitialPitchOffset, _randomizePitchPerShot,
                                _maxInitialPitchOffset, _deltaPitchPerShot, _percentageDeltaVolume);
}

PersonWeapon::AudioSourceMod::AudioSourceMod(const Ref<AudioSource>& audioSource, float maxInitialPitchOffset)
    : _audioSource(audioSource) {
    if (_audioSource) {
        _originalVolume = _audioSource->Volume();
        _originalPitch = _audioSource->Pitch();
    }
    DrawInitialPitchOffset(maxInitialPitchOffset);
}

void PersonWeapon::AudioSourceMod::DrawInitialPitchOffset(float bound) {
    _cachedMaxInitialPitchOffset = bound;
    _initialPitchOffset = Random::Range(-bound, bound);
}

void PersonWeapon::AudioSourceMod::PlayOneShot(const core::AudioClipInfo& clip, bool hasInitialPitchOffset,
                                               bool hasDeltaPitch, float maxInitialPitchOffset, float deltaPitch,
                                               float deltaPercentageVolume) {
    // A gun without an audio source fires silently.
    if (!_audioSource) return;
    // The offset is redrawn only when the bound changes, so a gun otherwise keeps its own pitch.
    if (maxInitialPitchOffset != _cachedMaxInitialPitchOffset) DrawInitialPitchOffset(maxInitialPitchOffset);
    // The delta is the full width of the variation: 0.2 gives -0.1 to 0.1.
    const float variation = hasDeltaPitch ? Random::Range(-0.5F, 0.5F) * deltaPitch : 0;
    _audioSource->SetPitch(_originalPitch + variation + (hasInitialPitchOffset ? _initialPitchOffset : 0));
    // Starts from the saved volume so that changes do not pile up: 0.8 with a share of 0.1 gives
    // 0.72 to 0.88.
    _audioSource->SetVolume(_originalVolume * (1 + Random::Range(-deltaPercentageVolume, deltaPercentageVolume)));
    core::AudioSourceExtensions::PlayOneShot(*_audioSource, clip);
}

}  // namespace karvex::world
