#pragma once

#include <vector>

#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace karvex::graphics {

/// Content spells them so.
KARVEX_ENUM(VolumePartciclesGeometry, Triagle, Quad, Butterfly, Grass);

/// Fills its box collider with one mesh of many small sprites, which a shader unfolds and moves.
class VolumeParticles : public Component {
public:
    void Describe(Fields& fields) override;

    void UpdateMesh();

private:
    void OnEnable() override { UpdateMesh(); }
    void OnDisable() override;
    void AddSprite(Vector3 position);
    /// Of several random points, the one furthest from the sprites so far and from the origin.
    Vector3 SampleRandomPoint(const Bounds& box, Vector3 previous) const;

    int _numSprites = 1000;
    int _randomSamples = 1;
    VolumePartciclesGeometry _geometryType = VolumePartciclesGeometry::Quad;
    std::vector<Color> _colors;
    /// Rebuilt, with a new scatter, at each enable rather than made anew, so that no earlier mesh is left behind.
    Mesh _mesh;
};

}  // namespace karvex::graphics
