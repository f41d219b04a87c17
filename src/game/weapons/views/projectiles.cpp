#include "game/weapons/views/projectiles.h"

#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/time.h"
#include "game/shooting/impacts/explosion.h"

namespace karvex::weapons {

KARVEX_COMPONENT(Rocket);
KARVEX_COMPONENT(GrenadeLauncherGrenade);

namespace {

/// The engine's sound has no place in the scene, so the blast is heard at full volume wherever it is. While the player
/// has sound off the listener is paused, which holds every source where it is: a blast started then would go off late,
/// when sound is switched back on, so none is started.
void PlayBlast(const core::AudioClipInfo& sound) {
    if (core::SoundSwitch::IsOn()) AudioSource::PlayDetached(sound.Clip(), sound.Volume());
}

}  // namespace

void Rocket::Describe(Fields& fields) {
    fields.Required("_explostion", _explostion);
    fields("_acceleration", _acceleration);
    fields("_maxSpeed", _maxSpeed);
    fields("_lifetime", _lifetime);
    fields("_explosionSound", _explosionSound);
}

void Rocket::OnFixedUpdate() {
    Rigidbody& body = *GetComponent<Rigidbody>();
    if (body.Velocity().Length() < _maxSpeed) body.AddRelativeForce(Vector3::Forward * _acceleration);
    _lifeSpent += Time::FixedDeltaTime();
    if (_lifeSpent > _lifetime) Destroy(GetSceneObject());
}

void Rocket::OnTriggerEnter(Collider&) {
    // It lasts until the end of the frame, and may touch more by then: it explodes once.
    if (std::exchange(_hasExploded, true)) return;
    Destroy(GetSceneObject());
    Instantiate(_explostion, GetTransform().Position(), Quaternion::Identity);
    PlayBlast(_explosionSound);
}

void GrenadeLauncherGrenade::Describe(Fields& fields) {
    fields.Required("_explostion", _explostion);
    fields("_speed", _speed);
    fields("_lifetime", _lifetime);
    fields("_upwardsSpeed", _upwardsSpeed);
    fields("_rotationSpeed", _rotationSpeed);
    fields("_explosionSound", _explosionSound);
}

void GrenadeLauncherGrenade::OnFixedUpdate() {
    if (!std::exchange(_firstUpgrade, true)) {
        Rigidbody& body = *GetComponent<Rigidbody>();
        body.SetVelocity(GetTransform().TransformVector(Vector3::Forward * _speed) + Vector3::Up * _upwardsSpeed);
        body.SetAngularVelocity(Vector3{Random::Value(), Random::Value(), Random::Value()}.Normalized() *
                                _rotationSpeed);
    }
    _lifeSpent += Time::FixedDeltaTime();
    if (_lifeSpent > _lifetime) Destroy(GetSceneObject());
}

void GrenadeLauncherGrenade::OnTriggerEnter(Collider&) {
    // It lasts until the end of the frame, and may touch more by then: it explodes once.
    if (std::exchange(_hasExploded, true)) return;
    Destroy(GetSceneObject());
    const Ref<SceneObject> explosion = Instantiate(_explostion, GetTransform().Position(), Quaternion::Identity);
    PlayBlast(_explosionSound);
    const Ref<shooting::Explosion> blast = explosion->GetComponent<shooting::Explosion>();
    // A template without one cannot explode; it is shown and heard but does no harm, rather than ending the game.
    if (!blast) return;
    blast->Explode();
    blast->DoFeedback();
}

}  // namespace karvex::weapons
