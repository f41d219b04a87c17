#pragma once

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace karvex {

KARVEX_ENUM(LightType, Directional, Point);

/// Shines along its forward axis or around its position. A camera uses the sun and the two other strongest lights.
class Light : public Component {
public:
    void Describe(Fields& fields) override;

    LightType type = LightType::Directional;
    Color color = Color::White;
    float intensity = 1;
    /// Where a point light has faded out.
    float range = 10;
    /// Only the sun casts shadows.
    bool castShadows = true;
    /// Cameras that see none of these layers ignore it.
    LayerMask cullingMask = LayerMask::Everything();

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace karvex
