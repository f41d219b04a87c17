#pragma once

#include <optional>

#include "engine/scene/scene_object.h"

namespace karvex::shooting {

/// A marker on the reticle that shows where a shot would land, and whether it would hit.
class IAimHelper {
public:
    virtual ~IAimHelper() = default;

    virtual void SetTargetInAim(bool inAim) = 0;
    virtual Vector3 LocalPosition() const = 0;
    virtual void SetLocalPosition(Vector3 position) = 0;
    virtual void SetActive(bool isActive) = 0;
};

/// A red dot that turns green over a target.
class AimHelper : public IAimHelper {
public:
    AimHelper(Ref<SceneObject> aimSceneObject, Ref<SceneObject> redDot, Ref<SceneObject> greenDot,
              Ref<SceneObject> aimHint, Ref<SceneObject> shootHint);

    void SetTargetInAim(bool inAim) override;
    Vector3 LocalPosition() const override;
    void SetLocalPosition(Vector3 position) override;
    void SetActive(bool isActive) override { _aimSceneObject->SetActive(isActive); }

private:
    /// The marker that moves on the reticle.
    Ref<SceneObject> _aimSceneObject;
    Ref<SceneObject> _redDot;
    Ref<SceneObject> _greenDot;
    Ref<SceneObject> _aimHint;
    Ref<SceneObject> _shootHint;
    bool _lastAimState = false;
};

/// Shows nothing.
class AimHelperNullObject : public IAimHelper {
public:
    bool TargetInAim() const { return _targetInAim; }
    void SetTargetInAim(bool inAim) override { _targetInAim = inAim; }
    Vector3 LocalPosition() const override { return _localPosition; }
    void SetLocalPosition(Vector3 position) override { _localPosition = position; }
    void SetActive(bool) override {}

private:
    bool _targetInAim = false;
    Vector3 _localPosition;
};

/// Supplies the scope's aim helper.
class BaseAimHelperGetter : public Component {
public:
    virtual IAimHelper& AimHelper() = 0;
};

/// Supplies the visible helper.
class AimHelperGetter : public BaseAimHelperGetter {
public:
    void Describe(Fields& fields) override;
    IAimHelper& AimHelper() override;

private:
    Ref<SceneObject> _aimSceneObject;
    Ref<SceneObject> _redDot;
    Ref<SceneObject> _greenDot;
    Ref<SceneObject> _aimHint;
    Ref<SceneObject> _shootHint;
    std::optional<shooting::AimHelper> _aimHelper;
};

/// For missions that never show one.
class AimHelperNullObjectGetter : public BaseAimHelperGetter {
public:
    /// Made on the first call, and the same one after.
    IAimHelper& AimHelper() override;

private:
    std::optional<AimHelperNullObject> _aimHelper;
};

/// Plays every tweener on and below the object from its start, shown or hidden.
void RestartTweens(const SceneObject& object);

}  // namespace karvex::shooting
