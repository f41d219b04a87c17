/*
 * Puts the hit list on the home screen in two stages. The slot's controller creates a loader,
 * whose routine fetches the real card from a bundle and shows an offline state when nothing comes.
 * The card then waits, on the application's routine helper, for the hit list service and the
 * battle pass service, and afterwards repaints itself on each update that the service raises. The
 * first fill and the later updates end in the same steps, missions, pip and timers, which read the
 * last received list, so that copy has to be stored before they run.
 */
#include "game/challenges/hitlist/hit_list_slot.h"

#include "base/log.h"
#include "engine/routines/waits.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/slider.h"
#include "framework/core/services/service_locator.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/ui/views/time_displays.h"
#include "game/achievements/battlepass/battle_pass_service.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/challenges/hit_list_service.h"
#include "game/challenges/hitlist/hit_list_constants.h"
#include "game/challenges/hitlist/hit_list_window.h"
#include "game/liveevents/service/live_events_service.h"

namespace karvex::challenges::hitlist {

KARVEX_COMPONENT(HitListSlotLoaderView);
KARVEX_COMPONENT(HitListHomeScreenSlotView);

// The loader.

void HitListSlotLoaderView::Describe(Fields& fields) {
    BaseSlotView::Describe(fields);
    fields("HitListHomeScreenSlotViewHelper", _hitListHomeScreenSlotViewHelper);
    fields.Required("OfflineParent", _offlineParent);
    fields.Required("LoadingParent", _loadingParent);
}

// The loading state goes up before the routine starts, because DownloadRoutine only takes it down.
// Setting _started tells later calls of OnEnable that the first download has been begun here and
// that a restart is now theirs to make.
void HitListSlotLoaderView::OnStart() {
    _started = true;
    _loadingParent->SetActive(true);
    if (!_downloadRoutine) _downloadRoutine = StartRoutine(DownloadRoutine());
}

void HitListSlotLoaderView::OnEnable() {
    BaseSlotView::OnEnable();
    // The engine enables a component before its first start, which starts the first download itself.
    if (_started && !_isDownloadCompleted && !_downloadRoutine) _downloadRoutine = StartRoutine(DownloadRoutine());
}

// Ends a download still under way when the card is hidden. _isDownloadCompleted is then still
// false, which lets OnEnable begin again; once a download has completed, the flag keeps a card
// that is hidden and shown from loading twice.
void HitListSlotLoaderView::OnDisable() {
    _downloadRoutine.Stop();
}

void HitListSlotLoaderView::OnDestroy() {
    _hitListHomeScreenSlotViewHelper.Release();
    _downloadRoutine.Stop();
}

Routine HitListSlotLoaderView::DownloadRoutine() {
    const Ref<SceneObject> result = co_await _hitListHomeScreenSlotViewHelper.Load();
    // The loading state goes for either outcome, and only a loaded asset sets the completed flag
    // below.
    _loadingParent->SetActive(false);
    if (!result) {
        _offlineParent->SetActive(true);
        Log::Error("[HitListSlotLoaderView:Start] Unable to download or load bundle asset.");
        co_return;
    }
    _isDownloadCompleted = true;
}

// The real card.

void HitListHomeScreenSlotView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("ContentParent", _contentParent);
    fields.Required("LoadingParent", _loadingParent);
    fields.Required("OfflineParent", _offlineParent);
    fields.Required("OpenHitListButton", _openHitListButton);
    fields.Required("DailyTimer", _dailyTimer);
    fields.Required("WeeklyTimer", _weeklyTimer);
    fields.Required("BattlePassTimer", _battlePassTimer);
    fields.Required("DailyMissionsListing", _dailyMissionsParent);
    fields.Required("WeeklyMissionsListing", _weeklyMissionsParent);
    fields.Required("MissionTemplate", _missionTemplate);
    fields.Required("BattlePassContainer", _battlePassContainer);
    fields.Required("BattlePassProgressSlider", _battlePassProgressSlider);
    fields.Required("notificationPip", _notificationPip);
}

void HitListHomeScreenSlotView::OnStart() {
    // Both listings build from the same template under parents of their own. They are set up
    // before the routine below starts, since that routine subscribes to updates and an update
    // calls GenerateList on both.
    _dailyMissionsListing.Template = _missionTemplate;
    _dailyMissionsListing.Parent = _dailyMissionsParent;
    _weeklyMissionsListing.Template = _missionTemplate;
    _weeklyMissionsListing.Parent = _weeklyMissionsParent;
    // Do-nothing controllers hold the place until an end time is known. SetupHitListTimers tells
    // them from a real countdown by their type.
    _battlePassTimerViewController = std::make_unique<ui::DummyViewController>();
    _dailyTimerViewController = std::make_unique<ui::DummyViewController>();
    _weeklyTimerViewController = std::make_unique<ui::DummyViewController>();
    _openHitListButton->Clicked.Subscribe(this, &HitListHomeScreenSlotView::OpenHitList);
    _contentParent->SetActive(false);
    _loadingParent->SetActive(true);
    // The pass waits for its service, so that the block authored on the card is never shown as the player's.
    _battlePassContainer->SetActive(false);
    // A card started as the application ends has no services to wait for.
    if (app::App::IsValid())
        _initializationRoutine = app::App::RoutineHelper().StartRoutine(InitializeCardWhenAllServicesAreReadyRoutine());
}

// Takes the card from loading to its first full state in two waits, for the hit list service and
// then for the battle pass, looking once a second. The subscription comes before the waits, so a
// list that arrives early is painted at once by OnHitListUpdate; the routine later paints the
// service's current list over it.
Routine HitListHomeScreenSlotView::InitializeCardWhenAllServicesAreReadyRoutine() {
    // The routine runs on the application's helper, which outlives the card and may outlive the service.
    const Ref<HitListHomeScreenSlotView> self = this;
    const Ref<IHitListService> service = core::ServiceLocator::GetService<IHitListService>();
    if (!service) {
        SetVisualOffline();
        co_return;
    }
    service->OnHitListUpdate.Subscribe(this, &HitListHomeScreenSlotView::OnHitListUpdate);
    while (self && service && !service->IsReady()) co_await Seconds(1);
    // A wait also ends when the card or the service has gone, so both are tested again before a
    // member is touched.
    if (!self || !service) co_return;
    achievements::BattlePassService& battlePass = app::App::ServicesProvider().GetBattlePassService();
    while (self && !battlePass.IsInitialized()) co_await Seconds(1);
    if (!self) co_return;
    // The block needs the feature switched on and a current pass; with either missing it stays
    // hidden and its timer keeps the do-nothing controller.
    const bool showPass = battlePass.IsEnabled() && battlePass.CurrentBattlePass();
    _battlePassContainer->SetActive(showPass);
    if (showPass) {
        // The pass is taken here once. Later hit list updates read this pointer for the pip and
        // leave the slider and the pass timer alone.
        _lastReceivedBattlePass = battlePass.CurrentBattlePass();
        _battlePassProgressSlider->SetValue(_lastReceivedBattlePass->Progress());
        _battlePassTimerViewController = std::make_unique<ui::CountdownTimerViewController>(
            _battlePassTimer, _lastReceivedBattlePass->EndDate, &HitListConstants::FormatDateLocalizedNoSecondsToUpper);
        _battlePassTimerViewController->Present();
    }
    SetVisualOnline();
    // A ready service may still hold no list. The stored copy is then empty, and the mission and
    // timer steps below return without touching anything.
    if (const HitListResponse* list = service->HitList()) {
        _lastReceivedHitLit = *list;
    } else {
        _lastReceivedHitLit.reset();
    }
    UpdateHitListMissionVisual(_lastReceivedHitLit ? &*_lastReceivedHitLit : nullptr);
    UpdateNotificationPip();
    SetupHitListTimers();
    // Clearing the handle marks the routine as finished, so that OnDestroy has nothing to stop.
    _initializationRoutine = {};
}

// An empty answer forgets the list and shows the offline state; the next real answer brings the
// content back. The answer is copied before the other steps because the pip and the timers read
// the stored copy, not the argument.
void HitListHomeScreenSlotView::OnHitListUpdate(const HitListResponse* hitListResponse) {
    if (!hitListResponse) {
        _lastReceivedHitLit.reset();
        SetVisualOffline();
        return;
    }
    _lastReceivedHitLit = *hitListResponse;
    SetVisualOnline();
    UpdateHitListMissionVisual(&*_lastReceivedHitLit);
    UpdateNotificationPip();
    SetupHitListTimers();
}

void HitListHomeScreenSlotView::UpdateHitListMissionVisual(const HitListResponse* hitListResponse) {
    if (!hitListResponse) return;
    _dailyMissionsListing.GenerateList(hitListResponse->DailyChallenges());
    _weeklyMissionsListing.GenerateList(hitListResponse->WeeklyChallenges());
}

void HitListHomeScreenSlotView::SetupHitListTimers() {
    // An answer without lists, or without one of the two, has no end to count down to for what it lacks.
    if (!_lastReceivedHitLit || !_lastReceivedHitLit->hitList) return;
    const auto setup = [](std::unique_ptr<ui::IViewController>& controller, const Ref<ui::CountdownTimerView>& view,
                          DateTime finish) {
        // The first end time replaces the do-nothing controller with a countdown and presents it.
        // A later one finds that countdown and only moves its finish, so repeated updates do not
        // stack controllers on one view.
        if (auto* countdown = dynamic_cast<ui::CountdownTimerViewController*>(controller.get())) {
            countdown->SetFinishTime(finish);
            return;
        }
        controller = std::make_unique<ui::CountdownTimerViewController>(
            view, finish, &HitListConstants::FormatDateLocalizedNoSecondsToUpper);
        controller->Present();
    };
    if (const auto& daily = _lastReceivedHitLit->hitList->daily)
        setup(_dailyTimerViewController, _dailyTimer, daily->expire_at);
    if (const auto& weekly = _lastReceivedHitLit->hitList->weekly)
        setup(_weeklyTimerViewController, _weeklyTimer, weekly->expire_at);
}

void HitListHomeScreenSlotView::UpdateNotificationPip() {
    // One pip serves both sources: a pass with nothing to collect and a list with one reward
    // waiting still light it. A source not yet received counts as having none.
    const bool pass = _lastReceivedBattlePass && _lastReceivedBattlePass->HasPendingRewards();
    const bool list = _lastReceivedHitLit && _lastReceivedHitLit->HasPendingRewards();
    _notificationPip->SetActive(pass || list);
}

// Sets all three parents, as SetVisualOffline does, because the card may come here from loading,
// offline or online; after either call exactly one of them is active.
void HitListHomeScreenSlotView::SetVisualOnline() {
    _contentParent->SetActive(true);
    _offlineParent->SetActive(false);
    _loadingParent->SetActive(false);
}

void HitListHomeScreenSlotView::SetVisualOffline() {
    _offlineParent->SetActive(true);
    _contentParent->SetActive(false);
    _loadingParent->SetActive(false);
}

void HitListHomeScreenSlotView::OpenHitList() {
    HitListViewController::OpenWindow();
}

void HitListHomeScreenSlotView::OnDestroy() {
    // A card destroyed with the application finds the service gone.
    if (const Ref<IHitListService> service = core::ServiceLocator::IsServiceReady<IHitListService>()
                                                 ? core::ServiceLocator::GetService<IHitListService>()
                                                 : nullptr)
        service->OnHitListUpdate.UnsubscribeAll(this);
    _openHitListButton->Clicked.UnsubscribeAll(this);
    // The routine runs on the application's helper rather than on the card, so it is stopped
    // through that same helper, and only while there is an App to ask.
    if (_initializationRoutine && app::App::IsValid()) app::App::RoutineHelper().StopRoutine(_initializationRoutine);
    // A card destroyed before its first start made none of them.
    for (auto* controller :
         {&_battlePassTimerViewController, &_dailyTimerViewController, &_weeklyTimerViewController}) {
        if (*controller) (*controller)->Dismiss();
    }
}

// The controller.

HitListSlotController::HitListSlotController(const std::string& slotID, const home::SlotInputs& inputs)
    : BaseSlotController(inputs.presenter, inputs.analytics, "hitlist"),
      _routineHelper(inputs.routines),
      _dataFetchers{&app::App::ServicesProvider().GetLiveEventsService().GetLiveEventsDataFetcher()} {
    _slotID = slotID;
    SetUnlocked(false);
}

std::vector<app::IDataFetchStatusReport*> HitListSlotController::DataFetchers() const {
    return _dataFetchers;
}

void HitListSlotController::Present() {
    CreateView();
}

void HitListSlotController::Dismiss() {
    if (const Ref<HitListSlotLoaderView> view = GetView()) view->Dismiss();
    BaseSlotController::Dismiss();
}

}  // namespace karvex::challenges::hitlist
