#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/scene/layers.h"
#include "game/world/actions/action.h"

namespace karvex::world {

class Person;

/// Lets a target hear the player's missed shots that land near its head. Once disabled it stays deaf.
class Hearing : public Component {
public:
    void Describe(Fields& fields) override;

    void HandleShotHit(Vector3 hitPoint);

private:
    void OnStart() override;
    void OnDisable() override;

    float _soundRadius = 4;
    Ref<Person> _person;
};

/// A person's sight: watches other objects, by default the mission's targets, and notices their deaths.
/// With no scene editor there are no view-cone edges drawn for it while a scene is edited.
class PersonView : public Component {
public:
    void Describe(Fields& fields) override;

    bool VerifySight(const SceneObject& target) const;
    /// Whether the player sees this person, where that is asked for.
    bool IsVisible() const;
    void ReduceSightBy(float ammount) { _viewMaxDistance -= ammount; }
    void RemoveFromViewList(const Ref<SceneObject>& toRemove);

private:
    void OnStart() override;
    void OnUpdate() override;

    void NoticeDeath(const Person& seen);

    std::vector<Ref<SceneObject>> _viewList;
    float _fieldOfView = 90;
    float _headHeight = 1.6F;
    float _viewMaxDistance = 80;
    Action _onEnteredInSight;
    Action _onSawAssassination;
    bool _increaseAwarenessLevel = true;
    /// Empty for a sight that nothing blocks.
    LayerMask _viewRayMask;
    bool _executeOnlyWhenVisibleByPlayer = false;
    LayerMask _visibilityMask;

    /// Whether the death of the object at the same place of the view list has been noticed.
    std::vector<bool> _viewDone;
};

/// Runs actions when the player has not seen a person's head for some time.
class Visibility : public Component {
public:
    void Describe(Fields& fields) override;

    bool AllRequirementsFired() const { return std::ranges::all_of(_eventsFired, std::identity()); }

private:
    void OnStart() override;
    void OnUpdate() override;

    void HandleNotifEvent(const level::Event& event);

    LayerMask _visibilityRayMask;
    float _lostSightTime = 0;
    Action _onLostSight;
    std::vector<level::Event> _requiredEvents;

    /// Whether the required event at the same place has come.
    std::vector<bool> _eventsFired;
    /// Seconds out of the player's sight; -1 from running the actions until the person is seen again.
    float _timerLostSight = 0;
    /// The player's camera rig.
    Ref<Transform> _player;
    Ref<Person> _person;
    bool _running = false;
};

}  // namespace karvex::world
