#include "game/world/movement/fly_path.h"

#include <algorithm>
#include <string>

#include "base/log.h"
#include "engine/math/scalar.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/time.h"
#include "game/graphics/tools/interpolate.h"

namespace karvex::world {
namespace {

constexpr float FirstLegLength = 5;
/// Two nodes in one place would make a segment of no length, and the progress along it infinite.
constexpr float MinSegmentLength = 1e-4F;

}  // namespace

KARVEX_COMPONENT(PathNode);
KARVEX_COMPONENT(FlyPath);

void PathNode::Describe(Fields& fields) {
    fields("_speedMultiplier", _speedMultiplier);
    fields("_waitTime", _waitTime);
    fields("_onArrive", _onArrive);
    fields("_stop", _stop);
    fields("_unstopEvents", _unstopEvents);
}

void PathNode::Arrive() {
    // A node that no path has taken has no flier to act with.
    if (_path) _onArrive.PerformAction(_path->GetSceneObject());
}

void FlyPath::Describe(Fields& fields) {
    Movement::Describe(fields);
    fields("_moveSpeed", _moveSpeed);
    fields("_killedMoveSpeed", _killedMoveSpeed);
    fields("_moveAcceleration", _moveAcceleration);
    fields("_lookAcceleration", _lookAcceleration);
    fields("_startAtPosition", _startAtPosition);
    fields("_count", _count);
    fields("controlPoints", controlPoints);
    fields.Method("PlayForward", &FlyPath::PlayForward);
    fields.Method("PlayReverse", &FlyPath::PlayReverse);
    fields.Method("SetSpeed", &FlyPath::SetSpeed);
    fields.Method("GeneratePath", &FlyPath::GeneratePath);
    fields.Method("OnKill", &FlyPath::OnKill);
}

void FlyPath::OnCreate() {
    rigidbodyComponent = &Body();
    useGravity = rigidbodyComponent->UseGravity();
    rigidbodyComponent->SetUseGravity(false);
    Movement::OnCreate();
}

void FlyPath::OnStart() {
    // A flight that an action list started before this first frame has built the path and set off already; placing
    // the flier at the start again would pull it back.
    if (!points.empty()) return;
    GeneratePath();
    if (_startAtPosition) PlaceAt(0);
}

void FlyPath::GeneratePath() {
    // A node destroyed under the path leaves no gap in its curve, and a path laid out with the scene, whose list is
    // empty, flies through its node children.
    std::erase(controlPoints, nullptr);
    if (controlPoints.empty()) controlPoints = GetComponentsInChildren<PathNode>();
    while (controlPoints.size() < 2) AddLast();
    // Nodes laid out with the scene are the path's as well as those that it made.
    for (const Ref<PathNode>& node : controlPoints) node->SetPathManager(this);
    // A negative count from the designers would make a curve of fewer points than nodes.
    _count = std::max(0, _count);

    const auto curveOf = [this](Vector3 (Transform::*reading)() const) {
        std::vector<Vector3> values;
        for (const Ref<PathNode>& node : controlPoints) values.push_back((node->GetTransform().*reading)());
        return graphics::Interpolate::NewCatmullRom(values, _count, false);
    };
    points = curveOf(&Transform::Position);
    forwards = curveOf(&Transform::Forward);
    ups = curveOf(&Transform::Up);

    speeds.clear();
    for (std::size_t node = 0; node + 1 < controlPoints.size(); ++node) {
        for (int point = 0; point <= _count; ++point) {
            const float share = static_cast<float>(point) / static_cast<float>(_count + 1);
            speeds.push_back(
                Lerp(controlPoints[node]->SpeedMultiplier(), controlPoints[node + 1]->SpeedMultiplier(), share));
        }
    }
    speeds.push_back(controlPoints.back()->SpeedMultiplier());
    // A curve rebuilt with fewer points keeps the flier on a segment of it.
    currentPoint = _direction > 0 ? Clamp(currentPoint, 0, LastPoint() - 1) : Clamp(currentPoint, 1, LastPoint());
}

PathNode& FlyPath::CreateNode() {
    PathNode& node = SceneObject::Create("Node", GetTransform()).AddComponent<PathNode>();
    node.SetPathManager(this);
    return node;
}

PathNode& FlyPath::AddLast() {
    PathNode& node = CreateNode();
    Transform& place = node.GetTransform();
    const std::size_t count = controlPoints.size();
    if (count == 0) {
        place.SetLocalPose(Vector3::Zero, Quaternion::Identity, Vector3::One);
    } else {
        const PathNode& last = *controlPoints.back();
        const Vector3 position =
            count == 1 ? GetTransform().Position() + GetTransform().Forward() * FirstLegLength
                       : last.GetTransform().Position() * 2 - controlPoints[count - 2]->GetTransform().Position();
        place.SetPositionAndRotation(position, last.GetTransform().Rotation());
        node.SetSpeedMultiplier(last.SpeedMultiplier());
    }
    controlPoints.emplace_back(&node);
    RefreshNodes();
    return node;
}

PathNode& FlyPath::AddAfterNode(const Ref<PathNode>& node) {
    const auto found = std::ranges::find(controlPoints, node);
    // A node of another path, like none at all, adds at the end.
    if (!node || found == controlPoints.end() || found + 1 == controlPoints.end()) return AddLast();
    const auto index = static_cast<int>(found - controlPoints.begin());
    // The curve is the one through the nodes as they stand now.
    GeneratePath();
    const int point = index * (_count + 1) + (_count + 1) / 2;
    PathNode& added = CreateNode();
    added.GetTransform().SetPositionAndRotation(points[point], Quaternion::LookRotation(forwards[point], ups[point]));
    added.SetSpeedMultiplier(speeds[point]);
    controlPoints.emplace(controlPoints.begin() + index + 1, &added);
    RefreshNodes();
    return added;
}

void FlyPath::RemoveNode(const Ref<PathNode>& node) {
    const auto listed = std::ranges::find(controlPoints, node);
    if (listed == controlPoints.end()) return;
    controlPoints.erase(listed);
    RefreshNodes();
}

void FlyPath::RefreshNodes() {
    if (std::ranges::find(controlPoints, nullptr) != controlPoints.end()) return;
    for (std::size_t index = 0; index < controlPoints.size(); ++index)
        controlPoints[index]->GetSceneObject().SetName("Node" + std::to_string(index + 1));
}

void FlyPath::ReloadNodes() {
    std::vector<Ref<PathNode>> nodes = GetComponentsInChildren<PathNode>(true);
    for (std::size_t number = 1; number <= nodes.size(); ++number) {
        const Ref<Transform> child = GetTransform().Find("Node" + std::to_string(number));
        nodes[number - 1] = child ? child->GetComponent<PathNode>() : nullptr;
        if (!nodes[number - 1]) return Log::Error("Null child at count: {}", number);
    }
    controlPoints = std::move(nodes);
}

void FlyPath::Enable() {
    Movement::Enable();
    // A disabling gave the body its gravity back; flown again without switching it off, the flier would sag below its
    // path.
    Body().SetUseGravity(false);
    _running = _enabled = true;
    if (currentPoint == 0) PlayForward(true);
}

void FlyPath::Disable() {
    if (useGravity) Body().SetUseGravity(true);
    _running = _enabled = false;
}

void FlyPath::HandleNotifEvent(const level::Event& event) {
    Movement::HandleNotifEvent(event);
    if (_stopNode && MatchesAny(_stopNode->UnstopEvents(), event)) _stopNode.Reset();
}

void FlyPath::Play(int direction, bool resetPosition) {
    // An action list may start the flight before the path has first become active and built its curve.
    if (points.empty()) GeneratePath();
    _running = true;
    interPoint = 0;
    const int start = direction > 0 ? 0 : LastPoint();
    if (resetPosition) PlaceAt(start);
    _direction = direction;
    currentPoint = start;
    _waitingTime = (direction > 0 ? controlPoints.front() : controlPoints.back())->WaitTime();
}

void FlyPath::PlaceAt(int point) {
    GetTransform().SetPositionAndRotation(points[point], Quaternion::LookRotation(forwards[point], ups[point]));
}

float FlyPath::SegmentLength() const {
    return std::max(MinSegmentLength, Vector3::Distance(points[currentPoint], points[currentPoint + _direction]));
}

void FlyPath::OnFixedUpdate() {
    if (!_enabled) return;
    if (_running && _waitingTime <= 0 && !_stopNode) Advance();
    if (_waitingTime > 0) _waitingTime -= Time::FixedDeltaTime();
    // A node's actions may have switched the flight off; the body is then its own again.
    if (_enabled) Steer();
}

void FlyPath::Advance() {
    const float length = SegmentLength();
    interPoint += _moveSpeed * speeds[currentPoint] * Time::FixedDeltaTime() / length;
    if (interPoint <= 1) return;

    const int reached = currentPoint + _direction;
    if (reached == 0 || reached == LastPoint()) {
        _running = false;
        interPoint = 1;
        controlPoints[reached / (_count + 1)]->Arrive();
        return;
    }

    currentPoint = reached;
    if (reached % (_count + 1) == 0) ArriveAt(reached);
    if (_waitingTime > 0 && _stopNode) {
        interPoint = 0;
    } else {
        interPoint = length * (interPoint - 1) / SegmentLength();
    }
}

void FlyPath::ArriveAt(int point) {
    PathNode& node = *controlPoints[point / (_count + 1)];
    node.Arrive();
    _waitingTime = node.WaitTime();
    if (node.Stop()) _stopNode = &node;
}

void FlyPath::Steer() {
    const auto between = [this](const std::vector<Vector3>& values) {
        return Vector3::Lerp(values[currentPoint], values[currentPoint + _direction], interPoint);
    };
    _targetPosition = between(points);
    _targetRotation = Quaternion::LookRotation(between(forwards), between(ups));
    rigidbodyComponent = &Body();
    rigidbodyComponent->SetAngularVelocity(Vector3::Zero);
    rigidbodyComponent->SetVelocity((_targetPosition - GetTransform().Position()) * _moveAcceleration);
    TurnTowards(_targetRotation, _lookAcceleration);
}

}  // namespace karvex::world
