#include "game/weapons/views/projectiles.h"

#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/time.h"
#include "game/shooting/impacts/explosion.h"

namespace karvex::weapons {

KARVEX_COMPONENT(Rocket);
KARVEX_COMPONENT(GrenadeLauncherGrenade);

void Projectile::Describe(Fields& fields) {
    fields.Required("_explostion", _explostion);
    fields("_explosionSound", _explosionSound);
    fields("_lifetime", _lifetime);
}

void Projectile::OnFixedUpdate() {
    Propel();
    _lifeSpent += Time::FixedDeltaTime();
    if (_lifeSpent > _lifetime) Destroy(GetSceneObject());
}

void Projectile::OnTriggerEnter(Collider&) {
    // It lasts until the end of the frame, and may touch more by then.
    if (std::exchange(_hasExploded, true)) return;
    Destroy(GetSceneObject());
    const Ref<SceneObject> explosion = Instantiate(_explostion, GetTransform().Position(), Quaternion::Identity);
    // The engine's sound has no place in the scene: the blast is heard at full volume wherever it is, and, as every
    // effect sound of the game, only while the player has sound on.
    if (core::SoundSwitch::IsOn()) AudioSource::PlayDetached(_explosionSound.Clip(), _explosionSound.Volume());
    OnExploded(*explosion);
}

void Rocket::Describe(Fields& fields) {
    Projectile::Describe(fields);
    fields("_acceleration", _acceleration);
    fields("_maxSpeed", _maxSpeed);
}

void Rocket::Propel() {
    Rigidbody& body = *GetComponent<Rigidbody>();
    if (body.Velocity().Length() < _maxSpeed) body.AddRelativeForce(Vector3::Forward * _acceleration);
}

void GrenadeLauncherGrenade::Describe(Fields& fields) {
    Projectile::Describe(fields);
    fields("_speed", _speed);
    fields("_upwardsSpeed", _upwardsSpeed);
    fields("_rotationSpeed", _rotationSpeed);
}

void GrenadeLauncherGrenade::Propel() {
    if (std::exchange(_firstUpgrade, true)) return;
    Rigidbody& body = *GetComponent<Rigidbody>();
    body.SetVelocity(GetTransform().TransformVector(Vector3::Forward * _speed) + Vector3::Up * _upwardsSpeed);
    body.SetAngularVelocity(Vector3{Random::Value(), Random::Value(), Random::Value()}.Normalized() * _rotationSpeed);
}

void GrenadeLauncherGrenade::OnExploded(SceneObject& explosion) {
    const Ref<shooting::Explosion> blast = explosion.GetComponent<shooting::Explosion>();
    // A template without one cannot explode; it is shown and heard but does no harm, rather than ending the game.
    if (!blast) return;
    blast->Explode();
    blast->DoFeedback();
}

}  // namespace karvex::weapons
