#include "game/level/scripting/random_events.h"

#include <algorithm>

#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "engine/physics/collider.h"
#include "engine/scene/time.h"
#include "framework/core/random/random_generator.h"
#include "framework/core/utils/component_extensions.h"
#include "game/app/app.h"
#include "game/challenges/tournament/tournament_in_game_controller.h"
#include "game/level/controller/level_controller.h"
#include "game/world/people/person.h"

namespace karvex::level {

KARVEX_COMPONENT(KillerOfPerson);
KARVEX_COMPONENT(KillRandomTarget);
KARVEX_COMPONENT(ActivateRandomTargetFromList);
KARVEX_COMPONENT(KillRandomTargetFromList);
KARVEX_COMPONENT(VariableWindController);

void KillerOfPerson::Describe(Fields& fields) {
    fields.Method("KillTarget", &KillerOfPerson::KillTarget);
}

void KillerOfPerson::KillTarget(const Ref<SceneObject>& target) {
    // A scene's call by name may hand over no object, or one that carries no person: then nobody dies.
    const Ref<world::Person> person = target ? target->GetComponent<world::Person>() : nullptr;
    if (!person) return;
    person->Kill(false);
    // A person built without a body hit collider dies all the same; there is only no spot to show the hit at.
    if (const Ref<Collider> body = person->BodyHitCollider()) {
        const Vector3 direction = person->GetTransform().Position() - GetTransform().Position();
        person->DoFeedBack(body->WorldBounds().center, direction.Normalized(), body->GetTransform(), false);
    }
}

void RandomIntervalAction::Describe(Fields& fields) {
    fields("_interval", _interval);
    fields("_startDelay", _startDelay);
}

void RandomIntervalAction::Kill(const Ref<SceneObject>& target) {
    // Only the player's kills earn tournament points. A listed object may have been destroyed since the list was made.
    if (target) {
        if (const Ref<challenges::TournamentTargetReward> reward =
                target->GetComponent<challenges::TournamentTargetReward>())
            reward->IgnorePoints();
    }
    _killer->KillTarget(target);
}

void RandomIntervalAction::OnUpdate() {
    if (!LevelController::IsInState(LevelController::LevelState::Sniping)) return;
    _currentCount -= Time::DeltaTime();
    if (_currentCount > 0) return;
    Act();
    _currentCount = _interval.RandomValue();
}

void KillRandomTarget::OnStart() {
    RandomIntervalAction::OnStart();
    _killer = GetComponent<KillerOfPerson>();
}

void KillRandomTarget::Act() {
    const Ref<SceneObject> picked = core::RandomUtils::Sample(LevelController::Instance()->TargetList());
    if (!picked) return;
    Kill(picked);
}

void RandomListAction::Describe(Fields& fields) {
    RandomIntervalAction::Describe(fields);
    fields("_killList", _killList);
}

Ref<SceneObject> RandomListAction::Pick() const {
    return _killList[Random::Range(0, static_cast<int>(_killList.size()))];
}

void RandomListAction::Remove(const Ref<SceneObject>& object) {
    // An object listed more than once loses its first place, wherever the draw found it.
    _killList.erase(std::ranges::find(_killList, object));
}

void ActivateRandomTargetFromList::Act() {
    if (IsUsedUp()) return;
    const Ref<SceneObject> picked = Pick();
    core::SetActive(picked, true);  // a destroyed one is only taken off the list
    Remove(picked);
}

void KillRandomTargetFromList::OnStart() {
    RandomListAction::OnStart();
    _killer = GetComponent<KillerOfPerson>();
}

void KillRandomTargetFromList::Act() {
    if (IsUsedUp()) return;
    const Ref<SceneObject> picked = Pick();
    Kill(picked);
    Remove(picked);
}

void VariableWindController::Describe(Fields& fields) {
    fields("_minWind", _minWind);
    fields("_maxWind", _maxWind);
    fields("_ABminWind", _ABminWind);
    fields("_ABmaxWind", _ABmaxWind);
    fields("_varianceTime", _varianceTime);
    fields("_curve", _curve);
}

void VariableWindController::OnUpdate() {
    if (!LevelController::IsInState(LevelController::LevelState::Sniping)) return;
    _currentVariance += Time::DeltaTime() * _varianceTime;
    // Lerp clamps the curve's value to 0..1.
    const float share = _curve.Evaluate(_currentVariance);
    const bool alternative = _ABminWind > 0 && _ABmaxWind > 0 && App::NewWeaponEvolution();
    LevelController::Instance()->SetWind(alternative ? Lerp(_ABminWind, _ABmaxWind, share)
                                                     : Lerp(_minWind, _maxWind, share));
}

}  // namespace karvex::level
