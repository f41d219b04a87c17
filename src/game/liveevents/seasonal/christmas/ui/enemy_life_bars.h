/*
 * Puts life bars over the enemies of a Christmas match by fitting the shared seasonal pool and
 * presenter to this mode's types. The shared templates take the derived class as a parameter and
 * reach its fields, hub event and handlers through the public member pointers and handler getters.
 * An enemy's creation adds its bar, damage refreshes it and death removes it.
 */
#pragma once

#include "game/liveevents/seasonal/christmas/match/enemy.h"
#include "game/liveevents/seasonal/christmas/match/hub.h"
#include "game/liveevents/seasonal/life_bars.h"

namespace karvex::liveevents::christmas {

// Adds nothing to the shared view, but gives this mode a type of its own to register as a
// component.
class EnemyLifeBarView : public seasonal::EnemyLifeBarView {};

/// The gangs' bars, made under `enemyLifeBarParentTransform` from `enemyLifeBarViewTemplate`.
class EnemyLifeBarPool : public seasonal::EnemyLifeBarPool<EnemyLifeBarPool, EnemyLifeBarView> {
public:
    void Describe(Fields& fields) override;

    Ref<EnemyLifeBarView> GetEnemyLifeBar() { return GetLifeBar(); }
    Ref<EnemyLifeBarView> CreateEnemyLifeBar() { return CreateLifeBar(); }
    void DisposeEnemyLifeBar(const Ref<EnemyLifeBarView>& view) { DisposeLifeBar(view); }

private:
    Ref<SceneObject> _enemyLifeBarViewTemplate;
    Ref<Transform> _enemyLifeBarParentTransform;

public:
    // These pointers open the private fields to the shared base. They come after the fields
    // because the initializer of a static constexpr member can name only members already declared.
    static constexpr auto viewTemplate = &EnemyLifeBarPool::_enemyLifeBarViewTemplate;
    static constexpr auto parentTransform = &EnemyLifeBarPool::_enemyLifeBarParentTransform;
};

/// A bar over each enemy that the hub announces, with its health.
class EnemyLifeBarPresenter : public seasonal::EnemyLifeBarPresenter<EnemyLifeBarPresenter, Enemy, EnemyLifeBarView> {
public:
    EnemyLifeBarPresenter(shooting::CameraMovement* camera, Ref<EnemyLifeBarPool> enemyLifeBarPool,
                          ChristmasLiveEventHub& christmasLiveEventHub);

    void OnEnemyCreated(Enemy& enemy) { AddBar(enemy); }
    // The hit's info is not used: ShowHealth works from the enemy alone.
    void OnEnemyTookDamage(Enemy& enemy, const Enemy::TookDamageInfo&) { ShowHealth(enemy); }
    void OnEnemyKilled(Enemy& enemy, const EnemyKilledInfo&) { RemoveBar(enemy); }

    static constexpr auto createdEvent = &ChristmasLiveEventHub::EnemyCreated;
    static auto CreatedHandler() { return &EnemyLifeBarPresenter::OnEnemyCreated; }
    static auto TookDamageHandler() { return &EnemyLifeBarPresenter::OnEnemyTookDamage; }
    static auto KilledHandler() { return &EnemyLifeBarPresenter::OnEnemyKilled; }

private:
    shooting::CameraMovement* _camera;
    Ref<EnemyLifeBarPool> _enemyLifeBarPool;
    /// The match's hub, which outlives the HUD that makes this presenter.
    ChristmasLiveEventHub* _christmasLiveEventHub;
    BarMap _enemyLifeBarMap;

public:
    // The names of these pointers are what the shared presenter looks up, so renaming a private
    // field is harmless while renaming a pointer is not.
    static constexpr auto camera = &EnemyLifeBarPresenter::_camera;
    static constexpr auto pool = &EnemyLifeBarPresenter::_enemyLifeBarPool;
    static constexpr auto hub = &EnemyLifeBarPresenter::_christmasLiveEventHub;
    static constexpr auto lifeBarMap = &EnemyLifeBarPresenter::_enemyLifeBarMap;
};

}  // namespace karvex::liveevents::christmas
