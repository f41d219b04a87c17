#pragma once

#include "engine/math/geometry.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace karvex::graphics {

/// Builds a subdivided box, with one corner at the origin, for the mesh renderer beside it; then removes itself. An
/// authoring tool: no scene of ours carries one, as there is no scene editor to shape the box in.
class MeshBlock : public Component {
public:
    /// Quads along each edge.
    struct Division {
        int X = 1;
        int Y = 1;
        int Z = 1;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    void UpdateMesh();
    /// `size` is across and along `forward`. The mesh's own lists are the working lists: its points and indices so
    /// far tell where the quad's come next, so no counters are passed and no copies kept.
    static void GenerateQuad(Mesh& mesh, Vector2 size, Vector3 offset, Vector3 forward, Vector3 normal,
                             const Rect& uvRect);

private:
    void OnCreate() override;

    // Each face's switch and texture rectangle; `_botton` is the bottom face, under the name its saved key has.
    bool _left = true;
    Rect _leftUV{0, 0, 1, 1};
    bool _right = true;
    Rect _rightUV{0, 0, 1, 1};
    bool _top = true;
    Rect _topUV{0, 0, 1, 1};
    bool _botton = true;
    Rect _bottonUV{0, 0, 1, 1};
    bool _front = true;
    Rect _frontUV{0, 0, 1, 1};
    bool _back = true;
    Rect _backUV{0, 0, 1, 1};
    Division _divisions;
    Vector3 _size = Vector3::One;
    float _sizeScale = 1;
};

}  // namespace karvex::graphics
