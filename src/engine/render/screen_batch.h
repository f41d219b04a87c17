#pragma once

#include <optional>

#include "engine/math/geometry.h"
#include "engine/render/mesh.h"

namespace karvex {

class Material;
class Texture;

/// One draw call of flat triangles over the cameras' picture, blended by straight alpha. See `Graphics::Submit`.
struct ScreenBatch {
    /// Positions are screen pixels from the bottom left; z and normals are ignored. It is uploaded again only after
    /// `Mesh::Apply`, so keep one mesh for many batches and frames.
    const Mesh* mesh = nullptr;
    SubMesh range;
    /// White when null.
    const Texture* texture = nullptr;
    /// Texture times vertex colour when null. A material gets `texture`, if there is one, as its "_MainTex".
    const Material* material = nullptr;
    /// In screen pixels.
    std::optional<Rect> clip;
    /// Higher orders draw later; equal ones in the order they were submitted.
    int sortingOrder = 0;
};

}  // namespace karvex
