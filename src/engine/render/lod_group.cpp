/*
 * Picks one level of detail per camera by comparing the object's height with the height of the
 * view at its distance. Select hides every level and then shows the chosen one through flags on
 * the renderers, so the result holds for one camera until the next call. Disabling the group or
 * replacing its levels shows the renderers again.
 */
#include "engine/render/lod_group.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/render/pipeline/render_world.h"
#include "engine/render/render_settings.h"
#include "engine/scene/transform.h"

namespace karvex {
namespace {

float Largest(Vector3 vector) {
    return std::max({std::abs(vector.x), std::abs(vector.y), std::abs(vector.z)});
}

}  // namespace

KARVEX_COMPONENT(LodGroup);

void LodLevel::Describe(Fields& fields) {
    fields("screenHeight", screenHeight);
    fields("renderers", renderers);
}

void LodGroup::Describe(Fields& fields) {
    fields("levels", _levels);
    fields("size", size);
}

void LodGroup::SetLevels(std::vector<LodLevel> levels) {
    // The outgoing renderers may be hidden by the last Select, and after this the group no longer
    // reaches them.
    for (const LodLevel& level : _levels) Show(level, true);
    _levels = std::move(levels);
}

void LodGroup::RecalculateBounds() {
    if (_levels.empty()) return;
    float longest = 0;
    for (const Ref<Renderer>& renderer : _levels.front().renderers) {
        if (renderer) longest = std::max(longest, Largest(renderer->WorldBounds().Size()));
    }
    // LevelFor multiplies by the scale, so it is divided out here: a longest side of 6 at scale 2
    // gives a size of 3. Zero on either side keeps the old size.
    if (const float scale = Largest(GetTransform().LossyScale()); scale > 0 && longest > 0) size = longest / scale;
}

int LodGroup::LevelFor(const Camera& camera) const {
    const int count = static_cast<int>(_levels.size());
    if (_forcedLevel >= 0) return std::min(_forcedLevel, count - 1);
    const float distance = Vector3::Distance(camera.GetTransform().Position(), GetTransform().Position());
    const float viewHeight = 2 * (camera.orthographic ? camera.orthographicSize
                                                      : distance * std::tan(camera.fieldOfView * DegreesToRadians / 2));
    const RenderPipeline& pipeline = RenderPipeline::Active();
    const float height = size * Largest(GetTransform().LossyScale()) * pipeline.lodBias;
    int level = std::max(0, std::min(pipeline.maximumLodLevel, count - 1));
    while (level < count && height < _levels[level].screenHeight * viewHeight) ++level;
    return level;
}

void LodGroup::Select(const Camera& camera) {
    // Hiding comes first, so a renderer listed in several levels stays visible when the chosen one
    // has it.
    for (const LodLevel& level : _levels) Show(level, false);
    if (const int level = LevelFor(camera); level >= 0 && level < std::ssize(_levels)) Show(_levels[level], true);
}

void LodGroup::OnEnable() {
    RenderWorld::Get().lodGroups.push_back(this);
}

void LodGroup::OnDisable() {
    std::erase(RenderWorld::Get().lodGroups, this);
    for (const LodLevel& level : _levels) Show(level, true);
}

void LodGroup::Show(const LodLevel& level, bool shown) {
    for (const Ref<Renderer>& renderer : level.renderers) {
        if (!renderer) continue;
        renderer->_neverBatched = true;
        renderer->_detailShown = shown;
    }
}

}  // namespace karvex
