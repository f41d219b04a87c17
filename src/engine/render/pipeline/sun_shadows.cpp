/*
 * Renders the depth of shadow casters as the sun sees them and gives the map, its matrix and its
 * parameters to a view. FitBox chooses the area that the map covers. The view must have been
 * through SetSurroundings first, because that picks the sun and switches off the keyword that Draw
 * switches on.
 */
#include "engine/render/pipeline/sun_shadows.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/gl/device.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/scene/transform.h"

namespace karvex {
namespace {

// The keyword has to be spelled as in view.cpp, where SetSurroundings disables it.
const PropertyId SunShadowsKeyword("SUN_SHADOWS"), MapId("_SunShadowMap"), MatrixId("_WorldToSunShadow"),
    ParametersId("_SunShadowParameters");

/// How far towards the sun, outside the view, something can stand and still cast its shadow into it.
constexpr float CasterReach = 150;
constexpr float SizeStep = 1.2F;

/// A box in the sun's space around the view. It grows in steps and moves by whole texels, or edges would crawl.
Bounds FitBox(const Camera& camera, const Matrix4& toSun, float distance, int resolution) {
    Bounds box{toSun.TransformPoint(camera.GetTransform().Position())};
    for (const float depth : {camera.nearClipPlane, distance}) {
        for (const Vector2 corner : {Vector2::Zero, Vector2::Up, Vector2::Right, Vector2::One}) {
            box.Encapsulate(toSun.TransformPoint(camera.ViewportToWorldPoint(Vector3::From(corner, depth))));
        }
    }
    for (int axis = 0; axis < 2; ++axis) {
        // Rounds up to a power of SizeStep, so small changes of the view keep the size: extents of
        // 20 and 21 both become 1.2 to the 17th, about 22.19. Adding 0.5 keeps the logarithm's
        // argument above zero.
        box.extents[axis] =
            std::pow(SizeStep, std::ceil(std::log(box.extents[axis] * 1.02F + 0.5F) / std::log(SizeStep)));
        const float texel = 2 * box.extents[axis] / static_cast<float>(resolution);
        box.center[axis] = std::round(box.center[axis] / texel) * texel;
    }
    return box;
}

}  // namespace

SunShadows::SunShadows() : _casterMaterial(Shader::Find("Hidden/Depth")) {}

void SunShadows::Draw(const Camera& camera, View& view) {
    const RenderPipeline& pipeline = RenderPipeline::Active();
    const float distance = std::min(pipeline.shadowDistance, camera.farClipPlane);
    // Returning here leaves the view without shadows, as SetSurroundings left it.
    if (distance <= 0 || !view.Sun() || !view.Sun()->castShadows) return;
    if (!_map || _map->Width() != pipeline.shadowResolution) {
        _map = std::make_unique<RenderTexture>(pipeline.shadowResolution, pipeline.shadowResolution, 16,
                                               TextureFormat::Depth);
    }

    // Rotation only, without the sun's position, so the texel grid of FitBox stays put in the
    // world until the sun turns.
    const Matrix4 toSun = Matrix4::Rotation(view.Sun()->GetTransform().Rotation().Inverse());
    const Bounds box = FitBox(camera, toSun, distance, _map->Width());
    const Vector3 min = box.Min();
    const Vector3 max = box.Max();
    _sunView.SetMatrices(toSun, Matrix4::Orthographic(min.x, max.x, min.y, max.y, min.z - CasterReach, max.z));
    // The earlier target is not set back, so the caller has to set its own before it draws on.
    gl::Device::Current()->SetTarget(*_map);
    gl::Device::Current()->Clear({}, true);
    _casters.Collect(camera, _sunView, {.material = &_casterMaterial, .shadowCastersOnly = true});
    _casters.Draw(_casters.Items(), _sunView);

    const float texelShare = 1 / static_cast<float>(_map->Width());
    const float texelSize = 2 * std::max(box.extents.x, box.extents.y) * texelShare;
    // Takes clip space to map space on all axes: -1 becomes 0, 0 becomes 0.5 and 1 stays 1.
    const Matrix4 toMap = Matrix4::Compose(Vector3::One / 2, Quaternion::Identity, Vector3::One / 2);
    view.values.EnableKeyword(SunShadowsKeyword);
    view.values.SetTexture(MapId, _map.get());
    view.values.SetMatrix(MatrixId, toMap * _sunView.ViewProjection());
    view.values.SetVector(ParametersId, {texelSize, texelShare, 1 / distance});
}

}  // namespace karvex
