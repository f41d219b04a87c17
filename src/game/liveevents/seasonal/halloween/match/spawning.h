#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/signal.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "framework/core/utils/number_utils.h"
#include "game/level/controller/event_manager.h"
#include "game/level/scripting/generated_mission.h"
#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/world/actions/action.h"

namespace karvex {
class AudioClip;
class AudioSource;
}  // namespace karvex

namespace karvex::level {
class TargetGenerator;
}

namespace karvex::liveevents::halloween {

class Zombie;

/// The pool codes of the three zombie kinds.
struct ZombiePoolCodes {
    static constexpr std::string_view Normal = "normalZombiesPool";
    static constexpr std::string_view Runner = "runnerZombiesPool";
    static constexpr std::string_view Bigger = "buggerZombiesPool";
};

/// Inactive copies of one template, handed out and taken back first in, first out.
class HalloweenLiveEventObjectPool : public Tracked {
public:
    /// For every object that the pool makes.
    Signal<SceneObject&> ObjectReady;

    /// What the pool instantiates, set once its kind is installed. Objects made from a previous template stay.
    const Ref<SceneObject>& Template() const { return _template; }
    void SetTemplate(Ref<SceneObject> templateObject) { _template = std::move(templateObject); }
    void CreateObjects(int numberOfObjects);
    void CreateObject();
    /// Active; made first when none is ready.
    Ref<SceneObject> GetObject();
    /// An object that it did not hand out is ignored.
    void DisposeObject(const Ref<SceneObject>& object);
    const std::vector<Ref<SceneObject>>& UsedObjects() const { return _usedObjects; }
    const std::deque<Ref<SceneObject>>& ReadyObjects() const { return _readyObjects; }
    void NotifyObjectReady(SceneObject& object) { ObjectReady(object); }

private:
    Ref<SceneObject> _template;
    std::vector<Ref<SceneObject>> _usedObjects;
    std::deque<Ref<SceneObject>> _readyObjects;
};

/// The pool of one kind of a match, making copies of the kind's template.
std::shared_ptr<HalloweenLiveEventObjectPool> KindPool(Ref<SceneObject> templateObject);

/// The zombie kinds of a match under their codes and weights.
class HalloweenLiveEventWeightObjectPool : public Component {
public:
    struct ObjectPoolInfo {
        int Weight = 0;
        std::string Code;
        std::shared_ptr<HalloweenLiveEventObjectPool> Pool;
    };

    void Describe(Fields& fields) override {}

    std::vector<ObjectPoolInfo>& PoolInfos() { return _poolInfos; }
    /// Reaches the pools of the entries present now.
    template <class Owner, class Handler>
    void SubscribeObjectReady(Owner* owner, Handler handler) {
        for (ObjectPoolInfo& info : _poolInfos) info.Pool->ObjectReady.Subscribe(owner, handler);
    }
    template <class Owner, class Handler>
    void UnsubscribeObjectReady(Owner* owner, Handler handler) {
        for (ObjectPoolInfo& info : _poolInfos) info.Pool->ObjectReady.Unsubscribe(owner, handler);
    }
    void CreateObjects(int numberOfObjectsPerType);
    /// None for an unknown code.
    ObjectPoolInfo* GetPoolInfoByCode(std::string_view poolCode);
    /// By weight; every entry alike when no weight is positive; none without entries.
    ObjectPoolInfo* GetRandomPoolInfo();
    /// Empty when there is no such entry.
    Ref<SceneObject> GetObject(ObjectPoolInfo* poolInfo);
    Ref<SceneObject> GetObject(std::string_view poolCode) { return GetObject(GetPoolInfoByCode(poolCode)); }
    Ref<SceneObject> GetObject() { return GetObject(GetRandomPoolInfo()); }
    void DisposeObject(const Ref<SceneObject>& object);
    /// Which entry each handed-out object came from, by the object's identity and the entry's place in `PoolInfos`:
    /// the entries live in a growing list, where a pointer to one would not last.
    const std::unordered_map<std::uint64_t, std::size_t>& SceneObjectToPoolInfoMap() const {
        return _sceneObjectToPoolInfoMap;
    }

private:
    std::vector<ObjectPoolInfo> _poolInfos;
    std::unordered_map<std::uint64_t, std::size_t> _sceneObjectToPoolInfoMap;
};

/// Places zombies from the match's pool at its spawn points: on its own at intervals while fewer than the limit are
/// alive, and on request, which is how hordes arrive.
class HalloweenLiveEventTimedSpawner : public Component {
public:
    using Range = core::KarvexUtils::Range;

    Signal<SceneObject&> ObjectSpawned;
    Signal<> SpawnEnded;

    /// Every spawner's count reports, with the caption key and the count as a plain number; destroying any spawner
    /// drops all its listeners.
    static Signal<const std::string&, const std::string&>& OnCountUpdate();

    void Describe(Fields& fields) override;

    void Spawn() { Spawn(false, ""); }
    void Spawn(bool ignoreLimit, std::string_view poolCode);
    void SetSpawnLeft(int spawnLeft);
    void Enable();
    /// Reports the count with the caption key.
    void FireCountUpdateEvent(int count);
    int TotalCount() const { return _totalCount; }
    int SpawnLeft() const { return _spawnLeft; }
    Range SpawnInterval() const { return _spawnInterval; }
    void SetSpawnInterval(Range interval) { _spawnInterval = interval; }
    int SpawnedLimit() const { return _spawnedLimit; }
    void SetSpawnedLimit(int limit) { _spawnedLimit = limit; }
    HalloweenLiveEventWeightObjectPool& ObjectPool() { return *_objectPool; }
    /// The level's random source, from which the spawn points are drawn: a generated mission's seeded one while one
    /// is set, else the engine's.
    static core::IRandom& Random() { return level::GeneratedMission::Random(); }

protected:
    /// The class-wide count report of the spawner's own class.
    virtual Signal<const std::string&, const std::string&>& CountUpdate() const { return OnCountUpdate(); }
    /// Whether a spawn may place anything while timed spawning is off (hordes arrive then).
    virtual bool SpawnsWhileStopped() const { return true; }
    /// Whether a spawn that names no pool takes a kind drawn by weight; otherwise it places nothing.
    virtual bool DrawsWithoutCode() const { return true; }
    void OnStart() override;
    /// The spawn-left and total counts at start: drawn from the spawn total, which after the match's set-up holds the
    /// one configured value.
    virtual void SetStartCounts();
    void OnDestroy() override;

private:
    void OnUpdate() override;
    void OnDisable() override { StopCounting(); }
    void HandleNotifEvent(const level::Event& event);
    void StopCounting();
    void OnTargetGone(SceneObject& target, int targetsLeft);

    Range _startDelay;
    Range _spawnTotal;
    Range _spawnInterval;
    int _spawnedLimit = 0;
    std::vector<level::Event> _triggerEvents;
    world::Action _onSpawnAction;
    /// Whether the spawner reports what is left to spawn, then to kill.
    bool _showCountOnHUD = false;
    std::string _hudCaptionKey;
    world::Action _onSpawnEnded;
    world::Action _onAllDestroyed;
    Ref<Transform> _spawnPositionOverride;
    bool _spawnOnGround = false;
    Ref<HalloweenLiveEventWeightObjectPool> _objectPool;

    float _currentInterval = 0;
    int _spawnedCount = 0;

protected:
    /// Whether timed spawning is on; the Christmas spawner's `Stop` turns it off.
    bool _running = false;

private:
    int _spawnLeft = 0;
    int _totalCount = 0;
    std::vector<Ref<level::TargetGenerator>> _targetGeneratorPaths;
};

/// The timed hordes of a match: each announces itself, places its zombies two frames apart from the pools of their
/// kinds, and announces that it is complete.
class HordeSpawn : public Tracked {
public:
    Signal<const HordeSpawnConfig&> HordeWillSpawn;
    Signal<const HordeSpawnConfig&> HordeSpawned;

    HordeSpawn(Component& hostComponent, HalloweenLiveEventTimedSpawner& timedSpawner, Ref<SceneObject> normalTemplate,
               Ref<SceneObject> runnerTemplate, Ref<SceneObject> biggerTemplate)
        : _hostComponent(hostComponent),
          _timedSpawner(timedSpawner),
          _normalTemplate(std::move(normalTemplate)),
          _runnerTemplate(std::move(runnerTemplate)),
          _biggerTemplate(std::move(biggerTemplate)) {}

    void Setup(std::vector<HordeSpawnConfig> configs) { _configs = std::move(configs); }
    /// Starts every horde, each timed from now.
    void MissionStarted() { SetupHordes(); }
    /// One routine for each horde of the configuration, which waits for the horde's time.
    void SetupHordes();

private:
    Routine SetupHorde(HordeSpawnConfig config);

    Component& _hostComponent;
    HalloweenLiveEventTimedSpawner& _timedSpawner;
    /// A kind whose template is assigned places its horde's zombies past the spawner's limit.
    Ref<SceneObject> _normalTemplate;
    Ref<SceneObject> _runnerTemplate;
    Ref<SceneObject> _biggerTemplate;
    std::vector<HordeSpawnConfig> _configs;
};

/// Links the match configuration to the spawner and its pool, runs the hordes, and tells of each zombie placed.
class ZombieSpawn : public Component {
public:
    Signal<Zombie&> ZombieSpawned;

    void Describe(Fields& fields) override;

    void Setup(const ZombieSpawnConfig& config);
    void MissionStarted() { GetHordeSpawn().MissionStarted(); }
    /// The scheduler, made on first use. `Get`, as the scheduler's class has the name itself.
    HordeSpawn& GetHordeSpawn();
    /// The scheduler's own announcement and completion of a horde, offered on the hub: listening here listens there.
    Signal<const HordeSpawnConfig&>& HordeWillSpawn() { return GetHordeSpawn().HordeWillSpawn; }
    Signal<const HordeSpawnConfig&>& HordeSpawned() { return GetHordeSpawn().HordeSpawned; }
    void PlayHordeSpawnAudio(const Ref<AudioClip>& clip, float volume);
    void NotifyZombieSpawned(Zombie& zombie) { ZombieSpawned(zombie); }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnObjectSpawned(SceneObject& spawned);

    Ref<HalloweenLiveEventTimedSpawner> _timedSpawner;
    Ref<AudioSource> _hordeSpawnAudioSource;
    Ref<SceneObject> _normalZombieTemplate;
    Ref<SceneObject> _runnerZombieTemplate;
    Ref<SceneObject> _biggerZombieTemplate;
    std::unique_ptr<HordeSpawn> _hordeSpawn;
};

}  // namespace karvex::liveevents::halloween
