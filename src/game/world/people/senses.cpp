#include "game/world/people/senses.h"

#include "engine/physics/collider.h"
#include "engine/scene/time.h"
#include "game/world/current_mission.h"
#include "game/world/people/person.h"
#include "game/world/people/person_target.h"

namespace karvex::world {

KARVEX_COMPONENT(Hearing);
KARVEX_COMPONENT(PersonView);
KARVEX_COMPONENT(Visibility);

void Hearing::Describe(Fields& fields) {
    fields("_soundRadius", _soundRadius);
}

void Hearing::OnStart() {
    _person = GetComponent<Person>();
    if (Signal<Vector3>* missed = CurrentMission::ShotMiss()) missed->Subscribe(this, &Hearing::HandleShotHit);
}

void Hearing::OnDisable() {
    if (Signal<Vector3>* missed = CurrentMission::ShotMiss()) missed->UnsubscribeAll(this);
}

void Hearing::HandleShotHit(Vector3 hitPoint) {
    const Ref<PersonTarget> target = GetComponent<PersonTarget>();
    if (!target || !GetSceneObject().ActiveInHierarchy()) return;
    const Vector3 head = _person->HeadHitCollider()->GetTransform().Position();
    if (Vector3::Distance(head, hitPoint) <= _soundRadius) target->HearSound();
}

void PersonView::Describe(Fields& fields) {
    fields("_viewList", _viewList);
    fields("_fieldOfView", _fieldOfView);
    fields("_headHeight", _headHeight);
    fields("_viewMaxDistance", _viewMaxDistance);
    fields("_onEnteredInSight", _onEnteredInSight);
    fields("_onSawAssassination", _onSawAssassination);
    fields("_increaseAwarenessLevel", _increaseAwarenessLevel);
    fields("_viewRayMask", _viewRayMask);
    fields("_executeOnlyWhenVisibleByPlayer", _executeOnlyWhenVisibleByPlayer);
    fields("_visibilityMask", _visibilityMask);
    fields.Method("ReduceSightBy", &PersonView::ReduceSightBy);
    fields.Method("RemoveFromViewList", &PersonView::RemoveFromViewList);
}

bool PersonView::VerifySight(const SceneObject& target) const {
    const Vector3 position = GetTransform().Position();
    const Vector3 offset = target.GetTransform().Position() - position;
    if (offset.Length() > _viewMaxDistance) return false;
    if (Vector3::Angle(GetTransform().Forward(), offset) > _fieldOfView / 2) return false;
    if (_viewRayMask == 0) return true;

    const Ray sight(position + Vector3::Up * _headHeight, offset);
    const std::optional<RaycastHit> hit = Physics::Raycast(sight, offset.Length(), _viewRayMask);
    return hit && &hit->GetTransform() == &target.GetTransform();
}

bool PersonView::IsVisible() const {
    if (_visibilityMask == 0 || !_executeOnlyWhenVisibleByPlayer) return true;
    const Ref<Transform> player = CurrentMission::Player();
    // A level without its player (a scene run on its own) has nobody to see this person, and its sight waits.
    return player && GetComponent<Person>()->IsHeadVisibleFrom(player->Position(), _visibilityMask);
}

void PersonView::RemoveFromViewList(const Ref<SceneObject>& toRemove) {
    for (std::size_t index = _viewList.size(); index-- > 0;) {
        if (_viewList[index] != toRemove) continue;
        _viewList.erase(_viewList.begin() + static_cast<std::ptrdiff_t>(index));
        if (index < _viewDone.size()) _viewDone.erase(_viewDone.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void PersonView::OnStart() {
    if (_viewList.empty()) {
        for (const Ref<PersonTarget>& target : PersonTarget::AllActive()) {
            if (&target->GetSceneObject() != &GetSceneObject()) _viewList.emplace_back(&target->GetSceneObject());
        }
    }
    _viewDone.assign(_viewList.size(), false);
}

void PersonView::OnUpdate() {
    // By index: the actions run here may take entries off the list.
    for (std::size_t index = 0; index < _viewList.size() && index < _viewDone.size(); ++index) {
        const Ref<SceneObject> entry = _viewList[index];
        if (_viewDone[index] || !entry) continue;
        if (!VerifySight(*entry)) continue;
        if (!IsVisible()) return;

        _onEnteredInSight.PerformAction(GetSceneObject());
        // Whether the entry is alive is asked once the actions have run, as they may have killed it. They may also
        // have removed the entry from the list, or from the scene; the flag goes with the entry.
        const Ref<Person> seen = entry ? entry->GetComponent<Person>() : nullptr;
        if (!seen || seen->IsAlive()) continue;
        const auto place = std::ranges::find(_viewList, entry);
        if (place == _viewList.end()) continue;
        _viewDone[static_cast<std::size_t>(place - _viewList.begin())] = true;
        NoticeDeath(*seen);
    }
}

void PersonView::NoticeDeath(const Person& seen) {
    if (const Ref<PersonTarget> self = GetComponent<PersonTarget>(); self && _increaseAwarenessLevel) {
        if (seen.Dying()) {
            self->WitnessDeath();
        } else {
            self->FindBody();
        }
    }
    _onSawAssassination.PerformAction(GetSceneObject());
}

void Visibility::Describe(Fields& fields) {
    fields("_visibilityRayMask", _visibilityRayMask);
    fields("_lostSightTime", _lostSightTime);
    fields("_onLostSight", _onLostSight);
    fields("_requiredEvents", _requiredEvents);
}

void Visibility::OnStart() {
    _player = CurrentMission::PlayerCamera();
    _person = GetComponent<Person>();
    level::EventManager::Listen(this, &Visibility::HandleNotifEvent);
    _eventsFired.assign(_requiredEvents.size(), false);
}

void Visibility::HandleNotifEvent(const level::Event& event) {
    if (event.eventType == level::EventType::MissionStart) _running = true;
    for (std::size_t index = 0; index < _requiredEvents.size() && index < _eventsFired.size(); ++index) {
        if (_requiredEvents[index].VerifyTo(event)) _eventsFired[index] = true;
    }
}

void Visibility::OnUpdate() {
    // A scene run without the player's camera (a test scene, a preview) has no one to be seen by.
    if (!_running || !_player) return;

    if (_person->IsHeadVisibleFrom(_player->Position(), _visibilityRayMask)) {
        _timerLostSight = 0;
        return;
    }
    // Only out of view, and only once every required event has come: with no time to wait, a person in view
    // would otherwise be lost from sight in every frame.
    if (_timerLostSight < 0 || !AllRequirementsFired()) return;
    _timerLostSight += Time::DeltaTime();
    if (_timerLostSight >= _lostSightTime) {
        _timerLostSight = -1;
        _onLostSight.PerformAction(GetSceneObject());
    }
}

}  // namespace karvex::world
