#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace karvex {

/// Draws a rigid mesh. On or under a static object it is merged with its neighbours into few draw calls.
class MeshRenderer : public Renderer {
public:
    /// A new object, named after the shape, that draws it.
    static MeshRenderer& Create(Shape shape, const Ref<Transform>& parent = {});

    void Describe(Fields& fields) override;

    const Ref<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(Ref<Mesh> mesh) { _mesh = mesh; }
    /// A mesh to fill, empty at first, which it draws from now on and which ends with it.
    Mesh& OwnMesh();

    Bounds WorldBounds() const override;
    Geometry GetGeometry(const Camera& camera) override;

private:
    void OnCloned(const Component& original) override;

    Ref<Mesh> _mesh;
    std::unique_ptr<Mesh> _ownMesh;
};

/// Draws a mesh that follows bones and blend shapes.
class SkinnedMeshRenderer : public Renderer {
public:
    static constexpr int MaxBones = 72;

    void Describe(Fields& fields) override;

    const Ref<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(Ref<Mesh> mesh);
    /// In the order of the mesh's bind poses.
    const std::vector<Ref<Transform>>& Bones() const { return _bones; }
    void SetBones(std::vector<Ref<Transform>> bones) { _bones = std::move(bones); }
    /// The bone that the bounds follow; the first one unless set.
    Ref<Transform> RootBone() const;
    void SetRootBone(Ref<Transform> bone) { _rootBone = bone; }

    /// 0 to 100. Indices that the mesh lacks are ignored.
    float BlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

    /// The box, in the renderer's own space, that holds the mesh whatever its pose; none until set.
    const std::optional<Bounds>& LocalBounds() const { return _localBounds; }
    void SetLocalBounds(const Bounds& bounds) { _localBounds = bounds; }

    /// The local bounds when they are set; else wide enough for any pose that keeps the limbs attached.
    Bounds WorldBounds() const override;
    Geometry GetGeometry(const Camera& camera) override;

private:
    const Mesh& ShapedMesh();

    Ref<Mesh> _mesh;
    std::vector<Ref<Transform>> _bones;
    Ref<Transform> _rootBone;
    std::optional<Bounds> _localBounds;
    std::vector<float> _blendShapeWeights;
    std::vector<float> _shapedWeights;
    std::unique_ptr<Mesh> _shapedMesh;
    std::vector<Vector4> _boneRows;
};

}  // namespace karvex
