#pragma once

#include <vector>

#include "base/ref.h"
#include "engine/render/pipeline/static_batches.h"

namespace karvex {

class Camera;
class Light;
class LodGroup;
class Renderer;

/// Everything enabled that takes part in drawing.
class RenderWorld {
public:
    static RenderWorld& Get();

    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);

    /// Brings the static batches up to date; before drawing.
    void Refresh();
    /// Those that are in no static batch.
    const std::vector<Renderer*>& LooseRenderers() const { return _loose; }
    const StaticBatches& Batches() const { return _batches; }
    void ListCamerasByDepth(std::vector<Ref<Camera>>& list) const;

    static void MarkSeen(Renderer& renderer);
    /// Tells the objects whose renderers came into view or left it since the last call.
    void AnnounceVisibility();

    // In the order they were enabled.
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<LodGroup*> lodGroups;

private:
    std::vector<Renderer*> _loose;
    bool _hasNewcomers = false;
    StaticBatches _batches;
};

}  // namespace karvex
