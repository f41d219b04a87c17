/*
 * Gives the shared seasonal life-bar templates their zombie types. The hub's events reach the
 * presenter's handlers, which add, refresh or remove the bar of the zombie concerned, while the
 * pool makes and takes back the bar views. The static members at the end of the classes hand the
 * templates pointers to otherwise private fields and handlers.
 */
#pragma once

#include "game/liveevents/seasonal/halloween/match/hub.h"
#include "game/liveevents/seasonal/halloween/match/score.h"
#include "game/liveevents/seasonal/halloween/match/zombie.h"
#include "game/liveevents/seasonal/life_bars.h"

namespace karvex::liveevents::halloween {

// Adds nothing to its base; it exists as a type of its own so that the pool, the presenter and the
// component registration can name it.
class ZombieLifeBarView : public seasonal::EnemyLifeBarView {};

/// The zombies' bars, made under `zombieLifeBarParentTransform` from `zombieLifeBarViewTemplate`.
class ZombieLifeBarPool : public seasonal::EnemyLifeBarPool<ZombieLifeBarPool, ZombieLifeBarView> {
public:
    void Describe(Fields& fields) override;

    Ref<ZombieLifeBarView> GetZombieLifeBar() { return GetLifeBar(); }
    Ref<ZombieLifeBarView> CreateZombieLifeBar() { return CreateLifeBar(); }
    void DisposeZombieLifeBar(const Ref<ZombieLifeBarView>& view) { DisposeLifeBar(view); }

private:
    Ref<SceneObject> _zombieLifeBarViewTemplate;
    Ref<Transform> _zombieLifeBarParentTransform;

public:
    // A pointer to member, initialised inside the class, can only name a field declared above it,
    // so these two lines have to stay below the private fields.
    static constexpr auto viewTemplate = &ZombieLifeBarPool::_zombieLifeBarViewTemplate;
    static constexpr auto parentTransform = &ZombieLifeBarPool::_zombieLifeBarParentTransform;
};

/// A bar over each zombie that the hub announces, with its health.
class ZombieLifeBarPresenter
    : public seasonal::EnemyLifeBarPresenter<ZombieLifeBarPresenter, Zombie, ZombieLifeBarView> {
public:
    ZombieLifeBarPresenter(shooting::CameraMovement* camera, Ref<ZombieLifeBarPool> zombieLifeBarPool,
                           HalloweenLiveEventHub& halloweenLiveEventHub);

    // The three handlers pass on only the zombie and drop the details of the hit or kill, so a bar
    // shows the state of the zombie itself.
    void OnZombieCreated(Zombie& zombie) { AddBar(zombie); }
    void OnZombieTookDamage(Zombie& zombie, const Zombie::TookDamageInfo&) { ShowHealth(zombie); }
    void OnZombieKilled(Zombie& zombie, const ZombieKilledInfo&) { RemoveBar(zombie); }

    static constexpr auto createdEvent = &HalloweenLiveEventHub::ZombieCreated;
    // Handlers come from functions rather than constants, since a function body may name any
    // member of the class wherever it is declared.
    static auto CreatedHandler() { return &ZombieLifeBarPresenter::OnZombieCreated; }
    static auto TookDamageHandler() { return &ZombieLifeBarPresenter::OnZombieTookDamage; }
    static auto KilledHandler() { return &ZombieLifeBarPresenter::OnZombieKilled; }

private:
    shooting::CameraMovement* _camera;
    Ref<ZombieLifeBarPool> _zombieLifeBarPool;
    /// The match's hub, which outlives the HUD that makes this presenter.
    HalloweenLiveEventHub* _halloweenLiveEventHub;
    BarMap _zombieLifeBarMap;

public:
    static constexpr auto camera = &ZombieLifeBarPresenter::_camera;
    static constexpr auto pool = &ZombieLifeBarPresenter::_zombieLifeBarPool;
    static constexpr auto hub = &ZombieLifeBarPresenter::_halloweenLiveEventHub;
    static constexpr auto lifeBarMap = &ZombieLifeBarPresenter::_zombieLifeBarMap;
};

}  // namespace karvex::liveevents::halloween
