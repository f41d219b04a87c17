#pragma once

#include <vector>

#include "engine/math/gradient.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace karvex {

/// Draws a ribbon through points, turned to face each camera; unlit and blended unless given a material.
class LineRenderer : public Renderer {
public:
    void Describe(Fields& fields) override;

    Bounds WorldBounds() const override;
    Geometry GetGeometry(const Camera& camera) override;

    std::vector<Vector3> positions;
    /// Otherwise the positions are in the object's own space.
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1F;
    float endWidth = 0.1F;
    /// Along its length.
    Gradient color;

private:
    Material& DefaultMaterial() const override;
    Vector3 WorldPoint(std::size_t index) const;

    Mesh _ribbon;
};

}  // namespace karvex
