/*
 * Copies a scene's sky, ambient light, fog, shadow colour and lightmaps into the engine's current
 * render settings, and its colour grading and height fog into the shader globals. Creation raises
 * the load signal and then applies everything; enabling sets the SH coefficients and the grading
 * again, and disabling withdraws the grading alone. The targets are shared by every scene, so the
 * last component to write them wins.
 */
#include "game/graphics/effects/render_settings_additive.h"

#include "engine/scene/global.h"
#include "engine/scene/transform.h"
#include "game/graphics/rendering/sh_utility.h"

namespace karvex::graphics {
namespace {

// One signal for all instances, so a listener can subscribe before a component exists. It carries
// no argument and does not tell which scene is loading.
Global<Signal<>> onLoadLight;
const PropertyId ColorGradingLUTId("_ColorGradingLUT"), ColorGradingContributionId("_ColorGradingContribution"),
    FogHeightAttenuationMaxId("_FogHeightAttenuationMax"), FogHeightAttenuationMinId("_FogHeightAttenuationMin"),
    FogBlendMaxHeightId("_FogBlendMaxHeight"), FogColorSkyId("_FogColorSky");

}  // namespace

KARVEX_COMPONENT(RenderSettingsAdditive);
KARVEX_COMPONENT(SceneRenderPipeline);

Signal<>& RenderSettingsAdditive::OnLoadLight() {
    return *onLoadLight;
}

void RenderSettingsAdditive::Describe(Fields& fields) {
    fields("_skybox", _skybox);
    fields("_ambientLight", _ambientLight);
    fields("_ambientMode", _ambientMode);
    fields("_ambientEquatorColor", _ambientEquatorColor);
    fields("_ambientGroundColor", _ambientGroundColor);
    fields("_ambientSkyColor", _ambientSkyColor);
    fields("_sun", _sun);
    fields("_mainFogColor", _mainFogColor);
    fields("_mainFogDensity", _mainFogDensity);
    fields("_mainFogStart", _mainFogStart);
    fields("_mainFogEnd", _mainFogEnd);
    fields("_fogHeightAttenuationMax", _fogHeightAttenuationMax);
    fields("_fogHeightAttenuationMin", _fogHeightAttenuationMin);
    fields("_fogBlendMaxHeight", _fogBlendMaxHeight);
    fields("_fogColorSky", _fogColorSky);
    fields("_subtractiveShadowColor", _subtractiveShadowColor);
    fields("_lightmaps", _lightmaps);
    fields("_shadowMasks", _shadowMasks);
    fields("_colorGradingEnabled", _colorGradingEnabled);
    fields("_colorGradingLUT", _colorGradingLUT);
    fields("_colorGradingContribution", _colorGradingContribution);
}

void RenderSettingsAdditive::ApplySettings() {
    RenderSettings& settings = RenderSettings::Current();
    settings.sky = _skybox;
    settings.ambientLight = _ambientLight;
    settings.ambientMode = _ambientMode;
    settings.ambientEquatorColor = _ambientEquatorColor;
    settings.ambientGroundColor = _ambientGroundColor;
    settings.ambientSkyColor = _ambientSkyColor;
    settings.sun = _sun;
    // No field of the scene turns fog off: each scene that applies its settings has it on, and
    // only colour, density, start and end vary.
    settings.fog = true;
    settings.fogColor = _mainFogColor;
    settings.fogDensity = _mainFogDensity;
    settings.fogStart = _mainFogStart;
    settings.fogEnd = _mainFogEnd;
    // This engine keeps no lighting settings of a scene apart from its render settings, so the scene gives its
    // subtractive shadow colour here. Its lightmaps are always non-directional, and its lights have no baking mode: a
    // lightmapped renderer is handed its shadow mask whatever the sun, so the sun is not marked as a baked mixed light.
    settings.shadowColor = _subtractiveShadowColor;
    if (!_lightmaps.empty() && _sun) InstallLightmaps();
    ApplyColorGrading(_colorGradingEnabled);
    SetFogParams();
}

// Takes the flag as a parameter so that disabling can pass false while the content's own choice
// stays in its field for the next enabling. Turning it off also zeroes the contribution and lets
// go of the texture, besides clearing the keyword.
void RenderSettingsAdditive::ApplyColorGrading(bool enabled) const {
    PropertyBlock& globals = Shader::Globals();
    globals.SetKeyword("_COLOR_GRADING", enabled);
    globals.SetFloat(ColorGradingContributionId, enabled ? _colorGradingContribution : 0);
    globals.SetTexture(ColorGradingLUTId, enabled ? _colorGradingLUT : nullptr);
}

void RenderSettingsAdditive::SetFogParams() const {
    PropertyBlock& globals = Shader::Globals();
    globals.SetFloat(FogHeightAttenuationMaxId, _fogHeightAttenuationMax);
    globals.SetFloat(FogHeightAttenuationMinId, _fogHeightAttenuationMin);
    globals.SetFloat(FogBlendMaxHeightId, _fogBlendMaxHeight);
    globals.SetColor(FogColorSkyId, _fogColorSky);
}

void RenderSettingsAdditive::OnCreate() {
    // The first parentheses fetch the signal and the second raise it. Listeners run while the
    // previous render settings are still in place.
    OnLoadLight()();
    GetTransform().SetRotation(Quaternion::Identity);
    ApplySettings();
}

// Restores the grading that disabling took away. Sky, ambient light and fog are not written again
// here; if something else has replaced them, ApplySettings has to be called.
void RenderSettingsAdditive::OnEnable() {
    SHUtility::SetGlobalSHCoeffs(GetTransform().Position());
    ApplyColorGrading(_colorGradingEnabled);
}

void RenderSettingsAdditive::OnDisable() {
    ApplyColorGrading(false);
}

void RenderSettingsAdditive::InstallLightmaps() const {
    std::vector<Lightmap>& lightmaps = RenderSettings::Current().lightmaps;
    lightmaps.clear();
    for (std::size_t index = 0; index < _lightmaps.size(); ++index) {
        // Masks pair with lightmaps by index, and only when the counts agree: three of each pair
        // up in order, while three lightmaps with two masks get no mask at all.
        lightmaps.push_back(
            {_lightmaps[index], _shadowMasks.size() == _lightmaps.size() ? _shadowMasks[index] : nullptr});
    }
}

void SceneRenderPipeline::Describe(Fields& fields) {
    fields("renderPipelineAsset", _renderPipelineAsset);
}

}  // namespace karvex::graphics
