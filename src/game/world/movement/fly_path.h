#pragma once

#include <vector>

#include "game/world/actions/action.h"
#include "game/world/movement/movement.h"

namespace karvex {
class Rigidbody;
}

namespace karvex::world {

class FlyPath;

/// A place on a fly path, turned as the flier should be turned there.
class PathNode : public Component {
public:
    void Describe(Fields& fields) override;

    /// Runs the node's actions with the path's object.
    void Arrive();

    float SpeedMultiplier() const { return _speedMultiplier; }
    /// Designers set the factor on the node; a path gives a node that it adds the factor of the curve where it goes.
    void SetSpeedMultiplier(float multiplier) { _speedMultiplier = multiplier; }
    float WaitTime() const { return _waitTime; }
    /// Holds the flier here until one of `UnstopEvents` comes.
    bool Stop() const { return _stop; }
    const std::vector<level::Event>& UnstopEvents() const { return _unstopEvents; }
    /// The path that made it, or that flies through it.
    const Ref<FlyPath>& PathManager() const { return _path; }
    void SetPathManager(const Ref<FlyPath>& path) { _path = path; }

private:
    float _speedMultiplier = 1;
    float _waitTime = 0;
    Action _onArrive;
    bool _stop = false;
    std::vector<level::Event> _unstopEvents;
    Ref<FlyPath> _path;
};

/// Flies its object along a smooth curve through nodes, banking and pitching as they are turned. Like the other
/// movements it stands beside the mission's classes rather than inside them. With no scene
/// editor the path is built only in play, and nothing rebuilds it or tidies its nodes while a scene is edited.
class FlyPath : public Movement {
public:
    void Describe(Fields& fields) override;

    void Enable() override;
    void Disable() override;
    void HandleNotifEvent(const level::Event& event) override;

    void PlayForward(bool resetPosition) { Play(1, resetPosition); }
    void PlayReverse(bool resetPosition) { Play(-1, resetPosition); }
    float MoveSpeed() const { return _moveSpeed; }
    void SetSpeed(float speed) { _moveSpeed = speed; }
    /// The flight goes on at the speed of a killed flier: sent as "OnKill" by the person.
    void OnKill() { _moveSpeed = _killedMoveSpeed; }
    /// Reads the nodes where they are now. Without a list of them it takes the children's, and it makes up at least
    /// two.
    void GeneratePath();
    /// The curve and its nodes, for whatever lays the path out or looks at it.
    const std::vector<Vector3>& Points() const { return points; }
    const std::vector<Ref<PathNode>>& ControlPoints() const { return controlPoints; }

    /// A new node under the path, not yet in its list.
    PathNode& CreateNode();
    /// A node after the last, on the way that the last two set out.
    PathNode& AddLast();
    /// A node halfway along the curve between the given node and the next, turned and sped as the curve is there.
    PathNode& AddAfterNode(const Ref<PathNode>& node);
    /// Takes it out of the list once, should it be listed more than once.
    void RemoveNode(const Ref<PathNode>& node);
    /// Names the nodes by their places in the list.
    void RefreshNodes();
    /// Takes the list again from the children named by their places.
    void ReloadNodes();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFixedUpdate() override;

    void Play(int direction, bool resetPosition);
    void PlaceAt(int point);
    void Advance();
    void ArriveAt(int point);
    void Steer();
    int LastPoint() const { return static_cast<int>(points.size()) - 1; }
    float SegmentLength() const;

    float _moveSpeed = 2;
    float _killedMoveSpeed = 2;
    float _moveAcceleration = 5;
    float _lookAcceleration = 3;
    bool _startAtPosition = true;
    /// Points between two nodes.
    int _count = 7;
    std::vector<Ref<PathNode>> controlPoints;
    std::vector<Vector3> points;
    std::vector<Vector3> forwards;
    std::vector<Vector3> ups;
    /// The point being left.
    int currentPoint = 0;
    std::vector<float> speeds;
    /// The share of the way from `currentPoint` to the next one.
    float interPoint = 0;
    bool _running = false;
    bool _enabled = false;
    int _direction = 1;
    /// Where the body is steered to, and turned towards, in this step.
    Vector3 _targetPosition;
    Quaternion _targetRotation = Quaternion::Identity;
    float _waitingTime = 0;
    Ref<PathNode> _stopNode;
    /// Taken again at each step.
    Ref<Rigidbody> rigidbodyComponent;
    /// The body's gravity before the path switched it off.
    bool useGravity = false;
};

}  // namespace karvex::world
