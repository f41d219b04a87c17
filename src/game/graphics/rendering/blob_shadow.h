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
    static void SnapOnTheGround(BlobShadow& blob);
    /// Hides it when there is no ground.
    static void ApplyShadow(BlobShadow& blob, const std::optional<RaycastHit>& hit);

    std::vector<Ref<BlobShadow>> _allBlobs;
    bool _singleBlobUpdate = false;
    std::size_t _currentBlobUpdate = 0;
};

}  // namespace karvex::graphics
