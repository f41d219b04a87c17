/*
 * Turns a camera's matrices and the scene's lights, ambient light and fog into the shader values
 * of one view. SetMatrices has to come before SetSurroundings, because the other lights are
 * weighed by the position and frustum that it stores. DisableFog has an effect only after
 * SetSurroundings, which sets the fog keywords anew.
 */
#include "engine/render/pipeline/view.h"

#include <algorithm>
#include <array>

#include "engine/render/light.h"
#include "engine/render/pipeline/render_world.h"
#include "engine/render/render_settings.h"
#include "engine/scene/transform.h"

namespace karvex {
namespace {

const PropertyId ViewId("_View"), ViewProjectionId("_ViewProjection"), ProjectionId("_Projection"),
    CameraPositionId("_CameraPosition");
const PropertyId SunDirectionId("_SunDirection"), SunColorId("_SunColor"), ShadowColorId("_ShadowColor");
const PropertyId AmbientSkyId("_AmbientSky"), AmbientEquatorId("_AmbientEquator"), AmbientGroundId("_AmbientGround");
const PropertyId FogColorId("_FogColor"), FogRampId("_FogRamp");
const PropertyId LightPlaceIds[] = {"_LightPlace0", "_LightPlace1"};
const PropertyId LightColorIds[] = {"_LightColor0", "_LightColor1"};
const PropertyId FogLinear("FOG_LINEAR"), FogExponential("FOG_EXPONENTIAL"), OtherLights("OTHER_LIGHTS"),
    SunShadows("SUN_SHADOWS");

/// Lights a scene that has no light of its own, so that a model is never flat or black.
const Vector3 FallbackSunDirection = Vector3{-0.45F, 0.75F, -0.5F}.Normalized();
constexpr Color FallbackSunColor{0.6F, 0.54F, 0.42F};

bool Shines(const Light& light, LayerMask layers) {
    return light.intensity > 0 && (light.cullingMask & layers) != 0;
}

}  // namespace

void View::SetMatrices(const Matrix4& view, const Matrix4& projection) {
    _view = view;
    _viewProjection = projection * view;
    _frustum = Frustum::FromMatrix(_viewProjection);
    _position = view.Inverse().Position();
    values.SetMatrix(ViewId, view);
    values.SetMatrix(ProjectionId, projection);
    values.SetMatrix(ViewProjectionId, _viewProjection);
    values.SetVector(CameraPositionId, Vector4::From(_position));
}

void View::SetSurroundings(LayerMask layers) {
    // The sun comes first, since SetOtherLights leaves out the light that was picked here.
    SetSun(layers);
    SetOtherLights(layers);
    SetAmbientAndFog();
    // Without this, the keyword would stay on from an earlier camera when SunShadows::Draw returns
    // early.
    values.DisableKeyword(SunShadows);
}

void View::DisableFog() {
    values.DisableKeyword(FogLinear);
    values.DisableKeyword(FogExponential);
}

void View::SetSun(LayerMask layers) {
    const std::vector<Light*>& lights = RenderWorld::Get().lights;
    const Light* chosen = RenderSettings::Current().sun.Get();
    _sun = nullptr;
    for (const Light* light : lights) {
        if (light->type != LightType::Directional || !Shines(*light, layers)) continue;
        // The light chosen in the settings wins whenever it is met and is not replaced; otherwise
        // the brightest wins, and the earlier of two equals. With intensities 2, 1 (chosen) and 3,
        // the first gives way to the chosen one, which then holds against 3.
        if (!_sun || light == chosen || (_sun != chosen && light->intensity > _sun->intensity)) _sun = light;
    }
    // The fallback colour is for scenes with no lights at all. If there are lights but none can be
    // the sun, its colour is black.
    const Color unlit = lights.empty() ? FallbackSunColor : Color::Black;
    values.SetVector(SunDirectionId, Vector4::From(_sun ? -_sun->GetTransform().Forward() : FallbackSunDirection));
    values.SetColor(SunColorId, _sun ? _sun->color * _sun->intensity : unlit);
    values.SetColor(ShadowColorId, RenderSettings::Current().shadowColor);
}

void View::SetOtherLights(LayerMask layers) {
    // A point light counts in full at the viewer and half at a distance equal to its range:
    // intensity 2 and range 10 at 30 away give 2 * 10 / 40 = 0.5. An empty slot counts 0, so a
    // light of range 0 never gets in and 1 / range below stays finite.
    const auto strength = [&](const Light* light) {
        if (!light) return 0.0F;
        if (light->type == LightType::Directional) return light->intensity;
        return light->intensity * light->range /
               (light->range + Vector3::Distance(light->GetTransform().Position(), _position));
    };
    std::array<const Light*, 2> strongest{};
    for (const Light* light : RenderWorld::Get().lights) {
        if (light == _sun || !Shines(*light, layers)) continue;
        // Tests the box around the light's range, so a light outside the view still counts when
        // its reach may touch it.
        if (light->type == LightType::Point &&
            !_frustum.Intersects({light->GetTransform().Position(), Vector3::One * light->range}))
            continue;
        // A newcomer replaces the weaker slot and then moves up if it beats the stronger.
        // Strengths 1, 3 and 2 end as 3 and 2.
        if (strength(light) > strength(strongest[1])) strongest[1] = light;
        if (strength(strongest[1]) > strength(strongest[0])) std::swap(strongest[0], strongest[1]);
    }
    values.SetKeyword(OtherLights, strongest[0] != nullptr);
    for (std::size_t index = 0; index < strongest.size(); ++index) {
        // Unused slots are written too, in black, so that no light of an earlier view lingers in
        // them.
        const Light* light = strongest[index];
        // w is 0 for a direction towards the light, else one over the range of a light at that position.
        Vector4 place = Vector4::From(light ? -light->GetTransform().Forward() : Vector3::Up);
        if (light && light->type == LightType::Point)
            place = Vector4::From(light->GetTransform().Position(), 1 / light->range);
        values.SetVector(LightPlaceIds[index], place);
        values.SetColor(LightColorIds[index], light ? light->color * light->intensity : Color::Black);
    }
}

void View::SetAmbientAndFog() {
    const RenderSettings& settings = RenderSettings::Current();
    const bool graded = settings.ambientMode == AmbientMode::Sky || settings.ambientMode == AmbientMode::Gradient;
    // Without a gradient, all three get the same colour, which makes the ambient light even from
    // every side.
    values.SetColor(AmbientSkyId, graded ? settings.ambientSkyColor : settings.ambientLight);
    values.SetColor(AmbientEquatorId, graded ? settings.ambientEquatorColor : settings.ambientLight);
    values.SetColor(AmbientGroundId, graded ? settings.ambientGroundColor : settings.ambientLight);

    const bool linear = settings.fogMode == FogMode::Linear;
    // The lower limit prevents a division by zero when the fog ends where it starts, or before.
    const float span = std::max(settings.fogEnd - settings.fogStart, 0.001F);
    values.SetKeyword(FogLinear, settings.fog && linear);
    values.SetKeyword(FogExponential, settings.fog && !linear);
    values.SetColor(FogColorId, settings.fogColor);
    // For linear fog, distance * x + y runs from 0 at the start to 1 at the end: 10 to 60 gives
    // 0.02 and -0.2, so a distance of 35 yields 0.5.
    values.SetVector(FogRampId,
                     linear ? Vector4{1 / span, -settings.fogStart / span} : Vector4{settings.fogDensity, 0});
}

}  // namespace karvex
