#pragma once

#include "base/ref.h"
#include "game/level/controller/level_types.h"
#include "game/liveevents/single_player_gameplay_data.h"

namespace karvex::level {

class LevelController;

/// Records every shot and the outcome of one run of a city's mission, for the live events.
class GameplayDataTracker : public Tracked {
public:
    GameplayDataTracker(LevelController& levelController, const campaign::LevelData& level);

    /// When the mission's scene ends, however the run went.
    void Publish() const { _collector.Publish(); }

private:
    void Finish(bool victory);
    void OnLevelQuitOrRetry();
    void RegisterShot(const std::string& weaponId, const std::vector<shooting::HitInfo>& hits);

    LevelController& _levelController;
    liveevents::SinglePlayerGameplayDataCollector _collector;
};

}  // namespace karvex::level
