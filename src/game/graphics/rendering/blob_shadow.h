#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/scene/global.h"
#include "engine/scene/layers.h"

namespace karvex::graphics {

class BlobShadowUpdater;

/// A soft spot that lies on the ground below its parent, and fades as the parent rises.
class BlobShadow : public Component {
public:
    void Describe(Fields& fields) override;

    /// Makes the level's updater: on the level's controller, or on an object of its own outside a level.
    static void CreateUpdater();

    float MaxDistance() const { return _maxDistance; }
    karvex::LayerMask LayerMask() const { return _layerMask; }
    const Ref<karvex::Renderer>& Renderer() const { return _renderer; }
    /// Where its ray starts, in its parent's space: a little above where the blob started out.
    const Vector3& Offset() const { return _offset; }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    float _maxDistance = 2;
    karvex::LayerMask _layerMask = Physics::DefaultRaycastLayers;
    Ref<karvex::Renderer> _renderer;
    Vector3 _offset;

    /// The level's updater, shared by every blob; empty before the first blob and after its level is unloaded.
    static Global<Ref<BlobShadowUpdater>> updater;
};

/// Keeps a level's blobs on the ground: all of them in each frame, or on weak devices one.
class BlobShadowUpdater : public Component {
public:
    void Add(BlobShadow& blob);
    void Remove(BlobShadow& blob);
    /// The one whose turn it is in single mode; null without blobs.
    BlobShadow* CurrentBlobToUpdate() const;

private:
    void OnStart() override;
    void OnUpdate() override;
    /// Looks straight down from the blob's ray start and lays it on what it finds.
    void SnapOnTheGround(BlobShadow& blob);
    /// Lays the blob on the hit, or hides it when there is none: an empty hit says "nothing below", so no separate flag
    /// is passed, and the blob brings its own transform.
    void ApplyShadow(BlobShadow& blob, const std::optional<RaycastHit>& hit);

    static const PropertyId alpha;

    std::vector<Ref<BlobShadow>> _allBlobs;
    bool _singleBlobUpdate = false;
    std::size_t _currentBlobUpdate = 0;
    /// Reused for every blob's "_Alpha".
    PropertyBlock _materialPropertyBlock;
};

}  // namespace karvex::graphics
