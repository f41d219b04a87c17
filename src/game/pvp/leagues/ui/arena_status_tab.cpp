/*
 * Runs the arena status tab: a composer builds views, data providers and presenters, wires clicks
 * and reward claims between them, and presents them once the hub's data is loaded. Control starts
 * at ActivateTab, which shows the view, makes the squad-wars presenter and lets an async trigger
 * choose between the loading and the loaded state. Presenters read from providers and push plain
 * data into views, while clicks travel back through signals and callbacks to the composer, which
 * decides what opens. Claims go from the progress bar to a claimer, and its answer updates the
 * fetched data, the popup and the bar. DeactivateTab undoes an activation, and OnDisposeFeature
 * ends the whole composition and may be called more than once.
 */
#include "game/pvp/leagues/ui/arena_status_tab.h"

#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/services/player_prefs.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/toasts/toast_service.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/economy/rewards/popups/new_patent_unlocked.h"
#include "game/menus/menus_screen.h"
#include "game/menus/onboarding/tutorial_tooltip_view.h"
#include "game/menus/widgets/patent_util.h"
#include "game/profile/profile.h"
#include "game/pvp/analytics/pvp_revamp_analytics.h"
#include "game/pvp/arenachallenge/arena_challenge_presenters.h"
#include "game/pvp/arenachallenge/arena_challenge_tab.h"
#include "game/pvp/hub/data/hub_fetchers.h"
#include "game/pvp/hub/data/player_loadout_providers.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/onboarding/pvp_menu_onboarding.h"
#include "game/pvp/hub/onboarding/pvp_onboarding_steps.h"
#include "game/pvp/hub/presets/view_preset_switchers.h"
#include "game/pvp/hub/screens/pvp_view_factory.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/pvp/leagues/data/league_providers.h"
#include "game/pvp/leagues/league_interactor.h"
#include "game/pvp/leagues/ui/damage_defense_widgets.h"
#include "game/pvp/leagues/ui/league_info_popup.h"
#include "game/pvp/leagues/ui/league_progress_bar.h"
#include "game/pvp/leagues/ui/league_promotion.h"
#include "game/pvp/leagues/ui/league_rewards.h"
#include "game/pvp/leagues/ui/squad_wars_button.h"
#include "game/store/multipliers.h"
#include "game/store/rewards/profile_reward_applier.h"

namespace karvex::pvp {

KARVEX_COMPONENT(PlayerRankingButtonView);
KARVEX_COMPONENT(PatentButtonView);
KARVEX_COMPONENT(PvpArenaStatusViewFactory);
KARVEX_COMPONENT(PvpArenaStatusView);

// Binds the button that both kinds of status button share. A derived Describe has to call this
// one, because OnCreate below dereferences _button to listen to it.
template <class Interface>
void ArenaStatusButtonView<Interface>::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("button", _button);
}

// Passes the widget's press on as the interface's Click, so that a presenter depends on the
// interface and not on the button widget. A press with nobody listening is dropped.
template <class Interface>
void ArenaStatusButtonView<Interface>::OnCreate() {
    ComponentView::OnCreate();
    _button->Clicked.Subscribe(this, [this] {
        // The explicit this-> leaves the lookup of Click until the template is instantiated, which
        // a name inherited from the template parameter needs.
        if (this->Click.HasSubscribers()) this->Click();
    });
}

// The member templates are defined in a source file, so both instantiations are spelled out here
// for other translation units to link against. A third kind of button needs its own line.
template class ArenaStatusButtonView<IPlayerRankingButtonView>;
template class ArenaStatusButtonView<IPatentButtonView>;

void PlayerRankingButtonView::Describe(Fields& fields) {
    ArenaStatusButtonView::Describe(fields);
    fields.Required("rankingPositionLabel", _rankingPositionLabel);
}

// Takes the text ready to show: the choice between a position and the no-ranking text is made in
// RankingButtonPresenter::Present.
void PlayerRankingButtonView::SetData(const ViewInfo& info) {
    _rankingPositionLabel->SetText(info.RankingPosition);
}

void PatentButtonView::Describe(Fields& fields) {
    ArenaStatusButtonView::Describe(fields);
    fields.Required("patentImage", _patentImage);
}

void PatentButtonView::SetData(const ViewInfo& info) {
    _patentImage->SetTexture(info.PatentTexture);
}

// The view is kept twice: as a plain reference for calls, and as _viewLife, which Present and
// Dispose test before they use that reference. The cast goes through Tracked because the interface
// is what arrives here; for an object that is not Tracked it yields null.
RankingButtonPresenter::RankingButtonPresenter(IPlayerRankingButtonView& view,
                                               const IPlayerRankingProvider& playerRankingProvider)
    : _playerRankingButtonView(view),
      _viewLife(dynamic_cast<Tracked*>(&view)),
      _playerRankingProvider(playerRankingProvider) {
    _playerRankingButtonView.Click.Subscribe(this, &RankingButtonPresenter::OnClick);
}

RankingButtonPresenter::~RankingButtonPresenter() {
    Dispose();
}

// Reads the position afresh at each call, so presenting again is how a changed ranking reaches the
// button. With the view gone it returns before asking the provider.
void RankingButtonPresenter::Present() {
    if (!_viewLife) return;
    const int position = _playerRankingProvider.GetPlayerGlobalRankingPosition();
    // Positions start at 1, and anything lower counts as unranked: 0 or -1 shows noRankingText,
    // while 1 goes through RankingPositionFormat.
    _playerRankingButtonView.SetData(
        {position < 1 ? std::string(noRankingText) : PvpRevampLocalization::RankingPositionFormat(position)});
}

// Clicked is a single callback that SetupButtonClicks fills in after construction; a press while
// it is unset does nothing.
void RankingButtonPresenter::OnClick() {
    if (Clicked) Clicked();
}

// Runs from the composer's disposal and again from the destructor, so it has to bear repetition.
// The _viewLife test keeps it off the reference when the view was destroyed first, since the
// signal to leave went with the view.
void RankingButtonPresenter::Dispose() {
    if (_viewLife) _playerRankingButtonView.Click.UnsubscribeAll(this);
}

// Follows the same scheme as RankingButtonPresenter: the reference is for calls, _viewLife tells
// whether it may still be used, and the subscription made here is undone in Dispose.
PatentButtonPresenter::PatentButtonPresenter(IPatentButtonView& view, const IPlayerPatentProvider& playerPatentProvider,
                                             const IPatentTextureProvider& patentTextureProvider)
    : _patentButtonView(view),
      _viewLife(dynamic_cast<Tracked*>(&view)),
      _playerPatentProvider(playerPatentProvider),
      _patentTextureProvider(patentTextureProvider) {
    _patentButtonView.Click.Subscribe(this, &PatentButtonPresenter::OnClick);
}

PatentButtonPresenter::~PatentButtonPresenter() {
    Dispose();
}

// Asks for the player's patent first and then for the texture of that patent, both anew at each
// call, so a patent gained since the last showing appears the next time the loaded state is
// presented.
void PatentButtonPresenter::Present() {
    if (!_viewLife) return;
    _patentButtonView.SetData({_patentTextureProvider.GetPatentTexture(_playerPatentProvider.GetPlayerPatent())});
}

void PatentButtonPresenter::OnClick() {
    if (Clicked) Clicked();
}

void PatentButtonPresenter::Dispose() {
    if (_viewLife) _patentButtonView.Click.UnsubscribeAll(this);
}

// These are the views the composer hands to its presenters. The enabled, disabled, without-clan
// and loading squad-wars entries all go to one SquadWarsButtonPresenter, which needs the four of
// them together.
void PvpArenaStatusViewFactory::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("playerLeagueButtonFlagView", _playerLeagueButtonFlagView);
    fields.Required("playerRankingButtonView", _playerRankingButtonView);
    fields.Required("enabledSquadWarsButtonView", _enabledSquadWarsButtonView);
    fields.Required("disabledSquadWarsButtonView", _disabledSquadWarsButtonView);
    fields.Required("playerWithoutClanButtonView", _playerWithoutClanButtonView);
    fields.Required("loadingSquadWarsInfoButtonView", _loadingSquadWarsInfoButtonView);
    fields.Required("leagueProgressBarView", _leagueProgressBarView);
    fields.Required("defensePointsView", _defensePointsView);
    fields.Required("weaponDamageView", _weaponDamageView);
    fields.Required("damageAndDefenseBreakdownPopover", _damageAndDefenseBreakdownPopover);
    fields.Required("damageAndDefenseButton", _damageAndDefenseButton);
    fields.Required("patentButtonView", _patentButtonView);
    fields.Required("infoButtonView", _infoButtonView);
}

void PvpArenaStatusView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("pvpLoadoutViewPresetSwitcher", _pvpLoadoutViewPresetSwitcher);
}

void PvpArenaStatusView::AdjustLayoutIfPvpLoadoutIsEnabled(bool isPvpLoadoutEnabled) {
    if (isPvpLoadoutEnabled) {
        _pvpLoadoutViewPresetSwitcher->ApplyPresetB();
    } else {
        _pvpLoadoutViewPresetSwitcher->ApplyPresetA();
    }
}

// Builds everything but the squad-wars button, which ActivateTab makes. The order matters: a later
// step dereferences what earlier ones stored, so providers come before presenters, and presenters
// and claimers before the steps that attach callbacks to them. Moving a Compose call above
// something it uses would dereference an empty pointer. Nothing is presented yet.
PvpArenaStatusTabComposer::PvpArenaStatusTabComposer(const CompositionInfo& info) : _info(info) {
    _arenaStatusView =
        info.WindowFactory->GetOrCreateChildWindow<PvpArenaStatusView>(Ref<Transform>(info.PvpViewContainer));
    _arenaStatusView->AdjustLayoutIfPvpLoadoutIsEnabled(info.IsPvpLoadoutEnabled);
    // The factory is a component beside the view on the same object, and the Compose methods below
    // fetch their widgets through it, so it must be found before the first of them runs.
    _viewFactory = _arenaStatusView->GetComponent<PvpArenaStatusViewFactory>();
    _pvpAnalytics = info.PvpAnalytics;
    IPvpInfoService& service = *_info.PvpInfoService;
    // One handler serves both claimers, the one for league rewards and the one for feature
    // unlocks.
    _arenaStatsHandler = std::make_unique<ArenaStatsHandler>(App::MetagameCommunication());
    _playerPatentProvider = std::make_unique<PlayerPatentProvider>(*_info.UserProfile);
    _leagueProgressProvider = std::make_unique<LeagueProgressProvider>(service.GetLeagueProgressDataFetcher());
    // League and ranking come from the same fetcher, so a single fetch of the player's ranking
    // data feeds both the flag and the position button.
    _playerLeagueProvider = std::make_unique<PlayerLeagueProvider>(service.GetPlayerRankingDataFetcher());
    _playerRankingProvider = std::make_unique<PlayerRankingProvider>(service.GetPlayerRankingDataFetcher());
    _leagueBigSpriteProvider = std::make_unique<LeagueBigSpriteProvider>();
    _leagueLocalization = std::make_unique<LeagueLocalization>();
    _featureSpriteProvider = std::make_unique<FeatureSpriteProvider>();
    _featureNameLocalizationProvider = std::make_unique<FeatureNameLocalizationProvider>();
    _asyncTabPresenterTrigger =
        std::make_unique<AsyncPresenterTrigger>(service.GetHubDataFetcherOrchestratorStatusReporter());
    ComposeLoadingWindowPresenter();
    ComposeLeagueProgressBarPresenter();
    _leagueButtonPresenter =
        std::make_unique<LeagueButtonPresenter>(_viewFactory->GetPlayerLeagueFlagView(), *_playerLeagueProvider,
                                                *_info.LeagueSpriteProvider, *_leagueLocalization);
    ComposeWeaponDamagePresenter();
    _rankingButtonPresenter =
        std::make_unique<RankingButtonPresenter>(_viewFactory->GetPlayerRankingFlagView(), *_playerRankingProvider);
    _defensePointsPresenter =
        std::make_unique<DefensePointsPresenter>(_viewFactory->GetDefensePointsView(), *_info.PlayerGearProvider,
                                                 *_info.PlayerDecalProvider, *_info.PlayerPatternProvider);
    ComposeDamageAndDefenseBreakdownPresenter();
    ComposePatentPresenter();
    _rankingButtonInteraction = std::make_unique<RankingButtonInteraction>(*_info.RankingScreenChanger);
    ComposeLeaguePromotion();
    _unlockableFeatureClaimer =
        std::make_unique<UnlockableFeatureClaimer>(*_leagueProgressProvider, *_arenaStatsHandler);
    ComposeLeagueProgressPopupPresenter();
    ComposeFeatureUnlockedPopupPresenter();
    ComposeLeaguePromotionPresenter();
    ComposeNewPatentUnlockedController();
    ComposeLeagueDemotionPresenter();
    _leagueRewardClaimer = std::make_unique<LeagueRewardClaimer>(*_leagueProgressProvider, *_arenaStatsHandler);
    ComposeLeagueRewardApplier();
    ComposeLeagueRewardClaimedPopupPresenter();
    ComposeArenaProgressInfoPopupPresenter();
    ComposeRouteFailedPopupPresenter();
    // From here on the built parts are joined. These five steps set callbacks and subscriptions on
    // presenters and claimers, so all of those must exist by now.
    SetupButtonClicks();
    LeagueRewardClaim();
    FeatureUnlockClaim();
    ShowLeaguePromotionAndDemotion();
    HandleRouteErrors();
    // The two triggers and the interactor are stored after the callbacks that use them were
    // attached. That works because the lambdas capture this and read the members when they run,
    // not when they are made; capturing the pointers by value would copy them too early.
    _weeklyCompetitionFeatureUnlockedTrigger = info.WeeklyCompetitionFeatureUnlockedTrigger;
    _arenaChallengeFeatureUnlockedTrigger = info.ArenaChallengeFeatureUnlockedTrigger;
    _leagueInteractor = &App::LeagueInteractor();
}

PvpArenaStatusTabComposer::~PvpArenaStatusTabComposer() {
    OnDisposeFeature();
}

void PvpArenaStatusTabComposer::ComposeLoadingWindowPresenter() {
    // The arena challenge's loading text, which the tab shares.
    _loadingWindowPresenter = std::make_unique<LoadingWindowPresenter>(_info.PvpViewFactory->GetLoadingWindowView(),
                                                                       PvpRevampLocalization::LoadingArenaChallenge());
}

// The resulting popup is opened from two places, the league flag and the trophy indicator on the
// progress bar; SetupButtonClicks ties both to it.
void PvpArenaStatusTabComposer::ComposeLeagueProgressPopupPresenter() {
    _leagueProgressPopupPresenter = std::make_unique<LeagueProgressPopupPresenter>(
        _info.PopupFactory->Get<LeagueInfoPopup>(), *_leagueBigSpriteProvider, *_leagueLocalization);
}

void PvpArenaStatusTabComposer::ComposeFeatureUnlockedPopupPresenter() {
    _unlockableFeaturePopupPresenter =
        std::make_unique<UnlockableFeaturePopupPresenter>(*_featureNameLocalizationProvider, *_featureSpriteProvider,
                                                          economy::CollectRewardsPopupPlayer::Of(*_info.PopupFactory));
}

void PvpArenaStatusTabComposer::ComposeLeaguePromotionPresenter() {
    _leaguePromotionPresenter = std::make_unique<LeaguePromotionPresenter>(
        _info.PopupFactory->Get<LeaguePromotionPopup>(), *_leagueBigSpriteProvider, *_leagueLocalization);
}

// Has to come after ComposeLeaguePromotionPresenter: the raw pointer is read at this moment, and
// before that step it would be null, leaving the controller with no promotion to wait for.
void PvpArenaStatusTabComposer::ComposeNewPatentUnlockedController() {
    // Its popup waits behind the league's promotion when both show.
    _newPatentUnlockedController =
        std::make_unique<economy::NewPatentUnlockedController>(*_info.PopupFactory, _leaguePromotionPresenter.get());
    _newPatentUnlockedController->Setup();
}

void PvpArenaStatusTabComposer::ComposeLeagueDemotionPresenter() {
    _leagueDemotionPresenter = std::make_unique<LeagueDemotionPresenter>(
        _info.PopupFactory->Get<LeagueDemotionPopup>(), *_leagueBigSpriteProvider, *_info.LeagueSpriteProvider,
        *_leagueLocalization);
}

// The popup gets the same soft-currency multiplier object as the reward applier and the progress
// bar. Keep the three on one source, or the amount shown could differ from the amount credited.
void PvpArenaStatusTabComposer::ComposeLeagueRewardClaimedPopupPresenter() {
    _leagueRewardClaimedPopupPresenter = std::make_unique<LeagueRewardClaimedPopupPresenter>(
        economy::CollectRewardsPopupPlayer::Of(*_info.PopupFactory), *_info.SoftCurrencyRewardMultiplier);
}

// Both the popup and the button that opens it go into the presenter, so SetupButtonClicks has
// nothing to add for this one.
void PvpArenaStatusTabComposer::ComposeArenaProgressInfoPopupPresenter() {
    _arenaProgressInfoPopupPresenter =
        std::make_unique<ArenaProgressInfoPopupPresenter>(_info.PopupFactory->Get<ArenaProgressInfoPopup>(),
                                                          Ref<InfoButtonView>(&_viewFactory->GetOpenInfoPopupButton()));
}

void PvpArenaStatusTabComposer::ComposeRouteFailedPopupPresenter() {
    _routeFailedPopupPresenter = std::make_unique<RouteFailedPopupPresenter>(*_info.PopupFactory);
}

// Registers three onboarding steps and then gives the steps that SetStep returns to the bar's
// presenter. The steps come first because the presenter takes them by dereference in its
// constructor. _leagueProgressProvider and the two feature providers must already exist, which the
// constructor sees to.
void PvpArenaStatusTabComposer::ComposeLeagueProgressBarPresenter() {
    _currencySpriteProvider = std::make_unique<CurrencySpriteProvider>();
    LeagueProgressBarView& barView = _viewFactory->GetLeagueProgressBarView();
    IPvpMenuOnboarding& onboarding = *_info.PvpMenuOnboarding;
    _tutorialTooltip = _info.WindowFactory->Get<menus::TutorialTooltipView>();
    _firstRewardOnboardingPresenter = std::make_unique<FirstRewardOnboardingPresenter>(
        *_tutorialTooltip, barView, _info.PvpViewFactory->GetWaitAndCaller());
    _firstRewardOnboarding =
        std::make_unique<FirstRewardOnboarding>(*_firstRewardOnboardingPresenter, *_leagueProgressProvider);
    // The first reward names no prerequisite, hence nullopt, while both best-of-three steps below
    // name FirstReward in the same argument.
    IOnboardingStep* firstReward = &onboarding.SetStep(StepID::FirstReward, *_firstRewardOnboarding, std::nullopt);
    _firstBestOf3OnboardingPresenter = std::make_unique<FirstBestOf3OnboardingPresenter>(
        *_info.WindowFactory->Get<menus::TutorialTooltipView>(), barView);
    _firstBestOf3Onboarding =
        std::make_unique<FirstBestOf3Onboarding>(*_firstBestOf3OnboardingPresenter, *_leagueProgressProvider);
    IOnboardingStep* firstBestOf3 =
        &onboarding.SetStep(StepID::FirstBo3, *_firstBestOf3Onboarding, std::vector{StepID::FirstReward});
    _secondBestOf3Onboarding = std::make_unique<SecondBestOf3Onboarding>(*_leagueProgressProvider);
    IOnboardingStep* secondBestOf3 =
        &onboarding.SetStep(StepID::SecondBo3, *_secondBestOf3Onboarding, std::vector{StepID::FirstReward});
    // A press on a locked feature brings its unlock into view on the bar.
    _leagueProgressBarPresenter = std::make_unique<LeagueProgressBarPresenter>(
        barView, *_featureNameLocalizationProvider, *_leagueProgressProvider, *_info.LeagueSpriteProvider,
        *_featureSpriteProvider, *_currencySpriteProvider, *_info.DiamondUiMultiplier,
        *_info.SoftCurrencyRewardMultiplier, *firstReward, *firstBestOf3, *secondBestOf3,
        *_info.GearsFeatureLockedInteractionListener, *_info.ArenaChallengeFeatureLockedInteractionListener,
        *_info.WeeklyCompetitionFeatureLockedInteractionListener);
}

void PvpArenaStatusTabComposer::ComposeWeaponDamagePresenter() {
    _playerWeaponProvider = std::make_unique<PlayerWeaponProvider>(App::User());
    _weaponDamagePresenter =
        std::make_unique<WeaponDamagePresenter>(_viewFactory->GetWeaponDamageView(), *_playerWeaponProvider,
                                                *_info.PlayerPatternProvider, *_info.PlayerDecalProvider);
}

// Called at each activation, as DeactivateTab drops both objects made here. The availability
// checker is built first because the presenter receives it by dereference, and DeactivateTab
// releases them in the opposite order.
void PvpArenaStatusTabComposer::ComposeSquadWarsButtonPresenter() {
    IPvpInfoService& service = *_info.PvpInfoService;
    _squadFeatureAvailability = std::make_unique<FeatureAvailabilityCheckerChecker>(
        UnlockableFeature::FeatureType::Squad, service.GetLeagueProgressDataFetcher());
    _squadWarsButtonPresenter = std::make_unique<SquadWarsButtonPresenter>(
        _viewFactory->GetEnabledSquadWarsFlagView(), _viewFactory->GetDisabledSquadWarsFlagView(),
        _viewFactory->GetPlayerWithoutClanButtonView(), _viewFactory->GetLoadingSquadWarsInfoButtonView(),
        std::make_unique<SquadWarsStateProvider>(service.GetSquadWarsDataFetcher()), *_squadFeatureAvailability);
    // The screen makes its squad-wars changer only over the menus' presenter; without it the war leads nowhere.
    _squadWarsButtonPresenter->ActiveWarButtonClicked = [this] {
        if (_info.SquadWarsScreenChanger)
            _info.SquadWarsScreenChanger->ShowSquadWarsProgressScreen(_squadWarsButtonPresenter->GetDeepLink());
    };
    _squadWarsButtonPresenter->InactiveWarButtonClicked = [this] {
        if (_info.SquadWarsScreenChanger)
            _info.SquadWarsScreenChanger->ShowOptInScreen(_squadWarsButtonPresenter->GetDeepLink());
    };
    _squadWarsButtonPresenter->PlayerWithoutClanButtonClicked = [this] { _info.SearchClanScreenChanger->ShowScreen(); };
    // A press while squads are locked opens no screen: it moves the progress bar to the squads'
    // reward, where the player sees what is still needed.
    _squadWarsButtonPresenter->SquadUnavailableButtonClicked = [this] {
        _leagueProgressBarPresenter->AnimateCentralizeToSquadFeatureReward();
    };
    // The war is fetched beside the hub's batch and may answer after it: presented only with the tab, the button would
    // stay on its loading face until the player left the tab and came back. So its face follows the war's answer.
    const auto present = [this] {
        // Two guards, for two moments. The presenter is null once the tab is deactivated. If the
        // war answers while the hub's batch is still loading, nothing is drawn here and
        // PresentLoadedState presents the button later; if it answers after the batch, this call
        // redraws it. A failed fetch takes the same path as a successful one.
        if (_squadWarsButtonPresenter &&
            _info.PvpInfoService->GetHubDataFetcherOrchestratorStatusReporter().IsDataFetched())
            _squadWarsButtonPresenter->Present();
    };
    service.GetSquadWarsDataFetcher().FetchSucceeded.Subscribe(this, present);
    service.GetSquadWarsDataFetcher().FetchFailed.Subscribe(this, present);
    // Likewise the squads' unlock, once collected: else the button would go on saying at how many trophies squads
    // unlock after they have.
    _squadFeatureAvailability->AvailabilityChanged.Subscribe(this, present);
}

// Uses a weapon provider of its own, apart from the one behind the weapon damage view, though both
// read the same user. PresentLoadedState does not touch this presenter: the breakdown hangs on its
// button, which SetupButtonClicks arms.
void PvpArenaStatusTabComposer::ComposeDamageAndDefenseBreakdownPresenter() {
    _breakdownPlayerWeaponProvider = std::make_unique<PlayerWeaponProvider>(App::User());
    _damageAndDefenseBreakdownPresenter = std::make_unique<DamageAndDefenseBreakdownPresenter>(
        _viewFactory->GetDamageAndDefenseButton(), _viewFactory->GetDamageAndDefenseBreakdownPopover(),
        *_breakdownPlayerWeaponProvider, *_info.PlayerPatternProvider, *_info.PlayerGearProvider,
        *_info.PlayerDecalProvider);
}

void PvpArenaStatusTabComposer::ComposePatentPresenter() {
    _patentTextureProvider = std::make_unique<PatentTextureProvider>();
    _patentButtonPresenter = std::make_unique<PatentButtonPresenter>(_viewFactory->GetPatentView(),
                                                                     *_playerPatentProvider, *_patentTextureProvider);
}

void PvpArenaStatusTabComposer::ComposeLeaguePromotion() {
    _prefs = std::make_unique<core::PlatformPrefs>();
    _leagueUpdate = std::make_unique<LeagueUpdate>(*_playerLeagueProvider, *_prefs);
}

void PvpArenaStatusTabComposer::ComposeLeagueRewardApplier() {
    _profileRewardApplier = std::make_unique<store::ProfileRewardApplier>();
    _leagueRewardApplier =
        std::make_unique<LeagueRewardApplier>(*_profileRewardApplier, *_info.SoftCurrencyRewardMultiplier);
}

// Two kinds of link are made here. A Clicked callback holds one handler, and assigning another
// replaces it; the trophy indicator is a signal, so its subscription is keyed to this and has to
// be removed, which OnDisposeFeature does through the bar's view.
void PvpArenaStatusTabComposer::SetupButtonClicks() {
    _leagueButtonPresenter->Clicked = [this] { _leagueProgressPopupPresenter->Present(); };
    _leagueProgressBarPresenter->TrophyIndicatorClicked().Subscribe(
        this, [this] { _leagueProgressPopupPresenter->Present(); });
    _rankingButtonPresenter->Clicked = [this] { _rankingButtonInteraction->OnClick(); };
    // The player's profile, on his rank insignia.
    _patentButtonPresenter->Clicked = [this] { _info.PlayerInfoScreenChanger->ShowScreen(); };
    _damageAndDefenseBreakdownPresenter->SetupButtonClick();
}

// A claim runs in two halves. The request goes to the claimer and is logged at once, whether or
// not it later succeeds; the profile is left alone until ClaimSucceeded arrives. A failure leads
// to the popup set up in HandleRouteErrors instead.
void PvpArenaStatusTabComposer::LeagueRewardClaim() {
    _leagueProgressBarPresenter->LeagueRewardCollectRequest.Subscribe(this, [this](const LeagueReward& reward) {
        _leagueRewardClaimer->ClaimLeagueReward(reward);
        _pvpAnalytics->LogPvPCollectRewardRequest(reward);
    });
    _leagueRewardClaimer->ClaimSucceeded.Subscribe(this, [this](const LeagueReward& reward) {
        // The fetched progress is updated first, so that a later presentation of the bar reads the
        // reward's new state. Then the profile is credited, the popup shown and the bar's own
        // entry refreshed, all with the same reward.
        _info.PvpInfoService->GetLeagueProgressDataFetcher().UpdateLeagueReward(reward);
        _leagueRewardApplier->ApplyOnProfile(reward);
        _leagueRewardClaimedPopupPresenter->ShowCollectedRewards(reward);
        _leagueProgressBarPresenter->UpdateLeagueReward(reward);
    });
}

// Has the shape of LeagueRewardClaim with one stage more: request, success, then the closing of
// the popup. No profile reward is applied here, since an unlock changes the fetched progress and
// not a balance.
void PvpArenaStatusTabComposer::FeatureUnlockClaim() {
    _leagueProgressBarPresenter->FeatureUnlockedRewardCollectRequest.Subscribe(
        this, [this](const UnlockableFeature& feature) {
            _unlockableFeatureClaimer->ClaimFeatureUnlock(feature);
            _pvpAnalytics->LogPvpCollectFeatureRequest(feature);
        });
    _unlockableFeatureClaimer->ClaimSucceeded.Subscribe(this, [this](const UnlockableFeature& feature) {
        _info.PvpInfoService->GetLeagueProgressDataFetcher().UpdateFeatureUnlock(feature);
        _unlockableFeaturePopupPresenter->Present(feature);
        _leagueProgressBarPresenter->UpdateUnlockedFeature(feature);
    });
    // The tab's button opens only once the unlock's popup has been closed; the squads' has no tab.
    _unlockableFeaturePopupPresenter->Closed.Subscribe(this, [this](const UnlockableFeature& feature) {
        // The two tests exclude each other, as a feature has one type. Closing the popup of
        // WeeklyCompetition fires the first trigger, ArenaChallenge the second, and Squad neither;
        // the squads' button follows AvailabilityChanged instead.
        if (feature.Feature == UnlockableFeature::FeatureType::WeeklyCompetition)
            _weeklyCompetitionFeatureUnlockedTrigger->Unlocks();
        if (feature.Feature == UnlockableFeature::FeatureType::ArenaChallenge)
            _arenaChallengeFeatureUnlockedTrigger->Unlocks();
    });
}

// These callbacks are run by the league check at the end of PresentLoadedState. Both also refresh
// the player's info through the interactor, since a change of league in either direction makes the
// info held so far out of date. A demotion gets the old league too, because its popup shows both.
void PvpArenaStatusTabComposer::ShowLeaguePromotionAndDemotion() {
    _leagueUpdate->ShowLeaguePromotion = [this](const PlayerLeague& league) {
        _leaguePromotionPresenter->Present(league);
        _leagueInteractor->UpdatePlayerInfoAsync();
    };
    _leagueUpdate->ShowLeagueDemotion = [this](const PlayerLeague& league, const PlayerLeague& old) {
        _leagueDemotionPresenter->Present(league, old);
        _leagueInteractor->UpdatePlayerInfoAsync();
    };
}

// Either kind of failed claim ends in the same popup, and closing that popup takes the player out
// to the map rather than back to the tab.
void PvpArenaStatusTabComposer::HandleRouteErrors() {
    _leagueRewardClaimer->ClaimFailed.Subscribe(this, [this] { _routeFailedPopupPresenter->Present(); });
    _unlockableFeatureClaimer->ClaimFailed.Subscribe(this, [this] { _routeFailedPopupPresenter->Present(); });
    _routeFailedPopupPresenter->Closed = Guard(this, [this] { _info.MapScreenChanger->ShowMapScreen(); });
}

void PvpArenaStatusTabComposer::ActivateTab() {
    _arenaStatusView->Show();
    // Made anew, with its clicks and its squad questions, at each showing: deactivation disposes the presenter, its
    // state provider and the squads' checker, and the disposed ones would leave the buttons dead on a second showing.
    ComposeSquadWarsButtonPresenter();
    // Added once however often the tab is activated without a deactivation between, so that a loaded state presents
    // the tab once.
    _asyncTabPresenterTrigger->PresentLoadedState.UnsubscribeAll(this);
    _asyncTabPresenterTrigger->PresentLoadingState.UnsubscribeAll(this);
    _asyncTabPresenterTrigger->PresentLoadedState.Subscribe(this, &PvpArenaStatusTabComposer::PresentLoadedState);
    _asyncTabPresenterTrigger->PresentLoadingState.Subscribe(this, &PvpArenaStatusTabComposer::PresentLoadingState);
    // Must stay last: if the data is already there, the trigger can raise the loaded state during
    // this call, and PresentLoadedState needs both the subscriptions above and the squad-wars
    // presenter, which it dereferences without a test.
    _asyncTabPresenterTrigger->TriggerPresentEvents();
}

// Also reached from OnDisposeFeature, so it may run on a tab that was never activated or is
// already inactive. That is why the squad-wars presenter, its checker and the view are tested for
// null before use.
void PvpArenaStatusTabComposer::DeactivateTab() {
    // The squad-wars state provider is the presenter's own, and the presenter's disposal disposes it: it goes with the
    // presenter below rather than in a step of its own.
    if (_squadWarsButtonPresenter) _squadWarsButtonPresenter->Dispose();
    _asyncTabPresenterTrigger->PresentLoadedState.UnsubscribeAll(this);
    _asyncTabPresenterTrigger->PresentLoadingState.UnsubscribeAll(this);
    _asyncTabPresenterTrigger->Dispose();
    // The bar lets go of its reward clicks, locked-feature taps and onboarding while another tab shows; presenting it
    // again takes them back.
    _leagueProgressBarPresenter->Dispose();
    if (_arenaStatusView) _arenaStatusView->Dismiss();
    // The hub is torn down with the game at its end, when the data service has gone before it.
    if (App::IsValid()) {
        // These subscriptions were made in ComposeSquadWarsButtonPresenter on a fetcher that
        // belongs to the service and outlives the showing. Left in place, they would add up with
        // each new activation.
        SquadWarsDataFetcher& squadWars = _info.PvpInfoService->GetSquadWarsDataFetcher();
        squadWars.FetchSucceeded.UnsubscribeAll(this);
        squadWars.FetchFailed.UnsubscribeAll(this);
    }
    // The presenter goes before the availability checker, because it was built on a reference to
    // that checker.
    _squadWarsButtonPresenter.reset();
    if (_squadFeatureAvailability) _squadFeatureAvailability->Dispose();
    _squadFeatureAvailability.reset();
}

void PvpArenaStatusTabComposer::PresentLoadingState() {
    _loadingWindowPresenter->Present();
}

// Fills the views from data that is now loaded; it relies on ActivateTab having made the
// squad-wars presenter. The patent check and the league check follow the views, as both may bring
// up a popup over them. The loading window is hidden last, so it stays up until the views have
// their data.
void PvpArenaStatusTabComposer::PresentLoadedState() {
    _leagueProgressBarPresenter->Present();
    _leagueButtonPresenter->Present();
    _weaponDamagePresenter->Present();
    _rankingButtonPresenter->Present();
    _squadWarsButtonPresenter->Present();
    _defensePointsPresenter->Present();
    _patentButtonPresenter->Present();
    ShowNewPatentUnlocked();
    _leagueUpdate->CheckForLeagueUpdate();
    _loadingWindowPresenter->Hide();
}

// The history is taken by reference, so that normalizing changes the player's own record and not a
// copy. Both patents are read for the popup before NormalizePatent runs; the other way round the
// popup could lose the pair it compares.
void PvpArenaStatusTabComposer::ShowNewPatentUnlocked() {
    profile::Profile::PatentHistory& history = App::User().PatentHistoryRef;
    if (!history.IsNewPatentUnlocked()) return;
    _newPatentUnlockedController->Show(history.NewPatent(), history.OldPatent());
    history.NormalizePatent();
}

// _asyncTabPresenterTrigger doubles as the mark of a live composition, which is why it is reset at
// the very end: DeactivateTab still dereferences it, and a second call, such as the destructor's,
// then returns at the test.
void PvpArenaStatusTabComposer::OnDisposeFeature() {
    // The destructor disposes too; once disposed there is nothing left to let go of.
    if (!_asyncTabPresenterTrigger) return;
    DeactivateTab();
    if (_viewFactory) _viewFactory->GetLeagueProgressBarView().TrophyIndicatorClicked.UnsubscribeAll(this);
    // DeactivateTab has just disposed this presenter as well, so its Dispose has to tolerate two
    // calls in a row.
    _leagueProgressBarPresenter->Dispose();
    _leagueButtonPresenter->Dispose();
    _leaguePromotionPresenter->Dispose();
    _leagueProgressPopupPresenter->Dispose();
    _arenaProgressInfoPopupPresenter->Dispose();
    _unlockableFeaturePopupPresenter->Dispose();
    _rankingButtonPresenter->Dispose();
    _patentButtonPresenter->Dispose();
    // The squad-wars presenter went with the deactivation above.
    _damageAndDefenseBreakdownPresenter->Dispose();
    _leagueRewardClaimedPopupPresenter->Dispose();
    _asyncTabPresenterTrigger.reset();
}

}  // namespace karvex::pvp
