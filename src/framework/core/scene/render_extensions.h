#pragma once

#include <vector>

#include "base/ref.h"
#include "engine/math/geometry.h"
#include "engine/scene/scene_element.h"

namespace karvex {
class Camera;
class LodGroup;
class ParticleSystem;
class Renderer;
class Scene;
struct Curve;
struct RateVariation;
}  // namespace karvex

namespace karvex::core {

/// How much of a camera's view the target's own renderer takes up; 0 when no camera sees it.
namespace CameraExtensions {

/// A square as wide as the diagonal of its bounds, cut to the view.
float VisibleWorldSizeToViewport(const Camera& camera, const SceneElement& target);
/// The screen rectangle around the corners of its bounds, as the main camera sees them. The flag only picks this form.
float VisibleWorldSizeToViewport(const Camera& camera, const SceneElement& target, bool moreAccurancy);
/// The width and height of its bounds, not cut to the view.
float WorldSizeToViewport(const Camera& camera, const SceneElement& target);

}  // namespace CameraExtensions

// Each of these boxes encloses the world's origin too.

namespace RenderersExtensions {
Bounds Bound(const std::vector<Ref<Renderer>>& renderers);
bool AnyChildRendererIsVisible(const std::vector<Ref<Renderer>>& renderers);
/// Switches every `T` of the object and its active descendants.
template <class T>
void EnabledAll(const SceneElement& component, bool enabled) {
    for (const Ref<T>& each : component.GetComponentsInChildren<T>()) each->SetEnabled(enabled);
}
}  // namespace RenderersExtensions

namespace LODGroupExtensions {
Bounds Bound(const LodGroup& lodGroup);
}

namespace SceneExtensions {
/// Of all loaded scenes, whatever the scene it is asked of.
Bounds SceneBounds(const Scene& scene);
}  // namespace SceneExtensions

/// None of these changes the mode of the emission rate.
namespace ParticleExtension {

void EnableEmission(ParticleSystem& particleSystem, bool enabled);
float GetEmissionRate(const ParticleSystem& particleSystem);
void SetCurveScalar(ParticleSystem& particleSystem, float newScalar);
void SetEmissionRate(ParticleSystem& particleSystem, float rate);
void SetEmissionRate(ParticleSystem& particleSystem, float maxRate, float minRate);
void SetEmissionRate(ParticleSystem& particleSystem, const Curve& maxCurve);
void SetEmissionRate(ParticleSystem& particleSystem, const Curve& maxCurve, const Curve& minCurve);
/// Takes the values that the given mode uses: a rate of any mode is the engine's constant maximum with its variation,
/// so this pair stands for one value that holds either constants or curves.
void SetEmissionRate(ParticleSystem& particleSystem, float constantMax, const RateVariation& variation);

}  // namespace ParticleExtension

}  // namespace karvex::core
