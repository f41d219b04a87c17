#pragma once

#include "game/liveevents/seasonal/halloween/match/hub.h"
#include "game/liveevents/seasonal/halloween/match/score.h"
#include "game/liveevents/seasonal/halloween/match/zombie.h"
#include "game/liveevents/seasonal/life_bars.h"

namespace karvex::liveevents::halloween {

class ZombieLifeBarView : public seasonal::EnemyLifeBarView {};

/// The zombies' bars, made under `zombieLifeBarParentTransform` from `zombieLifeBarViewTemplate`.
class ZombieLifeBarPool : public seasonal::EnemyLifeBarPool<ZombieLifeBarView> {
public:
    void Describe(Fields& fields) override;

    Ref<ZombieLifeBarView> GetZombieLifeBar() { return GetLifeBar(); }
    Ref<ZombieLifeBarView> CreateZombieLifeBar() { return CreateLifeBar(); }
    void DisposeZombieLifeBar(const Ref<ZombieLifeBarView>& view) { DisposeLifeBar(view); }
};

/// A bar over each zombie that the hub announces, with its health.
class ZombieLifeBarPresenter : public seasonal::EnemyLifeBarPresenter<ZombieLifeBarPresenter, Zombie, ZombieLifeBarView,
                                                                      ZombieLifeBarPool, HalloweenLiveEventHub> {
public:
    ZombieLifeBarPresenter(shooting::CameraMovement* camera, Ref<ZombieLifeBarPool> zombieLifeBarPool,
                           HalloweenLiveEventHub& halloweenLiveEventHub);

    void OnZombieCreated(Zombie& zombie) { AddBar(zombie); }
    void OnZombieTookDamage(Zombie& zombie, const Zombie::TookDamageInfo&) { ShowHealth(zombie); }
    void OnZombieKilled(Zombie& zombie, const ZombieKilledInfo&) { RemoveBar(zombie); }

    BarMap& LifeBarMap() { return _zombieLifeBarMap; }
    const BarMap& LifeBarMap() const { return _zombieLifeBarMap; }
    static constexpr auto createdEvent = &HalloweenLiveEventHub::ZombieCreated;
    static auto CreatedHandler() { return &ZombieLifeBarPresenter::OnZombieCreated; }
    static auto TookDamageHandler() { return &ZombieLifeBarPresenter::OnZombieTookDamage; }
    static auto KilledHandler() { return &ZombieLifeBarPresenter::OnZombieKilled; }

private:
    BarMap _zombieLifeBarMap;
};

}  // namespace karvex::liveevents::halloween
