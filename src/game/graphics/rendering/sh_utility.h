#pragma once

#include "engine/math/vector.h"
#include "engine/render/property_block.h"
#include "engine/scene/component.h"

namespace karvex::graphics {

/// Publishes the ambient light as seven global vectors of spherical harmonics: "_AmbientLinear" and
/// "_AmbientQuadratic" each followed by "Red", "Green" or "Blue", and "_AmbientFinal".
class SHUtility {
public:
    /// The ambient light is the same everywhere in a scene, whatever the position.
    static void SetGlobalSHCoeffs(Vector3 position);

private:
    /// Red, green and blue.
    static const PropertyId firstOrder[3];
    static const PropertyId secondOrder[3];
    static const PropertyId finalQuadratic;
};

/// Publishes the ambient light at its place when it starts.
class ShootingRangeChallengeSHUtility : public Component {
private:
    void OnStart() override;
};

}  // namespace karvex::graphics
