/*
 * Keeps a list of the renderers outside static batches and moves them between that list and the
 * batches. Add and Remove tie a renderer to its place through _worldSlot, which is below 0 when it
 * is not listed. Marks from MarkSeen gather until AnnounceVisibility turns them into callbacks and
 * clears them.
 */
#include "engine/render/pipeline/render_world.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"

namespace karvex {
namespace {

Global<RenderWorld> world;

}  // namespace

RenderWorld& RenderWorld::Get() {
    return *world;
}

void RenderWorld::Add(Renderer& renderer) {
    if (renderer._inStaticBatch || renderer._worldSlot >= 0) return;
    renderer._worldSlot = static_cast<int>(_loose.size());
    _loose.push_back(&renderer);
    _hasNewcomers = true;
}

void RenderWorld::Remove(Renderer& renderer) {
    if (renderer._worldSlot < 0) return;
    // The last entry fills the gap, so order is not kept: removing slot 1 of 4 moves the entry of
    // slot 3 there.
    _loose[renderer._worldSlot] = _loose.back();
    _loose.back()->_worldSlot = renderer._worldSlot;
    _loose.pop_back();
    renderer._worldSlot = -1;
    renderer._visible = false;
}

void RenderWorld::Refresh() {
    // Update has marked these _neverBatched, so the Adopt below does not take them back.
    for (MeshRenderer* changed : _batches.Update()) {
        if (changed->IsActiveAndEnabled()) Add(*changed);
    }
    if (!std::exchange(_hasNewcomers, false)) return;
    for (MeshRenderer* batched : _batches.Adopt(_loose)) Remove(*batched);
}

void RenderWorld::ListCamerasByDepth(std::vector<Ref<Camera>>& list) const {
    list.clear();
    for (Camera* camera : cameras) {
        // Cameras of equal depth stay in the order they were enabled.
        list.emplace(
            std::ranges::upper_bound(list, camera->depth, {}, [](const Ref<Camera>& other) { return other->depth; }),
            camera);
    }
}

void RenderWorld::MarkSeen(Renderer& renderer) {
    renderer._seen = true;
}

void RenderWorld::AnnounceVisibility() {
    // Callbacks may destroy renderers or change _loose, so Refs are gathered before the first
    // call.
    std::vector<Ref<Renderer>> changed;
    for (Renderer* renderer : _loose) {
        const bool seen = std::exchange(renderer->_seen, false);
        if (std::exchange(renderer->_visible, seen) != seen) changed.emplace_back(renderer);
    }
    for (const Ref<Renderer>& renderer : changed) {
        if (!renderer) continue;
        renderer->GetSceneObject().ForEachComponent(
            std::mem_fn(renderer->_visible ? &Component::OnBecameVisible : &Component::OnBecameInvisible));
    }
}

}  // namespace karvex
