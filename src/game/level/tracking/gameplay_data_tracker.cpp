/*
 * Chooses and runs the recorder that feeds one single-player run to the live events. The factory
 * hands out either a recording tracker or one that does nothing, so the controller can dispose of
 * both alike. The recording tracker attaches itself to the controller's events when it is built:
 * shots go into the collector as they happen, and a win, loss, quit or retry adds the kill count
 * and the outcome. Only Dispose publishes the record, so it has to be called before the tracker is
 * destroyed.
 */
#include "game/level/tracking/gameplay_data_tracker.h"

#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/model/region_data.h"
#include "game/level/controller/level_controller.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/shooting/impacts/hitable.h"
#include "game/shooting/weapon/weapon.h"
#include "game/world/people/person.h"

namespace karvex::level {

std::unique_ptr<ISinglePlayerGameplayDataTracker> LevelControllerSinglePlayerGameplayDataTrackerFactory::Get(
    LevelController& levelController) {
    // The tracker is wanted when the configuration tracks missions and some listed event scores them. A level run
    // without the application (a scene opened on its own) has no live-events service to ask.
    const liveevents::LiveEventsConfig& config = liveevents::LiveEventsConfig::Get();
    if (config.IsFeatureUnlocked() && config.isSinglePlayerGameplayDataTrackerEnabled && App::IsValid()) {
        const liveevents::LiveEvents* events = App::ServicesProvider().GetLiveEventsService().LiveEvents();
        // A null events object counts as no scoring event, and control falls through to the null
        // tracker.
        if (events && events->AnyEventUsesSinglePlayerData())
            return std::make_unique<LevelControllerSinglePlayerGameplayDataTracker>(levelController);
    }
    return std::make_unique<NullSinglePlayerGameplayDataTracker>();
}

LevelControllerSinglePlayerGameplayDataTracker::LevelControllerSinglePlayerGameplayDataTracker(
    LevelController& levelController)
    : _levelController(levelController) {
    // Away from a running game there is no current level, and so nothing to track.
    const Ref<campaign::LevelData> level = LevelController::Data();
    // Returning here leaves the collector empty and subscribes nothing. The handlers dereference
    // the collector without a check, which holds only because they are attached after it has been
    // made below.
    if (!level || !(level->IsDaily() || level->IsRepetition() || level->IsProgressLevel())) return;
    _isGameModeValid = true;
    _singlePlayerGameplayDataCollector.emplace(level->Region()->Number(), EnumName(level->LevelType()),
                                               level->Number());
    levelController.OnFail.Subscribe(this, &LevelControllerSinglePlayerGameplayDataTracker::OnFail);
    levelController.OnWin.Subscribe(this, &LevelControllerSinglePlayerGameplayDataTracker::OnWin);
    levelController.OnLevelQuit.Subscribe(this, &LevelControllerSinglePlayerGameplayDataTracker::OnLevelQuitOrRetry);
    levelController.OnLevelRetry.Subscribe(this, &LevelControllerSinglePlayerGameplayDataTracker::OnLevelQuitOrRetry);
    levelController.PlayerShot.Subscribe(
        this, &LevelControllerSinglePlayerGameplayDataTracker::RegisterShotOnGameplayDataCollector);
}

void LevelControllerSinglePlayerGameplayDataTracker::Dispose() {
    // An untracked level has no handlers to remove and no collector to publish.
    if (!_isGameModeValid) return;
    _levelController.OnFail.Unsubscribe(this, &LevelControllerSinglePlayerGameplayDataTracker::OnFail);
    _levelController.OnWin.Unsubscribe(this, &LevelControllerSinglePlayerGameplayDataTracker::OnWin);
    _levelController.OnLevelQuit.Unsubscribe(this, &LevelControllerSinglePlayerGameplayDataTracker::OnLevelQuitOrRetry);
    _levelController.OnLevelRetry.Unsubscribe(this,
                                              &LevelControllerSinglePlayerGameplayDataTracker::OnLevelQuitOrRetry);
    _levelController.PlayerShot.Unsubscribe(
        this, &LevelControllerSinglePlayerGameplayDataTracker::RegisterShotOnGameplayDataCollector);
    // Comes after the handlers are detached, so no later event can add to a record that is already
    // published.
    _singlePlayerGameplayDataCollector->Publish();
}

void LevelControllerSinglePlayerGameplayDataTracker::Finish(bool victory) {
    _singlePlayerGameplayDataCollector->RegisterTargetsKilled(_levelController.TargetsKilled());
    _singlePlayerGameplayDataCollector->FinishLevel(victory);
}

void LevelControllerSinglePlayerGameplayDataTracker::OnLevelQuitOrRetry() {
    // Leaving an ended level comes after OnWin or OnFail has recorded it. Going on would register
    // the kills a second time and mark a finished run as left.
    if (_levelController.State() == LevelController::LevelState::Ended) return;
    _singlePlayerGameplayDataCollector->RegisterTargetsKilled(_levelController.TargetsKilled());
    _singlePlayerGameplayDataCollector->ExitLevelWithoutFinishing();
}

void LevelControllerSinglePlayerGameplayDataTracker::RegisterShotOnGameplayDataCollector(
    const std::string& weaponId, const std::vector<shooting::HitInfo>& hits) {
    liveevents::SinglePlayerGameplayData::Shot shot;
    for (const shooting::HitInfo& hit : hits) {
        // The person and the hitable may each be null, and the flags that need them are then
        // false. A killing headshot on a target, of type Flesh and with no hitable, sets isTarget,
        // isHeadshot and isKillShot and leaves the other three false.
        shot.hits.push_back({.isTarget = hit.person && hit.person->IsTarget(),
                             .isHeadshot = hit.IsHeadShot(),
                             .isKillShot = hit.killed,
                             .isScenery = hit.hitType != shooting::FakeBullet::HitType::Flesh,
                             .isDestructable = hit.hitable && !hit.hitable->Indestructable(),
                             .isDestroyed = hit.hitable && hit.hitable->Destroyed()});
    }
    shot.weaponId = weaponId;
    // A shot with an empty hit list is still added, with its weapon and no hits.
    _singlePlayerGameplayDataCollector->AddShot(std::move(shot));
}

}  // namespace karvex::level
