#pragma once

#include <memory>
#include <optional>

#include "base/ref.h"
#include "game/level/controller/level_types.h"
#include "game/liveevents/single_player_gameplay_data.h"

namespace karvex::level {

class LevelController;

/// What a level controller holds of the live events' record of its run, until its scene ends.
class ISinglePlayerGameplayDataTracker {
public:
    virtual ~ISinglePlayerGameplayDataTracker() = default;
    virtual void Dispose() = 0;
};

class NullSinglePlayerGameplayDataTracker final : public ISinglePlayerGameplayDataTracker {
public:
    void Dispose() override {}
};

/// Records every shot and the outcome of one run of a city's mission, and publishes the record when the scene ends,
/// however the run went. Other levels record nothing.
class LevelControllerSinglePlayerGameplayDataTracker final : public ISinglePlayerGameplayDataTracker, public Tracked {
public:
    explicit LevelControllerSinglePlayerGameplayDataTracker(LevelController& levelController);
    void Dispose() override;

private:
    void OnWin() { Finish(true); }
    /// The reason of the failure makes no difference to the record.
    void OnFail(const std::string& /*obj*/) { Finish(false); }
    void Finish(bool victory);
    void OnLevelQuitOrRetry();
    void RegisterShotOnGameplayDataCollector(const std::string& weaponId, const std::vector<shooting::HitInfo>& hits);

    LevelController& _levelController;
    std::optional<liveevents::SinglePlayerGameplayDataCollector> _singlePlayerGameplayDataCollector;
    bool _isGameModeValid = false;
};

/// Only while a running live event scores the single-player missions.
class LevelControllerSinglePlayerGameplayDataTrackerFactory {
public:
    static std::unique_ptr<ISinglePlayerGameplayDataTracker> Get(LevelController& levelController);
};

}  // namespace karvex::level
