#include "game/graphics/rendering/blob_shadow.h"

#include <algorithm>

#include "base/log.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/graphics/running_level.h"

namespace karvex::graphics {
namespace {

constexpr float RayLift = 0.02F;
constexpr float HeightAboveGround = 0.08F;

SceneObject& UpdaterHost() {
    if (RunningLevel::Get()) return RunningLevel::Get()->LevelObject();
    Log::Warning(
        "Using BlobShadow without a LevelController might have unintended behaviours. Use it for testing only.");
    return SceneObject::Create("BlobShadowUpdater");
}

}  // namespace

KARVEX_COMPONENT(BlobShadow);
KARVEX_COMPONENT(BlobShadowUpdater);

Global<Ref<BlobShadowUpdater>> BlobShadow::updater;
const PropertyId BlobShadowUpdater::alpha("_Alpha");

void BlobShadow::Describe(Fields& fields) {
    fields("_maxDistance", _maxDistance);
    fields("_layerMask", _layerMask);
}

void BlobShadow::CreateUpdater() {
    *updater = &UpdaterHost().AddComponent<BlobShadowUpdater>();
}

void BlobShadow::OnCreate() {
    if (!*updater) CreateUpdater();
    _renderer = GetComponent<karvex::Renderer>();
    _offset = GetTransform().LocalPosition() + Vector3::Up * RayLift;
}

void BlobShadow::OnEnable() {
    // A blob that outlives its level's updater, when the level is unloaded around it, makes the next one.
    if (!*updater) CreateUpdater();
    (*updater)->Add(*this);
}

void BlobShadow::OnDisable() {
    // When its level unloads, the updater on the level's controller may go before the blobs around it are disabled.
    if (*updater) (*updater)->Remove(*this);
}

void BlobShadowUpdater::Add(BlobShadow& blob) {
    _allBlobs.emplace_back(&blob);
}
void BlobShadowUpdater::Remove(BlobShadow& blob) {
    if (const auto found = std::ranges::find(_allBlobs, Ref<BlobShadow>(&blob)); found != _allBlobs.end()) {
        _allBlobs.erase(found);
    }
}

BlobShadow* BlobShadowUpdater::CurrentBlobToUpdate() const {
    return _allBlobs.empty() ? nullptr : _allBlobs[_currentBlobUpdate % _allBlobs.size()].Get();
}

void BlobShadowUpdater::SnapOnTheGround(BlobShadow& blob) {
    // A blob placed at the scene's root has no owner to follow: its offset is already a world position, and it keeps
    // the world's heading.
    const Transform* parent = blob.GetTransform().ParentPointer();
    const Vector3 origin = parent ? parent->TransformPoint(blob.Offset()) : blob.Offset();
    ApplyShadow(blob, Physics::Raycast({origin, Vector3::Down}, blob.MaxDistance(), blob.LayerMask()));
}

void BlobShadowUpdater::ApplyShadow(BlobShadow& blob, const std::optional<RaycastHit>& hit) {
    blob.Renderer()->SetEnabled(hit.has_value());
    if (!hit) return;
    const Transform* parent = blob.GetTransform().ParentPointer();
    blob.GetTransform().SetPositionAndRotation(
        hit->point + Vector3::Up * HeightAboveGround,
        Quaternion::LookRotation(Vector3::Up, parent ? parent->Forward() : Vector3::Forward));
    _materialPropertyBlock.SetFloat(alpha, hit->distance / blob.MaxDistance());
    blob.Renderer()->SetPropertyBlock(_materialPropertyBlock);
}

void BlobShadowUpdater::OnStart() {
    _singleBlobUpdate = KarvexQualitySettings::InForce().CurrentQualityDescriptor().SingleBlobShadowUpdate();
    _materialPropertyBlock = PropertyBlock();
}

void BlobShadowUpdater::OnUpdate() {
    // All blobs cast their rays here, one after another, rather than as a batch on worker threads: our physics brings
    // the colliders that a ray may meet up to date as it is asked, on the main thread, so a batch elsewhere would
    // have to hold back every later question and step of the physics until it ended, and would cost more than it
    // saves. So there are no arrays of rays and hits to keep, no batch to wait for when a blob comes or goes, and
    // each blob lies where its ray of this frame found the ground, rather than a frame behind its owner.
    if (!_singleBlobUpdate) {
        for (const Ref<BlobShadow>& blob : _allBlobs) {
            if (blob) SnapOnTheGround(*blob);
        }
    } else if (BlobShadow* blob = CurrentBlobToUpdate()) {
        SnapOnTheGround(*blob);
        ++_currentBlobUpdate;
    }
}

}  // namespace karvex::graphics
