#include "game/pvp/hub/screens/pvp_hub_composer.h"

#include "engine/tween/ease.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/text/widget_utils.h"
#include "framework/ui/toasts/toast_service.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/routine_runner.h"
#include "game/app/services/service_provider.h"
#include "game/app/sleep_timeout_controller.h"
#include "game/campaign/model/level_data.h"
#include "game/home/booth/dezive_model.h"
#include "game/leaderboards/rankings/player_ranking_handler.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/pvp/analytics/pvp_revamp_analytics.h"
#include "game/pvp/arenachallenge/arena_challenge_presenters.h"
#include "game/pvp/arenachallenge/arena_challenge_state_provider.h"
#include "game/pvp/arenachallenge/arena_challenge_tab.h"
#include "game/pvp/arenachallenge/weeklycompetition/weekly_competition_tab.h"
#include "game/pvp/hub/data/hub_fetchers.h"
#include "game/pvp/hub/data/player_loadout_providers.h"
#include "game/pvp/hub/data/pvp_config_service.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/data/pvp_match_status_controller.h"
#include "game/pvp/hub/onboarding/pvp_menu_onboarding.h"
#include "game/pvp/hub/screens/pvp_arena_screen.h"
#include "game/pvp/hub/screens/pvp_bottom_bar.h"
#include "game/pvp/hub/screens/pvp_view_factory.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/pvp/leagues/data/league_providers.h"
#include "game/pvp/leagues/gears/gears_tab.h"
#include "game/pvp/leagues/ui/arena_status_tab.h"
#include "game/pvp/leagues/ui/league_rewards.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/rewards/weekly_competition_prize.h"
#include "game/store/items/time_rechargeable_item_data.h"

namespace karvex::pvp {

using localization::Localization;

namespace {

constexpr float BottomBarSlideSeconds = 0.3F;

}  // namespace

PvpHubPresenter::PvpHubPresenter(PvpViewFactory& pvpViewFactory)
    : _hubView(&pvpViewFactory.GetPvpHubView()), _bottomButtonsBar(&pvpViewFactory.GetBottomButtonsBar()) {}

// The bar slides by its shift, a displacement that the hub's layout leaves alone, rather than by its anchored position,
// which that layout sets.
void PvpHubPresenter::PresentHub() {
    if (_bottomButtonsBar) {
        // A slide of the last opening still under way would carry the bar back into sight.
        _slide.Kill();
        _bottomButtonsBar->SetShift({0, -_bottomButtonsBar->Height()});
    }
    // The screen's base presentation has shown the view already; showing it again would replay its opening.
    if (_hubView && !_hubView->IsShowing()) _hubView->Show();
}

void PvpHubPresenter::PresentBottomButtonsBar() {
    if (!_bottomButtonsBar) return;
    RectTransform* bar = _bottomButtonsBar.Get();
    _slide.Kill();
    _slide = tween::To(
                 bar, [bar] { return bar->Shift(); }, [bar](Vector2 shift) { bar->SetShift(shift); }, Vector2{0, 0},
                 BottomBarSlideSeconds)
                 .SetEase(Ease::Linear);
}

void PvpHubPresenter::DismissHub() {
    _slide.Kill();
    // At once: the screen is leaving, or rebuilding the hub in place, and a closing played over that would show.
    if (_hubView && _hubView->IsShowing()) _hubView->Dismiss(true);
}

PvpHubComposer::PvpHubComposer(const CompositionInfo& info) : _compositionInfo(info) {
    Build(_compositionInfo);
}

PvpHubComposer::~PvpHubComposer() {
    OnDisposeFeature();
}

void PvpHubComposer::Build(const CompositionInfo& info) {
    _disposed = false;
    _isReady = false;
    _pvpInfoService = info.PvpInfoService;
    IPvpInfoService& service = *_pvpInfoService;
    _pvpClient = std::make_unique<PvpClient>(*info.MetagameCommunication);
    // Owned by the build and released with it (see ReleaseBuild), so that no runner is left behind by each opening.
    _routineRunner = std::make_unique<app::RoutineRunner>();
    _pvpMatchStatusController = std::make_unique<PvpMatchStatusController>(*_routineRunner);
    _pvpViewState = std::make_unique<PvpViewState>(*info.PvpViewOptionProvider);
    _bottomBarBlockageControl = std::make_unique<PvpBottomBarControl>();
    _deziveModelProvider =
        std::make_unique<home::DeziveModelProvider>(std::make_unique<home::DeziveBoothAssetLoader>());
    _loadoutProviders = std::make_unique<PlayerLoadoutProviders>(App::GearManager());
    _leagueSpriteProvider = std::make_unique<LeagueSpriteProvider>();
    _clanSpriteProvider = std::make_unique<ClanSpriteProvider>();
    _arenaChallengeStateProvider = info.ArenaChallengeStateProvider;
    _mapScreenChanger = info.MapScreenChanger;
    _matchStarter = info.MatchStarter;
    _hubDataFetcherOrchestratorStatusReport = &service.GetHubDataFetcherOrchestratorStatusReporter();
    _hubAsyncPresenterTrigger = std::make_unique<AsyncPresenterTrigger>(*_hubDataFetcherOrchestratorStatusReport);
    _connectionChecker = std::make_unique<ConnectionChecker>(*info.MetagameStatus);
    _mainViewPresentingQueue = std::make_unique<MainViewPresentingQueue>();
    _pvpAnalytics = std::make_unique<PvpRevampAnalytics>(*_pvpViewState);

    ILeagueProgressAsyncData& leagueProgress = service.GetLeagueProgressDataFetcher();
    _gearsAvailabilityChecker = std::make_unique<GearsAvailabilityChecker>(leagueProgress);
    _arenaChallengeAvailabilityChecker = std::make_unique<FeatureAvailabilityCheckerChecker>(
        UnlockableFeature::FeatureType::ArenaChallenge, leagueProgress);
    _weeklyCompetitionAvailabilityChecker = std::make_unique<FeatureAvailabilityCheckerChecker>(
        UnlockableFeature::FeatureType::WeeklyCompetition, leagueProgress);

    // One registry for the hub build: the bottom bar, the arena status tab and the gears tab register their steps
    // with it.
    _pvpMenuOnboarding = PvpMenuOnboardingFactory::Get();

    PvpBottomBarComposer::CompositionInfo bar;
    bar.WindowFactory = info.WindowFactory;
    bar.PopupFactory = info.PopupFactory;
    bar.PvpViewFactory = info.PvpViewFactory;
    bar.PvpViewState = _pvpViewState.get();
    bar.ArsenalScreenChanger = info.ArsenalScreenChanger;
    bar.MapScreenChanger = info.MapScreenChanger;
    bar.GearsFeatureAvailabilityChecker = _gearsAvailabilityChecker.get();
    bar.ArenaChallengeFeatureAvailabilityChecker = _arenaChallengeAvailabilityChecker.get();
    bar.WeeklyCompetitionFeatureAvailabilityChecker = _weeklyCompetitionAvailabilityChecker.get();
    bar.ArenaChallengeStateProvider = info.ArenaChallengeStateProvider;
    bar.DataFetchStatusReport = _hubDataFetcherOrchestratorStatusReport;
    bar.ArenaChallengeStarter = info.ArenaChallengeStarter;
    bar.MatchStarter = info.MatchStarter;
    bar.PvpViewOptionProvider = info.PvpViewOptionProvider;
    bar.PvpInfoService = info.PvpInfoService;
    bar.GearsFeatureLockedTrigger = &_gearsFeatureLocked;
    bar.ArenaChallengeFeatureLockedTrigger = &_arenaChallengeFeatureLocked;
    bar.WeeklyCompetitionFeatureLockedTrigger = &_weeklyCompetitionFeatureLocked;
    bar.WeeklyCompetitionFeatureUnlockedListener = &_weeklyCompetitionFeatureUnlocked;
    bar.ArenaChallengeFeatureUnlockedListener = &_arenaChallengeFeatureUnlocked;
    bar.PvpMenuOnboarding = _pvpMenuOnboarding.get();
    bar.UserProfile = info.UserProfile;
    bar.PvpBundleDownloader = info.PvpBundleDownloader;
    bar.PvpMatchStatusController = _pvpMatchStatusController.get();
    // The battle area asks the arena challenge tab, which the bar cannot reach, for a popup the run still waits on.
    bar.PresentPendingArenaChallengePopup = [this] {
        return _arenaChallengeTab && _arenaChallengeTab->PresentPendingPopup();
    };
    _bottomBar = std::make_shared<PvpBottomBarComposer>(bar);
    AddNestedComposer(_bottomBar);

    PvpArenaStatusTabComposer::CompositionInfo status;
    status.WindowFactory = info.WindowFactory;
    status.PopupFactory = info.PopupFactory;
    status.PvpViewFactory = info.PvpViewFactory;
    status.PvpViewContainer = info.PvpViewContainer;
    status.UserProfile = info.UserProfile;
    status.PlayerInfoScreenChanger = info.PlayerInfoScreenChanger;
    status.RankingScreenChanger = info.RankingScreenChanger;
    status.SquadWarsScreenChanger = info.SquadWarsScreenChanger;
    status.SearchClanScreenChanger = info.SearchClanScreenChanger;
    status.MapScreenChanger = info.MapScreenChanger;
    status.PlayerGearProvider = &_loadoutProviders->Gear;
    status.PlayerDecalProvider = &_loadoutProviders->Decal;
    status.PlayerPatternProvider = &_loadoutProviders->Pattern;
    status.LeagueSpriteProvider = _leagueSpriteProvider.get();
    status.PvpAnalytics = _pvpAnalytics.get();
    status.DiamondUiMultiplier = info.DiamondUiMultiplier;
    status.SoftCurrencyRewardMultiplier = info.SoftCurrencyRewardMultiplier;
    status.PvpInfoService = info.PvpInfoService;
    status.GearsFeatureLockedInteractionListener = &_gearsFeatureLocked;
    status.ArenaChallengeFeatureLockedInteractionListener = &_arenaChallengeFeatureLocked;
    status.WeeklyCompetitionFeatureLockedInteractionListener = &_weeklyCompetitionFeatureLocked;
    status.WeeklyCompetitionFeatureUnlockedTrigger = &_weeklyCompetitionFeatureUnlocked;
    status.ArenaChallengeFeatureUnlockedTrigger = &_arenaChallengeFeatureUnlocked;
    status.PvpMenuOnboarding = _pvpMenuOnboarding.get();
    status.IsPvpLoadoutEnabled = info.IsPvpLoadoutEnabled;
    _arenaStatusTab = std::make_shared<PvpArenaStatusTabComposer>(status);
    AddNestedComposer(_arenaStatusTab);

    PvpGearsTabComposer::CompositionInfo gears;
    gears.DeziveModelProvider = _deziveModelProvider.get();
    gears.ScreenViewPresenter = info.ScreenViewPresenter;
    gears.WindowFactory = info.WindowFactory;
    gears.PvpViewContainer = info.PvpViewContainer;
    gears.PlayerGearProvider = &_loadoutProviders->Gear;
    gears.PlayerDecalProvider = &_loadoutProviders->Decal;
    gears.PlayerPatternProvider = &_loadoutProviders->Pattern;
    gears.PvpMenuOnboarding = _pvpMenuOnboarding.get();
    gears.PvpInfoService = info.PvpInfoService;
    _gearsTab = std::make_shared<PvpGearsTabComposer>(gears);
    AddNestedComposer(_gearsTab);

    PvpWeeklyCompetitionTabComposer::CompositionInfo weekly;
    weekly.WindowFactory = info.WindowFactory;
    weekly.PopupFactory = info.PopupFactory;
    weekly.PvpViewFactory = info.PvpViewFactory;
    weekly.PvpViewContainer = info.PvpViewContainer;
    weekly.MultiplayerManager = info.MultiplayerManager;
    weekly.MapScreenChanger = info.MapScreenChanger;
    weekly.LeagueSpriteProvider = _leagueSpriteProvider.get();
    weekly.ClanSpriteProvider = _clanSpriteProvider.get();
    weekly.DiamondUiMultiplier = info.DiamondUiMultiplier;
    weekly.IsPvpLoadoutEnabled = info.IsPvpLoadoutEnabled;
    _weeklyCompetitionTab = std::make_shared<PvpWeeklyCompetitionTabComposer>(weekly);
    AddNestedComposer(_weeklyCompetitionTab);

    PvpArenaChallengeTabComposer::CompositionInfo challenge;
    challenge.WindowFactory = info.WindowFactory;
    challenge.PopupFactory = info.PopupFactory;
    challenge.PvpViewFactory = info.PvpViewFactory;
    challenge.PvpViewContainer = info.PvpViewContainer;
    challenge.UserProfile = info.UserProfile;
    challenge.MetagameCommunication = info.MetagameCommunication;
    challenge.MapScreenChanger = info.MapScreenChanger;
    challenge.ArenaChallengeStateProvider = info.ArenaChallengeStateProvider;
    challenge.MainViewPresentingQueue = _mainViewPresentingQueue.get();
    challenge.DiamondUiMultiplier = info.DiamondUiMultiplier;
    challenge.DataFetchStatusReport = _hubDataFetcherOrchestratorStatusReport;
    challenge.PvpInfoService = info.PvpInfoService;
    challenge.PvpMatchStatusController = _pvpMatchStatusController.get();
    challenge.MatchStarter = info.MatchStarter;
    challenge.IsPvpLoadoutEnabled = info.IsPvpLoadoutEnabled;
    _arenaChallengeTab = std::make_shared<PvpArenaChallengeTabComposer>(challenge);
    AddNestedComposer(_arenaChallengeTab);

    ComposeRouteFailedPopupPresenter();
    ComposeNoConnectionPopupPresenter();
    ComposeLegacyShowAndCollectRewards();
    _loadingWindowPresenter = std::make_unique<LoadingWindowPresenter>(info.PvpViewFactory->GetLoadingWindowView(),
                                                                       PvpRevampLocalization::LoadingPvpStats());

    _tabSelectors.clear();
    _tabSelectors.push_back(std::make_unique<PvpTabSelector>(PvpViewOption::ArenaStatus, *_arenaStatusTab));
    _tabSelectors.push_back(std::make_unique<PvpTabSelector>(PvpViewOption::Gears, *_gearsTab));
    _tabSelectors.push_back(std::make_unique<PvpTabSelector>(PvpViewOption::WeeklyCompetition, *_weeklyCompetitionTab));
    _tabSelectors.push_back(std::make_unique<PvpTabSelector>(PvpViewOption::ArenaChallenge, *_arenaChallengeTab));
    _pvpHubPresenter = std::make_unique<PvpHubPresenter>(*info.PvpViewFactory);

    // A press on a tab asks for it. None is taken while a search runs: the search's popup covers the bar, and a press
    // that still reached it would change the battle area under the search.
    _bottomBar->ButtonClicked = [this](PvpViewOption option) {
        if (_matchStarter && _matchStarter->IsSearching()) return;
        _pvpViewState->TryChangeViewOption(option);
    };
    PvpBottomBarComposer& bottomBar = *_bottomBar;
    _pvpViewState->PvpViewOptionChanged.Subscribe(
        &bottomBar, [&bottomBar](const PvpViewOptionChangedInfo& change) { bottomBar.UpdateButtonSelection(change); });
    _pvpViewState->PvpViewOptionChanged.Subscribe(
        &bottomBar, [&bottomBar](const PvpViewOptionChangedInfo& change) { bottomBar.UpdateBattleButton(change); });
    _bottomBarBlockageControl->BlockAllButtons.Subscribe(&bottomBar, &PvpBottomBarComposer::BlockAllButtons);
    _bottomBarBlockageControl->UnlockAllButtons.Subscribe(&bottomBar, &PvpBottomBarComposer::UnlockAllButtons);
    _bottomBarBlockageControl->BlockAllButOneButton.Subscribe(&bottomBar, &PvpBottomBarComposer::BlockAllButtonsButOne);
    for (const auto& selector : _tabSelectors) {
        PvpTabSelector& tabSelector = *selector;
        _pvpViewState->PvpViewOptionChanged.Subscribe(
            &tabSelector,
            [&tabSelector](const PvpViewOptionChangedInfo& change) { tabSelector.OnPvpViewChanged(change); });
    }
    _pvpViewState->PvpViewOptionChanged.Subscribe(this, &PvpHubComposer::LogPvpTabChange);
    PvpViewOptionProvider& provider = *info.PvpViewOptionProvider;
    _pvpViewState->PvpViewOptionChanged.Subscribe(
        this, [&provider](const PvpViewOptionChangedInfo& change) { provider.OnPvpViewChanged(change); });

    // A battle refused while the last match still runs is tried again at the server's next word on it.
    if (_matchStarter) {
        // The starter counts the end of that match down in its loading popup; closing it gives the battle up.
        _matchStarter->AlreadyInMatchTrigger.Subscribe(
            this, [this] { StartMatchIfWaiting.Subscribe(this, &PvpHubComposer::StartMatch); });
        _matchStarter->OnArenaLoadingPopupCloseWhileWaiting.Subscribe(
            this, [this] { StartMatchIfWaiting.Unsubscribe(this, &PvpHubComposer::StartMatch); });
    }
    _mainViewPresentingQueue->OnPresent.Subscribe(
        this, [this] { StartMatchIfWaiting.Unsubscribe(this, &PvpHubComposer::StartMatch); });
    Connect();
}

void PvpHubComposer::ComposeRouteFailedPopupPresenter() {
    _routeFailedPopupPresenter = std::make_unique<RouteFailedPopupPresenter>(*_compositionInfo.PopupFactory);
}

void PvpHubComposer::ComposeNoConnectionPopupPresenter() {
    _noConnectionPopupPresenter = std::make_unique<NoConnectionPopupPresenter>(*_compositionInfo.PopupFactory);
}

void PvpHubComposer::ComposeLegacyShowAndCollectRewards() {
    _legacyShowAndCollectRewards = std::make_unique<LegacyShowAndCollectRewards>(
        *_compositionInfo.PopupFactory, *_weeklyCompetitionAvailabilityChecker,
        _pvpInfoService->GetArenaWeeklyCompetitionPrizeAsyncData(),
        _pvpInfoService->GetClanWeeklyCompetitionPrizeAsyncData());
}

void PvpHubComposer::Connect() {
    DataDependencyCheck();
    HandleNoConnection();
    HandleRouteError();
}

void PvpHubComposer::DataDependencyCheck() {
    _hubAsyncPresenterTrigger->PresentLoadedState.Subscribe(
        this, &PvpHubComposer::OnHubAsyncPresenterTriggerOnPresentLoadedState);
    _legacyShowAndCollectRewards->FinishedPresentation.Subscribe(
        this, &PvpHubComposer::OnLegacyShowAndCollectRewardsOnFinishedPresentation);
}

void PvpHubComposer::HandleNoConnection() {
    _connectionChecker->NotConnected = [this] { _noConnectionPopupPresenter->Present(); };
    _noConnectionPopupPresenter->Closed = [this] { _mapScreenChanger->ShowMapScreen(); };
}

void PvpHubComposer::HandleRouteError() {
    _hubDataFetcherOrchestratorStatusReport->FetchFailed.Subscribe(
        this, &PvpHubComposer::OnHubDataFetcherOrchestratorStatusReportOnFetchFailed);
    _routeFailedPopupPresenter->Closed = [this] { _mapScreenChanger->ShowMapScreen(); };
}

void PvpHubComposer::OnStartFeature() {
    App::SleepTimeoutController().ApplySleepTimeoutNever();
    _pvpHubPresenter->PresentHub();
    _loadingWindowPresenter->Present();
    _bottomBarBlockageControl->BlockAllBottomBarButtons();
    _pvpInfoService->FetchData();
    ArenaChallengeClient& client = App::ArenaChallengeClient();
    // One handler of this hub's at a time: a rebuild's sync, still waiting, gives way to the opening's.
    client.OnSync.UnsubscribeAll(this);
    client.OnSync.Subscribe(this, &PvpHubComposer::OnStartFeatureCallback);
    // Without the arena challenge's sync the hub cannot open: it tells of the connection, whose closing leaves for
    // the map, rather than loading for ever.
    client.OnSyncError.UnsubscribeAll(this);
    client.OnSyncError.Subscribe(this, &PvpHubComposer::OnHubDataFetcherOrchestratorStatusReportOnFetchFailed);
    client.Sync();
}

void PvpHubComposer::OnStartFeatureCallback(const ArenaChallengeDataPointer&) {
    _connectionChecker->Check();
    _pvpAnalytics->StartInteraction();
    _pvpAnalytics->LogPvpScreenShow();
    // The visit is the server's too; its answer says whether a match of the player's is still under way. A failed
    // answer changes nothing.
    _pvpClient->StartInteraction(_pvpAnalytics->InteractionId(), Guard(this, &PvpHubComposer::ScheduleSync), nullptr);
    _hubAsyncPresenterTrigger->TriggerPresentEvents();
    _pvpInfoService->FetchIfNeeded();
    App::ArenaChallengeClient().OnSync.UnsubscribeAll(this);
    App::ArenaChallengeClient().OnSyncError.UnsubscribeAll(this);
    App::SleepTimeoutController().RestoreSleepTimeout();
}

void PvpHubComposer::OnHubAsyncPresenterTriggerOnPresentLoadedState() {
    _pvpAnalytics->LogPvpScreenLoaded();
    // The weekly competition's prizes waiting, then the hub opens.
    _legacyShowAndCollectRewards->Present();
}

void PvpHubComposer::OnLegacyShowAndCollectRewardsOnFinishedPresentation() {
    // The hub opens once. The loaded state comes again with each later batch, whose data the tabs take for
    // themselves; opening again would activate the shown tab anew under the player and log a change of tab that did
    // not happen.
    if (_isReady) return;
    _isReady = true;
    // Initialising grants the run's instant energy rewards: once for each state provider, never twice.
    if (_arenaChallengeStateProvider && !_arenaChallengeStateProvider->IsInitialized())
        _arenaChallengeStateProvider->Initialize();
    _pvpViewState->StartViewOption();
    _loadingWindowPresenter->Hide();
    _mainViewPresentingQueue->DispatchQueue();
    _bottomBarBlockageControl->UnlockAllBottomBarButtons();
    _pvpHubPresenter->PresentBottomButtonsBar();
    HubReady();
}

void PvpHubComposer::OnHubDataFetcherOrchestratorStatusReportOnFetchFailed() {
    _routeFailedPopupPresenter->Present();
}

void PvpHubComposer::ScheduleSync(DateTime endOfMatch) {
    _matchStarter->UpdateEndOfMatchDateTime(endOfMatch);
    if ((endOfMatch - App::DateTime().UtcNow()).TotalSeconds() > 0) {
        // A second answer for the same build would otherwise rebuild the hub twice at the match's end.
        _pvpMatchStatusController->OnMatchEnd.UnsubscribeAll(this);
        _pvpMatchStatusController->OnMatchEnd.Subscribe(this, &PvpHubComposer::OnMatchEnd);
        _pvpMatchStatusController->ScheduleSync(endOfMatch);
    } else if (endOfMatch.ToUnixSeconds() > 0 && _pvpInfoService && _pvpInfoService->RefetchAfterMatchEnd(endOfMatch)) {
        // A match that the player left, a relaunch between, ended on the server while he was elsewhere: it counted
        // only then, after the hub's data was fetched.
        RefreshScreen();
    }
    StartMatchIfWaiting();
}

void PvpHubComposer::StartMatch() {
    _matchStarter->StartMatch();
    StartMatchIfWaiting.Unsubscribe(this, &PvpHubComposer::StartMatch);
}

void PvpHubComposer::OnMatchEnd() {
    // A wait that ends while the game shuts down finds no services to ask.
    if (!App::IsValid()) return;
    // The trophies and the record that the match moved are the hub's batch, asked for before the hub is rebuilt.
    _pvpInfoService->RefetchAfterMatchEnd(_pvpMatchStatusController->EndOfMatchDateTime());
    RefreshScreen();
}

void PvpHubComposer::RefreshScreen() {
    _pvpInfoService->FetchData();
    ArenaChallengeClient& client = App::ArenaChallengeClient();
    client.OnSync.UnsubscribeAll(this);
    client.OnSync.Subscribe(this, &PvpHubComposer::UpdateScreenView);
    client.Sync();
}

void PvpHubComposer::UpdateScreenView(const ArenaChallengeDataPointer&) {
    App::ArenaChallengeClient().OnSync.UnsubscribeAll(this);
    if (UpdateScreen) UpdateScreen();
}

void PvpHubComposer::LogPvpTabChange(const PvpViewOptionChangedInfo& info) {
    // Every change is told, also the hub's first tab at its opening, whose old and new options may be the same.
    _pvpAnalytics->LogPvPTabChange(std::string(EnumName(info.OldPvpViewOption)),
                                   std::string(EnumName(info.NewPvpViewOption)));
}

void PvpHubComposer::TryChangeView(PvpViewOption option) {
    _pvpViewState->TryChangeViewOption(option);
}

void PvpHubComposer::Rebuild(MatchStarter& matchStarter, ArenaChallengeStateProvider& arenaChallengeStateProvider) {
    // The starter in the record is not disposed here: the screen owns it and lets it go once the hub holds the new
    // one, so that nothing built over the old one outlives it.
    ReleaseBuild();
    _compositionInfo.MatchStarter = &matchStarter;
    _compositionInfo.ArenaChallengeStateProvider = &arenaChallengeStateProvider;
    Build(_compositionInfo);
}

void PvpHubComposer::ReleaseBuild() {
    // The tabs and the bar go first, while what they were built over is still there.
    ClearNestedComposers();
    if (_hubDataFetcherOrchestratorStatusReport && App::IsValid())
        _hubDataFetcherOrchestratorStatusReport->FetchFailed.UnsubscribeAll(this);
    if (_matchStarter) {
        _matchStarter->AlreadyInMatchTrigger.UnsubscribeAll(this);
        _matchStarter->OnArenaLoadingPopupCloseWhileWaiting.UnsubscribeAll(this);
    }
    _tabSelectors.clear();
    _legacyShowAndCollectRewards.reset();
    _bottomBar.reset();
    _arenaStatusTab.reset();
    _gearsTab.reset();
    _weeklyCompetitionTab.reset();
    _arenaChallengeTab.reset();
    _pvpMenuOnboarding.reset();
    // A release after the hub was disposed (and so released once) finds the controller gone.
    if (_pvpMatchStatusController) _pvpMatchStatusController->Dispose();
    _pvpMatchStatusController.reset();
    _routineRunner.reset();
}

void PvpHubComposer::OnDisposeFeature() {
    // The screen disposes the hub at its dismissal and the destructor does again; the second time finds nothing.
    if (_disposed) return;
    _disposed = true;
    _hubAsyncPresenterTrigger->PresentLoadedState.UnsubscribeAll(this);
    _legacyShowAndCollectRewards->FinishedPresentation.UnsubscribeAll(this);
    // At the game's end the loading window has gone with the screens.
    if (_loadingWindowPresenter && App::IsValid()) _loadingWindowPresenter->Hide();
    if (App::IsValid()) {
        App::ArenaChallengeClient().OnSync.UnsubscribeAll(this);
        App::ArenaChallengeClient().OnSyncError.UnsubscribeAll(this);
    }
    _pvpAnalytics->LogPvpScreenExit();
    _deziveModelProvider->Dispose();
    _connectionChecker->Dispose();
    _pvpHubPresenter->DismissHub();
    _hubAsyncPresenterTrigger->Dispose();
    _pvpMatchStatusController->StopSyncSchedule();
    if (_hubDataFetcherOrchestratorStatusReport && App::IsValid())
        _hubDataFetcherOrchestratorStatusReport->FetchFailed.UnsubscribeAll(this);
    ReleaseBuild();
}

}  // namespace karvex::pvp
