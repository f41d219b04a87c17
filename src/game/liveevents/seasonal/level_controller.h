#pragma once

#include <memory>

#include "base/ref.h"
#include "engine/routines/routine.h"
#include "game/level/controller/level_controller.h"
#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/menus/menus_screen.h"

namespace karvex::liveevents::halloween {
class HalloweenLiveEventWeightObjectPool;
class PlayerStatus;
}  // namespace karvex::liveevents::halloween

namespace karvex::liveevents::seasonal {

/// Runs a seasonal match on the level runtime, the same way for each mode: builds the match from the server's
/// configuration, wires every enemy that enters play to it and to the scoring, spreads each kill over the next frames
/// (score, then back to the pool), and ends only when the timer runs out (a win) or the player dies (a loss), through
/// the level's own win and fail. There is no pause.
///
/// `Parts` names the mode's match pieces (its enemy, spawn, timer, counters, configuration and finish) and the calls
/// whose names differ; the mode's controller derives from this one and adds its own steps through the hooks. The bodies
/// are in `level_controller_impl.h`, for the mode that instantiates it.
template <class Parts>
class SeasonalLiveEventLevelController : public level::LevelController {
public:
    using Enemy = typename Parts::Enemy;
    using KilledInfo = typename Parts::KilledInfo;
    using Spawn = typename Parts::Spawn;
    using Timer = typename Parts::Timer;
    using TimedSpawner = typename Parts::TimedSpawner;
    using Config = typename Parts::Config;
    using ConfigGetterType = typename Parts::ConfigGetter;
    using ScoreCounter = typename Parts::ScoreCounter;
    using KilledStorage = typename Parts::KilledStorage;
    using ResultCreator = typename Parts::ResultCreator;
    using Finish = typename Parts::Finish;
    using Destroyer = typename Parts::Destroyer;

    static constexpr int PooledObjectsPerKind = 15;

    SeasonalLiveEventLevelController();
    ~SeasonalLiveEventLevelController() override;

    void Describe(Fields& fields) override;

    // The score counter, the player status, the kill records and the spawn carry a `Get` prefix: each would otherwise
    // bear its own type's name and hide that type from the rest of the class. This controller serves both modes, so
    // the kill records' accessor names no kind of opponent: it holds the mode's zombie or enemy kill records.
    ConfigGetterType& ConfigGetter();
    /// Made on first use from the player status.
    ScoreCounter& GetPlayerScoreCounter();
    halloween::PlayerStatus& GetPlayerStatus() { return *_playerStatus; }
    /// Made on first use from the score counter.
    KilledStorage& GetKilledStorage();
    Timer& MatchTimer() { return *_matchTimer; }
    Finish& MatchFinish() { return *_matchFinish; }
    halloween::HalloweenLiveEventWeightObjectPool& ObjectPool();
    /// Whether the configuration could be built; without it nothing spawns and the timer never runs.
    bool IsConfigured() const { return _configured; }

    void OnStartMission() override;
    void OnPause() override {}
    void OnResume() override {}
    /// The match's end has screens of its own over the whole view; its briefing has the side bar, as a mission's does.
    bool UsesSideBar() const override { return false; }

protected:
    void SetUp() override;
    void StartUp() override;
    void TearDown() override;
    void HandleAppPause(bool /*paused*/) override {}
    menus::MenusScreen GetBriefingMenu() const override { return Parts::briefingScreen; }
    void OnKillCamFinished() override;
    Routine ShowFailScreen() override;

    /// The spawn component; each mode's controller offers it under its own kind's name.
    Spawn& GetSpawn() { return *_spawn; }
    /// Configures the enemy with its kind's entry; false when the configuration leaves the kind out.
    bool ConfigureEnemy(Enemy& enemy);
    /// Lets the match score the enemy's kill and the rest of the match hear that it came.
    void WireEnemy(Enemy& enemy);

    // The mode's own steps, each at its place in the shared ones.
    /// Once the finish exists, before the configuration is built.
    virtual void CreateModeParts() {}
    /// Makes the pools' objects once the configuration is applied.
    virtual void WarmPools();
    /// Before the finish starts.
    virtual void PlacePlayer() {}
    /// Once the finish has started.
    virtual void StartModeParts() {}
    /// Once spawning has begun, before the timer runs.
    virtual void OnMatchStarting() {}
    /// Before an enemy that enters play is reset.
    virtual void PrepareEnemy(Enemy& /*enemy*/) {}
    /// Once an enemy that enters play is configured, before it is wired.
    virtual void OnEnemyConfigured(Enemy& /*enemy*/) {}
    /// Raises the mode's own event of an enemy that entered play.
    virtual void RaiseEnemySpawned(Enemy& enemy) = 0;
    /// The first step of a kill; answers whether it took a frame of its own, as a death sound does.
    virtual bool PlayKillSound(Enemy& /*enemy*/) { return false; }
    /// In the tear-down, once the finish has let go, before the kill records do.
    virtual void DisposeModeListeners() {}
    /// Last of the tear-down.
    virtual void TearDownModeParts() {}

    Ref<halloween::PlayerStatus> _playerStatus;
    Ref<Spawn> _spawn;
    Ref<Timer> _matchTimer;
    Ref<SceneObject> _fogObject;
    Ref<SceneObject> _allDecorationsObject;
    Ref<TimedSpawner> _timedSpawner;

    // Named for neither kind, as the class serves both: the zombie's or the enemy's destroyer, kill records and
    // loaders of the mode's match.
    std::unique_ptr<Destroyer> _destroyer;
    std::unique_ptr<ConfigGetterType> _configGetter;
    std::unique_ptr<ScoreCounter> _playerScoreCounter;
    std::unique_ptr<KilledStorage> _killedStorage;
    std::unique_ptr<ResultCreator> _matchResultCreator;
    std::unique_ptr<Finish> _matchFinish;
    typename Parts::EnemyConfigLoader _enemyConfigLoader;
    typename Parts::MatchTimerConfigLoader _matchTimerConfigLoader;
    typename Parts::SpawnConfigLoader _spawnConfigLoader;
    halloween::PlayerStatusConfigLoader _playerStatusConfigLoader;
    bool _configured = false;

private:
    void OnEnemySpawned(Enemy& enemy);
    void OnEnemyKilled(Enemy& enemy, const KilledInfo& info);
    Routine KillRoutine(Ref<Enemy> enemy, KilledInfo info);
};

}  // namespace karvex::liveevents::seasonal
