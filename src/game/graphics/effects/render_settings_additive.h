#pragma once

#include <vector>

#include "base/signal.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"

namespace karvex::graphics {

/// Installs a scene's sky, light and haze when it is created. The name of its object is the level's daytime.
class RenderSettingsAdditive : public Component {
public:
    /// Raised when one is created, before its settings are applied.
    static Signal<>& OnLoadLight();

    void Describe(Fields& fields) override;

    void ApplySettings();
    void ApplyColorGrading(bool enabled) const;
    void SetFogParams() const;
    /// What is left of the sun in the scene's shadows on baked surfaces.
    const Color& SubtractiveShadowColor() const { return _subtractiveShadowColor; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void InstallLightmaps() const;

    Ref<Material> _skybox;
    Color _ambientLight = RenderSettings().ambientLight;
    AmbientMode _ambientMode = AmbientMode::Gradient;
    Color _ambientEquatorColor = RenderSettings().ambientEquatorColor;
    Color _ambientGroundColor = RenderSettings().ambientGroundColor;
    Color _ambientSkyColor = RenderSettings().ambientSkyColor;
    Ref<Light> _sun;
    Color _mainFogColor = RenderSettings().fogColor;
    float _mainFogDensity = RenderSettings().fogDensity;
    float _mainFogStart = RenderSettings().fogStart;
    float _mainFogEnd = RenderSettings().fogEnd;
    /// How much of the fog is taken away at `_fogBlendMaxHeight`, and at the ground.
    float _fogHeightAttenuationMax = 0;
    float _fogHeightAttenuationMin = 0;
    float _fogBlendMaxHeight = 0;
    Color _fogColorSky = Color::Clear;
    Color _subtractiveShadowColor = RenderSettings().shadowColor;
    std::vector<Ref<Texture>> _lightmaps;
    std::vector<Ref<Texture>> _shadowMasks;
    bool _colorGradingEnabled = false;
    Ref<Texture> _colorGradingLUT;
    float _colorGradingContribution = 1;
};

/// Makes a render pipeline the active one when it is enabled, until the quality level next changes. No scene of ours
/// carries one: our render pipeline follows the quality level alone.
class SceneRenderPipeline : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override { RenderPipeline::SetActive(_renderPipelineAsset); }

    Ref<RenderPipeline> _renderPipelineAsset;
};

}  // namespace karvex::graphics
