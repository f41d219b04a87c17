#pragma once

#include <vector>

#include "base/enum.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/handlers.h"

namespace karvex::ui {

/// Keeps its object active or inactive against other code.
class ForceObjectState : public Component {
public:
    KARVEX_ENUM(State, DoNotForce, ForceActive, ForceInactive);

    void Describe(Fields& fields) override;
    void ForceState(bool active);
    void Activate(bool active);

private:
    void OnEnable() override;
    void OnDisable() override;

    State _state = State::DoNotForce;
};

/// Passes its enabling and disabling on to handlers.
class OnEnableOnDisable : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;

    Handlers _onEnable;
    Handlers _onDisable;
    Handlers _activateAsMyself;
    Handlers _neverAsMyself;
};

/// Calls handlers whenever the number of active objects in a set changes.
class ObserveObjectsEnableDisable : public Component {
public:
    void Describe(Fields& fields) override;
    int CountEnabled() const;

private:
    void OnStart() override { _lastState = CountEnabled(); }
    void OnUpdate() override;

    std::vector<Ref<SceneObject>> _objectsToObserve;
    Handlers _anyEnabled;
    Handlers _allDisabled;
    int _lastState = -1;
};

/// Hides an object that belongs to the retired test of the vertical aim.
class ABTestDynamicYEnabler : public Component {
public:
    void Describe(Fields& fields) override { fields("_activeWithTest", _activeWithTest); }

private:
    void OnEnable() override { GetSceneObject().SetActive(!_activeWithTest); }

    bool _activeWithTest = false;
};

/// Hides an object that is meant for the other platform.
class ShowOnlyInIos : public Component {
private:
    void OnCreate() override;
};

}  // namespace karvex::ui
