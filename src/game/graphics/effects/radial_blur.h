#pragma once

#include "engine/render/camera.h"
#include "engine/render/material.h"

namespace karvex::graphics {

/// Smears its camera's picture outwards from a point, at the reduced resolution that the quality tier sets.
class RadialBlur : public PostEffect {
    /// Named by the content. An effect placed without one gets the game's own radial blur: a material without a
    /// shader draws with the lit one, which would put an unblurred, lit copy of the picture over the screen.
    Ref<Shader> _rbShader;

public:
    void Describe(Fields& fields) override;
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;
    int Downscale() const override;

    float blurRadius = 2.2F;
    float blurStrength = 1;
    /// From -1 to 1 across the view.
    Vector2 blurCenter;
    float uniformBlur = 0;

private:
    void OnEnable() override;

    /// Its own material, never saved, given the shader as the effect is enabled. It lives and ends with the component,
    /// so disabling has nothing to destroy.
    Material _rbMaterial;
};

}  // namespace karvex::graphics
