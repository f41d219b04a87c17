#pragma once

#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/math/vector.h"

namespace karvex {
class SkinnedMeshRenderer;
}

namespace karvex::world {

/// An offset for each vertex of one mesh. A mesh with another number of vertices is left alone.
struct BlendshapeFrame {
    void Describe(Fields& fields);

    /// Moves the vertices of the renderer's own copy of its mesh, for good.
    void Morph(SkinnedMeshRenderer& renderer, float weight) const;
    /// Adds it to that copy as a blend shape, whose weight can change later. A weight of 1 applies it in full.
    void ApplyToSkinnedMesh(SkinnedMeshRenderer& renderer, float weight) const;

    std::string name;
    std::vector<Vector3> deltaVertices;
};

/// One change of shape, for each level of detail in order.
class BlendshapeData : public Asset {
public:
    struct MeshLod {
        void Describe(Fields& fields);

        BlendshapeFrame blendshapeFrame;
    };

    void Describe(Fields& fields) override;

    std::vector<MeshLod> meshLod;
};

struct BlendshapeSetup {
    void Describe(Fields& fields);

    float weight = 0;
    Ref<BlendshapeData> blendshapeData;
};

}  // namespace karvex::world
