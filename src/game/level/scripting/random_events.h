#pragma once

#include <vector>

#include "engine/math/curve.h"
#include "engine/scene/scene_object.h"
#include "framework/core/utils/number_utils.h"

namespace karvex::level {

/// Kills people outright, as if they were shot from where it stands.
class KillerOfPerson : public Component {
public:
    void Describe(Fields& fields) override;
    /// Does nothing unless the object is a person.
    void KillTarget(const Ref<SceneObject>& target);
};

/// Does something at random intervals while the player is sniping.
class RandomIntervalAction : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void OnStart() override { _currentCount = _startDelay.RandomValue(); }
    virtual void Act() = 0;
    /// The target earns no tournament points, and dies by `_killer`.
    void Kill(const Ref<SceneObject>& target);

    /// The `KillerOfPerson` beside it, which the two killing timers take at start.
    Ref<KillerOfPerson> _killer;

private:
    void OnUpdate() override;

    core::KarvexUtils::Range _interval;
    core::KarvexUtils::Range _startDelay;
    float _currentCount = 0;
};

/// Kills one of the mission's targets now and then.
class KillRandomTarget : public RandomIntervalAction {
private:
    void OnStart() override;
    void Act() override;
};

/// Works through a list of objects in a random order.
class RandomListAction : public RandomIntervalAction {
public:
    void Describe(Fields& fields) override;

protected:
    bool IsUsedUp() const { return _killList.empty(); }
    /// A listed object drawn uniformly, while the list is not used up.
    Ref<SceneObject> Pick() const;
    /// The list goes on without the object's first occurrence.
    void Remove(const Ref<SceneObject>& object);

private:
    std::vector<Ref<SceneObject>> _killList;
};

/// Brings in one hidden target after another.
class ActivateRandomTargetFromList : public RandomListAction {
private:
    void Act() override;
};

/// Kills one listed person after another.
class KillRandomTargetFromList : public RandomListAction {
private:
    void OnStart() override;
    void Act() override;
};

/// Makes the wind drift along a curve while the player is sniping.
class VariableWindController : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    float _minWind = 0;
    float _maxWind = 0;
    /// Used instead when both are above 0.
    float _ABminWind = 0;
    float _ABmaxWind = 0;
    /// Curve units a second.
    float _varianceTime = 0;
    Curve _curve;
    float _currentVariance = 0;
};

}  // namespace karvex::level
