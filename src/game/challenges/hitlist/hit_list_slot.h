#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/routines/routine_handle.h"
#include "game/bundles/remote/asset_bundle_asset_helper.h"
#include "game/challenges/hitlist/hit_list_entries.h"
#include "game/home/slots/base_slot_controller.h"
#include "game/home/slots/slot_table.h"

namespace karvex {
class Button;
class Slider;
}  // namespace karvex
namespace karvex::achievements {
class BattlePassData;
}
namespace karvex::ui {
class CountdownTimerView;
class IViewController;
}  // namespace karvex::ui

namespace karvex::challenges::hitlist {

/// The hit list's home card as it ships: a loader of the real card, which comes from its own bundle.
class HitListSlotLoaderView : public home::BaseSlotView {
public:
    void Describe(Fields& fields) override;

    bool IsDownloadCompleted() const { return _isDownloadCompleted; }

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    Routine DownloadRoutine();

    bundles::AssetBundleAssetHelper _hitListHomeScreenSlotViewHelper;
    Ref<SceneObject> _offlineParent;
    Ref<SceneObject> _loadingParent;
    RoutineHandle _downloadRoutine;
    bool _isDownloadCompleted = false;
    bool _started = false;
};

/// The real card: the daily and weekly missions with their progress and time left, the battle pass with its
/// progress and time left, a pip while a reward waits, and a button to the hit list's window.
class HitListHomeScreenSlotView : public Component {
public:
    void Describe(Fields& fields) override;

    void OpenHitList();
    void OnHitListUpdate(const HitListResponse* hitListResponse);
    void UpdateHitListMissionVisual(const HitListResponse* hitListResponse);
    void SetupHitListTimers();
    void UpdateNotificationPip();
    void SetVisualOnline();
    void SetVisualOffline();

    const HomeScreenMissionListing& DailyMissions() const { return _dailyMissionsListing; }
    const HomeScreenMissionListing& WeeklyMissions() const { return _weeklyMissionsListing; }

private:
    void OnStart() override;
    void OnDestroy() override;
    Routine InitializeCardWhenAllServicesAreReadyRoutine();

    Ref<SceneObject> _contentParent;
    Ref<SceneObject> _loadingParent;
    Ref<SceneObject> _offlineParent;
    Ref<Button> _openHitListButton;
    Ref<ui::CountdownTimerView> _dailyTimer;
    Ref<ui::CountdownTimerView> _weeklyTimer;
    Ref<ui::CountdownTimerView> _battlePassTimer;
    Ref<Transform> _dailyMissionsParent;
    Ref<Transform> _weeklyMissionsParent;
    Ref<HitListHomeScreenMissionEntryView> _missionTemplate;
    Ref<SceneObject> _battlePassContainer;
    Ref<Slider> _battlePassProgressSlider;
    Ref<SceneObject> _notificationPip;

    HomeScreenMissionListing _dailyMissionsListing;
    HomeScreenMissionListing _weeklyMissionsListing;
    std::shared_ptr<achievements::BattlePassData> _lastReceivedBattlePass;
    /// The last hit list received, none before the first or after an empty answer.
    std::optional<HitListResponse> _lastReceivedHitLit;
    RoutineHandle _initializationRoutine;
    std::unique_ptr<ui::IViewController> _battlePassTimerViewController;
    std::unique_ptr<ui::IViewController> _dailyTimerViewController;
    std::unique_ptr<ui::IViewController> _weeklyTimerViewController;
};

/// "hit-list-slot": creates the loader and leaves the rest to the cards.
class HitListSlotController : public home::BaseSlotController<HitListSlotLoaderView> {
public:
    HitListSlotController(const std::string& slotID, const home::SlotInputs& inputs);

    void Present() override;
    void Dismiss() override;
    core::IRoutineHelper& RoutineHelper() const override { return *_routineHelper; }
    /// The live events' fetcher; the card starts no data check of its own, so it only serves the card's status.
    std::vector<app::IDataFetchStatusReport*> DataFetchers() const override;

private:
    core::IRoutineHelper* _routineHelper;
    std::vector<app::IDataFetchStatusReport*> _dataFetchers;
};

}  // namespace karvex::challenges::hitlist
