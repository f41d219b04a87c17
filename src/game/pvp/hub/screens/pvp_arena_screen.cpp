#include "game/pvp/hub/screens/pvp_arena_screen.h"

#include "engine/scene/global.h"
#include "engine/sdk/reporting.h"
#include "engine/sdk/sdk.h"
#include "framework/core/services/player_prefs.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "framework/ui/popups/loading_popup.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/text/widget_utils.h"
#include "framework/ui/toasts/toast_service.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/app_config.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/app/sleep_timeout_controller.h"
#include "game/campaign/map/missions.h"
#include "game/campaign/model/level_data.h"
#include "game/economy/currency/currency_service.h"
#include "game/economy/energy/popups/energy_buy_popup_controller.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/economy/rewards/popups/new_patent_unlocked.h"
#include "game/home/booth/dezive_model.h"
#include "game/home/menus_navigation_info.h"
#include "game/leaderboards/rankings/player_ranking_handler.h"
#include "game/menus/menus_screen.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/handlers/arena_challenge_handler.h"
#include "game/metagame/records/energy_types.h"
#include "game/profile/profile.h"
#include "game/pvp/analytics/pvp_analytics.h"
#include "game/pvp/analytics/pvp_revamp_analytics.h"
#include "game/pvp/arena/arena_advisories.h"
#include "game/pvp/arena/arena_matchmaking_handler.h"
#include "game/pvp/arenachallenge/arena_challenge_client.h"
#include "game/pvp/arenachallenge/arena_challenge_notification.h"
#include "game/pvp/arenachallenge/arena_challenge_presenters.h"
#include "game/pvp/arenachallenge/arena_challenge_state_provider.h"
#include "game/pvp/arenachallenge/arena_challenge_tab.h"
#include "game/pvp/arenachallenge/views/arena_challenge_popups.h"
#include "game/pvp/arenachallenge/weeklycompetition/weekly_competition_tab.h"
#include "game/pvp/hub/data/hub_fetchers.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/data/pvp_match_status_controller.h"
#include "game/pvp/hub/onboarding/arena_banner_popups.h"
#include "game/pvp/hub/onboarding/pvp_onboarding_steps.h"
#include "game/pvp/hub/presets/view_preset_switchers.h"
#include "game/pvp/hub/screens/arena_challenge_start.h"
#include "game/pvp/hub/screens/pvp_bottom_bar.h"
#include "game/pvp/hub/screens/pvp_hub_composer.h"
#include "game/pvp/hub/screens/pvp_view_factory.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/pvp/leagues/data/league_providers.h"
#include "game/pvp/leagues/gears/gears_tab.h"
#include "game/pvp/leagues/league_interactor.h"
#include "game/pvp/leagues/ui/damage_defense_widgets.h"
#include "game/pvp/leagues/ui/league_info_popup.h"
#include "game/pvp/leagues/ui/league_progress_bar.h"
#include "game/pvp/leagues/ui/league_promotion.h"
#include "game/pvp/leagues/ui/league_rewards.h"
#include "game/pvp/leagues/ui/squad_wars_button.h"
#include "game/pvp/matchmaking/arena_matchmaker.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/pvp/screens/arena_loading_popup.h"
#include "game/store/multipliers.h"
#include "game/store/rewards/profile_reward_applier.h"
#include "game/store/shortfall/not_enough_currency_popup.h"
#include "game/weapons/model/special_bullets_config.h"
#include "game/weapons/model/weapon_configs.h"

namespace karvex::pvp {

using localization::Localization;

MatchStarter::MatchStarter(const Ref<campaign::Missions>& missions,
                           std::unique_ptr<IArenaPopupPresenter> arenaPopupPresenter, core::IRoutineHelper& routineHost,
                           MultiplayerManager& multiplayerManager, ui::PopupFactory& popupFactory)
    : _missions(missions),
      _arenaPopupPresenter(std::move(arenaPopupPresenter)),
      _energyBuyPopupController(std::make_unique<economy::EnergyBuyPopupController>(popupFactory)),
      _routineHost(routineHost),
      _multiplayerManager(multiplayerManager),
      _popups(&popupFactory) {
    if (_arenaPopupPresenter)
        _arenaPopupPresenter->OnCancelPressed.Subscribe(this, &MatchStarter::OnCancelMatchMakingRequest);
    // The starter does not take the mission panel's start call: the panel is one window shared with the tournament,
    // which hangs its own start there, and the panel calls whoever is subscribed in place of playing its level. Taken
    // here as well, a tournament mission's start would also start an arena search. The hub's battle presses call
    // StartMatch themselves.
}

MatchStarter::~MatchStarter() {
    _cancelRoutine.Stop();
    if (_arenaMatchmakingHandler) _arenaMatchmakingHandler->Dispose();
}

bool MatchStarter::IsSearching() const {
    return _arenaMatchmakingHandler && _arenaMatchmakingHandler->CurrentState() != ArenaMatchMakingState::Idle;
}

void MatchStarter::StartMatch() {
    MultiplayerManager& manager = _multiplayerManager;
    const Ref<campaign::LevelData> level = manager.MultiplayerLevelData();
    if (level) App::SetSelectedLevel(level);
    App::SleepTimeoutController().ApplySleepTimeoutNever();
    if (App::DateTime().UtcNow() < _endOfMatchDateTime) {
        AlreadyInMatchTrigger();
        ShowAlreadyInMatchArenaPopup();
        return;
    }
    // The arena level is known once the PvP content is; before that a start still costs at least one energy, so that
    // a player with none is offered more rather than searched for.
    const int cost = level ? level->EnergyCost() : 1;
    const int rankPoints = manager.Player().rankPoints;
    if (manager.Energy() < cost) {
        // The reason stays with the starter: the start that follows a refusal reports it too.
        _notStartedReason = "OutOfEnergy";
        _energyBuyPopupController->Setup(metagame::EnergyTypes::CurrentEnergyType(), false);
        _energyBuyPopupController->Show();
        analytics::PvpAnalytics::PvpStartClicked(level.Get(), rankPoints, _notStartedReason);
        return;
    }
    // A second press while the search runs would start another one over it.
    if (IsSearching()) return;
    // Reported after the popups that may hold the start back have had their say, with the reason they leave: the one
    // of the popup that holds this start, or none when the search begins.
    TryStartMission();
    analytics::PvpAnalytics::PvpStartClicked(level.Get(), rankPoints, _notStartedReason);
}

void MatchStarter::TryStartMission() {
    // Once the player has dealt with the popup that held the start back, the popups are asked again, and only them.
    const auto retry = Guard(this, [this] { TryStartMission(); });
    // The advisories, like the presenter's own check, empty the reason when no popup holds the start back; the
    // starter itself never clears it.
    if (!_arenaPopupPresenter) {
        if (ArenaAdvisories::Check(*_popups, _missions.Get(), retry, _notStartedReason)) return;
        StartMatchSearch(LoadingPopup());
        return;
    }
    if (_arenaPopupPresenter->CheckArenaAuxiliaryPopups(_missions.Get(), retry, _notStartedReason)) return;
    StartMatchSearch(_arenaPopupPresenter->ShowArenaLoadingPopup());
}

IArenaLoadingPopup& MatchStarter::LoadingPopup() {
    ui::PopupFactory& popups = *_popups;
    if (_arenaPopupPresenter) return _arenaPopupPresenter->ShowArenaLoadingPopup();
    IArenaLoadingPopup* loading = nullptr;
    // The server's popup revamp gives some players the newer loading popup, which serves the search as well.
    if (ui::LoadingAndErrorPopupFactory::IsPopupRevampedEnabled()) {
        const auto popup = popups.Get<ui::LoadingPopupRevamped>(std::string(ArenaLoadingPopupController::TemplateName));
        _revampedLoading = popup ? popup->GetComponent<ArenaLoadingPopupController>() : nullptr;
        loading = _revampedLoading.Get();
    }
    if (!loading) {
        _loading = popups.Get<ArenaLoadingPopup>();
        loading = _loading.Get();
    }
    loading->OnCancelPressed.UnsubscribeAll(this);
    loading->OnCancelPressed.Subscribe(this, &MatchStarter::OnCancelMatchMakingRequest);
    return *loading;
}

ArenaMatchMakingHandler& MatchStarter::Matchmaking(IArenaLoadingPopup& loading) {
    // A handler for each search rather than one made with the starter: the handler is initialised over the loading
    // popup it drives, and an arena presenter hands that popup out only as it shows it (`ShowArenaLoadingPopup`), at
    // the search; made with the starter it would drive a popup that is not on screen. A cancel still waiting belongs
    // to the search before, and runs over its handler.
    _cancelRoutine.Stop();
    _cancelRoutine = {};
    if (_arenaMatchmakingHandler) _arenaMatchmakingHandler->Dispose();
    _arenaMatchmakingHandler = std::make_unique<ArenaMatchMakingHandler>(_multiplayerManager);
    _arenaMatchmakingHandler->Init(loading);
    _arenaMatchmakingHandler->OnMatchReady.Subscribe(this, &MatchStarter::OnMatchReady);
    _arenaMatchmakingHandler->OnConnectionError.Subscribe(this, &MatchStarter::OnMatchMakerConnectionError);
    _arenaMatchmakingHandler->OnArenaLoadingPopupCloseWhileWaiting.Subscribe(
        this, &MatchStarter::OnArenaLoadingPopupClosePressedWhileWaiting);
    return *_arenaMatchmakingHandler;
}

void MatchStarter::StartMatchSearch(IArenaLoadingPopup& loading) {
    ArenaMatchMakingHandler& handler = Matchmaking(loading);
    handler.StartMatchmaker();
    // The matchmaker's match-found is the handler's to act on (it joins the match and tells its readiness): the
    // starter's own listener only takes itself off again.
    if (IArenaMatchmaker* matchmaker = handler.MatchMaker())
        matchmaker->onMatchFound().Subscribe(this, &MatchStarter::OnMatchFound);
}

void MatchStarter::OnMatchFound(const MatchFoundPush&) {
    if (_arenaMatchmakingHandler) {
        if (IArenaMatchmaker* matchmaker = _arenaMatchmakingHandler->MatchMaker())
            matchmaker->onMatchFound().Unsubscribe(this, &MatchStarter::OnMatchFound);
    }
}

void MatchStarter::ShowAlreadyInMatchArenaPopup() {
    if (IsSearching()) return;
    Matchmaking(LoadingPopup()).SetArenaPopupToAlreadyInMatch(_endOfMatchDateTime);
}

RoutineHandle MatchStarter::StartRoutine(Routine routine) {
    return _routineHost.StartRoutine(std::move(routine));
}

void MatchStarter::OnCancelMatchMakingRequest() {
    // The countdown to the end of the last match closes itself; only a search is cancelled.
    if (!IsSearching()) return;
    analytics::PvpAnalytics::PvpCancelClick("user");
    _arenaMatchmakingHandler->SetArenaPopupToCancel();
    switch (_arenaMatchmakingHandler->CurrentState()) {
        case ArenaMatchMakingState::Idle:
        case ArenaMatchMakingState::Searching:
        case ArenaMatchMakingState::Joining: _arenaMatchmakingHandler->CancelMatchmaking(); break;
        case ArenaMatchMakingState::Cancelling:
        case ArenaMatchMakingState::Connecting:
            // While the search connects its cancel waits for it, once; it is dropped if the search ends first.
            // Once per search: the handle is let go of only by the next search.
            if (!_cancelRoutine) {
                _cancelRoutine = _routineHost.StartRoutine(_arenaMatchmakingHandler->WaitAndRequestMatchMakingCancel(
                    Guard(this, [this] { _arenaMatchmakingHandler->CancelMatchmaking(); })));
            }
            break;
    }
}

void MatchStarter::OnMatchReady(bool ready) {
    sdk::Get<sdk::CrashReporter>().AddBreadcrumb("[PVP Flow] Match Ready");
    const Ref<campaign::LevelData> level = _multiplayerManager.MultiplayerLevelData();
    if (level) App::SetSelectedLevel(level);
    if (!ready || !level) return;
    // The mission panel starts it, so that a level the remote configuration has withdrawn is refused and the panel's
    // will-start listeners hear of the start. A starter made without the panel plays the level itself.
    if (_missions) {
        _missions->StartMission();
    } else {
        App::PlayLevel(*level);
    }
    // Whichever screen started it, the match comes back to the hub.
    App::MenusNavigationInfo().SetNextScreenToShow(menus::MenusScreen::PvpArena);
}

void MatchStarter::OnMatchMakerConnectionError(const std::string& reason) {
    analytics::PvpAnalytics::PvpMatchMakingError(_multiplayerManager.Player().id, reason);
    if (_arenaPopupPresenter) {
        _arenaPopupPresenter->ShowConnectionError();
        return;
    }
    // The hub's search has no arena presenter of its own: its error dialog is shown here, over the hub, with the
    // search's own reason, so that a search that found no one is not told as a server out of reach.
    if (!_popups) return;
    if (const Ref<menus::DialogPopup> dialog = _popups->Get<menus::DialogPopup>()) {
        dialog
            ->SetInfo(Localization::Get(PvpPinOnboardingArenaPopupPresenter::ErrorNoConnectionTitleKey),
                      Localization::Get(reason))
            .Show();
    }
}

std::unique_ptr<MatchStarter> MatchStarterFactory::BuildMatchStarter(const ui::ScreenViewControllerInput& input) {
    // The hub's scene holds no arena popup presenter to find (the older arena's popups are a part of its own window,
    // which the hub's scene does not have): its starter plays that part over the screen's own popups. It takes the
    // loading popup that the popup revamp asks for, runs the arena's advisories and tells a search's error in a
    // dialog with the search's reason (see `LoadingPopup` and `OnMatchMakerConnectionError`).
    return BuildMatchStarter(input.WindowRepository().Get(), *input.PopupRepository(), nullptr);
}

std::unique_ptr<MatchStarter> MatchStarterFactory::BuildOnboardingMatchStarter(
    const ui::ScreenViewControllerInput& input) {
    return BuildMatchStarter(input.WindowRepository().Get(), *input.PopupRepository(),
                             std::make_unique<PvpPinOnboardingArenaPopupPresenter>(*input.PopupRepository()));
}

std::unique_ptr<MatchStarter> MatchStarterFactory::BuildMatchStarter(
    ui::WindowFactory* windowFactory, ui::PopupFactory& popupFactory,
    std::unique_ptr<IArenaPopupPresenter> arenaPopupPresenter) {
    const Ref<campaign::Missions> missions = windowFactory ? windowFactory->Get<campaign::Missions>() : nullptr;
    if (const Ref<campaign::LevelData> level = App::PvpManager().MultiplayerLevelData())
        level->SetLevelType(campaign::LevelType::Arena);
    return std::make_unique<MatchStarter>(missions, std::move(arenaPopupPresenter), App::RoutineHelper(),
                                          App::PvpManager(), popupFactory);
}

namespace {

Global<PvpViewOptionProvider> pvpViewOptionProvider{[] { return PvpViewOptionProvider(PvpViewOption::ArenaStatus); }};

}  // namespace

PvpScreenViewController::PvpScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::PvpArena, input),
      _pvpViewOptionProvider(*pvpViewOptionProvider),
      _popups(input.PopupRepository()),
      _windows(input.WindowRepository()) {
    // The hub's view is taken from the window factory once, with the controller, as every menu screen adds its
    // windows, so that the base presentation shows it; each build then lays it out by the loadout flag.
    _window = AddWindow<PvpHubView>();
    AddTopBar(app::GameMode::PVP);
    _pvpViewFactory = _window->GetComponent<PvpViewFactory>();
}

PvpScreenViewController::~PvpScreenViewController() {
    DisposeLoadout();
    DisposeHub();
}

IPvpInfoService& PvpScreenViewController::Service() {
    return App::ServicesProvider().GetPvpInfoService();
}

bool PvpScreenViewController::IsSearching() const {
    return _matchStarter && _matchStarter->IsSearching();
}

PvpViewOption PvpScreenViewController::CurrentViewOption() const {
    if (_pvpHubComposer && _pvpHubComposer->IsReady()) return _pvpHubComposer->ViewState().CurrentPvpView();
    return _pvpViewOptionProvider.GetPvpViewOption();
}

void PvpScreenViewController::TryChangeView(PvpViewOption option) {
    if (_pvpHubComposer && option != _pvpHubComposer->ViewState().CurrentPvpView())
        _pvpHubComposer->TryChangeView(option);
}

void PvpScreenViewController::BuildMatchStarter() {
    _matchStarter = MatchStarterFactory::BuildMatchStarter(Input());
}

void PvpScreenViewController::BuildArenaChallengeStateProvider() {
    _arenaChallengeStateProvider = std::make_unique<ArenaChallengeStateProvider>(
        Service().GetArenaChallengeDataFetcher(), App::DateTime(), App::IapSoftCurrencyMultiplier(), App::PvpManager());
}

void PvpScreenViewController::Build() {
    // Read at each build, as the configuration may have changed since the last.
    _isPvpLoadoutEnabled = PvpLoadoutConfig::Get().Enabled;
    const weapons::SpecialBulletsConfig& bullets = weapons::SpecialBulletsConfig::Get();
    _isSpecialBulletsEnabled = bullets.Enabled();
    _isSpecialBulletsInventoryEnabled = bullets.InventoryEnabled();
    // The view factory lays the hub out by the flag it holds, so the flag goes in before the view is taken.
    _pvpViewFactory->SetIsPvpLoadoutEnabled(_isPvpLoadoutEnabled);
    _pvpViewFactory->GetPvpHubView();
    BuildMatchStarter();

    const Ref<ui::ScreenViewPresenter>& presenter = Input().ViewPresenter;
    _playerInfoScreenChanger = std::make_unique<PlayerInfoScreenChanger>(presenter);
    _rankingScreenChanger = std::make_unique<RankingScreenChanger>(presenter);
    _mapScreenChanger = std::make_unique<MapScreenChanger>(presenter);
    _searchClanScreenChanger = std::make_unique<SearchClanScreenChanger>(presenter);
    _squadWarsScreenChanger = std::make_unique<SquadWarsScreenChanger>(*presenter);
    // With materials on, rifles are assembled from their parts' materials rather than bought.
    if (weapons::MaterialsConfig::Get().Enabled) {
        _arsenalScreenChanger = std::make_unique<MaterialsScreenChanger>(presenter);
    } else {
        _arsenalScreenChanger = std::make_unique<ArsenalScreenChanger>(presenter);
    }
    _arenaChallengeHandler = std::make_unique<metagame::ArenaChallengeHandler>(App::MetagameCommunication());
    _arenaChallengeStarter = std::make_unique<ArenaChallengeStarter>(*_arenaChallengeHandler);
    _diamondUiMultiplier = std::make_unique<DiamondUiMultiplier>(App::UiHardCurrencyMultiplier());
    _softCurrencyRewardMultiplier = std::make_unique<SoftCurrencyRewardMultiplier>(App::IapSoftCurrencyMultiplier());
    BuildArenaChallengeStateProvider();

    PvpHubComposer::CompositionInfo info;
    info.ScreenViewPresenter = presenter.Get();
    info.WindowFactory = _windows.Get();
    info.PopupFactory = _popups.Get();
    info.PvpViewFactory = _pvpViewFactory.Get();
    info.UserProfile = &App::User();
    info.MultiplayerManager = &App::PvpManager();
    info.MetagameStatus = &App::MetagameStatus();
    info.MetagameCommunication = &App::MetagameCommunication();
    info.PvpViewContainer = &_pvpViewFactory->GetPvpWindowContainer();
    info.PlayerInfoScreenChanger = _playerInfoScreenChanger.get();
    info.RankingScreenChanger = _rankingScreenChanger.get();
    info.MapScreenChanger = _mapScreenChanger.get();
    info.SquadWarsScreenChanger = _squadWarsScreenChanger.get();
    info.ArsenalScreenChanger = _arsenalScreenChanger.get();
    info.SearchClanScreenChanger = _searchClanScreenChanger.get();
    info.ArenaChallengeStarter = _arenaChallengeStarter.get();
    info.DiamondUiMultiplier = _diamondUiMultiplier.get();
    info.SoftCurrencyRewardMultiplier = _softCurrencyRewardMultiplier.get();
    info.PvpViewOptionProvider = &_pvpViewOptionProvider;
    info.PvpInfoService = &Service();
    info.PvpBundleDownloader = App::PvpManager().BundleDownloader();
    info.MatchStarter = _matchStarter.get();
    info.ArenaChallengeStateProvider = _arenaChallengeStateProvider.get();
    info.IsPvpLoadoutEnabled = _isPvpLoadoutEnabled;
    _pvpHubComposer = std::make_unique<PvpHubComposer>(info);
    _pvpHubComposer->HubReady.Subscribe(this, &PvpScreenViewController::OnHubReady);
    _pvpHubComposer->UpdateScreen = Guard(this, &PvpScreenViewController::UpdateScreenView);
    SubscribeTabChanges();
    BuildLoadout();
}

void PvpScreenViewController::SubscribeTabChanges() {
    _pvpHubComposer->ViewState().PvpViewOptionChanged.Subscribe(
        this, [this](const PvpViewOptionChangedInfo& change) { ShowLoadoutBeside(change.NewPvpViewOption); });
}

void PvpScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    App::ServicesProvider().GetCurrencyService().SelectCurrency(economy::CurrenciesConstants::PvpCurrencyCoinName);
    // The hub's own back button, beside the device's back key.
    _window->BackClicked.Subscribe(this, &PvpScreenViewController::OnGoBackClicked);
    Build();
    _pvpHubComposer->StartFeature();
}

void PvpScreenViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    DisposeLoadoutPanel();
    if (App::IsValid()) App::ServicesProvider().GetCurrencyService().SelectDefaultCurrency();
    DisposeInventory();
    DisposeHub();
    if (_window) _window->BackClicked.UnsubscribeAll(this);
}

void PvpScreenViewController::DisposeHub() {
    if (_pvpHubComposer) {
        _pvpHubComposer->HubReady.UnsubscribeAll(this);
        _pvpHubComposer->DisposeFeature();
        _pvpHubComposer.reset();
    }
    _matchStarter.reset();
    _arenaChallengeStateProvider.reset();
}

void PvpScreenViewController::UpdateScreenView() {
    // Only a hub that was built is built again.
    if (!_pvpHubComposer) return;
    // The dismissal's steps, then the same hub again over a new match starter and arena challenge state. The screen
    // itself stays presented: dismissing and presenting its windows again would play their closing and opening over
    // the hub, and the top bar keeps the PvP currency it shows on the hub. The hub's
    // readiness stays subscribed, so that a hidden bullet that the match has used up is taken off the loadout once the
    // hub is ready again, as at its first opening: else it would still stand in its slot with none left.
    DisposeLoadout();
    _pvpHubComposer->DisposeFeature();
    // The previous starter and state go once the composer holds the new ones: until its rebuild the hub's objects
    // still point at them.
    std::unique_ptr<MatchStarter> previousMatchStarter = std::move(_matchStarter);
    std::unique_ptr<ArenaChallengeStateProvider> previousState = std::move(_arenaChallengeStateProvider);
    BuildMatchStarter();
    BuildArenaChallengeStateProvider();
    _pvpHubComposer->Rebuild(*_matchStarter, *_arenaChallengeStateProvider);
    previousMatchStarter.reset();
    previousState.reset();
    SubscribeTabChanges();
    // Since the readiness stays subscribed, the loadout is set up again before the hub starts, as at the first
    // opening, and its drawer shows when the hub is ready rather than over the hub still loading.
    BuildLoadout();
    _pvpHubComposer->StartFeature();
}

void PvpScreenViewController::OnPop() {
    _pvpViewOptionProvider.ResetViewOption();
}

void PvpScreenViewController::OnGoBackClicked() {
    // Leaving mid-search would dispose the match starter while the matchmaker still runs under its loading popup;
    // the popup's own cancel ends a search.
    if (IsSearching()) return;
    Present(menus::MenusScreen::Home);
}

}  // namespace karvex::pvp
