#include "game/pvp/hub/screens/pvp_arena_screen.h"

#include "engine/scene/global.h"
#include "framework/core/services/player_prefs.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/text/widget_utils.h"
#include "framework/ui/toasts/toast_service.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/app_config.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/map/missions.h"
#include "game/campaign/model/level_data.h"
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
#include "game/pvp/hub/onboarding/hub_onboarding.h"
#include "game/pvp/hub/presets/view_preset_switchers.h"
#include "game/pvp/hub/screens/arena_challenge_start.h"
#include "game/pvp/hub/screens/pvp_bottom_bar.h"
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
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/screens/arena_loading_popup.h"
#include "game/store/multipliers.h"
#include "game/store/rewards/profile_reward_applier.h"
#include "game/store/shortfall/not_enough_currency_popup.h"
#include "game/weapons/model/weapon_configs.h"

namespace karvex::pvp {

using localization::Localization;

namespace {

Global<PvpViewOption> lastViewOption;

}  // namespace

MatchStarter::MatchStarter(std::unique_ptr<IArenaPopupPresenter> arenaPopupPresenter)
    : _arenaPopupPresenter(std::move(arenaPopupPresenter)) {
    if (_arenaPopupPresenter) _arenaPopupPresenter->OnCancelPressed.Subscribe(this, &MatchStarter::OnCancel);
}

MatchStarter::~MatchStarter() {
    if (_matchmaking) _matchmaking->Dispose();
}

bool MatchStarter::IsSearching() const {
    return _matchmaking && _matchmaking->CurrentState() != ArenaMatchMakingState::Idle;
}

void MatchStarter::StartMatch(ui::PopupFactory& popups) {
    if (App::DateTime().UtcNow() < PvpMatchStatusController::EndOfMatchDateTime()) {
        AlreadyInMatchTrigger();
        return;
    }
    MultiplayerManager& manager = App::PvpManager();
    const Ref<campaign::LevelData> level = manager.MultiplayerLevelData();
    const int cost = level ? level->EnergyCost() : 1;
    if (manager.Energy() < cost) {
        analytics::PvpAnalytics::PvpStartClicked(level.Get(), App::User().Rank(), "NoEnergy");
        if (!_energyBuyPopupController)
            _energyBuyPopupController = std::make_unique<economy::EnergyBuyPopupController>(popups);
        _energyBuyPopupController->Setup(metagame::EnergyTypes::Arena, true);
        _energyBuyPopupController->Show();
        Refused("ArenaNoEnergy");
        return;
    }
    if (IsSearching()) return;
    analytics::PvpAnalytics::PvpStartClicked(level.Get(), App::User().Rank(), "");
    if (!_arenaPopupPresenter) {
        const auto retry = Guard(this, [this, &popups] { StartMatch(popups); });
        if (ArenaAdvisories::Check(popups, _missions.Get(), retry, _notStartedReason)) return;
        _loading = popups.Get<ArenaLoadingPopup>();
        _loading->OnCancelPressed.UnsubscribeAll(this);
        _loading->OnCancelPressed.Subscribe(this, &MatchStarter::OnCancel);
        StartMatchSearch(*_loading);
        return;
    }
    std::string notStartedReason;
    const auto retry = Guard(this, [this, &popups] { StartMatch(popups); });
    if (_arenaPopupPresenter->CheckArenaAuxiliaryPopups(retry, notStartedReason)) return;
    StartMatchSearch(_arenaPopupPresenter->ShowArenaLoadingPopup());
}

void MatchStarter::StartMatchSearch(IArenaLoadingPopup& loading) {
    if (_matchmaking) _matchmaking->Dispose();
    _matchmaking = std::make_unique<ArenaMatchMakingHandler>(App::PvpManager());
    _matchmaking->Init(loading);
    _matchmaking->OnMatchReady.Subscribe(this, &MatchStarter::OnMatchReady);
    _matchmaking->OnConnectionError.Subscribe(this, &MatchStarter::OnConnectionError);
    _matchmaking->StartMatchmaker();
}

void MatchStarter::OnCancel() {
    if (!_matchmaking) return;
    analytics::PvpAnalytics::PvpCancelClick("user");
    _matchmaking->CancelMatchmaking();
}

void MatchStarter::OnMatchReady(bool ready) {
    if (!ready) return;
    const Ref<campaign::LevelData> level = App::PvpManager().MultiplayerLevelData();
    if (!level) return;
    // Whichever screen started it, the match comes back to the hub.
    App::MenusNavigationInfo().SetNextScreenToShow(menus::MenusScreen::PvpArena);
    App::PlayLevel(*level);
}

void MatchStarter::OnConnectionError(const std::string& reason) {
    if (_arenaPopupPresenter) _arenaPopupPresenter->ShowConnectionError();
    Refused(reason);
}

std::unique_ptr<MatchStarter> MatchStarterFactory::BuildOnboardingMatchStarter(
    const ui::ScreenViewControllerInput& input) {
    return std::make_unique<MatchStarter>(
        std::make_unique<PvpPinOnboardingArenaPopupPresenter>(*input.PopupRepository));
}

PvpScreenViewController::PvpScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::PvpArena, input),
      _popups(input.PopupRepository),
      _windows(input.WindowRepository) {
    _window = AddWindow<PvpHubView>();
    AddTopBar(app::GameMode::PVP);
}

PvpScreenViewController::~PvpScreenViewController() {
    DisposeLoadout();
    DisposeArenaChallenge();
    DisposeLeagueStatus();
}

void PvpScreenViewController::BuildLeagueStatus() {
    if (_leagueUpdate || !_popups) return;
    PvpInfoService& service = Service();
    _leagueBigSprites = std::make_unique<LeagueBigSpriteProvider>();
    _leagueSprites = std::make_unique<LeagueSpriteProvider>();
    _leagueLocalization = std::make_unique<LeagueLocalization>();
    _playerLeagueProvider = std::make_unique<PlayerLeagueProvider>(service.GetPlayerRankingDataFetcher());
    _prefs = std::make_unique<core::PlatformPrefs>();
    _leagueUpdate = std::make_unique<LeagueUpdate>(*_playerLeagueProvider, *_prefs);
    _leaguePromotionPresenter = std::make_unique<LeaguePromotionPresenter>(_popups->Get<LeaguePromotionPopup>(),
                                                                           *_leagueBigSprites, *_leagueLocalization);
    _leagueDemotionPresenter = std::make_unique<LeagueDemotionPresenter>(
        _popups->Get<LeagueDemotionPopup>(), *_leagueBigSprites, *_leagueSprites, *_leagueLocalization);
    _arenaProgressInfoPopupPresenter = std::make_unique<ArenaProgressInfoPopupPresenter>(
        _popups->Get<ArenaProgressInfoPopup>(), Ref<InfoButtonView>(&_window->InfoButton()));
    BuildLeagueRewards();
    _leagueProgressPopupPresenter = std::make_unique<LeagueProgressPopupPresenter>(
        _popups->Get<LeagueInfoPopup>(), *_leagueBigSprites, *_leagueLocalization);
    _leagueButtonPresenter = std::make_unique<LeagueButtonPresenter>(_window->LeagueButton(), *_playerLeagueProvider,
                                                                     *_leagueSprites, *_leagueLocalization);
    _leagueButtonPresenter->Clicked = [this] { _leagueProgressPopupPresenter->Present(); };
    _window->LeagueProgressBar().TrophyIndicatorClicked.Subscribe(this,
                                                                  [this] { _leagueProgressPopupPresenter->Present(); });
    _leagueUpdate->ShowLeaguePromotion = [this](const PlayerLeague& league) {
        _leaguePromotionPresenter->Present(league);
        if (auto* leagues = app::Holdings::Find<LeagueInteractor>()) leagues->UpdatePlayerInfoAsync();
    };
    _leagueUpdate->ShowLeagueDemotion = [this](const PlayerLeague& league, const PlayerLeague& old) {
        _leagueDemotionPresenter->Present(league, old);
        if (auto* leagues = app::Holdings::Find<LeagueInteractor>()) leagues->UpdatePlayerInfoAsync();
    };
}

void PvpScreenViewController::BuildLeagueRewards() {
    PvpInfoService& service = Service();
    LeagueProgressDataFetcher& fetcher = service.GetLeagueProgressDataFetcher();
    _arenaStatsHandler = std::make_unique<ArenaStatsHandler>(App::MetagameCommunication());
    _leagueProgressProvider = std::make_unique<LeagueProgressProvider>(fetcher);
    _featureNames = std::make_unique<FeatureNameLocalizationProvider>();
    _featureSprites = std::make_unique<FeatureSpriteProvider>();
    _currencySprites = std::make_unique<CurrencySpriteProvider>();
    _diamondUiMultiplier = std::make_unique<DiamondUiMultiplier>();
    _softCurrencyRewardMultiplier = std::make_unique<SoftCurrencyRewardMultiplier>(App::IapSoftCurrencyMultiplier());
    _leagueProgressBarPresenter = std::make_unique<LeagueProgressBarPresenter>(
        _window->LeagueProgressBar(), *_featureNames, *_leagueProgressProvider, *_leagueSprites, *_featureSprites,
        *_currencySprites, *_diamondUiMultiplier, *_softCurrencyRewardMultiplier);
    _leagueRewardClaimer = std::make_unique<LeagueRewardClaimer>(*_leagueProgressProvider, *_arenaStatsHandler,
                                                                 App::IapSoftCurrencyMultiplier().GetMultiplier());
    _unlockableFeatureClaimer =
        std::make_unique<UnlockableFeatureClaimer>(*_leagueProgressProvider, *_arenaStatsHandler);
    _profileRewardApplier = std::make_unique<store::ProfileRewardApplier>();
    _leagueRewardApplier =
        std::make_unique<LeagueRewardApplier>(*_profileRewardApplier, *_softCurrencyRewardMultiplier);
    economy::CollectRewardsPopupPlayer& player = economy::CollectRewardsPopupPlayer::Of(*_popups);
    _leagueRewardClaimedPopupPresenter =
        std::make_unique<LeagueRewardClaimedPopupPresenter>(player, *_softCurrencyRewardMultiplier);
    _unlockableFeaturePopupPresenter =
        std::make_unique<UnlockableFeaturePopupPresenter>(*_featureNames, *_featureSprites, player);
    _claimFailedPopupPresenter = std::make_unique<RouteFailedPopupPresenter>(*_popups);

    _leagueProgressBarPresenter->LeagueRewardCollectRequest.Subscribe(this, [this](const LeagueReward& reward) {
        _leagueRewardClaimer->ClaimLeagueReward(reward);
        _pvpAnalytics->LogPvPCollectRewardRequest(reward);
    });
    _leagueRewardClaimer->ClaimSucceeded.Subscribe(this, [this](const LeagueReward& reward) {
        Service().GetLeagueProgressDataFetcher().UpdateLeagueReward(reward);
        _leagueRewardApplier->ApplyOnProfile(reward);
        _leagueRewardClaimedPopupPresenter->ShowCollectedRewards(reward);
        _leagueProgressBarPresenter->UpdateLeagueReward(reward);
    });
    _leagueProgressBarPresenter->FeatureUnlockedRewardCollectRequest.Subscribe(
        this, [this](const UnlockableFeature& feature) {
            _unlockableFeatureClaimer->ClaimFeatureUnlock(feature);
            _pvpAnalytics->LogPvpCollectFeatureRequest(feature);
        });
    _unlockableFeatureClaimer->ClaimSucceeded.Subscribe(this, [this](const UnlockableFeature& feature) {
        Service().GetLeagueProgressDataFetcher().UpdateFeatureUnlock(feature);
        _unlockableFeaturePopupPresenter->Present(feature);
        _leagueProgressBarPresenter->UpdateUnlockedFeature(feature);
    });
    _unlockableFeaturePopupPresenter->Closed.Subscribe(
        this, [this](const UnlockableFeature& feature) { FeatureUnlocked(feature.featureType); });
    _leagueRewardClaimer->ClaimFailed.Subscribe(this, [this] { _claimFailedPopupPresenter->Present(); });
    _unlockableFeatureClaimer->ClaimFailed.Subscribe(this, [this] { _claimFailedPopupPresenter->Present(); });
    _claimFailedPopupPresenter->Closed = Guard(this, [this] { Present(menus::MenusScreen::Missions); });
}

void PvpScreenViewController::ActivateArenaStatus() {
    if (_squadWarsButtonPresenter || !_window) return;
    PvpInfoService& service = Service();
    _squadFeatureAvailability = std::make_unique<FeatureAvailabilityCheckerChecker>(
        UnlockableFeature::FeatureType::Squad, service.GetLeagueProgressDataFetcher());
    if (!_squadWarsScreenChanger)
        _squadWarsScreenChanger = std::make_unique<SquadWarsScreenChanger>(*Input().ViewPresenter);
    // Made anew, with its clicks, each time the tab is shown: the one of an earlier showing was disposed.
    _squadWarsButtonPresenter = std::make_unique<SquadWarsButtonPresenter>(
        _window->EnabledSquadWarsButton(), _window->DisabledSquadWarsButton(), _window->PlayerWithoutClanButton(),
        _window->LoadingSquadWarsButton(), std::make_unique<SquadWarsStateProvider>(service.GetSquadWarsDataFetcher()),
        *_squadFeatureAvailability);
    _squadWarsButtonPresenter->ActiveWarButtonClicked = [this] {
        _squadWarsScreenChanger->ShowSquadWarsProgressScreen(_squadWarsButtonPresenter->GetDeepLink());
    };
    _squadWarsButtonPresenter->InactiveWarButtonClicked = [this] {
        _squadWarsScreenChanger->ShowOptInScreen(_squadWarsButtonPresenter->GetDeepLink());
    };
    _squadWarsButtonPresenter->PlayerWithoutClanButtonClicked = [this] { Present(menus::MenusScreen::ClanScreen); };
    _squadWarsButtonPresenter->SquadUnavailableButtonClicked = [this] {
        if (_leagueProgressBarPresenter) _leagueProgressBarPresenter->AnimateCentralizeToSquadFeatureReward();
    };
    _squadWarsButtonPresenter->Toast = [](const std::string& text) {
        App::ServicesProvider().GetToastService().Toast(text);
    };
    // Its face follows the war's answer, which may come after the hub's.
    service.GetSquadWarsDataFetcher().FetchSucceeded.Subscribe(this, [this] {
        if (_squadWarsButtonPresenter && Service().GetHubDataFetcherOrchestratorStatusReporter().IsDataFetched())
            _squadWarsButtonPresenter->Present();
    });
    service.GetSquadWarsDataFetcher().FetchFailed.Subscribe(this, [this] {
        if (_squadWarsButtonPresenter && Service().GetHubDataFetcherOrchestratorStatusReporter().IsDataFetched())
            _squadWarsButtonPresenter->Present();
    });
    if (service.GetHubDataFetcherOrchestratorStatusReporter().IsDataFetched()) _squadWarsButtonPresenter->Present();
    const PlayerLoadoutProviders& loadout = LoadoutProviders();
    _weaponDamagePresenter =
        std::make_unique<WeaponDamagePresenter>(_window->GetWeaponDamageView(), loadout.Pattern, loadout.Decal);
    _defensePointsPresenter = std::make_unique<DefensePointsPresenter>(_window->GetDefensePointsView(), loadout.Gear,
                                                                       loadout.Decal, loadout.Pattern);
    _damageAndDefenseBreakdownPresenter = std::make_unique<DamageAndDefenseBreakdownPresenter>(
        _window->DamageAndDefenseBreakdownButton(), _window->BreakdownPopover(), loadout.Pattern, loadout.Gear,
        loadout.Decal);
    _damageAndDefenseBreakdownPresenter->SetupButtonClick();
    if (service.GetHubDataFetcherOrchestratorStatusReporter().IsDataFetched()) {
        _weaponDamagePresenter->Present();
        _defensePointsPresenter->Present();
    }
}

void PvpScreenViewController::DeactivateArenaStatus() {
    if (App::IsValid()) {
        Service().GetSquadWarsDataFetcher().FetchSucceeded.UnsubscribeAll(this);
        Service().GetSquadWarsDataFetcher().FetchFailed.UnsubscribeAll(this);
    }
    if (_squadWarsButtonPresenter) _squadWarsButtonPresenter->Dispose();
    _squadWarsButtonPresenter.reset();
    if (_squadFeatureAvailability) _squadFeatureAvailability->Dispose();
    _squadFeatureAvailability.reset();
    if (_damageAndDefenseBreakdownPresenter) _damageAndDefenseBreakdownPresenter->Dispose();
    _damageAndDefenseBreakdownPresenter.reset();
    _weaponDamagePresenter.reset();
    _defensePointsPresenter.reset();
}

void PvpScreenViewController::ShowArsenal() {
    if (_matchStarter.IsSearching()) return;
    // With materials on, rifles are assembled from their parts' materials rather than bought.
    Present(weapons::MaterialsConfig::Get().Enabled ? menus::MenusScreen::WeaponMaterials
                                                    : menus::MenusScreen::Arsenal);
}

void PvpScreenViewController::BuildBottomBar() {
    if (_bottomBar) return;
    LeagueProgressDataFetcher& fetcher = Service().GetLeagueProgressDataFetcher();
    _gearsAvailability = std::make_unique<GearsAvailabilityChecker>(fetcher);
    _weeklyCompetitionAvailability =
        std::make_unique<FeatureAvailabilityCheckerChecker>(UnlockableFeature::FeatureType::WeeklyCompetition, fetcher);
    _arenaChallengeAvailability =
        std::make_unique<FeatureAvailabilityCheckerChecker>(UnlockableFeature::FeatureType::ArenaChallenge, fetcher);
    PvpBottomBarComposer::CompositionInfo info;
    info.View = _window.Get();
    info.ArsenalScreenChanger = [this] { ShowArsenal(); };
    info.GearsFeatureAvailabilityChecker = _gearsAvailability.get();
    info.WeeklyCompetitionFeatureAvailabilityChecker = _weeklyCompetitionAvailability.get();
    info.ArenaChallengeFeatureAvailabilityChecker = _arenaChallengeAvailability.get();
    info.GearsFeatureLockedTrigger = &_gearsLocked;
    info.WeeklyCompetitionFeatureLockedTrigger = &_weeklyCompetitionLocked;
    info.ArenaChallengeFeatureLockedTrigger = &_arenaChallengeLocked;
    info.Toast = [](const std::string& text) { App::ServicesProvider().GetToastService().Toast(text); };
    _bottomBar = std::make_unique<PvpBottomBarComposer>(info);
    _bottomBar->ButtonClicked = [this](PvpViewOption option) {
        if (_matchStarter.IsSearching()) return;
        if (_onboarding && option == PvpViewOption::Gears) _onboarding->GearButtonGroup().Complete();
        if (_onboarding && option == PvpViewOption::WeeklyCompetition) _onboarding->WeeklyButton().Complete();
        if (_onboarding && option == PvpViewOption::ArenaChallenge) _onboarding->ArenaChallengeButton().Complete();
        SelectTab(option);
    };
    // A press on a locked feature brings its unlock into view on the league bar.
    _gearsLocked.Interacted.Subscribe(this, [this] {
        if (_leagueProgressBarPresenter) _leagueProgressBarPresenter->OnLockedGearsInteraction();
    });
    _weeklyCompetitionLocked.Interacted.Subscribe(this, [this] {
        if (_leagueProgressBarPresenter) _leagueProgressBarPresenter->OnWeeklyCompetitionInteraction();
    });
    _arenaChallengeLocked.Interacted.Subscribe(this, [this] {
        if (_leagueProgressBarPresenter) _leagueProgressBarPresenter->OnArenaChallengeInteraction();
    });
    _weeklyCompetitionUnlocked.Unlocked.Subscribe(this, [this] { _bottomBar->PresentLoadedState(); });
    _arenaChallengeUnlocked.Unlocked.Subscribe(this, [this] { _bottomBar->PresentLoadedState(); });
    _bottomBar->StartFeature();
    _bottomBar->BlockAllButtons();
}

void PvpScreenViewController::FeatureUnlocked(UnlockableFeature::FeatureType featureType) {
    if (featureType == UnlockableFeature::FeatureType::WeeklyCompetition) {
        _weeklyCompetitionUnlocked.Unlocks();
        if (_onboarding) _onboarding->WeeklyButton().Execute();
    }
    if (featureType == UnlockableFeature::FeatureType::ArenaChallenge) {
        _arenaChallengeUnlocked.Unlocks();
        if (_onboarding) _onboarding->ArenaChallengeButton().Execute();
    }
}

void PvpScreenViewController::BuildOnboarding() {
    if (_onboarding || !_windows || !_leagueProgressProvider) return;
    _patternAndDecalAvailability =
        std::make_unique<PatternAndDecalAvailabilityChecker>(Service().GetLeagueProgressDataFetcher());
    if (!_deziveModelProvider)
        _deziveModelProvider =
            std::make_unique<home::DeziveModelProvider>(std::make_unique<home::DeziveBoothAssetLoader>());
    PvpGearsTabComposer::CompositionInfo gears;
    gears.DeziveModelProvider = _deziveModelProvider.get();
    const PlayerLoadoutProviders& loadout = LoadoutProviders();
    gears.PlayerGearProvider = &loadout.Gear;
    gears.PlayerDecalProvider = &loadout.Decal;
    gears.PlayerPatternProvider = &loadout.Pattern;
    gears.ScreenViewPresenter = Input().ViewPresenter.Get();
    gears.WindowFactory = _windows.Get();
    gears.PvpViewContainer = &_window->TabContainer();
    gears.PatternAndDecalAvailability = _patternAndDecalAvailability.get();
    _gearsTab = std::make_unique<PvpGearsTabComposer>(gears);
    _onboarding = std::make_unique<PvpHubOnboarding>(*_windows, *_window, *_leagueProgressProvider,
                                                     Service().GetLeagueProgressDataFetcher());
    _onboarding->RegisterGearsTab(_gearsTab->View());
    _gearsTab->SetOnboardingSteps(_onboarding->GearTabGear(), _onboarding->GearTabPattern());
    if (_leagueProgressBarPresenter) {
        _leagueProgressBarPresenter->SetOnboardingSteps(&_onboarding->FirstReward(), &_onboarding->FirstBo3(),
                                                        &_onboarding->SecondBo3());
    }
}

void PvpScreenViewController::DisposeLeagueStatus() {
    DeactivateArenaStatus();
    if (_window) _window->LeagueProgressBar().TrophyIndicatorClicked.UnsubscribeAll(this);
    if (_leagueButtonPresenter) _leagueButtonPresenter->Dispose();
    _leagueButtonPresenter.reset();
    if (_leagueProgressPopupPresenter) _leagueProgressPopupPresenter->Dispose();
    _leagueProgressPopupPresenter.reset();
    if (_leagueProgressBarPresenter) _leagueProgressBarPresenter->Dispose();
    if (_leagueRewardClaimedPopupPresenter) _leagueRewardClaimedPopupPresenter->Dispose();
    _leagueProgressBarPresenter.reset();
    if (_gearsTab) _gearsTab->DisposeFeature();
    _gearsTab.reset();
    if (_deziveModelProvider) _deziveModelProvider->Dispose();
    _patternAndDecalAvailability.reset();
    if (_onboarding) _onboarding->DismissAll();
    _onboarding.reset();
    _leagueRewardClaimer.reset();
    _unlockableFeatureClaimer.reset();
    _leagueRewardClaimedPopupPresenter.reset();
    _unlockableFeaturePopupPresenter.reset();
    _claimFailedPopupPresenter.reset();
    if (_bottomBar) _bottomBar->DisposeFeature();
    _bottomBar.reset();
    _gearsLocked.Interacted.UnsubscribeAll(this);
    _weeklyCompetitionLocked.Interacted.UnsubscribeAll(this);
    _arenaChallengeLocked.Interacted.UnsubscribeAll(this);
    _weeklyCompetitionUnlocked.Unlocked.UnsubscribeAll(this);
    _arenaChallengeUnlocked.Unlocked.UnsubscribeAll(this);
    _gearsAvailability.reset();
    _weeklyCompetitionAvailability.reset();
    _arenaChallengeAvailability.reset();
    if (_arenaProgressInfoPopupPresenter) _arenaProgressInfoPopupPresenter->Dispose();
    _arenaProgressInfoPopupPresenter.reset();
    _leagueUpdate.reset();
    _leaguePromotionPresenter.reset();
    _leagueDemotionPresenter.reset();
    _playerLeagueProvider.reset();
    _prefs.reset();
    _loadoutProviders.reset();
}

PlayerLoadoutProviders& PvpScreenViewController::LoadoutProviders() {
    if (!_loadoutProviders) _loadoutProviders = std::make_unique<PlayerLoadoutProviders>(App::GearManager());
    return *_loadoutProviders;
}

void PvpScreenViewController::ShowNewPatentUnlocked() {
    if (!_popups || !App::IsValid()) return;
    profile::PatentHistory& history = App::User().PatentHistoryRef;
    if (!history.IsNewPatentUnlocked()) return;
    economy::NewPatentUnlockedController controller(
        *_popups, _leaguePromotionPresenter ? Ref<ui::WindowView>(_leaguePromotionPresenter->GetPopUpView().Get())
                                            : Ref<ui::WindowView>());
    controller.Show(history.newPatent, history.oldPatent);
    history.NormalizePatent();
}

PvpViewOption PvpScreenViewController::LastViewOption() {
    return *lastViewOption;
}

PvpInfoService& PvpScreenViewController::Service() {
    return App::ServicesProvider().GetPvpInfoService();
}

void PvpScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    _window->BattleClicked.Subscribe(this, &PvpScreenViewController::OnBattle);
    _window->BackClicked.Subscribe(this, &PvpScreenViewController::OnGoBackClicked);
    _matchStarter.Refused.Subscribe(this, &PvpScreenViewController::OnRefused);
    _matchStarter.AlreadyInMatchTrigger.Subscribe(this, &PvpScreenViewController::ShowAlreadyInMatch);
    if (_windows) _matchStarter.SetMissions(_windows->Get<campaign::Missions>());
    _window->RankingClicked.Subscribe(this, [this] {
        if (_matchStarter.IsSearching()) return;
        Present(menus::MenusScreen::Ranking);
    });
    _window->SetMessage("");
    _pvpAnalytics = std::make_unique<PvpRevampAnalytics>();
    _pvpAnalytics->CurrentTab = [this] { return EnumName(_option); };
    _pvpAnalytics->StartInteraction();
    _pvpAnalytics->LogPvpScreenShow();
    // The visit is the server's too, with the same interaction; its answer says whether a match of the player's is
    // still under way. A failed answer changes nothing.
    _pvpClient = std::make_unique<PvpClient>(App::MetagameCommunication());
    _pvpClient->StartInteraction(
        _pvpAnalytics->InteractionId(),
        [](DateTime endOfMatch) { PvpMatchStatusController::SetEndOfMatchDateTime(endOfMatch); }, nullptr);
    BuildLeagueStatus();
    BuildBottomBar();
    BuildOnboarding();
    BuildArenaChallenge();
    BuildLoadout();
    PvpInfoService& service = Service();
    DataFetcherOrchestrator& hub = service.GetHubDataFetcherOrchestratorStatusReporter();
    hub.FetchSucceeded.Subscribe(this, &PvpScreenViewController::OnHubDataFetched);
    hub.FetchFailed.Subscribe(this, &PvpScreenViewController::OnHubDataFailed);
    service.FetchData();
    service.FetchIfNeeded();
    ShowHubData();
    SelectTab(*lastViewOption);
}

void PvpScreenViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    if (_pvpAnalytics) _pvpAnalytics->LogPvpScreenExit();
    if (App::IsValid()) {
        DataFetcherOrchestrator& hub = Service().GetHubDataFetcherOrchestratorStatusReporter();
        hub.FetchSucceeded.UnsubscribeAll(this);
        hub.FetchFailed.UnsubscribeAll(this);
    }
    _matchStarter.Refused.UnsubscribeAll(this);
    _matchStarter.AlreadyInMatchTrigger.UnsubscribeAll(this);
    DisposeLoadout();
    DisposeArenaChallenge();
    DisposeLeagueStatus();
    if (_window) {
        _window->RankingClicked.UnsubscribeAll(this);
        _window->BattleClicked.UnsubscribeAll(this);
        _window->BackClicked.UnsubscribeAll(this);
    }
}

void PvpScreenViewController::OnGoBackClicked() {
    if (_matchStarter.IsSearching()) return;
    Present(menus::MenusScreen::Home);
}

void PvpScreenViewController::ShowHubData() {
    PvpInfoService& service = Service();
    // The batch has ended well only once every fetcher answered, so the progress is there whenever it says so.
    const auto& progress = service.GetLeagueProgressDataFetcher().GetLeagueProgress();
    if (!service.GetHubDataFetcherOrchestratorStatusReporter().IsDataFetched() || !progress) {
        _window->ShowLoading();
        _window->SetBattleInteractable(false);
        return;
    }
    _window->ShowArenaStatus(*progress);
    OnHubReady();
    if (_bottomBar) {
        _bottomBar->PresentLoadedState();
        _bottomBar->UnlockAllButtons();
        if (_onboarding) _onboarding->GearButtonGroup().Execute();
    }
    if (_leagueProgressBarPresenter) _leagueProgressBarPresenter->Present();
    if (_squadWarsButtonPresenter) _squadWarsButtonPresenter->Present();
    if (_weaponDamagePresenter) _weaponDamagePresenter->Present();
    if (_defensePointsPresenter) _defensePointsPresenter->Present();
    if (_leagueButtonPresenter) _leagueButtonPresenter->Present();
    _window->SetRankingPosition(
        PlayerRankingProvider(service.GetPlayerRankingDataFetcher()).GetPlayerGlobalRankingPosition());
    _window->SetBattleInteractable(true);
    // A patent or league that changed since the last visit is told once.
    ShowNewPatentUnlocked();
    if (_leagueUpdate) _leagueUpdate->CheckForLeagueUpdate();
    // The hub's presentation is in: the arena challenge takes its records, grants the energy of the rounds won since
    // the last grant, and its won or failed popup shows.
    if (_challengeState && !_challengeState->IsInitialized() &&
        service.GetArenaChallengeDataFetcher().IsDataFetched()) {
        _challengeState->Initialize();
        _presentingQueue->Present();
    }
    UpdateBattleButton();
    if (_onboarding && !IsChallengeBattle()) _onboarding->BattleButtonGroup().Execute();
}

bool PvpScreenViewController::IsChallengeBattle() const {
    const ArenaChallengeStateProvider* state = _challengeState.get();
    return state && state->IsInitialized() && Service().GetHubDataFetcherOrchestratorStatusReporter().IsDataFetched() &&
           (state->IsChallengeActive() || _option == PvpViewOption::ArenaChallenge);
}

void PvpScreenViewController::BuildArenaChallenge() {
    if (_challengeState || !_popups || !_windows) return;
    PvpInfoService& service = Service();
    ArenaChallengeDataFetcher& fetcher = service.GetArenaChallengeDataFetcher();
    _challengeState = std::make_unique<ArenaChallengeStateProvider>(
        fetcher, App::DateTime(), App::IapSoftCurrencyMultiplier(), App::PvpManager());
    _challengeState->StateChanged.Subscribe(this, &PvpScreenViewController::UpdateBattleButton);
    _presentingQueue = std::make_unique<MainViewPresentingQueue>();
    PvpArenaChallengeTabComposer::CompositionInfo info;
    info.WindowFactory = _windows.Get();
    info.PopupFactory = _popups.Get();
    info.PvpViewContainer = &_window->TabContainer();
    info.MetagameCommunication = &App::MetagameCommunication();
    info.MapScreenChanger = &_mapScreenChanger;
    info.ArenaChallengeStateProvider = _challengeState.get();
    info.MainViewPresentingQueue = _presentingQueue.get();
    info.DataFetchStatusReport = &service.GetHubDataFetcherOrchestratorStatusReporter();
    info.DataFetcher = &fetcher;
    info.ShowAlreadyInMatchArenaPopup = Guard(this, &PvpScreenViewController::ShowAlreadyInMatch);
    // Read at each build, as the configuration may have changed since the last.
    const bool isPvpLoadoutEnabled = PvpLoadoutConfig::Get().Enabled;
    info.IsPvpLoadoutEnabled = isPvpLoadoutEnabled;
    _challengeTab = std::make_unique<PvpArenaChallengeTabComposer>(info);
    _challengeTab->StartFeature();

    if (auto* rankings = app::Holdings::Find<leaderboards::IPlayerRankingHandler>()) {
        PvpWeeklyCompetitionTabComposer::CompositionInfo weekly;
        weekly.WindowFactory = _windows.Get();
        weekly.PopupFactory = _popups.Get();
        weekly.PvpViewContainer = &_window->TabContainer();
        weekly.MultiplayerManager = &App::PvpManager();
        weekly.RankingHandler = rankings;
        weekly.MapScreenChanger = &_mapScreenChanger;
        weekly.IsPvpLoadoutEnabled = isPvpLoadoutEnabled;
        _weeklyTab = std::make_unique<PvpWeeklyCompetitionTabComposer>(weekly);
        _weeklyTab->StartFeature();
    }
    _window->ShowWeeklyCompetitionTab(static_cast<bool>(_weeklyTab));

    _challengeHandler = std::make_unique<metagame::ArenaChallengeHandler>(App::MetagameCommunication());
    _startStateChecker = std::make_unique<StartArenaChallengeStateChecker>();
    _startCurrencyChecker = std::make_unique<StartArenaChallengeCurrencyChecker>(*_challengeState);
    _startConfirmation = std::make_unique<StartArenaChallengeConfirmationPresenter>(*_popups, *_challengeState);
    _challengeStarter = std::make_unique<ArenaChallengeStarter>(*_challengeHandler);
    _startNotEnoughCurrency =
        std::make_unique<NotEnoughCurrencyPresenter>(*_popups->Get<store::NotEnoughCurrencyPopup>());
    _routeFailed = std::make_unique<RouteFailedPopupPresenter>(*_popups);

    _startStateChecker->AlreadyInMatch = [this] { ShowAlreadyInMatch(); };
    _startStateChecker->OnValidState = [this] { _startCurrencyChecker->Check(); };
    _startCurrencyChecker->ChallengeAlreadyActive = [this] {
        // A lost round waits for its answer, a won ladder for its collection: the press shows it again.
        if (_challengeTab->PresentPendingPopup()) return;
        _matchStarter.StartMatch(*_popups);
    };
    _startCurrencyChecker->CanStartFreeChallenge = [this] { _challengeStarter->TryStartChallenge(); };
    _startCurrencyChecker->CanStartChallenge = [this] { _startConfirmation->Present(); };
    _startCurrencyChecker->NotEnoughDiamondsToStartChallenge = [this](int amount) {
        _startNotEnoughCurrency->Present(false, amount);
    };
    _startConfirmation->OnConfirmed = [this] { _challengeStarter->TryStartChallenge(); };
    _challengeStarter->ChallengeStartSucceeded = [this](int spent) { OnChallengeStarted(spent); };
    _challengeStarter->ChallengeStartFailed = [this] { _routeFailed->Present(); };
    _routeFailed->Closed = Guard(this, [this] { Present(menus::MenusScreen::Missions); });

    App::ArenaChallengeClient().Sync();
}

void PvpScreenViewController::DisposeArenaChallenge() {
    if (_weeklyTab) _weeklyTab->DisposeFeature();
    _weeklyTab.reset();
    if (_challengeTab) _challengeTab->DisposeFeature();
    _challengeTab.reset();
    _challengeStarter.reset();
    _startConfirmation.reset();
    _startCurrencyChecker.reset();
    _startStateChecker.reset();
    _startNotEnoughCurrency.reset();
    _routeFailed.reset();
    _challengeHandler.reset();
    _presentingQueue.reset();
    _challengeState.reset();
}

void PvpScreenViewController::OnChallengeStarted(int diamondsSpent) {
    Service().GetArenaChallengeDataFetcher().UpdateProgressData();
    ProfileDiamondCharger().ChargeDiamonds(diamondsSpent);
    ArenaChallengeAnalytics::ArenaChallengeStarted(diamondsSpent);
    if (_popups) _matchStarter.StartMatch(*_popups);
}

void PvpScreenViewController::ShowAlreadyInMatch() {
    if (!_popups) return;
    const TimeSpan left = PvpMatchStatusController::EndOfMatchDateTime() - App::DateTime().UtcNow();
    _popups->Get<menus::DialogPopup>()
        ->SetInfo(PvpRevampLocalization::PvpArenaTitle(),
                  Localization::Format("PvpMatchStillRunning", ui::WidgetUtils::FormatTimeSpan(left)))
        .Show();
}

void PvpScreenViewController::SelectTab(PvpViewOption option) {
    if (_matchStarter.IsSearching()) return;
    if (option == PvpViewOption::WeeklyCompetition && !_weeklyTab) option = PvpViewOption::ArenaStatus;
    if (_pvpAnalytics && option != _option) _pvpAnalytics->LogPvPTabChange(EnumName(_option), EnumName(option));
    _option = option;
    *lastViewOption = option;
    _window->SetSelectedTab(option);
    if (_bottomBar) _bottomBar->UpdateButtonSelection(option);
    if (option == PvpViewOption::ArenaStatus) {
        ActivateArenaStatus();
    } else {
        DeactivateArenaStatus();
    }
    if (_gearsTab) {
        if (option == PvpViewOption::Gears) {
            _gearsTab->ActivateTab();
        } else {
            _gearsTab->DeactivateTab();
        }
    }
    if (_challengeTab) {
        if (option == PvpViewOption::ArenaChallenge) {
            _challengeTab->ActivateTab();
        } else {
            _challengeTab->DeactivateTab();
        }
    }
    if (_weeklyTab) {
        if (option == PvpViewOption::WeeklyCompetition) {
            _weeklyTab->ActivateTab();
        } else {
            _weeklyTab->DeactivateTab();
        }
    }
    ShowLoadoutBeside(option);
    UpdateBattleButton();
}

void PvpScreenViewController::UpdateBattleButton() {
    const bool fetched = Service().GetHubDataFetcherOrchestratorStatusReporter().IsDataFetched();
    const ArenaChallengeStateProvider* state = _challengeState.get();
    if (state && state->IsInitialized() && fetched && state->IsChallengeActive()) {
        _window->SetBattleFace(
            PvpRevampLocalization::BattleBottomButton(),
            PvpRevampLocalization::BattleArenaChallengeBottomButtonRound(state->CurrentRoundIndex() + 1));
    } else if (state && state->IsInitialized() && fetched && _option == PvpViewOption::ArenaChallenge) {
        _window->SetBattleFace(
            PvpRevampLocalization::BattleArenaChallengeBottomButtonStart(),
            state->IsNextChallengeFree()
                ? PvpRevampLocalization::BattleArenaChallengeBottomButtonFree()
                : "[icon=diamond] " +
                      std::to_string(store::UiHardCurrencyMultiplier::GetDisplayValue(state->ChallengeStartCost())));
    } else {
        _window->SetBattleFace(PvpRevampLocalization::BattleBottomButton(), "");
    }
}

void PvpScreenViewController::OnHubDataFetched() {
    _window->SetMessage("");
    if (_pvpAnalytics) _pvpAnalytics->LogPvpScreenLoaded();
    ShowHubData();
}

void PvpScreenViewController::OnHubDataFailed() {
    _window->SetMessage(PvpRevampLocalization::NoConnection());
}

void PvpScreenViewController::OnBattle() {
    if (!_popups) return;
    _window->SetMessage("");
    // A running challenge takes every battle; a new one starts from its own tab.
    if (IsChallengeBattle()) {
        _startStateChecker->Check();
        return;
    }
    if (_onboarding && !_matchStarter.IsSearching()) _onboarding->BattleButtonGroup().Complete();
    _matchStarter.StartMatch(*_popups);
}

void PvpScreenViewController::OnRefused(const std::string& reason) {
    _window->SetMessage(Localization::Get(reason));
}

}  // namespace karvex::pvp
