#include "game/world/people/person_target.h"

#include <algorithm>
#include <limits>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"
#include "game/level/hud/hud_warnings.h"
#include "game/world/current_mission.h"
#include "game/world/movement/movement.h"
#include "game/world/people/person.h"

namespace karvex::world {
namespace {

Global<std::vector<Ref<PersonTarget>>> createdTargets;
/// The newest shouter of the scene.
Global<Ref<PeopleShouting>> instance;

}  // namespace

KARVEX_COMPONENT(PersonTarget);
KARVEX_COMPONENT(PeopleShouting);
KARVEX_COMPONENT(Awareness);

void PersonTarget::AwerenessTrigger::Describe(Fields& fields) {
    fields("TriggerEvent", TriggerEvent);
    fields("WarningType", WarningType);
}

void PersonTarget::Describe(Fields& fields) {
    fields("_healthMultiplier", _healthMultiplier);
    fields("_immortal", _immortal);
    fields("_enterInSpottedTime", _enterInSpottedTime);
    fields("_enterInSpottedWithSilencer", _enterInSpottedWithSilencer);
    fields("_animatorCaution", _animatorCaution);
    fields("_animatorSpotted", _animatorSpotted);
    fields("_onEnteredInCaution", _onEnteredInCaution);
    fields("_onEnteredInSpotted", _onEnteredInSpotted);
    fields("_increaseAwareTriggers", _increaseAwareTriggers);
    fields("_stopAcceleration", _stopAcceleration);
    fields("_lookSpeed", _lookSpeed);
    fields("_ignoreAwarenessLevel", _ignoreAwarenessLevel);
    fields.Method("IncreaseAwaraness", &PersonTarget::IncreaseAwaraness);
    fields.Method("HearSound", &PersonTarget::HearSound);
    fields.Method("WitnessDeath", &PersonTarget::WitnessDeath);
    fields.Method("FindBody", &PersonTarget::FindBody);
    fields.Method("StartFlee", &PersonTarget::StartFlee);
    fields.Method("DamageTaken", &PersonTarget::DamageTaken);
    fields.Method("ShootPlayer", &PersonTarget::ShootPlayer);
    fields.Method("SetHalfSpottedDirection", &PersonTarget::SetHalfSpottedDirection);
    fields.Method("SetCautionToMax", &PersonTarget::SetCautionToMax);
    fields.Method("OnKill", &PersonTarget::OnKill);
    fields.Method("OnFreezeShatter", &PersonTarget::OnFreezeShatter);
}

std::vector<Ref<PersonTarget>> PersonTarget::AllActive() {
    std::vector<Ref<PersonTarget>> active = *createdTargets;
    std::erase_if(active, [](const Ref<PersonTarget>& target) {
        return !target || !target->GetSceneObject().ActiveInHierarchy();
    });
    return active;
}

void PersonTarget::OnCreate() {
    std::erase(*createdTargets, nullptr);
    createdTargets->emplace_back(this);
    _movements = GetComponents<Movement>();
    // Our objects carry no instance number to name its HUD warning by, so the mission hands out a fresh one; it is
    // taken here rather than at start so that a raise before the first frame already has its warning's id.
    _warningId = CurrentMission::NewWarningId();
    _internalSpotTime = CurrentMission::IsSelectedWeaponSilenced() ? _enterInSpottedWithSilencer : _enterInSpottedTime;
    if (!_increaseAwareTriggers.empty()) level::EventManager::Listen(this, &PersonTarget::HandleNotifEvent);
}

void PersonTarget::OnStart() {
    CurrentMission::RegisterTarget(GetSceneObject());
    _isListed = true;
    _person = GetComponent<Person>();
    _animator = GetComponentInChildren<Animator>();
    if (_person && CurrentMission::SetsTargetHealth()) {
        const double health = std::max(1.0, CurrentMission::ExpectedDamage() * _healthMultiplier);
        _person->SetMaxHealth(_immortal ? std::numeric_limits<double>::max() : health);
    }
}

const Ref<level::HUDWarnings>& PersonTarget::Warnings() {
    if (!_warnings) _warnings = CurrentMission::Warnings();
    return _warnings;
}

void PersonTarget::IncreaseAwaraness(WarningType warningType) {
    _cautionType = warningType;
    SetAwarenessState(_awarenessState == AwarenessState::None ? AwarenessState::Caution : AwarenessState::Spotted,
                      warningType);
}

void PersonTarget::ShootPlayer() {
    WitnessDeath();
    WitnessDeath();
}

void PersonTarget::SetAwarenessState(AwarenessState state, WarningType warningType) {
    // A dead target no longer notices anything: a raise after its death would show a warning for a body and run
    // the actions of a target that is still about.
    const bool isDead = _person && !_person->IsAlive();
    if (state == _awarenessState || _ignoreAwarenessLevel || isDead) return;
    _awarenessState = state;

    if (state != AwarenessState::None && warningType != WarningType::CautionRunning) {
        if (_movements.empty()) _movements = GetComponents<Movement>();
        for (const Ref<Movement>& movement : _movements) movement->Disable();
    }
    if (state == AwarenessState::Caution) EnterCaution(warningType);
    if (state == AwarenessState::Spotted) {
        if (Warnings()) Warnings()->AddWarning(WarningType::Spotted, _warningId);
        _onEnteredInSpotted.PerformAction(GetSceneObject());
    }
    if (_animator && !_animatorCaution.empty())
        _animator->SetBool(_animatorCaution, _awarenessState == AwarenessState::Caution);
    if (_animator && !_animatorSpotted.empty())
        _animator->SetBool(_animatorSpotted, _awarenessState == AwarenessState::Spotted);
}

void PersonTarget::EnterCaution(WarningType warningType) {
    _onEnteredInCaution.PerformAction(GetSceneObject());
    // Those actions may have made it run, which is the next step up and has shown its own warning.
    if (_awarenessState != AwarenessState::Caution) return;
    if (Warnings()) Warnings()->AddWarning(warningType, _warningId);
    if (warningType == WarningType::CautionRunning) return;
    SetHalfSpottedDirection();
    _spottedTimer = 0;
}

void PersonTarget::SetHalfSpottedDirection() {
    const Ref<Transform> player = CurrentMission::Player();
    // With no player in the scene there is nobody to turn to, and the target keeps facing its way.
    _lookDirection = player ? Quaternion::LookRotation((player->Position() - GetTransform().Position()).WithY(0))
                            : GetTransform().Rotation();
}

void PersonTarget::SetCautionToMax() {
    _cautionType = WarningType::Spotted;
    if (Warnings()) Warnings()->AddWarning(WarningType::Spotted, _warningId);
}

void PersonTarget::HandleNotifEvent(const level::Event& event) {
    for (const AwerenessTrigger& trigger : _increaseAwareTriggers) {
        if (trigger.TriggerEvent.VerifyTo(event)) IncreaseAwaraness(trigger.WarningType);
    }
}

void PersonTarget::OnUpdate() {
    if (_cautionType == WarningType::CautionRunning) return;
    const Ref<Rigidbody> body = GetComponent<Rigidbody>();
    if (_awarenessState != AwarenessState::None && body && !body->IsKinematic()) {
        const Vector3 velocity = body->Velocity();
        body->SetVelocity(Vector3::Lerp(velocity, {0, velocity.y, 0}, _stopAcceleration * Time::DeltaTime()));
    }
    // A stopped clock (-1) neither steps the target up nor turns it, nor does the frame in which the clock stops it.
    // With a caution time below 0 the stopped clock would pass both tests, and a target that has noticed nothing
    // would become cautious, then spotted, on its own. On an object without a person there is nobody alive to turn.
    if (_spottedTimer == -1) return;

    if (_awarenessState == AwarenessState::Caution) _spottedTimer += Time::DeltaTime();
    if (_spottedTimer >= _internalSpotTime) {
        IncreaseAwaraness(WarningType::None);
        _spottedTimer = -1;
    } else if (_spottedTimer >= _internalSpotTime / 2 && _person && _person->IsAlive()) {
        Transform& transform = GetTransform();
        transform.SetRotation(Quaternion::Lerp(transform.Rotation(), _lookDirection, _lookSpeed * Time::DeltaTime()));
    }
}

void PersonTarget::OnEliminated() {
    // Once only: a frozen target is still alive, so a killer's shot or an action list can kill it and the ice be
    // shattered after, and the level would count one target as two kills.
    if (_completed) return;
    if (Warnings()) Warnings()->RemoveWarning(_warningId);
    _completed = true;
    CurrentMission::OnTargetEliminated(GetSceneObject());
}

void PersonTarget::OnDisable() {
    if (Warnings()) Warnings()->RemoveWarning(_warningId);
}

void PersonTarget::OnDestroy() {
    if (const Ref<level::EventManager> bus = level::EventManager::Instance())
        bus->NotifEvent.Unsubscribe(this, &PersonTarget::HandleNotifEvent);
    // Only a target that the level has listed, which it does at start, can be taken off its list.
    if (_isListed && _person && _person->IsAlive()) CurrentMission::OnTargetRemoved(GetSceneObject());
}

Ref<PeopleShouting> PeopleShouting::Instance() {
    return *instance;
}

void PeopleShouting::Shout() {
    if (const Ref<AudioSource> source = GetComponent<AudioSource>()) source->Play();
}

void PeopleShouting::OnCreate() {
    *instance = this;
}

}  // namespace karvex::world
