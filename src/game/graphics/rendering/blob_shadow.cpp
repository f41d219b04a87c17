#include "game/graphics/rendering/blob_shadow.h"

#include "base/log.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/graphics/running_level.h"

namespace karvex::graphics {
namespace {

const PropertyId AlphaId("_Alpha");
constexpr float RayLift = 0.02F;
constexpr float HeightAboveGround = 0.08F;

Global<Ref<BlobShadowUpdater>> updater;

SceneObject& UpdaterHost() {
    if (RunningLevel::Get()) return RunningLevel::Get()->LevelObject();
    Log::Warning(
        "Using BlobShadow without a LevelController might have unintended behaviours. Use it for testing only.");
    return SceneObject::Create("BlobShadowUpdater");
}

}  // namespace

KARVEX_COMPONENT(BlobShadow);
KARVEX_COMPONENT(BlobShadowUpdater);

void BlobShadow::Describe(Fields& fields) {
    fields("_maxDistance", _maxDistance);
    fields("_layerMask", _layerMask);
}

std::optional<RaycastHit> BlobShadow::FindGround() const {
    const Transform* parent = GetTransform().ParentPointer();
    return Physics::Raycast({parent ? parent->TransformPoint(_offset) : _offset, Vector3::Down}, _maxDistance,
                            _layerMask);
}

void BlobShadow::ApplyShadow(const std::optional<RaycastHit>& ground) {
    _renderer->SetEnabled(ground.has_value());
    if (!ground) return;
    const Transform* parent = GetTransform().ParentPointer();
    GetTransform().SetPositionAndRotation(
        ground->point + Vector3::Up * HeightAboveGround,
        Quaternion::LookRotation(Vector3::Up, parent ? parent->Forward() : Vector3::Forward));
    _renderer->Properties().SetFloat(AlphaId, ground->distance / _maxDistance);
}

void BlobShadow::OnCreate() {
    _renderer = GetComponent<Renderer>();
    _offset = GetTransform().LocalPosition() + Vector3::Up * RayLift;
}

void BlobShadow::OnEnable() {
    BlobShadowUpdater::Get().Add(*this);
}

void BlobShadow::OnDisable() {
    if (*updater) (*updater)->Remove(*this);
}

BlobShadowUpdater& BlobShadowUpdater::Get() {
    if (!*updater) *updater = &UpdaterHost().AddComponent<BlobShadowUpdater>();
    return **updater;
}

void BlobShadowUpdater::Add(BlobShadow& blob) {
    _allBlobs.emplace_back(&blob);
}
void BlobShadowUpdater::Remove(BlobShadow& blob) {
    std::erase_if(_allBlobs, [&](const Ref<BlobShadow>& other) { return !other || other == &blob; });
}

void BlobShadowUpdater::OnStart() {
    _singleBlobUpdate = KarvexQualitySettings::InForce().CurrentQualityDescriptor().singleBlobShadowUpdate;
}

void BlobShadowUpdater::OnUpdate() {
    // All blobs cast their rays here, one after another, rather than as a batch on worker threads: our physics brings
    // the colliders that a ray may meet up to date as it is asked, on the main thread, so a batch elsewhere would
    // have to hold back every later question and step of the physics until it ended, and would cost more than it
    // saves. So there are no arrays of rays and hits to keep, no batch to wait for when a blob comes or goes, and
    // each blob lies where its ray of this frame found the ground, rather than a frame behind its owner.
    const auto snapOnTheGround = [](const Ref<BlobShadow>& blob) { blob->ApplyShadow(blob->FindGround()); };
    if (!_singleBlobUpdate) {
        for (const Ref<BlobShadow>& blob : _allBlobs) snapOnTheGround(blob);
    } else if (!_allBlobs.empty()) {
        snapOnTheGround(_allBlobs[_currentBlobUpdate++ % _allBlobs.size()]);
    }
}

}  // namespace karvex::graphics
