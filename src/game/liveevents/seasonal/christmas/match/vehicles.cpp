#include "game/liveevents/seasonal/christmas/match/vehicles.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "game/level/scripting/timed_spawner.h"
#include "game/liveevents/seasonal/christmas/match/enemy.h"
#include "game/world/movement/fly_path.h"

namespace karvex::liveevents::christmas {

KARVEX_COMPONENT(JeepPath);
KARVEX_COMPONENT(JeepPathsManager);
KARVEX_COMPONENT(SledgePath);
KARVEX_COMPONENT(SledgePathsManager);
KARVEX_COMPONENT(ChristmasRocket);

void JeepPath::Describe(Fields& fields) {
    fields("index", _index);
}

void JeepPathsManager::Describe(Fields& fields) {
    fields("paths", _paths);
}

// An entry of a routes list that the scene left empty, or whose route is already gone, has nothing to destroy.
void JeepPathsManager::DestroyPathsExcept(const std::vector<int>& shouldKeepIndexes) {
    for (std::size_t i = 0; i < _paths.size(); ++i) {
        const bool keep = std::ranges::find(shouldKeepIndexes, static_cast<int>(i)) != shouldKeepIndexes.end();
        if (!keep && _paths[i]) Destroy(&_paths[i]->GetSceneObject());
    }
}

void SledgePath::Describe(Fields& fields) {
    fields("playerEulerAngleY", _playerEulerAngleY);
    fields("playerLookVerticalAngle", _playerLookVerticalAngle);
    fields("targetGenerators", _targetGenerators);
    fields("jeepPaths", _jeepPaths);
}

void SledgePath::StopSledge() {
    // A route that the scene gave no fly path or no rigid body has that part of it already still.
    if (const Ref<world::FlyPath> path = GetComponent<world::FlyPath>()) {
        path->SetSpeed(0);
        path->Disable();
    }
    if (const Ref<Rigidbody> body = GetComponent<Rigidbody>()) body->SetVelocity(Vector3::Zero);
}

void SledgePathsManager::Describe(Fields& fields) {
    fields("sledgeTrans", _sledgeTrans);
    fields("playerCameraTransform", _playerCameraTransform);
    fields("paths", _paths);
}

Ref<SledgePath> SledgePathsManager::GetPathAtIndex(int index) const {
    if (index < 0 || index >= GetPathsCount()) return nullptr;
    return _paths[static_cast<std::size_t>(index)];
}

void SledgePathsManager::DestroyPathsExcept(int index) {
    for (int i = 0; i < GetPathsCount(); ++i) {
        if (i != index && _paths[static_cast<std::size_t>(i)])
            Destroy(&_paths[static_cast<std::size_t>(i)]->GetSceneObject());
    }
}

void SledgePathsManager::StopSledgeAtIndex(int index) {
    if (const Ref<SledgePath> path = GetPathAtIndex(index)) path->StopSledge();
}

void ChristmasRocket::Describe(Fields& fields) {
    fields("_explostion", _explostion);
    fields("_acceleration", _acceleration);
    fields("_maxSpeed", _maxSpeed);
    fields("_lifetime", _lifetime);
    fields("_explosionSound", _explosionSound);
}

void ChristmasRocket::OnCreate() {
    _rigidbody = GetComponent<Rigidbody>();
}

void ChristmasRocket::OnFixedUpdate() {
    // A rocket template without a rigid body only counts down its lifetime.
    if (_rigidbody && _rigidbody->Velocity().Length() < _maxSpeed) {
        _rigidbody->AddForce(GetTransform().Forward() * _acceleration);
    }
    _lifeSpent += Time::FixedDeltaTime();
    if (_lifeSpent > _lifetime) Destroy(GetSceneObject());
}

void ChristmasRocket::OnTriggerEnter(Collider& other) {
    if (other.GetSceneObject().Tag() != "Target") return;
    // A rocket whose enemy is gone still explodes, but hurts nobody.
    if (_enemy) _enemy->DoDamageToPlayer();
    const Vector3 position = GetTransform().Position();
    Destroy(GetSceneObject());
    // A rocket template without an explosion effect only makes its sound.
    if (_explostion) Instantiate(_explostion, position, Quaternion::Identity);
    // The blast is heard from where it happens: a source of its own at that point, which ends with the clip or with the
    // match's scene.
    if (const Ref<AudioClip> clip = _explosionSound.Clip()) {
        SceneObject& sound = SceneObject::Create("RocketExplosionSound");
        sound.GetTransform().SetPosition(position);
        sound.AddComponent<AudioSource>().PlayOneShot(clip, _explosionSound.Volume());
        Destroy(sound, clip->Length());
    }
}

}  // namespace karvex::liveevents::christmas
