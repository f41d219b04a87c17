#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/scene/layers.h"

namespace karvex::graphics {

/// A soft spot that lies on the ground below its parent, and fades as the parent rises.
class BlobShadow : public Component {
public:
    void Describe(Fields& fields) override;

    /// Looks straight down from where the blob started out, within its parent.
    std::optional<RaycastHit> FindGround() const;
    /// Hides it when there is no ground.
    void ApplyShadow(const std::optional<RaycastHit>& ground);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    float _maxDistance = 2;
    LayerMask _layerMask = Physics::DefaultRaycastLayers;
    Ref<Renderer> _renderer;
    Vector3 _offset;
};

/// Keeps a level's blobs on the ground: all of them in each frame, or on weak devices one.
class BlobShadowUpdater : public Component {
public:
    /// The level's; made on first use.
    static BlobShadowUpdater& Get();

    void Add(BlobShadow& blob);
    void Remove(BlobShadow& blob);

private:
    void OnStart() override;
    void OnUpdate() override;

    std::vector<Ref<BlobShadow>> _allBlobs;
    bool _singleBlobUpdate = false;
    std::size_t _currentBlobUpdate = 0;
};

}  // namespace karvex::graphics
