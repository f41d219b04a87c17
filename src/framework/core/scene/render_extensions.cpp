/*
 * Measures how much of a camera's view an object fills, merges renderer bounds into one box, and
 * writes the emission settings of particle systems. The size measures start alike: they take the
 * renderer on the target itself, give 0 when it is not visible, then project points and multiply a
 * width by a height. Two of them work in viewport units through ProjectBeside, the third in pixels
 * that it divides by the screen's area. The boxes of a LOD group and of the scenes come from the
 * same merge over a list of renderers.
 */
#include "framework/core/scene/render_extensions.h"

#include <algorithm>

#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/render/lod_group.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"

namespace karvex::core {

namespace {

float Saturate(float value) {
    return std::clamp(value, 0.0F, 1.0F);
}

/// Projects a point that is offset, along the camera's right and up, from where the renderer is placed.
Vector3 ProjectBeside(const Camera& camera, const Renderer& renderer, float right, float up) {
    const Transform& view = camera.GetTransform();
    const Vector3 centre = view.TransformVector(renderer.GetTransform().Position());
    // The offset runs along the camera's own right and up, so it adds no depth: points on opposite
    // sides are projected at the same distance.
    return camera.WorldToViewportPoint(centre + view.Right() * right + view.Up() * up);
}

}  // namespace

float CameraExtensions::VisibleWorldSizeToViewport(const Camera& camera, const SceneElement& target) {
    const Renderer& renderer = *target.GetComponent<Renderer>();
    if (!renderer.IsVisible()) return 0;
    // Half the diagonal is the distance from the centre of the bounds to a corner: a box of 3 by 4
    // by 12 has a diagonal of 13 and gives 6.5.
    const float half = renderer.WorldBounds().Size().Length() / 2;
    const float left = Saturate(ProjectBeside(camera, renderer, -half, 0).x);
    const float right = Saturate(ProjectBeside(camera, renderer, half, 0).x);
    const float bottom = Saturate(ProjectBeside(camera, renderer, 0, -half).y);
    const float top = Saturate(ProjectBeside(camera, renderer, 0, half).y);
    // Both differences are normally negative or zero, so their product is positive: from 0.2 to
    // 0.6 across and 0.1 to 0.6 up gives -0.4 * -0.5 = 0.2. When both edges are clamped to the
    // same side, the result is 0.
    return (left - right) * (bottom - top);
}

float CameraExtensions::VisibleWorldSizeToViewport(const Camera& camera, const SceneElement& target, bool) {
    const Renderer& renderer = *target.GetComponent<Renderer>();
    if (!renderer.IsVisible()) return 0;
    const Bounds bounds = renderer.WorldBounds();
    const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    // Starts at the far end of the screen, so that any clamped corner can only lower it.
    Vector2 lowest = screen;
    Vector2 highest;
    // The corners in the order (-,+,-), (+,+,-), (-,-,-), (+,-,-), then the same with +z.
    for (int corner = 0; corner < 8; ++corner) {
        // Bit 0 picks the sign of x, bit 1 that of y, reversed, and bit 2 that of z: corner 6
        // gives (-1, -1, 1).
        const Vector3 signs{corner & 1 ? 1.0F : -1.0F, corner & 2 ? -1.0F : 1.0F, corner & 4 ? 1.0F : -1.0F};
        const Vector3 point =
            camera.GetTransform().TransformPoint(bounds.center + Vector3::Scale(bounds.extents, signs));
        const Vector3 pixel = Camera::Main()->WorldToScreenPoint(point);
        // Clamped before the minimum and maximum are taken, so that parts beyond an edge add no
        // area.
        const Vector2 onScreen{std::clamp(pixel.x, 0.0F, screen.x), std::clamp(pixel.y, 0.0F, screen.y)};
        lowest = Vector2::Min(lowest, onScreen);
        highest = Vector2::Max(highest, onScreen);
    }
    // On a screen of 1000 by 500, a rectangle of 300 by 250 pixels gives 75000 / 500000 = 0.15.
    return (highest.y - lowest.y) * (highest.x - lowest.x) / static_cast<float>(Screen::Width() * Screen::Height());
}

float CameraExtensions::WorldSizeToViewport(const Camera& camera, const SceneElement& target) {
    const Renderer& renderer = *target.GetComponent<Renderer>();
    if (!renderer.IsVisible()) return 0;
    const Vector3 half = renderer.WorldBounds().extents;
    const Vector3 span =
        ProjectBeside(camera, renderer, -half.x, -half.y) - ProjectBeside(camera, renderer, half.x, half.y);
    // Nothing is clamped, so the result can exceed 1 for an object larger than the view. The depth
    // of the bounds, half.z, plays no part.
    return span.x * span.y;
}

Bounds RenderersExtensions::Bound(const std::vector<Ref<Renderer>>& renderers) {
    Bounds bounds;
    for (const Ref<Renderer>& renderer : renderers) bounds.Encapsulate(renderer->WorldBounds());
    return bounds;
}

// Stops at the first visible renderer; an empty list gives false.
bool RenderersExtensions::AnyChildRendererIsVisible(const std::vector<Ref<Renderer>>& renderers) {
    return std::ranges::any_of(renderers, [](const Ref<Renderer>& renderer) { return renderer->IsVisible(); });
}

Bounds LODGroupExtensions::Bound(const LodGroup& lodGroup) {
    return RenderersExtensions::Bound(lodGroup.GetComponentsInChildren<Renderer>());
}

Bounds SceneExtensions::SceneBounds(const Scene&) {
    return RenderersExtensions::Bound(FindObjectsOfType<Renderer>());
}

namespace ParticleExtension {

void EnableEmission(ParticleSystem& particleSystem, bool enabled) {
    particleSystem.emissionEnabled = enabled;
}

// This is the constant maximum whatever the mode, so it does not tell the rate that a curve gives.
float GetEmissionRate(const ParticleSystem& particleSystem) {
    return particleSystem.emissionRate;
}

void SetCurveScalar(ParticleSystem& particleSystem, float newScalar) {
    particleSystem.emissionVariation.curveMultiplier = newScalar;
}

void SetEmissionRate(ParticleSystem& particleSystem, float rate) {
    particleSystem.emissionRate = rate;
}

// The maximum comes first, and the two values live in different places: the maximum in the system
// itself, the minimum in its variation.
void SetEmissionRate(ParticleSystem& particleSystem, float maxRate, float minRate) {
    particleSystem.emissionRate = maxRate;
    particleSystem.emissionVariation.constantMin = minRate;
}

void SetEmissionRate(ParticleSystem& particleSystem, const Curve& maxCurve) {
    particleSystem.emissionVariation.curveMax = maxCurve;
}

void SetEmissionRate(ParticleSystem& particleSystem, const Curve& maxCurve, const Curve& minCurve) {
    particleSystem.emissionVariation.curveMax = maxCurve;
    particleSystem.emissionVariation.curveMin = minCurve;
}

// The variation's mode only selects which values are copied; the rest of the system's settings
// stay as they were. With TwoConstants, a constantMax of 20 and a constantMin of 5 write both
// numbers, while the curve modes ignore constantMax. The variation's curve multiplier is not
// copied in any mode; SetCurveScalar sets that.
void SetEmissionRate(ParticleSystem& particleSystem, float constantMax, const RateVariation& variation) {
    switch (variation.mode) {
        case RateMode::Constant: return SetEmissionRate(particleSystem, constantMax);
        case RateMode::TwoConstants: return SetEmissionRate(particleSystem, constantMax, variation.constantMin);
        case RateMode::Curve: return SetEmissionRate(particleSystem, variation.curveMax);
        case RateMode::TwoCurves: return SetEmissionRate(particleSystem, variation.curveMax, variation.curveMin);
    }
}

}  // namespace ParticleExtension

}  // namespace karvex::core
