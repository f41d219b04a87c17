#include "game/liveevents/seasonal/halloween/match/spawning.h"

#include <algorithm>

#include "base/numbers.h"
#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/routines/waits.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"
#include "framework/core/random/random_generator.h"
#include "game/level/controller/level_controller.h"
#include "game/level/scripting/generated_mission.h"
#include "game/level/scripting/timed_spawner.h"
#include "game/liveevents/seasonal/halloween/match/zombie.h"

namespace karvex::liveevents::halloween {

// The pools

std::shared_ptr<HalloweenLiveEventObjectPool> KindPool(Ref<SceneObject> templateObject) {
    auto pool = std::make_shared<HalloweenLiveEventObjectPool>();
    pool->SetTemplate(std::move(templateObject));
    return pool;
}

void HalloweenLiveEventObjectPool::CreateObjects(int numberOfObjects) {
    for (int i = 0; i < numberOfObjects; ++i) CreateObject();
}

void HalloweenLiveEventObjectPool::CreateObject() {
    // A kind whose template the level lacks makes nothing; asked for an object, its pool then answers none.
    if (!_template) return;
    const Ref<SceneObject> object = Instantiate(_template);
    object->SetActive(false);
    _readyObjects.push_back(object);
    NotifyObjectReady(*object);
}

Ref<SceneObject> HalloweenLiveEventObjectPool::GetObject() {
    // An object destroyed with its scene is dropped rather than handed out.
    std::erase_if(_readyObjects, [](const Ref<SceneObject>& object) { return !object; });
    if (_readyObjects.empty()) CreateObject();
    // Only a pool without a template is still empty here.
    if (_readyObjects.empty()) return nullptr;
    Ref<SceneObject> object = _readyObjects.front();
    _readyObjects.pop_front();
    _usedObjects.push_back(object);
    object->SetActive(true);
    return object;
}

void HalloweenLiveEventObjectPool::DisposeObject(const Ref<SceneObject>& object) {
    const auto found = std::ranges::find(_usedObjects, object);
    if (found == _usedObjects.end()) return;
    _usedObjects.erase(found);
    // An object destroyed with its scene while in play only leaves the used list.
    if (!object) return;
    object->SetActive(false);
    _readyObjects.push_back(object);
}

void HalloweenLiveEventWeightObjectPool::CreateObjects(int numberOfObjectsPerType) {
    for (ObjectPoolInfo& info : _poolInfos) info.Pool->CreateObjects(numberOfObjectsPerType);
}

HalloweenLiveEventWeightObjectPool::ObjectPoolInfo* HalloweenLiveEventWeightObjectPool::GetPoolInfoByCode(
    std::string_view poolCode) {
    for (ObjectPoolInfo& info : _poolInfos) {
        if (info.Code == poolCode) return &info;
    }
    return nullptr;
}

HalloweenLiveEventWeightObjectPool::ObjectPoolInfo* HalloweenLiveEventWeightObjectPool::GetRandomPoolInfo() {
    // No kinds installed, nothing to draw: the spawner then places nothing.
    if (_poolInfos.empty()) return nullptr;
    // A negative weight from the server counts as 0: summed as it came it would take draws away from the kinds after
    // it and could leave a kind of weight 0 drawn.
    int total = 0;
    for (const ObjectPoolInfo& info : _poolInfos) total += std::max(0, info.Weight);
    if (total > 0) {
        const int drawn = Random::Range(1, total + 1);
        int running = 0;
        for (ObjectPoolInfo& info : _poolInfos) {
            running += std::max(0, info.Weight);
            if (running >= drawn) return &info;
        }
    }
    return &_poolInfos[static_cast<std::size_t>(Random::Range(0, static_cast<int>(_poolInfos.size())))];
}

Ref<SceneObject> HalloweenLiveEventWeightObjectPool::GetObject(ObjectPoolInfo* poolInfo) {
    // A code that no kind has, or no kinds at all, gives no object rather than failing the match.
    if (!poolInfo) return nullptr;
    Ref<SceneObject> object = poolInfo->Pool->GetObject();
    if (object) {
        _sceneObjectToPoolInfoMap.try_emplace(object->Identity(),
                                              static_cast<std::size_t>(poolInfo - _poolInfos.data()));
    }
    return object;
}

void HalloweenLiveEventWeightObjectPool::DisposeObject(const Ref<SceneObject>& object) {
    // An object gone with the scene, one this pool never handed out, or one whose kind has since been replaced by
    // newly installed entries has no pool to go back to.
    if (!object) return;
    const auto found = _sceneObjectToPoolInfoMap.find(object->Identity());
    if (found == _sceneObjectToPoolInfoMap.end() || found->second >= _poolInfos.size()) return;
    _poolInfos[found->second].Pool->DisposeObject(object);
}

KARVEX_COMPONENT(HalloweenLiveEventWeightObjectPool);

// The spawner

KARVEX_COMPONENT(HalloweenLiveEventTimedSpawner);

namespace {
Global<Signal<const std::string&, const std::string&>> countUpdate;
}

Signal<const std::string&, const std::string&>& HalloweenLiveEventTimedSpawner::OnCountUpdate() {
    return *countUpdate;
}

void HalloweenLiveEventTimedSpawner::FireCountUpdateEvent(int count) {
    CountUpdate()(_hudCaptionKey, std::to_string(count));
}

void HalloweenLiveEventTimedSpawner::Describe(Fields& fields) {
    fields("_startDelay", _startDelay);
    fields("_spawnTotal", _spawnTotal);
    fields("_spawnInterval", _spawnInterval);
    fields("_spawnedLimit", _spawnedLimit);
    fields("_triggerEvents", _triggerEvents);
    fields("_onSpawnAction", _onSpawnAction);
    fields("_showCountOnHUD", _showCountOnHUD);
    fields("_hudCaptionKey", _hudCaptionKey);
    fields("_onSpawnEnded", _onSpawnEnded);
    fields("_onAllDestroyed", _onAllDestroyed);
    fields("_spawnPositionOverride", _spawnPositionOverride);
    fields("_spawnOnGround", _spawnOnGround);
    fields.Required("objectPool", _objectPool);
}

void HalloweenLiveEventTimedSpawner::SetSpawnLeft(int spawnLeft) {
    _spawnLeft = _totalCount = spawnLeft;
    _spawnTotal.Min = _spawnTotal.Max = static_cast<float>(spawnLeft);
}

void HalloweenLiveEventTimedSpawner::OnStart() {
    level::EventManager::Listen(this, &HalloweenLiveEventTimedSpawner::HandleNotifEvent);
    SetStartCounts();
}

void HalloweenLiveEventTimedSpawner::SetStartCounts() {
    // Truncated; a scene's total too large for a count stops at the largest one rather than wrapping to a negative
    // count, which would end the spawning at its first spawn.
    _spawnLeft = _totalCount = SaturatingCast<int>(_spawnTotal.RandomValue());
}

void HalloweenLiveEventTimedSpawner::OnDestroy() {
    if (const Ref<level::EventManager> bus = level::EventManager::Instance()) bus->NotifEvent.UnsubscribeAll(this);
    CountUpdate().Clear();
}

void HalloweenLiveEventTimedSpawner::HandleNotifEvent(const level::Event& event) {
    if (!Enabled() || !GetSceneObject().ActiveInHierarchy()) return;
    if (level::MatchesAny(_triggerEvents, event)) Enable();
    const level::EventType type = event.eventType;
    if (type == level::EventType::WinMission || type == level::EventType::FailMission ||
        type == level::EventType::KillCamEnded) {
        _running = false;
    }
}

void HalloweenLiveEventTimedSpawner::Enable() {
    _running = true;
    _currentInterval = _startDelay.RandomValue();
    _targetGeneratorPaths = GetComponentsInChildren<level::TargetGenerator>();
    if (_showCountOnHUD) FireCountUpdateEvent(_spawnLeft);
    // Enabled again by a later trigger, the spawner still counts each target once.
    StopCounting();
    // Outside a level (a spawner enabled with no controller up) there is nothing to count.
    if (const Ref<level::LevelController> level = level::LevelController::Instance()) {
        level->TargetEliminated.Subscribe(this, &HalloweenLiveEventTimedSpawner::OnTargetGone);
        level->TargetRemoved.Subscribe(this, &HalloweenLiveEventTimedSpawner::OnTargetGone);
    }
}

void HalloweenLiveEventTimedSpawner::StopCounting() {
    if (const Ref<level::LevelController> level = level::LevelController::Instance()) {
        level->TargetEliminated.UnsubscribeAll(this);
        level->TargetRemoved.UnsubscribeAll(this);
    }
}

void HalloweenLiveEventTimedSpawner::OnUpdate() {
    if (!_running) return;
    if (_currentInterval <= 0) {
        _currentInterval += _spawnInterval.RandomValue();
        Spawn(false, "");
        return;
    }
    _currentInterval -= Time::DeltaTime();
}

void HalloweenLiveEventTimedSpawner::Spawn(bool ignoreLimit, std::string_view poolCode) {
    if (!_running && !SpawnsWhileStopped()) return;
    if (!ignoreLimit && _spawnedCount >= _spawnedLimit) return;
    // A spawn asked before the first trigger collects the spawn points itself, so that it lands at one of them as
    // later spawns do; with none among the children the spawner's own place stands in.
    if (_targetGeneratorPaths.empty()) _targetGeneratorPaths = GetComponentsInChildren<level::TargetGenerator>();
    const Vector3 position =
        level::SpawnPoint(GetTransform(), _spawnPositionOverride,
                          core::RandomUtils::Sample(_targetGeneratorPaths, Random()), _spawnOnGround);
    // The point is drawn before a spawn without a code is refused, so that the level's random draws stay the same.
    if (poolCode.empty() && !DrawsWithoutCode()) return;
    const Ref<SceneObject> object = poolCode.empty() ? _objectPool->GetObject() : _objectPool->GetObject(poolCode);
    // A code that names no entry, or a pool with nothing to give, places nothing and changes no count.
    if (!object) return;
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetRotation(GetTransform().Rotation());
    ++_spawnedCount;
    --_spawnLeft;
    for (world::ActionElement& element : _onSpawnAction.Actions) element.Target = object;
    _onSpawnAction.PerformAction(nullptr);
    ObjectSpawned(*object);
    if (_spawnLeft > 0) return;
    _running = false;
    SpawnEnded();
    _onSpawnEnded.PerformAction(GetSceneObject());
}

void HalloweenLiveEventTimedSpawner::OnTargetGone(SceneObject& /*target*/, int /*targetsLeft*/) {
    --_spawnedCount;
    if (--_totalCount == 0) _onAllDestroyed.PerformAction(GetSceneObject());
    if (_showCountOnHUD) FireCountUpdateEvent(_totalCount);
}

// The hordes

void HordeSpawn::SetupHordes() {
    for (const HordeSpawnConfig& config : _configs) _hostComponent.StartRoutine(SetupHorde(config));
}

Routine HordeSpawn::SetupHorde(HordeSpawnConfig config) {
    co_await Seconds(config.TimeToHappenInSeconds);
    HordeWillSpawn(config);
    const std::pair<int, std::pair<std::string_view, bool>> kinds[] = {
        {config.NormalZombiesAmount, {ZombiePoolCodes::Normal, static_cast<bool>(_normalTemplate)}},
        {config.RunnerZombiesAmount, {ZombiePoolCodes::Runner, static_cast<bool>(_runnerTemplate)}},
        {config.BiggerZombiesAmount, {ZombiePoolCodes::Bigger, static_cast<bool>(_biggerTemplate)}},
    };
    for (const auto& [amount, kind] : kinds) {
        for (int i = 0; i < amount; ++i) {
            _timedSpawner.Spawn(kind.second, kind.first);
            co_await Frames(2);
        }
    }
    HordeSpawned(config);
}

// The spawn hub

KARVEX_COMPONENT(ZombieSpawn);

void ZombieSpawn::Describe(Fields& fields) {
    fields.Required("timedSpawner", _timedSpawner);
    fields("hordeSpawnAudioSource", _hordeSpawnAudioSource);
    fields("normalZombieTemplate", _normalZombieTemplate);
    fields("runnerZombieTemplate", _runnerZombieTemplate);
    fields("biggerZombieTemplate", _biggerZombieTemplate);
}

void ZombieSpawn::OnCreate() {
    _timedSpawner->ObjectSpawned.Subscribe(this, &ZombieSpawn::OnObjectSpawned);
}

void ZombieSpawn::OnDestroy() {
    _timedSpawner->ObjectSpawned.UnsubscribeAll(this);
}

HordeSpawn& ZombieSpawn::GetHordeSpawn() {
    if (!_hordeSpawn) {
        _hordeSpawn = std::make_unique<HordeSpawn>(*this, *_timedSpawner, _normalZombieTemplate, _runnerZombieTemplate,
                                                   _biggerZombieTemplate);
    }
    return *_hordeSpawn;
}

void ZombieSpawn::Setup(const ZombieSpawnConfig& config) {
    HalloweenLiveEventTimedSpawner& spawner = *_timedSpawner;
    spawner.SetSpawnedLimit(config.SpawnedLimit);
    spawner.SetSpawnInterval({config.SpawnInterval, config.SpawnInterval});
    spawner.SetSpawnLeft(config.SpawnLeft);
    auto& entries = spawner.ObjectPool().PoolInfos();
    entries.push_back(
        {config.NormalZombieWeight, std::string(ZombiePoolCodes::Normal), KindPool(_normalZombieTemplate)});
    entries.push_back(
        {config.RunnerZombieWeight, std::string(ZombiePoolCodes::Runner), KindPool(_runnerZombieTemplate)});
    entries.push_back(
        {config.BiggerZombieWeight, std::string(ZombiePoolCodes::Bigger), KindPool(_biggerZombieTemplate)});
    GetHordeSpawn().Setup(config.HordeConfigs);
}

void ZombieSpawn::OnObjectSpawned(SceneObject& spawned) {
    // The templates are scene data: one without the zombie component places an object the match cannot treat as a
    // zombie, and nothing is told of it rather than a missing zombie being handed on.
    if (const Ref<Zombie> zombie = spawned.GetComponent<Zombie>()) NotifyZombieSpawned(*zombie);
}

void ZombieSpawn::PlayHordeSpawnAudio(const Ref<AudioClip>& clip, float volume) {
    // A scene without the warning's source, or a sound set without the clip, plays no warning.
    if (!_hordeSpawnAudioSource || !clip) return;
    _hordeSpawnAudioSource->SetClip(clip);
    _hordeSpawnAudioSource->SetVolume(volume);
    _hordeSpawnAudioSource->Play();
}

}  // namespace karvex::liveevents::halloween
