#pragma once

#include "game/liveevents/seasonal/christmas/match/enemy.h"
#include "game/liveevents/seasonal/christmas/match/hub.h"
#include "game/liveevents/seasonal/life_bars.h"

namespace karvex::liveevents::christmas {

class EnemyLifeBarView : public seasonal::EnemyLifeBarView {};

/// The gangs' bars, made under `enemyLifeBarParentTransform` from `enemyLifeBarViewTemplate`.
class EnemyLifeBarPool : public seasonal::EnemyLifeBarPool<EnemyLifeBarView> {
public:
    void Describe(Fields& fields) override;

    Ref<EnemyLifeBarView> GetEnemyLifeBar() { return GetLifeBar(); }
    Ref<EnemyLifeBarView> CreateEnemyLifeBar() { return CreateLifeBar(); }
    void DisposeEnemyLifeBar(const Ref<EnemyLifeBarView>& view) { DisposeLifeBar(view); }
};

/// A bar over each enemy that the hub announces, with its health.
class EnemyLifeBarPresenter : public seasonal::EnemyLifeBarPresenter<EnemyLifeBarPresenter, Enemy, EnemyLifeBarView,
                                                                     EnemyLifeBarPool, ChristmasLiveEventHub> {
public:
    using Base = seasonal::EnemyLifeBarPresenter<EnemyLifeBarPresenter, Enemy, EnemyLifeBarView, EnemyLifeBarPool,
                                                 ChristmasLiveEventHub>;

    EnemyLifeBarPresenter(shooting::CameraMovement* camera, Ref<EnemyLifeBarPool> enemyLifeBarPool,
                          ChristmasLiveEventHub& christmasLiveEventHub);

    void OnEnemyCreated(Enemy& enemy) { AddBar(enemy); }
    void OnEnemyTookDamage(Enemy& enemy, const Enemy::TookDamageInfo&) { ShowHealth(enemy); }
    void OnEnemyKilled(Enemy& enemy, const EnemyKilledInfo&) { RemoveBar(enemy); }

    BarMap& LifeBarMap() { return _enemyLifeBarMap; }
    const BarMap& LifeBarMap() const { return _enemyLifeBarMap; }
    static constexpr auto createdEvent = &ChristmasLiveEventHub::EnemyCreated;
    static auto CreatedHandler() { return &EnemyLifeBarPresenter::OnEnemyCreated; }
    static auto TookDamageHandler() { return &EnemyLifeBarPresenter::OnEnemyTookDamage; }
    static auto KilledHandler() { return &EnemyLifeBarPresenter::OnEnemyKilled; }

private:
    BarMap _enemyLifeBarMap;
};

}  // namespace karvex::liveevents::christmas
