/*
 * Gathers what a view can see into a sorted list of draw items and sends runs of them to the
 * device. `Collect` filters and culls static chunks and loose renderers, and the two `Add` methods
 * split renderers into parts and settle each part's material, state and merge key. Sorting then
 * brings mergeable items together, so that `Draw` can join neighbours into one mesh. `Collect`
 * also stores the replacement, which `DrawOne` reads, so the items must be drawn before the list
 * is collected for another pass.
 */
#include "engine/render/pipeline/draw_list.h"

#include <algorithm>
#include <tuple>

#include "engine/render/camera.h"
#include "engine/render/gl/device.h"
#include "engine/render/pipeline/render_world.h"
#include "engine/render/pipeline/view.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene_object.h"

namespace karvex {
namespace {

const PropertyId ColorId("_Color"), IgnoreShadowsId("_IgnoreShadows");
const PropertyId LightmapId("_Lightmap"), LightmapPlacementId("_Lightmap_ST"), ShadowMaskId("_ShadowMask");

/// Beyond this, moving a mesh's vertices costs more than a draw call of its own.
constexpr std::uint32_t MostIndicesToMerge = 600;

// A merged mesh is drawn without a renderer and with its vertices already in the world, so
// anything with bones, properties or a lightmap of its own must stay separate. Static chunks have
// no renderer and never qualify.
bool IsMergeable(const DrawItem& item) {
    return item.renderer && item.range.indexCount <= MostIndicesToMerge && item.geometry.bones.empty() &&
           item.renderer->Properties().IsEmpty() && item.renderer->lightmapIndex < 0 && item.material->IsBatchable();
}

// Opaque items come first, then sorting order and queue decide. Within these, opaque items are
// grouped by merge key and run by rising distance, while blended ones run by falling distance and
// ignore the key. The sequence settles ties, because the sort isn't stable and equal items could
// otherwise swap places between frames.
auto DrawOrder(const DrawItem& item) {
    const bool opaque = item.IsOpaque();
    return std::tuple(!opaque, item.sortingOrder, item.state.queue, opaque ? item.mergeKey : 0,
                      opaque ? item.distance : -item.distance, item.sequence);
}

void SetLightmap(PropertyBlock& values, const Renderer& renderer) {
    const std::vector<Lightmap>& lightmaps = RenderSettings::Current().lightmaps;
    // Covers both renderers without a lightmap and indices beyond the current list; the values
    // then stay unset.
    if (renderer.lightmapIndex < 0 || renderer.lightmapIndex >= std::ssize(lightmaps)) return;
    values.SetTexture(LightmapId, lightmaps[renderer.lightmapIndex].color);
    values.SetTexture(ShadowMaskId, lightmaps[renderer.lightmapIndex].shadowMask);
    values.SetVector(LightmapPlacementId, renderer.lightmapScaleOffset);
}

}  // namespace

void DrawList::Collect(const Camera& camera, const View& view, const Replacement& replacement) {
    _items.clear();
    _replacement = replacement;
    const RenderWorld& world = RenderWorld::Get();
    const auto wanted = [&](int layer, bool castShadows) {
        return camera.cullingMask.Contains(layer) && (castShadows || !replacement.shadowCastersOnly);
    };
    const auto distanceTo = [&](const Bounds& bounds) { return view.ViewMatrix().TransformPoint(bounds.center).z; };

    for (const auto& chunk : world.Batches().Chunks()) {
        if (replacement.screenSpace) break;
        // The first member speaks for the whole chunk, so its members must agree on material,
        // layer and shadow flags.
        const StaticBatches::Member& first = chunk->members.front();
        const Bounds& bounds = chunk->mesh.GetBounds();
        if (!first.material || !wanted(first.layer, first.castShadows) || !view.GetFrustum().Intersects(bounds))
            continue;
        Add({.geometry = {&chunk->mesh},
             .range = chunk->mesh.GetSubMesh(0),
             .material = first.material.Get(),
             .receiveShadows = first.receiveShadows,
             .distance = distanceTo(bounds),
             .backwards = true});
    }
    for (Renderer* renderer : world.LooseRenderers()) {
        if (renderer->screenSpace != replacement.screenSpace) continue;
        if (!renderer->IsDetailShown() || !wanted(renderer->GetSceneObject().Layer(), renderer->castShadows)) continue;
        // Spares a renderer with a single blended material the work of bounds and geometry. With
        // several materials, `Add` decides for each part.
        if (replacement.shadowCastersOnly && renderer->SharedMaterials().size() <= 1 &&
            renderer->MaterialAt(0).State().blend != BlendMode::Opaque)
            continue;
        const Bounds bounds = renderer->WorldBounds();
        // Culling comes before `Add`, because asking for the geometry can mean building it, as
        // particle systems do.
        if (view.GetFrustum().Intersects(bounds)) Add(*renderer, camera, distanceTo(bounds));
    }
    std::ranges::sort(_items, {}, &DrawOrder);
}

// Opaque and blended items are mixed afterwards, so the list can no longer be split at the first
// blended one.
void DrawList::SortByOrder() {
    std::ranges::sort(_items, {}, [](const DrawItem& item) { return std::pair(item.sortingOrder, DrawOrder(item)); });
}

void DrawList::Draw(std::span<const DrawItem> items, const View& view) {
    while (!items.empty()) {
        // Each item is compared with the first of its run: merge keys 7, 7, 7, 0 give one merged
        // draw and one single draw.
        std::size_t count = 1;
        while (count < items.size() && CanMerge(items.front(), items[count])) ++count;
        DrawOne(count == 1 ? items.front() : Merge(items.first(count)), view);
        items = items.subspan(count);
    }
}

void DrawList::Add(Renderer& renderer, const Camera& camera, float distance) {
    const Geometry geometry = renderer.GetGeometry(camera);
    if (!geometry.mesh) return;
    // Shadow passes don't count as being seen.
    if (!_replacement.shadowCastersOnly) RenderWorld::MarkSeen(renderer);
    // Materials beyond the mesh's parts draw its last part again.
    const int partCount = geometry.mesh->SubMeshCount();
    for (int index = 0; index < std::max(partCount, static_cast<int>(renderer.SharedMaterials().size())); ++index) {
        // A mesh of two parts with three materials gives items for parts 0, 1 and 1.
        Add({.geometry = geometry,
             .range = geometry.mesh->GetSubMesh(std::min(index, partCount - 1)),
             .material = &renderer.MaterialAt(index),
             .renderer = &renderer,
             .receiveShadows = renderer.receiveShadows,
             .sortingOrder = renderer.sortingOrder,
             .distance = distance});
    }
}

void DrawList::Add(DrawItem item) {
    if (item.range.indexCount == 0) return;
    // This test and the tag test look at the item's own material, so they must come before it is
    // replaced.
    if (_replacement.shadowCastersOnly && item.material->State().blend != BlendMode::Opaque) return;
    if (_replacement.shader && !_replacement.tag.empty() && !item.material->GetShader().HasTag(_replacement.tag))
        return;
    if (_replacement.material) item.material = _replacement.material;
    // A replacement shader brings its own state. This has to be settled before sorting, which
    // reads the queue from it.
    item.state = _replacement.shader ? _replacement.shader->State() : item.material->State();
    item.state.nearerOnly = item.backwards;
    // Setting the lowest bit keeps a hash of 0 from reading as "not mergeable". Hashes 6 and 7
    // then share the key 7, which `CanMerge` sorts out.
    item.mergeKey = IsMergeable(item) ? item.material->BatchHash() | 1 : 0;
    item.sequence = _items.size();
    _items.push_back(item);
}

// Equal keys may still belong to different materials, so `BatchesWith` has the last word. Shadow
// reception is set per draw call and must match too.
bool DrawList::CanMerge(const DrawItem& first, const DrawItem& next) const {
    return first.mergeKey != 0 && first.mergeKey == next.mergeKey && first.receiveShadows == next.receiveShadows &&
           first.material->BatchesWith(*next.material);
}

// Bakes each item's matrix and main colour into the vertices; the first item's material and state
// serve for all. The result points to `_merged` and holds only until the next merge, so it must be
// drawn at once.
DrawItem DrawList::Merge(std::span<const DrawItem> run) {
    _merged.Clear();
    for (const DrawItem& item : run)
        _merged.Append(*item.geometry.mesh, item.range, item.geometry.toWorld, item.material->MainColor());
    _merged.Apply({});
    DrawItem merged = run.front();
    merged.geometry = {&_merged};
    merged.range = _merged.GetSubMesh(0);
    merged.renderer = nullptr;
    return merged;
}

void DrawList::DrawOne(const DrawItem& item, const View& view) {
    _itemValues.Clear();
    if (!item.receiveShadows) _itemValues.SetFloat(IgnoreShadowsId, 1);
    if (item.renderer) {
        SetLightmap(_itemValues, *item.renderer);
    } else {
        // The vertices already carry the colour. White stands in for the material's own `_Color`,
        // which would otherwise be applied a second time.
        _itemValues.SetColor(ColorId, Color::White);
    }
    gl::Device::Current()->Draw({.mesh = item.geometry.mesh,
                                 .range = item.range,
                                 .shader = _replacement.shader ? _replacement.shader : &item.material->GetShader(),
                                 .state = item.state,
                                 .values = {{&_itemValues, item.renderer ? &item.renderer->Properties() : nullptr,
                                             item.material, &view.values, &Shader::Globals()}},
                                 .toWorld = item.geometry.toWorld,
                                 .bones = item.geometry.bones,
                                 .mirroredView = view.IsMirrored()});
}

}  // namespace karvex
