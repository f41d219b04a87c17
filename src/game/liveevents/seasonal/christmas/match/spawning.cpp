/*
 * Turns the configured gangs of a match into enemies on the field. The set-up registers one pool
 * per gunman kind and hands the gangs to the scheduler; at mission start each gang waits out its
 * own time, then asks the timed spawner for its enemies by pool code. Every object the spawner
 * places comes back through its signal and is passed on as an enemy. The level's win or fail stops
 * the spawner.
 */
#include "game/liveevents/seasonal/christmas/match/spawning.h"

#include "engine/routines/waits.h"
#include "engine/scene/global.h"
#include "game/level/controller/level_controller.h"
#include "game/liveevents/seasonal/christmas/match/enemy.h"

namespace karvex::liveevents::christmas {

KARVEX_COMPONENT(ChristmasLiveEventWeightObjectPool);

std::shared_ptr<ChristmasLiveEventObjectPool> ChristmasLiveEventObjectPool::Of(Ref<SceneObject> templateObject) {
    auto pool = std::make_shared<ChristmasLiveEventObjectPool>();
    pool->SetTemplate(std::move(templateObject));
    return pool;
}
KARVEX_COMPONENT(ChristmasLiveEventTimedSpawner);

namespace {
Global<Signal<const std::string&, const std::string&>> countUpdate;
}

Signal<const std::string&, const std::string&>& ChristmasLiveEventTimedSpawner::OnCountUpdate() {
    return *countUpdate;
}

void ChristmasLiveEventTimedSpawner::OnStart() {
    HalloweenLiveEventTimedSpawner::OnStart();
    // The Christmas level controller's win and fail are those of the level controller it is.
    if (const Ref<level::LevelController> level = level::LevelController::Instance()) {
        level->OnWin.Subscribe(this, &ChristmasLiveEventTimedSpawner::Stop);
        level->OnFail.Subscribe(this, [this](const std::string&) { Stop(); });
    }
}

void ChristmasLiveEventTimedSpawner::SetStartCounts() {
    SetSpawnLeft(halloween::ZombieSpawnConfig::UnlimitedSpawns);
}

void ChristmasLiveEventTimedSpawner::OnDestroy() {
    HalloweenLiveEventTimedSpawner::OnDestroy();
    // The level may already be gone when the spawner is destroyed. Removal by owner also takes off
    // the fail listener, a lambda that could not be named here.
    if (const Ref<level::LevelController> level = level::LevelController::Instance()) {
        level->OnWin.UnsubscribeAll(this);
        level->OnFail.UnsubscribeAll(this);
    }
}

void GangSpawn::SetupGangs() {
    // One routine per gang, so the waits run side by side: gangs set for 10 and 12 seconds start
    // two seconds apart, and their enemies may interleave.
    for (const EnemySpawnConfig& config : _configs) _hostComponent.StartRoutine(SetupGang(config));
}

// The configuration is taken by value because the routine outlives the loop that starts it and
// reads it again after each wait.
Routine GangSpawn::SetupGang(EnemySpawnConfig config) {
    co_await Seconds(static_cast<float>(config.TimeToHappenInSeconds));
    GangWillSpawn(config);
    const std::pair<int, std::pair<std::string_view, bool>> kinds[] = {
        {config.PistolEnemiesAmount, {EnemyPoolCode::Pistol, static_cast<bool>(_pistolTemplate)}},
        {config.RifleEnemiesAmount, {EnemyPoolCode::Rifle, static_cast<bool>(_rifleTemplate)}},
        {config.RocketEnemiesAmount, {EnemyPoolCode::Rocket, static_cast<bool>(_rocketTemplate)}},
    };
    // Pistols come first, then rifles, then rockets, and an amount of 0 skips its kind. The wait
    // follows the last enemy too: 3 pistols and 2 rifles make five waits, ten frames, before the
    // gang is announced complete.
    for (const auto& [amount, kind] : kinds) {
        for (int i = 0; i < amount; ++i) {
            _timedSpawner.Spawn(kind.second, kind.first);
            co_await Frames(2);
        }
    }
    GangSpawned(config);
}

KARVEX_COMPONENT(EnemySpawn);

void EnemySpawn::Describe(Fields& fields) {
    fields.Required("timedSpawner", _timedSpawner);
    fields("pistolEnemyTemplate", _pistolEnemyTemplate);
    fields("rifleEnemyTemplate", _rifleEnemyTemplate);
    fields("rocketEnemyTemplate", _rocketEnemyTemplate);
    fields("jeepTemplate", _jeepTemplate);
}

void EnemySpawn::OnCreate() {
    _timedSpawner->ObjectSpawned.Subscribe(this, &EnemySpawn::OnObjectSpawned);
}

void EnemySpawn::OnDestroy() {
    _timedSpawner->ObjectSpawned.UnsubscribeAll(this);
}

// Listeners may ask for the scheduler before the set-up does; they stay attached, as the set-up
// replaces only its list of gangs.
GangSpawn& EnemySpawn::GetGangSpawn() {
    if (!_gangSpawn) {
        _gangSpawn = std::make_unique<GangSpawn>(*this, *_timedSpawner, _pistolEnemyTemplate, _rifleEnemyTemplate,
                                                 _rocketEnemyTemplate);
    }
    return *_gangSpawn;
}

// Entries are appended, so this runs once per match, and before the pools are filled.
void EnemySpawn::Setup(const EnemySpawnsConfig& config) {
    auto& entries = _timedSpawner->ObjectPool().PoolInfos();
    entries.push_back({0, std::string(EnemyPoolCode::Pistol), ChristmasLiveEventObjectPool::Of(PistolEnemyTemplate())});
    entries.push_back({0, std::string(EnemyPoolCode::Rifle), ChristmasLiveEventObjectPool::Of(RifleEnemyTemplate())});
    entries.push_back({0, std::string(EnemyPoolCode::Rocket), ChristmasLiveEventObjectPool::Of(RocketEnemyTemplate())});
    std::vector<EnemySpawnConfig> gangs = config.HordeConfigs;
    gangs.insert(gangs.end(), config.InterstiscialEnemiesConfig.begin(), config.InterstiscialEnemiesConfig.end());
    GetGangSpawn().Setup(std::move(gangs));
}

void EnemySpawn::OnObjectSpawned(SceneObject& spawned) {
    // The templates are scene data: one without the enemy component places an object the match cannot treat as an
    // enemy, and nothing is told of it rather than a missing enemy being handed on.
    if (const Ref<Enemy> enemy = spawned.GetComponent<Enemy>()) NotifyEnemySpawned(*enemy);
}

}  // namespace karvex::liveevents::christmas
