#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace karvex {
class Texture;
}

namespace karvex::world {

/// Bobs a boat on waves whose strength is the alpha of a map of the sea.
class BoatBehaviour : public Component {
public:
    void Describe(Fields& fields) override;
    /// Also keeps the two points where it sampled the waves, with the waves' heights.
    Vector3 CalculateNewPos();

private:
    void OnStart() override { OnUpdate(); }
    void OnUpdate() override;
    float WaveHeight(Vector3 point) const;

    Ref<Texture> _heightMap;
    /// From its centre to the bow.
    float _vehicleLength = 1;
    /// The width of the square that the map covers, centred on the origin.
    float seaRadius = 2217.86F;
    // The last sample points, with their waves. A scene editor would mark them as red spheres of radius 0.2; the
    // game has no scene editor, so nothing draws them.
    Vector3 front;
    Vector3 back;
};

}  // namespace karvex::world
