/*
 * Gives a renderer a mesh of its own to reshape, so that others drawing the source mesh keep its
 * shape.
 */
#include "game/world/people/visuals/mesh_copy.h"

namespace karvex::world {

KARVEX_COMPONENT(MeshCopy);

Mesh& MeshCopy::Of(SkinnedMeshRenderer& renderer) {
    Mesh& own = renderer.GetOrAddComponent<MeshCopy>()._mesh;
    // Also true once another mesh has been set on the renderer; the copy is then made anew from
    // that one.
    if (renderer.GetMesh() != &own) {
        own.OnCloned(*renderer.GetMesh());
        renderer.SetMesh(&own);
    }
    return own;
}

}  // namespace karvex::world
