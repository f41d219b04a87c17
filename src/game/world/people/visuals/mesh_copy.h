#pragma once

#include "engine/render/mesh_renderer.h"

namespace karvex::world {

/// Keeps a renderer's own copy of its mesh, for as long as the renderer's object lives.
class MeshCopy : public Component {
public:
    /// Copies on first use. Call `Apply` after changing it.
    static Mesh& Of(SkinnedMeshRenderer& renderer);

private:
    Mesh _mesh;
};

}  // namespace karvex::world
