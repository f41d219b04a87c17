/*
 * Lays out a path of editable nodes and, separately, builds a flat strip along a curve. The order
 * of the node list is the order of the path, and the nodes' names repeat it so that the list can
 * be read back from the children. The path's points are a snapshot: a node that is moved or added
 * changes them only when the path is generated again. The strip takes two steps, sampling and then
 * geometry, because the geometry reads the sampled points.
 */
#include "game/graphics/tools/splines.h"

#include <algorithm>
#include <string>

#include "base/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "game/graphics/tools/interpolate.h"
#include "game/world/movement/spline_utils.h"

namespace karvex::graphics {
namespace {

constexpr int UniformSlices = 20;
constexpr float FirstNodeGap = 5;

}  // namespace

KARVEX_COMPONENT(ModelSplineNode);
KARVEX_COMPONENT(ModelSpline);
KARVEX_COMPONENT(Spline);

void ModelSplineNode::Describe(Fields& fields) {
    fields("_path", PathManager);
}

// The generated points and their slice count are not described here, so GeneratePath has to run
// before there is a path to measure.
void ModelSpline::Describe(Fields& fields) {
    fields("_instanceCount", _instanceCount);
    fields("_uniform", _uniform);
    fields("_gizmosSize", _gizmosSize);
    fields("_showPath", _showPath);
    fields("_showPoints", _showPoints);
    fields("controlPoints", _controlPoints);
}

void ModelSpline::GeneratePath() {
    // The editor raises a negative count to 0 as it is typed; here it is held there as the path is made.
    _count = _uniform ? UniformSlices : std::max(_instanceCount, 0);
    while (_controlPoints.size() < 2) AddLast();
    std::vector<Vector3> nodes;
    for (const Ref<ModelSplineNode>& node : _controlPoints) nodes.push_back(node->GetTransform().Position());
    _points = Interpolate::NewCatmullRom(nodes, _count, false);
}

// Adds up the straight lines between neighbouring points of the last generated path: points at x =
// 0, 3 and 7 give 7. Fewer than two points give 0.
float ModelSpline::CalculateTotalDistance() const {
    float total = 0;
    for (std::size_t index = 1; index < _points.size(); ++index)
        total += Vector3::Distance(_points[index - 1], _points[index]);
    return total;
}

// The new node is a child that links back to this path, but it is not yet part of it: AddLast and
// AddAfterNode put it in `_controlPoints`.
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
        // Carries the last gap on in a straight line: nodes at x = 0 and 5 put the next at 10.
        place.SetPositionAndRotation(NodeAt(count - 1).Position() * 2 - NodeAt(count - 2).Position(),
                                     NodeAt(count - 1).Rotation());
    }
    _controlPoints.emplace_back(&node);
    RefreshNodes();
    return node;
}

// Puts a node halfway between `node` and the one after it. A null, last or unlisted node falls to
// AddLast: the search ends past the list for an unlisted one, so with three nodes `next` becomes
// 4.
ModelSplineNode& ModelSpline::AddAfterNode(const Ref<ModelSplineNode>& node) {
    const int next = static_cast<int>(std::ranges::find(_controlPoints, node) - _controlPoints.begin()) + 1;
    if (!node || next >= std::ssize(_controlPoints)) return AddLast();
    ModelSplineNode& added = CreateNode();
    added.GetTransform().SetPosition((NodeAt(next - 1).Position() + NodeAt(next).Position()) / 2);
    _controlPoints.emplace(_controlPoints.begin() + next, &added);
    RefreshNodes();
    return added;
}

// Only the list entry goes; the node's scene object is not destroyed here. The nodes left are
// renumbered without a gap, and an unlisted node changes nothing.
void ModelSpline::RemoveNode(const Ref<ModelSplineNode>& node) {
    if (const auto found = std::ranges::find(_controlPoints, node); found != _controlPoints.end()) {
        _controlPoints.erase(found);
        RefreshNodes();
    }
}

void ModelSpline::RefreshNodes() {
    for (int index = 0; index < std::ssize(_controlPoints); ++index)
        NodeAt(index).SetName("Node" + std::to_string(index + 1));
}

// The components found give only the number of nodes; the order comes from the names, each slot
// being refilled with the child of that number. A missing number ends the reload with the old list
// untouched.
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
// The index is not checked, so callers keep it within the list.
Transform& ModelSpline::NodeAt(int index) const {
    return _controlPoints[index]->GetTransform();
}

void Spline::Describe(Fields& fields) {
    fields("controlPoints", _controlPoints);
    fields("width", _width);
    fields("step", _step);
    fields("controlSize", _controlSize);
    fields("pointSize", _pointSize);
    fields("normalDirection", _normalDirection);
    fields("showPoints", _showPoints);
}

void Spline::CalculateSplinePoints() {
    _points = world::SplineUtils::SampleCurve(_controlPoints, _step, true);
}

void Spline::GenerateGeometry() {
    // As a block does, it fills a mesh of its own rather than a shared one it was given, which other objects may draw.
    Mesh& mesh = _meshFilter->OwnMesh();
    mesh.SetName("GeneratedMesh");
    world::SplineUtils::GenerateGeometry(_points, mesh, _normalDirection, _width);
    _vertices.clear();
    _uvs.clear();
    for (const Vertex& vertex : mesh.vertices) {
        _vertices.push_back(vertex.position);
        _uvs.push_back(vertex.uv);
    }
    _triangles = mesh.indices;
    // Our vertices carry no tangents, so the strip's stay here: each point's pair takes its way along the curve.
    _tangents.clear();
    // Relies on two vertices per curve point, in curve order. Each point looks ahead to the next
    // and the last looks back: of three points, the third takes the way from the second to itself.
    for (std::size_t point = 0; point < _vertices.size() / 2; ++point) {
        const std::size_t count = _points.size();
        const Vector3 along =
            point + 1 < count ? _points[point + 1] - _points[point] : _points[point] - _points[point - 1];
        _tangents.insert(_tangents.end(), 2, Vector4::From(along.Normalized()));
    }
}

void Spline::OnStart() {
    // Set before the build, since GenerateGeometry reaches the mesh through it.
    _meshFilter = &GetOrAddComponent<MeshRenderer>();
    // As a block does: no editor has left the strip in our content, so it is built here, once.
    if (!_meshFilter->GetMesh()) {
        CalculateSplinePoints();
        GenerateGeometry();
    }
    Destroy(*this);
}

}  // namespace karvex::graphics
