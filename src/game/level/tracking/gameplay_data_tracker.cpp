#include "game/level/tracking/gameplay_data_tracker.h"

#include "game/campaign/model/region_data.h"
#include "game/level/controller/level_controller.h"
#include "game/shooting/impacts/hitable.h"
#include "game/shooting/weapon/weapon.h"
#include "game/world/people/person.h"

namespace karvex::level {

GameplayDataTracker::GameplayDataTracker(LevelController& levelController, const campaign::LevelData& level)
    : _levelController(levelController),
      _collector(level.Region()->Number(), EnumName(level.LevelType()), level.Number()) {
    levelController.OnWin.Subscribe(this, [this] { Finish(true); });
    levelController.OnFail.Subscribe(this, [this] { Finish(false); });
    levelController.OnLevelQuit.Subscribe(this, &GameplayDataTracker::OnLevelQuitOrRetry);
    levelController.OnLevelRetry.Subscribe(this, &GameplayDataTracker::OnLevelQuitOrRetry);
    levelController.PlayerShot.Subscribe(this, &GameplayDataTracker::RegisterShot);
}

void GameplayDataTracker::Finish(bool victory) {
    _collector.RegisterTargetsKilled(_levelController.TargetsKilled());
    _collector.FinishLevel(victory);
}

void GameplayDataTracker::OnLevelQuitOrRetry() {
    if (_levelController.State() == LevelState::Ended) return;
    _collector.RegisterTargetsKilled(_levelController.TargetsKilled());
    _collector.ExitLevelWithoutFinishing();
}

void GameplayDataTracker::RegisterShot(const std::string& weaponId, const std::vector<shooting::HitInfo>& hits) {
    liveevents::SinglePlayerGameplayData::Shot shot{.weaponId = weaponId};
    for (const shooting::HitInfo& hit : hits) {
        shot.hits.push_back({.isTarget = hit.person && hit.person->IsTarget(),
                             .isHeadshot = hit.IsHeadShot(),
                             .isKillShot = hit.killed,
                             .isScenery = hit.hitType != shooting::HitType::Flesh,
                             .isDestructable = hit.hitable && !hit.hitable->Indestructable(),
                             .isDestroyed = hit.hitable && hit.hitable->Destroyed()});
    }
    _collector.AddShot(std::move(shot));
}

}  // namespace karvex::level
