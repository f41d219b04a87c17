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
    return player && GetComponent<Person>()->IsHeadVisibleFrom(player->Position(), _visibilityMask);
}

void PersonView::RemoveFromViewList(const Ref<SceneObject>& toRemove) {
    std::erase(_viewList, toRemove);
    for (Watched& watched : _watched) watched.isDone |= watched.object == toRemove;
}

void PersonView::OnStart() {
    const auto watch = [this](SceneObject& object) { _watched.push_back({&object, object.GetComponent<Person>()}); };
    for (const Ref<SceneObject>& object : _viewList) {
        if (object) watch(*object);
    }
    if (!_viewList.empty()) return;
    for (const Ref<PersonTarget>& target : PersonTarget::AllActive()) {
        if (&target->GetSceneObject() != &GetSceneObject()) watch(target->GetSceneObject());
    }
}

void PersonView::OnUpdate() {
    for (Watched& watched : _watched) {
        if (watched.isDone || !watched.object) continue;
        // A look costs a ray, so look at the living only when something would come of it.
        if (_onEnteredInSight.IsEmpty() && !watched.IsDead()) continue;
        if (!VerifySight(*watched.object)) continue;
        if (!IsVisible()) return;

        _onEnteredInSight.PerformAction(GetSceneObject());
        if (!watched.IsDead()) continue;
        watched.isDone = true;
        NoticeDeath(*watched.person);
    }
}

bool PersonView::Watched::IsDead() const {
    return person && !person->IsAlive();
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
    _person = GetComponent<Person>();
    _awaitedEvents = _requiredEvents;
    level::EventManager::Listen(this, &Visibility::HandleNotifEvent);
}

void Visibility::HandleNotifEvent(const level::Event& event) {
    if (event.eventType == level::EventType::MissionStart) _running = true;
    std::erase_if(_awaitedEvents, [&](const level::Event& pattern) { return pattern.VerifyTo(event); });
}

void Visibility::OnUpdate() {
    const Ref<Transform> camera = _running ? CurrentMission::PlayerCamera() : nullptr;
    if (!camera) return;

    if (_person->IsHeadVisibleFrom(camera->Position(), _visibilityRayMask)) {
        _timerLostSight = 0;
        return;
    }
    // Only out of view, and only once every required event has come: with no time to wait, a person in view
    // would otherwise be lost from sight in every frame.
    if (!_timerLostSight || !AllRequirementsFired()) return;
    *_timerLostSight += Time::DeltaTime();
    if (*_timerLostSight >= _lostSightTime) {
        _timerLostSight.reset();
        _onLostSight.PerformAction(GetSceneObject());
    }
}

}  // namespace karvex::world
