#pragma once

#include "framework/core/utils/number_utils.h"
#include "game/world/actions/action.h"

namespace karvex::level {

class VIP;

/// Acts once when its object comes within, or goes beyond, a distance of a target: the VIP or the player unless given.
class DistanceAction : public Component {
public:
    KARVEX_ENUM(DistanceCompare, Greater, Less);

    void Describe(Fields& fields) override;

    void ResetActionExecution() { _executed = false; }
    /// Whether that distance is in range.
    bool CompareDistance(float currentDistance) const;

private:
    void OnStart() override;
    void OnUpdate() override;
    float MeasureDistance() const;
    std::optional<Vector3> PointOnVipBox() const;
    /// The current VIP of a generated mission; none in other missions.
    static Ref<VIP> CurrentVip();

    /// The scene object to measure against.
    Ref<SceneObject> _target;
    core::KarvexUtils::Range _distance;
    bool _planar = false;
    /// Measures to the surface of the VIP's box.
    bool _againstCubedVip = false;
    world::Action _action;
    /// Runs in every frame out of range after `_action`.
    world::Action _onLeftRangeAction;
    DistanceCompare _executeWhen = DistanceCompare::Greater;

    float _chosenDistance = 0;
    bool _executed = false;
};

/// Keeps only the child that is nearest to the player, or farthest.
class ClosestChooser : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;

    bool _inverse = false;
};

/// Keeps its object facing the way the player looks.
class DistanceBlocker : public Component {
public:
    /// Looks the player's camera up again.
    void SetPlayerCamera();

private:
    void OnStart() override { SetPlayerCamera(); }
    void OnUpdate() override;

    /// The object of the player's camera movement, whose rotation each frame copies.
    Ref<SceneObject> _playerCamera;
};

}  // namespace karvex::level
