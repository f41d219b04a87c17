#pragma once

#include <vector>

#include "base/signal.h"
#include "engine/scene/scene_object.h"
#include "game/shooting/weapon/hit_info.h"

namespace karvex::shooting {

/// What a special bullet shows in place of the usual effects, and its speed. Anything may be left out.
/// The custom templates of a shot's tracer, impact and blood, any of which may be empty, and its speed (0 for the
/// default). A shot is given these and its hit (its point, normal, kind and object) as two records rather than as
/// separate arguments, and a flying tracer keeps both.
struct BulletLook {
    Ref<SceneObject> tracer;
    Ref<SceneObject> impact;
    Ref<SceneObject> blood;
    float speed = 0;
};

/// Flies tracers to where shots have already landed, and shows their impacts and holes on arrival.
class FakeBullet : public Component {
public:
    using HitType = shooting::HitType;

    Signal<> Ended;

    void Describe(Fields& fields) override;
    void Shoot(const HitInfo& hit, bool aiming, const BulletLook& look = {});

private:
    /// A tracer in flight. Its target, normal, hit kind and hit object are its shot's `hit`, and its custom impact
    /// and blood effects are its `look`, kept whole as they were handed to `Shoot`.
    struct Bullet {
        Ref<SceneObject> bulletInstance;
        Vector3 origin;
        HitInfo hit;
        BulletLook look;
        /// Shares of the way: flown in a second, and flown so far.
        float speed = 0;
        float position = 0;
        /// Frames for which it stays at the muzzle.
        int delay = 2;
    };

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
};

}  // namespace karvex::shooting
