#include "game/shooting/impacts/explosion.h"

#include <algorithm>

#include "base/errors.h"
#include "base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/campaign/model/level_data.h"
#include "game/level/controller/level_controller.h"
#include "game/shooting/impacts/hitable.h"
#include "game/world/people/person.h"

namespace karvex::shooting {

KARVEX_COMPONENT(Explosion);

void Explosion::Describe(Fields& fields) {
    fields("_radius", _radius);
    fields("_force", _force);
    fields("_affectAllRigidbodies", _affectAllRigidbodies);
    fields("_affectKilledListRigidbodies", _affectKilledListRigidbodies);
    fields("_explosionFeedback", _explosionFeedback);
    fields("_overrideDamagePercent", _overrideDamagePercent);
    fields("_explosionIgnoreSelf", _explosionIgnoreSelf);
    fields("ignoreTagList", _ignoreTagList);
    fields.Method("Explode", &Explosion::Explode);
    fields.Method("DoFeedback", static_cast<void (Explosion::*)()>(&Explosion::DoFeedback));
}

void Explosion::Explode() {
    _killList.emplace();
    for (const Ref<world::Person>& person : FindObjectsOfType<world::Person>()) {
        if (_explosionIgnoreSelf && &person->GetSceneObject() == &GetSceneObject()) continue;
        if (person->CurrentHealth() > 0 && person->IsAlive() && !person->IsFrozen() && Catches(*person)) Hurt(*person);
    }
    for (const Ref<Hitable>& hitable : FindObjectsOfType<Hitable>()) {
        // Explosives never set each other off.
        if (Catches(*hitable) && !hitable->GetComponent<Explosion>()) Hurt(*hitable);
    }
}

bool Explosion::Catches(const Component& victim) const {
    return std::ranges::count(_ignoreTagList, victim.GetSceneObject().Tag()) == 0 &&
           Vector3::Distance(victim.GetTransform().Position(), GetTransform().Position()) < _radius;
}

// Outside a mission there is no weapon asked for to take a share of; the blast then deals what it deals without one.
std::optional<double> Explosion::DamageByWeapon() const {
    const Ref<campaign::LevelData> data = _overrideDamagePercent > 0 ? level::LevelController::Data() : nullptr;
    if (!data) return std::nullopt;
    return _overrideDamagePercent * data->WeaponRequirements().Damage();
}

void Explosion::Hurt(world::Person& person) {
    _killList->push_back({&person, person.GetTransform().Position() - GetTransform().Position()});
    _killedPerson = true;
    person.TakeDamages(_overrideDamage.value_or(DamageByWeapon().value_or(person.CurrentHealth())), false, true);
}

void Explosion::Hurt(Hitable& hitable) const {
    // What an earlier shot or blast destroyed has shown its destruction already, and would show it again.
    if (hitable.Destroyed()) return;
    const Ref<Collider> collider = hitable.GetComponent<Collider>();
    // An object without a collider of its own is hit at its origin.
    const Vector3 point = collider ? collider->WorldBounds().center : hitable.GetTransform().Position();
    const Vector3 direction = point - GetTransform().Position();
    hitable.Takehit(DamageByWeapon().value_or(hitable.HitPoints()), point, -direction, direction);
    if (!DamageByWeapon()) hitable.DoFeedBack();
}

void Explosion::DoFeedback(const Ref<SceneObject>& hitTarget) {
    if (!hitTarget) throw ArgumentError("hitTarget");
    if (!_killList) Log::Info("Kill list null");

    std::vector<Ref<Rigidbody>> others;
    if (_affectAllRigidbodies) others = FindObjectsOfType<Rigidbody>();
    for (const KillInfo& kill : _killList.value_or(std::vector<KillInfo>())) {
        if (!kill.Person) continue;
        Show(kill);
        std::erase(others, kill.Person->GetComponent<Rigidbody>());
    }

    const Vector3 center = GetTransform().Position();
    // Checked in case the people's hit feedback above has destroyed one of the bodies at once.
    for (const Ref<Rigidbody>& body : others) {
        if (body) body->AddForce(PushAt(body->Position() - center), ForceMode::Impulse);
    }
    if (!_explosionFeedback) return;
    Instantiate(_explosionFeedback, center, GetTransform().Rotation())->SetActive(true);
    hitTarget->SetActive(false);
}

void Explosion::Show(const KillInfo& kill) const {
    Transform& chest = kill.Person->BodyHitCollider()->GetTransform();
    kill.Person->DoFeedBack(chest.Position(), kill.HitDirection.Normalized(), chest, false);

    const Ref<Rigidbody> body = _affectKilledListRigidbodies ? kill.Person->GetComponent<Rigidbody>() : nullptr;
    if (!body) return;
    body->AddForce(PushAt(kill.HitDirection));
    // A corpse has nothing left to stand on, and would sink through the ground.
    if (kill.Person->IsSolid()) body->SetUseGravity(true);
}

Vector3 Explosion::PushAt(Vector3 offset) const {
    return offset.Length() < _radius ? offset.Normalized() * _force * (1 - offset.Length() / _radius) : Vector3::Zero;
}

}  // namespace karvex::shooting
