#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"

namespace karvex::graphics {

class ModelSpline;

/// One control point of a ModelSpline.
class ModelSplineNode : public Component {
public:
    void Describe(Fields& fields) override;

    Ref<ModelSpline> PathManager;
};

/// For authoring: an ordered list of nodes with a smooth path through them. It removes itself when it starts, and no
/// scene of ours carries one, as there is no scene editor to lay its nodes out in. Its display switches and gizmo size
/// are carried for the authoring tools, which alone read them and place models along the path. It does not keep the
/// editor's own upkeep of its nodes (renaming, dropping the nodes of a removed path): the game is always running here.
/// Nor does it keep the models placed along the path, their per-point directions, or the two updates that would place
/// them (evenly or by node): the game never fills them and the updates do nothing in it, so they would be empty
/// members that nothing calls.
class ModelSpline : public Component {
public:
    void Describe(Fields& fields) override;

    const std::vector<Ref<ModelSplineNode>>& ControlPoints() const { return _controlPoints; }
    const std::vector<Vector3>& Points() const { return _points; }
    void GeneratePath();
    float CalculateTotalDistance() const;

    ModelSplineNode& CreateNode();
    ModelSplineNode& AddLast();
    ModelSplineNode& AddAfterNode(const Ref<ModelSplineNode>& node);
    void RemoveNode(const Ref<ModelSplineNode>& node);
    /// Names the nodes "Node1", "Node2" and so on.
    void RefreshNodes();
    /// Takes the list from the children of those names.
    void ReloadNodes();

private:
    void OnStart() override;
    Transform& NodeAt(int index) const;

    int _instanceCount = 7;
    bool _uniform = true;
    float _gizmosSize = 1;
    bool _showPath = false;
    bool _showPoints = false;
    std::vector<Ref<ModelSplineNode>> _controlPoints;
    /// Slices of each segment, as the last path was made.
    int _count = 20;
    std::vector<Vector3> _points;
};

/// Builds a flat strip along a curve, a road say, for the mesh renderer beside it; then removes itself. The marker
/// sizes and the points switch are for an editor's drawing of the curve.
class Spline : public Component {
public:
    void Describe(Fields& fields) override;

    const std::vector<Vector3>& Points() const { return _points; }
    /// Samples the curve about `step` apart.
    void CalculateSplinePoints();
    void GenerateGeometry();

private:
    void OnStart() override;

    std::vector<Vector3> _controlPoints{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    float _width = 1;
    float _step = 0.1F;
    std::vector<Vector3> _points;
    float _controlSize = 1;
    float _pointSize = 0.1F;
    Vector3 _normalDirection = Vector3::Forward;
    /// The arrays of the last strip built.
    std::vector<Vector3> _vertices;
    std::vector<Vector4> _tangents;
    std::vector<Vector2> _uvs;
    std::vector<std::uint32_t> _triangles;
    bool _showPoints = true;
    /// Set by an editor when the curve has changed; the game has none, and builds the strip once at its start.
    [[maybe_unused]] bool _dirty = false;
    /// Our renderers hold their meshes themselves, with no filter beside them, so the renderer stands for the filter.
    Ref<MeshRenderer> _meshFilter;
};

}  // namespace karvex::graphics
