#pragma once

#include "engine/math/geometry.h"
#include "engine/math/matrix.h"
#include "engine/render/property_block.h"
#include "engine/scene/layers.h"

namespace karvex {

class Light;

/// A point of view, with the values that it gives every shader.
class View {
public:
    void SetMatrices(const Matrix4& view, const Matrix4& projection);
    /// Takes the sun, the other lights, the ambient light and the fog as they are now, and switches shadows off.
    void SetSurroundings(LayerMask layers);
    void DisableFog();

    const Matrix4& ViewMatrix() const { return _view; }
    const Matrix4& ViewProjection() const { return _viewProjection; }
    const Frustum& GetFrustum() const { return _frustum; }
    Vector3 Position() const { return _position; }
    bool IsMirrored() const { return _view.Mirrors(); }
    /// Null when there is none.
    const Light* Sun() const { return _sun; }

    PropertyBlock values;

private:
    void SetSun(LayerMask layers);
    void SetOtherLights(LayerMask layers);
    void SetAmbientAndFog();

    Matrix4 _view;
    Matrix4 _viewProjection;
    Frustum _frustum;
    Vector3 _position;
    const Light* _sun = nullptr;
};

}  // namespace karvex
