#include "game/pvp/arena/arena_opponent.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/world/people/person_model.h"

namespace karvex::pvp {

KARVEX_COMPONENT(ArenaOpponent);

void ArenaOpponent::Describe(Fields& fields) {
    GearPerson::Describe(fields);
    fields("_coverPoints", _coverPoints);
    fields("_stepOut", _stepOut);
    fields("_moveSpeed", _moveSpeed);
}

void ArenaOpponent::Place(int cover, bool exposed) {
    if (_coverPoints.empty()) return;
    const Ref<Transform>& point = _coverPoints[static_cast<std::size_t>(cover) % _coverPoints.size()];
    if (!point) return;
    _goal = point->Position() + (exposed ? point->Rotation() * _stepOut : Vector3());
    _hasGoal = true;
}

void ArenaOpponent::ShowKilled(bool headshot) {
    if (IsAlive()) Kill(headshot);
}

void ArenaOpponent::ShowRespawned(int cover) {
    Reset();
    _hasGoal = false;
    if (!_coverPoints.empty()) {
        const Ref<Transform>& point = _coverPoints[static_cast<std::size_t>(cover) % _coverPoints.size()];
        if (point) GetTransform().SetPosition(point->Position());
    }
}

Ref<world::PersonModel> ArenaOpponent::CreateModel() {
    if (Ref<world::PersonModel> worn = GearPerson::CreateModel()) return worn;
    return Person::CreateModel();
}

bool ArenaOpponent::TakeDamages(double, bool, bool) {
    // The shot goes to the match server, which answers what it did.
    return false;
}

void ArenaOpponent::OnEquipmentsSet(gear::PvpCharacter, const TemplatesBySlot& gears) {
    for (const auto& [slot, gear] : gears) {
        for (const EquipmentSlot& equipment : Slots()) {
            if (equipment.gearSlot == slot && equipment.gearObject) {
                Instantiate(gear.first, equipment.gearObject->GetTransform());
            }
        }
    }
}

void ArenaOpponent::OnUpdate() {
    GearPerson::OnUpdate();
    if (!_hasGoal || !IsAlive()) return;
    const Vector3 next = Vector3::MoveTowards(GetTransform().Position(), _goal, _moveSpeed * Time::DeltaTime());
    GetTransform().SetPosition(next);
    if (Vector3::Distance(next, _goal) < 1e-3F) _hasGoal = false;
}

}  // namespace karvex::pvp
