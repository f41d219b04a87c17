/*
 * Reads a hit record back: a hit point that follows its moving collider, and a head test by tag.
 */
#include "game/shooting/weapon/hit_info.h"

#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"

namespace karvex::shooting {

Vector3 HitInfo::InstantPoint() const {
    return collider ? collider->GetTransform().TransformPoint(localPoint) : point;
}

bool HitInfo::IsHeadShot() const {
    return collider && collider->CompareTag("Head");
}

}  // namespace karvex::shooting
