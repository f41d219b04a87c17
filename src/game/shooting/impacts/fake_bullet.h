#pragma once

#include <vector>

#include "base/enum.h"
#include "base/signal.h"
#include "engine/scene/scene_object.h"

namespace karvex::shooting {

/// Flies tracers to where shots have already landed, and shows their impacts and holes on arrival.
class FakeBullet : public Component {
public:
    /// What a shot hit, which chooses the impact effect. Shot records carry it too.
    KARVEX_ENUM(HitType, None, Concrete, Flesh, Glass);

    Signal<> Ended;

    void Describe(Fields& fields) override;
    /// `aiming` picks the scope's muzzle; the custom templates may be empty, and a `speed` of 0 is the default.
    void Shoot(Vector3 target, Vector3 hitNormal, bool aiming, HitType hitType, const Ref<SceneObject>& hitObject,
               const Ref<SceneObject>& customBullet, const Ref<SceneObject>& customImpact,
               const Ref<SceneObject>& customBloody, float speed);

    /// A tracer in flight.
    struct Bullet {
        Ref<SceneObject> bulletInstance;
        Vector3 origin;
        Vector3 target;
        /// What was hit, which a bullet hole sticks to; empty for none.
        Ref<SceneObject> targetOject;
        /// Shares of the way: flown in a second, and flown so far.
        float speed = 0;
        float position = 0;
        Vector3 normal;
        /// Frames for which it stays at the muzzle.
        int delay = 2;
        HitType hitType = HitType::None;
        Ref<SceneObject> customImpactEffect;
        Ref<SceneObject> customBloodyEffect;
    };

private:
    void OnUpdate() override;
    void Arrive(const Bullet& bullet) const;

    Ref<Transform> _hipOrigin;
    Ref<Transform> _scopeOrigin;
    Ref<SceneObject> _bulletTemplate;
    float _speed = 0;
    Ref<SceneObject> _hitFX;
    Ref<SceneObject> _bulletHole;
    bool _instantiateHoles = true;

    std::vector<Bullet> _runningBullets;
    /// Those that arrived this frame.
    std::vector<Bullet> _toRemove;
};

}  // namespace karvex::shooting
