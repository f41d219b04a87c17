#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "base/signal.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "game/liveevents/seasonal/christmas/match/config.h"
#include "game/liveevents/seasonal/halloween/match/spawning.h"

namespace karvex::liveevents::christmas {

class Enemy;

/// The match's pools, with the Halloween pools' behaviour; this mode never draws at random, every entry weighs 0.
class ChristmasLiveEventObjectPool : public halloween::HalloweenLiveEventObjectPool {
public:
    /// An empty pool of one kind's template.
    static std::shared_ptr<ChristmasLiveEventObjectPool> Of(Ref<SceneObject> templateObject);
};
class ChristmasLiveEventWeightObjectPool : public halloween::HalloweenLiveEventWeightObjectPool {};

/// Places enemies from the match's pool at the spawn points of the chosen sledge path, only when a gang names their
/// pool, and only until the level is won or failed. It is the Halloween spawner with these rules, with a count report
/// of its own class.
class ChristmasLiveEventTimedSpawner : public halloween::HalloweenLiveEventTimedSpawner {
public:
    /// This class's spawners' count reports; destroying any of them drops all its listeners.
    static Signal<const std::string&, const std::string&>& OnCountUpdate();

    void Stop() { _running = false; }

private:
    // This mode's spawner offers no reader or writer of its spawn-left count, interval and limit.
    using HalloweenLiveEventTimedSpawner::SetSpawnedLimit;
    using HalloweenLiveEventTimedSpawner::SetSpawnInterval;
    using HalloweenLiveEventTimedSpawner::SpawnedLimit;
    using HalloweenLiveEventTimedSpawner::SpawnInterval;
    using HalloweenLiveEventTimedSpawner::SpawnLeft;

protected:
    Signal<const std::string&, const std::string&>& CountUpdate() const override { return OnCountUpdate(); }
    bool SpawnsWhileStopped() const override { return false; }
    bool DrawsWithoutCode() const override { return false; }
    void OnStart() override;
    /// The gangs' spawner never runs out, whatever the scene says: the match ends by its timer. Nothing is drawn.
    void SetStartCounts() override;
    void OnDestroy() override;
};

/// The timed gangs of a match: each announces itself, places its enemies two frames apart from the pools of their
/// kinds, and announces that it is complete.
class GangSpawn : public Tracked {
public:
    Signal<const EnemySpawnConfig&> GangWillSpawn;
    Signal<const EnemySpawnConfig&> GangSpawned;

    GangSpawn(Component& hostComponent, ChristmasLiveEventTimedSpawner& timedSpawner, Ref<SceneObject> pistolTemplate,
              Ref<SceneObject> rifleTemplate, Ref<SceneObject> rocketTemplate)
        : _hostComponent(hostComponent),
          _timedSpawner(timedSpawner),
          _pistolTemplate(std::move(pistolTemplate)),
          _rifleTemplate(std::move(rifleTemplate)),
          _rocketTemplate(std::move(rocketTemplate)) {}

    void Setup(std::vector<EnemySpawnConfig> configs) { _configs = std::move(configs); }
    /// Starts every gang, each timed from now.
    void MissionStarted() { SetupGangs(); }
    void SetupGangs();

private:
    Routine SetupGang(EnemySpawnConfig config);

    Component& _hostComponent;
    ChristmasLiveEventTimedSpawner& _timedSpawner;
    /// A kind whose template is assigned places its gang's enemies past the spawner's limit.
    Ref<SceneObject> _pistolTemplate;
    Ref<SceneObject> _rifleTemplate;
    Ref<SceneObject> _rocketTemplate;
    std::vector<EnemySpawnConfig> _configs;
};

/// Links the match configuration to the spawner and its pool, runs the gangs, and tells of each enemy placed.
class EnemySpawn : public Component {
public:
    Signal<Enemy&> EnemySpawned;

    void Describe(Fields& fields) override;

    void Setup(const EnemySpawnsConfig& config);
    void MissionStarted() { GetGangSpawn().MissionStarted(); }
    /// The scheduler, made on first use. `Get`, as the scheduler's class has the name itself.
    GangSpawn& GetGangSpawn();
    /// The scheduler's `GangWillSpawn` and `GangSpawned`, offered on the hub: listening here listens there. The
    /// completion of a gang keeps the horde's name on the hub.
    Signal<const EnemySpawnConfig&>& GangWillSpawn() { return GetGangSpawn().GangWillSpawn; }
    Signal<const EnemySpawnConfig&>& HordeSpawned() { return GetGangSpawn().GangSpawned; }
    const Ref<SceneObject>& PistolEnemyTemplate() const { return _pistolEnemyTemplate; }
    const Ref<SceneObject>& RifleEnemyTemplate() const { return _rifleEnemyTemplate; }
    const Ref<SceneObject>& RocketEnemyTemplate() const { return _rocketEnemyTemplate; }
    const Ref<SceneObject>& JeepTemplate() const { return _jeepTemplate; }
    void NotifyEnemySpawned(Enemy& enemy) { EnemySpawned(enemy); }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnObjectSpawned(SceneObject& spawned);

    Ref<ChristmasLiveEventTimedSpawner> _timedSpawner;
    Ref<SceneObject> _pistolEnemyTemplate;
    Ref<SceneObject> _rifleEnemyTemplate;
    Ref<SceneObject> _rocketEnemyTemplate;
    Ref<SceneObject> _jeepTemplate;
    std::unique_ptr<GangSpawn> _gangSpawn;
};

}  // namespace karvex::liveevents::christmas
