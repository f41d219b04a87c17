#pragma once

#include <string>
#include <vector>

#include "game/level/controller/event_manager.h"
#include "game/level/controller/level_types.h"

namespace karvex::level {

/// In a city's scene: adds the city's details, where the device can afford them, and then the mission's own scene.
class MissionLoader : public Component {
public:
    void Describe(Fields& fields) override;
    /// The application's current level.
    static Ref<campaign::LevelData> LevelData();

private:
    void OnStart() override { StartRoutine(LoadMission()); }
    Routine LoadMission();

    std::string _detailSceneName;
};

/// The shots that solve a mission, in order, for tools that play it. The people it lists are targets.
class AutomatorSequence : public Component {
public:
    struct SequenceElement {
        void Describe(Fields& fields);

        Ref<world::Person> _targetPerson;
        bool _forceDoublekill = false;
        Ref<shooting::Hitable> _targetHitable;
        Ref<SceneObject> _targetGenericSceneObject;
        float _waitTime = 0;
    };

    void Describe(Fields& fields) override;
    /// For a tool that plays the sequence; the game has none, and itself reads only the people, to mark them.
    const std::vector<SequenceElement>& Sequence() const { return _sequence; }

private:
    void OnCreate() override;

    std::vector<SequenceElement> _sequence;
};

/// Removes its object when the player keeps failing with a weapon below the mission's recommendation.
class HideOnRetry : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;

    int _retriesToHide = 0;
};

/// Adds a view to the mission's interface, the first time an event matches.
class InstantiateUIObject : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void HandleNotifEvent(const Event& event);

    Event _triggerEvent;
    Ref<SceneObject> _template;
};

/// Points the `FollowTransform` beside it at an object that exists only once the mission runs.
class RetargetFollowInHierarchy : public Component {
public:
    void Describe(Fields& fields) override;
    void Retarget();

private:
    /// A child's name, or a path of them.
    std::string _sceneObjectName;
    Ref<Transform> _hierarchy;
};

/// Destroys or switches off its object some time after it was enabled.
class TimedDestroy : public Component {
public:
    void Describe(Fields& fields) override;

private:
    // Routines are stopped through the handle that starting one gives, not by the name of their function: the timer
    // keeps the handle of the one it started last, which is the only one running.
    void OnEnable() override { _timer = StartRoutine(Timer()); }
    void OnDisable() override { _timer.Stop(); }
    Routine Timer();

    float _time = 0;
    bool _deactivate = false;
    RoutineHandle _timer;
};

/// Switches its object's collider off in primary and spec-ops missions.
class DisableColliderOnProgressMissions : public Component {
private:
    void OnStart() override;
};

}  // namespace karvex::level
