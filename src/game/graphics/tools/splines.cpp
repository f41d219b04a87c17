#include "game/graphics/tools/splines.h"

#include <algorithm>
#include <string>

#include "base/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace karvex::graphics {
namespace {

constexpr int UniformSlices = 20;
constexpr float FirstNodeGap = 5;
constexpr float FallbackStep = 0.01F;

/// A cubic piece given by its ends and the slopes there.
struct HermiteSegment {
    Vector3 start, startSlope, end, endSlope;

    Vector3 At(float t) const {
        const float rest = 1 - t;
        return start + (end - start) * (t * t * (3 - 2 * t)) + (startSlope * rest - endSlope * t) * (t * rest);
    }

    float SpeedAt(float t) const {
        return ((end - start) * (6 * t * (1 - t)) + startSlope * (3 * t * t - 4 * t + 1) +
                endSlope * (3 * t * t - 2 * t))
            .Length();
    }
};

}  // namespace

KARVEX_COMPONENT(ModelSplineNode);
KARVEX_COMPONENT(ModelSpline);
KARVEX_COMPONENT(Spline);

void ModelSplineNode::Describe(Fields& fields) {
    fields("_path", PathManager);
}

void ModelSpline::Describe(Fields& fields) {
    fields("_instanceCount", _instanceCount);
    fields("_uniform", _uniform);
    fields("controlPoints", _controlPoints);
}

void ModelSpline::GeneratePath() {
    while (_controlPoints.size() < 2) AddLast();
    const int steps = (_uniform ? UniformSlices : std::max(_instanceCount, 0)) + 1;
    const int last = static_cast<int>(_controlPoints.size()) - 1;
    const auto node = [&](int index) { return NodeAt(std::clamp(index, 0, last)).Position(); };
    _points = {node(0)};
    for (int index = 0; index < last; ++index) {
        const HermiteSegment segment{node(index), (node(index + 1) - node(index - 1)) / 2, node(index + 1),
                                     (node(index + 2) - node(index)) / 2};
        for (int step = 1; step < steps; ++step)
            _points.push_back(segment.At(static_cast<float>(step) / static_cast<float>(steps)));
        _points.push_back(segment.end);
    }
}

float ModelSpline::CalculateTotalDistance() const {
    float total = 0;
    for (std::size_t index = 1; index < _points.size(); ++index)
        total += Vector3::Distance(_points[index - 1], _points[index]);
    return total;
}

ModelSplineNode& ModelSpline::CreateNode() {
    auto& node = SceneObject::Create("Node").AddComponent<ModelSplineNode>();
    node.GetTransform().SetParent(GetTransform());
    node.PathManager = this;
    return node;
}

ModelSplineNode& ModelSpline::AddLast() {
    ModelSplineNode& node = CreateNode();
    Transform& place = node.GetTransform();
    const int count = static_cast<int>(_controlPoints.size());
    if (count == 0) {
        place.SetLocalPose(Vector3::Zero, Quaternion::Identity, Vector3::One);
    } else if (count == 1) {
        place.SetPositionAndRotation(GetTransform().Position() + GetTransform().Forward() * FirstNodeGap,
                                     NodeAt(0).Rotation());
    } else {
        place.SetPositionAndRotation(NodeAt(count - 1).Position() * 2 - NodeAt(count - 2).Position(),
                                     NodeAt(count - 1).Rotation());
    }
    _controlPoints.emplace_back(&node);
    RefreshNodes();
    return node;
}

ModelSplineNode& ModelSpline::AddAfterNode(const Ref<ModelSplineNode>& node) {
    const int next = static_cast<int>(std::ranges::find(_controlPoints, node) - _controlPoints.begin()) + 1;
    if (!node || next >= std::ssize(_controlPoints)) return AddLast();
    ModelSplineNode& added = CreateNode();
    added.GetTransform().SetPosition((NodeAt(next - 1).Position() + NodeAt(next).Position()) / 2);
    _controlPoints.emplace(_controlPoints.begin() + next, &added);
    RefreshNodes();
    return added;
}

void ModelSpline::RemoveNode(const Ref<ModelSplineNode>& node) {
    if (std::erase(_controlPoints, node) > 0) RefreshNodes();
}

void ModelSpline::RefreshNodes() {
    for (int index = 0; index < std::ssize(_controlPoints); ++index)
        NodeAt(index).SetName("Node" + std::to_string(index + 1));
}

void ModelSpline::ReloadNodes() {
    std::vector<Ref<ModelSplineNode>> nodes = GetComponentsInChildren<ModelSplineNode>();
    for (std::size_t number = 1; number <= nodes.size(); ++number) {
        const Ref<Transform> child = GetTransform().Find("Node" + std::to_string(number));
        nodes[number - 1] = child ? child->GetComponent<ModelSplineNode>() : nullptr;
        if (!nodes[number - 1]) return Log::Error("Null child at count: {}", number);
    }
    _controlPoints = std::move(nodes);
}

void ModelSpline::OnStart() {
    Destroy(*this);
}
Transform& ModelSpline::NodeAt(int index) const {
    return _controlPoints[index]->GetTransform();
}

void Spline::Describe(Fields& fields) {
    fields("controlPoints", _controlPoints);
    fields("width", _width);
    fields("step", _step);
    fields("normalDirection", _normalDirection);
}

void Spline::CalculateSplinePoints() {
    _points.clear();
    if (_step <= 0) _step = FallbackStep;
    const int last = static_cast<int>(_controlPoints.size()) - 1;
    float t = 0;
    for (int index = 0; index < last; ++index, t -= 1) {
        const Vector3* point = &_controlPoints[index];
        const Vector3 chord = point[1] - point[0];
        const HermiteSegment segment{point[0], index > 0 ? (point[1] - point[-1]) / 2 : chord, point[1],
                                     index < last - 1 ? (point[2] - point[0]) / 2 : chord};
        // Where the curve stands still a step would have no end.
        for (; t < 1; t += _step / std::max(segment.SpeedAt(t), _step)) _points.push_back(segment.At(t));
    }
}

void Spline::GenerateGeometry() {
    Mesh& mesh = GetOrAddComponent<MeshRenderer>().OwnMesh();
    mesh.SetName("GeneratedMesh");
    mesh.Clear();
    const auto count = static_cast<std::uint32_t>(_points.size());
    for (std::uint32_t index = 0; count > 1 && index < count; ++index) {
        const bool isLast = index == count - 1;
        const Vector3 along = isLast ? _points[index] - _points[index - 1] : _points[index + 1] - _points[index];
        const Vector3 side = Vector3::Cross(along, _normalDirection).Normalized() * (_width / 2);
        const float u = static_cast<float>(index) / static_cast<float>(count);
        mesh.vertices.push_back({.position = _points[index] + side, .uv = {u, 0}});
        mesh.vertices.push_back({.position = _points[index] - side, .uv = {u, 1}});
        const std::uint32_t first = index * 2;
        if (!isLast)
            mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 3, first, first + 3, first + 2});
    }
    mesh.RecalculateNormals();
    mesh.Apply();
}

void Spline::OnStart() {
    if (!GetOrAddComponent<MeshRenderer>().GetMesh()) {
        CalculateSplinePoints();
        GenerateGeometry();
    }
    Destroy(*this);
}

}  // namespace karvex::graphics
