/*
 * Builds the PvP hub's bottom bar and connects it: tab buttons, the way to the rifles, the battle
 * button and the start chain of the arena challenge. The constructor makes the presenters and
 * onboarding steps over the hub's views, then CreateUseCases joins them by signals, and
 * OnStartFeature paints the first state. Tab presses leave through ButtonClicked, and the hub's
 * answer comes back through the two updates that take a PvpViewOptionChangedInfo. Battle presses
 * end in the shared match starter, directly or after the challenge's checks. The bar borrows the
 * starters, the state provider and the services from the composition record, so its teardown must
 * undo the subscriptions it left on them.
 */
#include "game/pvp/hub/screens/pvp_bottom_bar.h"

#include "engine/widgets/controls/button.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/toasts/toast_service.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/menus/onboarding/tutorial_tooltip_view.h"
#include "game/pvp/analytics/arena_analytics.h"
#include "game/pvp/arenachallenge/arena_challenge_presenters.h"
#include "game/pvp/arenachallenge/arena_challenge_state_provider.h"
#include "game/pvp/arenachallenge/arena_challenge_tab.h"
#include "game/pvp/hub/data/hub_fetchers.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/screens/arena_challenge_start.h"
#include "game/pvp/hub/screens/battle_area.h"
#include "game/pvp/hub/screens/pvp_arena_screen.h"
#include "game/pvp/hub/screens/pvp_view_factory.h"
#include "game/pvp/hub/screens/tab_button_presenters.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/store/multipliers.h"
#include "game/store/popups/buy_confirmation.h"
#include "game/store/shortfall/not_enough_currency_popup.h"

namespace karvex::pvp {

// Fills the two owning pointers passed in, which are members of the bar, and registers the step
// under its id. The returned reference is what callers keep to execute, complete, dismiss or group
// the step later. With nullopt no dependency list is given, as for the two steps that an unlock
// signal executes.
IOnboardingStep& PvpBottomBarComposer::SetTabButtonStep(
    std::unique_ptr<SelectableTabButtonOnboardingPresenter>& presenter,
    std::unique_ptr<SelectableTabButtonOnboarding>& step, hub::SelectableTabButtonView& button,
    const char* localizationKey, StepID id, std::optional<std::vector<StepID>> dependencies) {
    // The presenter comes first because the step is built over a reference to it; both must stay
    // in place as long as the step may run.
    presenter = std::make_unique<SelectableTabButtonOnboardingPresenter>(
        *_tutorialTooltip, button, _info.PvpViewFactory->GetWaitAndCaller(), localizationKey);
    step = std::make_unique<SelectableTabButtonOnboarding>(*presenter);
    return _info.PvpMenuOnboarding->SetStep(id, *step, std::move(dependencies));
}

// Order matters here: presenters, checkers and steps are passed on by reference to the objects
// built after them, and CreateUseCases runs last because it subscribes to nearly all of them.
PvpBottomBarComposer::PvpBottomBarComposer(const CompositionInfo& info) : _info(info) {
    // A handler that does nothing stands in until the bar's owner sets its own, so a press before
    // that has something to call.
    ButtonClicked = [](PvpViewOption) {};
    _arenaChallengeStateProvider = info.ArenaChallengeStateProvider;
    _arenaChallengeStarter = info.ArenaChallengeStarter;
    _pvpMatchStatusController = info.PvpMatchStatusController;
    PvpViewFactory& views = *_info.PvpViewFactory;
    // The hub builds the bar over a full record (every part of it set), so nothing of it is checked here.
    // Each button's onboarding steps go over their own presenter of the one tooltip window.
    _tutorialTooltip = _info.WindowFactory->Get<menus::TutorialTooltipView>();
    // The callback reads ButtonClicked at the press and not now, so a handler set after
    // construction is the one that runs.
    _arenaStatusButtonPresenter = std::make_unique<ArenaStatusTabButtonPresenter>(
        views.GetArenaStatsButtonView(), [this] { ButtonClicked(PvpViewOption::ArenaStatus); });
    // This button leads to another screen and has no view option of its own, so it does not go
    // through ButtonClicked. The match starter it asks is assigned further down; that works
    // because the callback reads the member only when pressed.
    _weaponButtonViewPresenter = std::make_unique<WeaponTabButtonViewPresenter>(views.GetWeaponButtonView(), [this] {
        // Leaving for the rifles while a search runs would take the hub, and the search's starter, away under it.
        if (_matchStarter->IsSearching()) return;
        // Showing the rifles dismisses the hub, which lets go of this bar: nothing of it is read after the change.
        PvpViewOptionProvider* const viewOptionProvider = _info.PvpViewOptionProvider;
        _info.ArsenalScreenChanger->ShowScreen();
        // Back from the rifles, the hub opens on its first tab.
        viewOptionProvider->ResetViewOption();
    });
    // The gear button carries two steps on the same view, each with its own text and its own
    // condition: one depends on FirstBo3, the other on SecondBo3.
    IOnboardingStep& gearButton =
        SetTabButtonStep(_gearButtonOnboardingPresenter, _gearButtonOnboarding, views.GetGearButtonView(),
                         "PvpOnboardingGearButton", StepID::GearButton, std::vector{StepID::FirstBo3});
    IOnboardingStep& gearButtonForPattern = SetTabButtonStep(
        _gearButtonForPatternOnboardingPresenter, _gearButtonForPatternOnboarding, views.GetGearButtonView(),
        "PvpOnboardingGearButtonPatternDecal", StepID::GearButtonForPattern, std::vector{StepID::SecondBo3});
    // The group holds plain pointers to both steps and lets the button's presenter take them as
    // one; the steps have to outlive it.
    _gearButtonOnboardingGroup =
        std::make_unique<StepGroup>(std::vector<IOnboardingStep*>{&gearButton, &gearButtonForPattern});
    _gearButtonViewPresenter = std::make_unique<GearTabButtonViewPresenter>(
        views.GetGearButtonView(), _info.GearsFeatureAvailabilityChecker, *_gearButtonOnboardingGroup,
        [this] { ButtonClicked(PvpViewOption::Gears); },
        [this] { LockedClick(_info.GearsFeatureAvailabilityChecker, _info.GearsFeatureLockedTrigger); });
    // The step is kept as a pointer because three places need it later: the unlock signal executes
    // it, a press on the open tab completes it and the teardown dismisses it.
    _weeklyButtonStep = &SetTabButtonStep(_weeklyButtonOnboardingPresenter, _weeklyButtonOnboarding,
                                          views.GetWeeklyCompetitionButtonView(), "PvpOnboardingWeeklyButton",
                                          StepID::WeeklyButton, std::nullopt);
    _info.WeeklyCompetitionFeatureUnlockedListener->Unlocked.Subscribe(this, [this] { _weeklyButtonStep->Execute(); });
    _weeklyCompetitionButtonPresenter = std::make_unique<WeeklyCompetitionTabButtonPresenter>(
        views.GetWeeklyCompetitionButtonView(), _info.WeeklyCompetitionFeatureAvailabilityChecker,
        [this] {
            ButtonClicked(PvpViewOption::WeeklyCompetition);
            // Completed on each press that opens the tab, whether or not the unlock signal has
            // executed the step before.
            _weeklyButtonStep->Complete();
        },
        [this] {
            LockedClick(_info.WeeklyCompetitionFeatureAvailabilityChecker, _info.WeeklyCompetitionFeatureLockedTrigger);
        });
    // Same arrangement as the weekly tab: no dependency list, executed by its own unlock signal
    // and completed by opening the tab.
    _arenaChallengeButtonStep = &SetTabButtonStep(
        _arenaChallengeButtonOnboardingPresenter, _arenaChallengeButtonOnboarding, views.GetArenaChallengeButtonView(),
        "PvpOnboardingArenaButton", StepID::ArenaChallengeButton, std::nullopt);
    _info.ArenaChallengeFeatureUnlockedListener->Unlocked.Subscribe(this,
                                                                    [this] { _arenaChallengeButtonStep->Execute(); });
    _arenaChallengeButtonPresenter = std::make_unique<ArenaChallengeTabButtonPresenter>(
        views.GetArenaChallengeButtonView(), _info.ArenaChallengeFeatureAvailabilityChecker,
        [this] {
            ButtonClicked(PvpViewOption::ArenaChallenge);
            _arenaChallengeButtonStep->Complete();
        },
        [this] {
            LockedClick(_info.ArenaChallengeFeatureAvailabilityChecker, _info.ArenaChallengeFeatureLockedTrigger);
        });
    // One presenter covers the three faces of the challenge's button (common, free start, start
    // with a cost), with the state provider as its source.
    _arenaChallengeBattleButtonPresenter = std::make_unique<ArenaChallengeBattleButtonPresenter>(
        views.GetArenaChallengeCommonBattleButtonView(), views.GetArenaChallengeStartFreeButtonView(),
        views.GetArenaChallengeStartWithCostButtonView(), *_arenaChallengeStateProvider);
    _arenaChallengeBattleButtonPresenter->BattleButtonClicked.Subscribe(
        this, &PvpBottomBarComposer::OnArenaChallengeBattleButtonClicked);

    // The start chain of the arena challenge.
    _startArenaChallengeCurrencyChecker =
        std::make_unique<StartArenaChallengeCurrencyChecker>(*_info.UserProfile, *_arenaChallengeStateProvider);
    // The state checker is the chain's first link although it is built after the currency checker;
    // the two know nothing of each other until CreateUseCases connects them.
    _startArenaChallengeStateChecker = std::make_unique<StartArenaChallengeStateChecker>(*_pvpMatchStatusController);
    _notEnoughHardCurrencyPresenter =
        std::make_unique<NotEnoughCurrencyPresenter>(*_info.PopupFactory->Get<store::NotEnoughCurrencyPopup>());

    // The battle area: the content download, then Battle or one of the arena challenge's faces.
    _bundleDownloadPresenterAndFetcher =
        std::make_unique<BundleDownloadPresenterAndFetcher>(views.GetBundleDownloadView(), _info.PvpBundleDownloader);
    // Both of the battle button's steps share one presenter.
    _battleButtonOnboardingPresenter = std::make_unique<BattleButtonOnboardingPresenter>(
        *_tutorialTooltip, views.GetBattleButtonView(), views.GetWaitAndCaller());
    _battleButtonOnboarding = std::make_unique<BattleButtonOnboarding>(
        *_battleButtonOnboardingPresenter, _info.PvpInfoService->GetLeagueProgressDataFetcher());
    IOnboardingStep& battleButton = _info.PvpMenuOnboarding->SetStep(StepID::BattleButton, *_battleButtonOnboarding,
                                                                     std::vector{StepID::FirstReward});
    // This step is registered without dependencies, unlike the battle button's other step, which
    // depends on FirstReward.
    _goToNextBattleOnboarding = std::make_unique<GoToNextBattleOnboarding>(*_battleButtonOnboardingPresenter);
    IOnboardingStep& afterGearUpgrade = _info.PvpMenuOnboarding->SetStep(StepID::BattleButtonAfterGearUpgrade,
                                                                         *_goToNextBattleOnboarding, std::nullopt);
    _battleButtonOnboardingGroup =
        std::make_unique<StepGroup>(std::vector<IOnboardingStep*>{&battleButton, &afterGearUpgrade});
    _battleButtonPresenter =
        std::make_unique<BattleButtonPresenter>(views.GetBattleButtonView(), *_battleButtonOnboardingGroup);
    _startArenaChallengeConfirmationPresenter = std::make_unique<StartArenaChallengeConfirmationPresenter>(
        _info.PopupFactory->GetPreloaded<store::BuyConfirmation>(), *_arenaChallengeStateProvider);
    // The updater takes the download presenter, both battle button presenters and the state
    // provider by reference, so it can be built only once they all exist.
    _battleButtonUpdater = std::make_unique<BattleButtonOptionUpdater>(
        *_info.PvpViewState, *_bundleDownloadPresenterAndFetcher, *_arenaChallengeStateProvider,
        *_info.DataFetchStatusReport, *_battleButtonPresenter, *_arenaChallengeBattleButtonPresenter);

    _routeFailedPopupPresenter = std::make_unique<RouteFailedPopupPresenter>(*_info.PopupFactory);
    _matchStarter = _info.MatchStarter;
    _profileDiamondCharger = std::make_unique<ProfileDiamondCharger>(*_info.UserProfile);
    _asyncPresenterTrigger = std::make_unique<AsyncPresenterTrigger>(*_info.DataFetchStatusReport);
    // The address of the service's own fetcher is kept, so the success handler that captures it
    // relies on the service outliving the bar.
    IArenaChallengeDataProvider* arenaChallengeDataProvider = &_info.PvpInfoService->GetArenaChallengeDataFetcher();

    CreateUseCases(_arenaChallengeStateProvider, arenaChallengeDataProvider, _info.MapScreenChanger);
}

// The teardown runs in the destructor's body because it calls into presenters the bar owns, and
// members are destroyed only after the body has ended.
PvpBottomBarComposer::~PvpBottomBarComposer() {
    OnDisposeFeature();
}

// The chain reads the bar's own state provider, the one it is given here.
void PvpBottomBarComposer::CreateUseCases([[maybe_unused]] ArenaChallengeStateProvider* arenaChallengeStateProvider,
                                          IArenaChallengeDataProvider* arenaChallengeDataProvider,
                                          IMapScreenChanger* mapScreenChanger) {
    // Subscribed here, during construction, so that the handler is in place when OnStartFeature
    // triggers the present events.
    _asyncPresenterTrigger->PresentLoadedState.Subscribe(this, &PvpBottomBarComposer::PresentLoadedState);
    _battleButtonPresenter->ButtonClicked.Subscribe(this, &PvpBottomBarComposer::OnBattleButtonClicked);
    // A failed challenge start ends on the map: the popup presented for the failure leads there
    // when it is closed.
    _routeFailedPopupPresenter->Closed = Guard(this, [mapScreenChanger] { mapScreenChanger->ShowMapScreen(); });
    // A press on the challenge's button runs through signals: the state check answers
    // AlreadyInMatch, which ends the chain with the waiting popup, or OnValidState, which passes
    // on to the currency check. That one answers with an active challenge, a free start, a paid
    // start or too few diamonds.
    _startArenaChallengeStateChecker->AlreadyInMatch.Subscribe(this, [this] {
        _matchStarter->AlreadyInMatchTrigger();
        _matchStarter->ShowAlreadyInMatchArenaPopup();
    });
    _startArenaChallengeStateChecker->OnValidState.Subscribe(this,
                                                             [this] { _startArenaChallengeCurrencyChecker->Check(); });
    _startArenaChallengeCurrencyChecker->ChallengeAlreadyActive.Subscribe(this, [this] {
        // A lost round waits for its answer, a won ladder for its collection: the press shows it again. Starting the
        // match instead would play the next round of a run that the player has not paid to go on with, or has won.
        if (_info.PresentPendingArenaChallengePopup()) return;
        // With a challenge already active and no popup pending, the press just plays on: nothing
        // is started anew or charged.
        _matchStarter->StartMatch();
    });
    // A free start skips the confirmation, since there is no price to agree to.
    _startArenaChallengeCurrencyChecker->CanStartFreeChallenge.Subscribe(
        this, [this] { _arenaChallengeStarter->TryStartChallenge(); });
    // A paid start only asks here; the challenge begins from OnConfirmed below, so a player who
    // does not confirm starts nothing.
    _startArenaChallengeCurrencyChecker->CanStartChallenge.Subscribe(
        this, [this] { _startArenaChallengeConfirmationPresenter->Present(); });
    _startArenaChallengeCurrencyChecker->NotEnoughDiamondsToStartChallenge.Subscribe(
        this, [this](const NotEnoughDiamondsInfo& info) {
            _notEnoughHardCurrencyPresenter->Present(false, info.AmountNeeded);
        });
    _startArenaChallengeConfirmationPresenter->OnConfirmed = [this] { _arenaChallengeStarter->TryStartChallenge(); };
    // The match does not follow the request but its success, which also brings the number of
    // diamonds spent.
    _arenaChallengeStarter->ChallengeStartSucceeded.Subscribe(
        this, [this, arenaChallengeDataProvider](const StartSuccessInfo& info) {
            OnChallengeStarted(arenaChallengeDataProvider, info.DiamondsSpent);
        });
    _arenaChallengeStarter->ChallengeStartFailed.Subscribe(this, [this] { _routeFailedPopupPresenter->Present(); });
}

// Answers a press on a closed tab: the toast names the trophies the checker requires, then the
// trigger reports the attempt. If the checker returns 400, the text is the one UnlockAt builds for
// 400.
void PvpBottomBarComposer::LockedClick(IFeatureAvailabilityChecker* checker,
                                       IFeatureLockedInteractionTrigger* trigger) {
    App::ServicesProvider().GetToastService().Toast(PvpRevampLocalization::UnlockAt(checker->GetNecessaryTrophies()));
    trigger->TrigInteraction();
}

// Lists the buttons that stand for a tab of the hub. The weapon button is left out, so code that
// must reach the whole bar handles it separately. The pointers are borrowed from the bar's members
// and valid only as long as those are.
std::vector<SelectableTabButtonPresenter*> PvpBottomBarComposer::OptionTabs() const {
    return {_arenaStatusButtonPresenter.get(), _gearButtonViewPresenter.get(), _weeklyCompetitionButtonPresenter.get(),
            _arenaChallengeButtonPresenter.get()};
}

// Paints once before subscribing, as the signal tells only of later changes and the present state
// would otherwise go unpainted. Each call adds a subscription, so it belongs to the start of the
// feature and not to a repaint.
void PvpBottomBarComposer::UpdateBattleButton(ArenaChallengeStateProvider& stateProvider) {
    // Nothing changes before the content is on the device; then every change of the challenge repaints.
    _battleButtonUpdater->UpdateBattleButton();
    stateProvider.StateChanged.Subscribe(this, [this] { _battleButtonUpdater->UpdateBattleButton(); });
}

// Must follow construction, which has already subscribed PresentLoadedState to the trigger fired
// here. The arena status and weapon buttons depend on no fetched data and are presented at once.
void PvpBottomBarComposer::OnStartFeature() {
    UpdateBattleButton(*_arenaChallengeStateProvider);
    _asyncPresenterTrigger->TriggerPresentEvents();
    // The gated buttons wait for the league data to know whether they are open.
    _arenaStatusButtonPresenter->PresentButton();
    _weaponButtonViewPresenter->PresentButton();
}

// Second half of the start, run by the async trigger: the three buttons with an availability
// checker are presented now, and the content download begins with them.
void PvpBottomBarComposer::PresentLoadedState() {
    _gearButtonViewPresenter->PresentButton();
    _weeklyCompetitionButtonPresenter->PresentButton();
    _arenaChallengeButtonPresenter->PresentButton();
    _bundleDownloadPresenterAndFetcher->PresentDownloaderAndFetchBundles();
}

// Every tab gets the new option and settles for itself whether it is the selected one, so the old
// selection clears in the same pass.
void PvpBottomBarComposer::UpdateButtonSelection(const PvpViewOptionChangedInfo& info) {
    for (SelectableTabButtonPresenter* tab : OptionTabs()) tab->UpdateButtonSelection(info.NewPvpViewOption);
}

// Tab changes take this overload, which hands the updater the change itself; changes of the
// challenge's state repaint through the one without it.
void PvpBottomBarComposer::UpdateBattleButton(const PvpViewOptionChangedInfo& info) {
    _battleButtonUpdater->UpdateBattleButton(info);
}

// The ordinary battle skips the challenge's checks and goes straight to the match starter.
void PvpBottomBarComposer::OnBattleButtonClicked() {
    _matchStarter->StartMatch();
}

// Only sets the chain going; the outcome arrives through the signals connected in CreateUseCases.
void PvpBottomBarComposer::OnArenaChallengeBattleButtonClicked() {
    _startArenaChallengeStateChecker->Check();
}

// Runs once the challenge has been started: progress is refreshed and the price taken from the
// profile before the first match starts. If the starter reports 50 diamonds spent, the same 50 is
// charged and sent to the analytics.
void PvpBottomBarComposer::OnChallengeStarted(IArenaChallengeDataProvider* arenaChallengeDataProvider,
                                              int diamondsSpent) {
    arenaChallengeDataProvider->UpdateProgressData();
    _profileDiamondCharger->ChargeDiamonds(diamondsSpent);
    ArenaAnalytics::ArenaChallengeStarted(diamondsSpent);
    _matchStarter->StartMatch();
}

// Covers the tabs, the weapon button and both battle buttons. A button added to the bar has to be
// added here, in UnlockAllButtons and in BlockAllButtonsButOne, or it would stay out of step with
// the rest.
void PvpBottomBarComposer::BlockAllButtons() {
    for (SelectableTabButtonPresenter* tab : OptionTabs()) tab->BlockButton();
    _weaponButtonViewPresenter->BlockButton();
    _arenaChallengeBattleButtonPresenter->BlockButton();
    _battleButtonPresenter->BlockButton();
}

void PvpBottomBarComposer::UnlockAllButtons() {
    for (SelectableTabButtonPresenter* tab : OptionTabs()) tab->UnlockButton();
    _weaponButtonViewPresenter->UnlockButton();
    _arenaChallengeBattleButtonPresenter->UnlockButton();
    _battleButtonPresenter->UnlockButton();
}

// The tabs are each given the option that stays active and set their own interactability from it;
// the weapon and battle buttons match no option and are blocked outright.
void PvpBottomBarComposer::BlockAllButtonsButOne(PvpViewOption activeButtonOption) {
    for (SelectableTabButtonPresenter* tab : OptionTabs()) tab->UpdateButtonInteractability(activeButtonOption);
    _weaponButtonViewPresenter->BlockButton();
    _arenaChallengeBattleButtonPresenter->BlockButton();
    _battleButtonPresenter->BlockButton();
}

// Cuts the bar off from its sources first, then disposes of its presenters, and last clears what
// it left on objects that live longer. It reads the borrowed pointers throughout, so their owners
// must still be alive.
void PvpBottomBarComposer::OnDisposeFeature() {
    // The screen lets go of the state provider only after the hub, and so after this bar.
    _arenaChallengeStateProvider->StateChanged.UnsubscribeAll(this);
    // The list's type is spelled out because the presenters are of different classes, and a braced
    // list of mixed pointer types would not deduce to one. The weapon button is included here,
    // which is why OptionTabs does not serve.
    for (TabButtonPresenter* presenter : std::initializer_list<TabButtonPresenter*>{
             _arenaStatusButtonPresenter.get(), _weaponButtonViewPresenter.get(), _gearButtonViewPresenter.get(),
             _weeklyCompetitionButtonPresenter.get(), _arenaChallengeButtonPresenter.get()}) {
        presenter->Dispose();
    }
    _arenaChallengeBattleButtonPresenter->Dispose();
    _battleButtonPresenter->Dispose();
    _battleButtonUpdater->Dispose();
    _asyncPresenterTrigger->Dispose();
    // Then what the bar hung on objects of the hub that outlive it: the unlock signals, which the composer holds, and
    // the arena challenge's starter, which the screen holds; a late call would otherwise reach a bar that is gone.
    _info.WeeklyCompetitionFeatureUnlockedListener->Unlocked.UnsubscribeAll(this);
    _info.ArenaChallengeFeatureUnlockedListener->Unlocked.UnsubscribeAll(this);
    _arenaChallengeStarter->ChallengeStartSucceeded.UnsubscribeAll(this);
    _arenaChallengeStarter->ChallengeStartFailed.UnsubscribeAll(this);
    // The tooltip window outlives the bar: a rebuilt hub would otherwise keep pointing at a button of the old one.
    _weeklyButtonStep->Dismiss();
    _arenaChallengeButtonStep->Dismiss();
}

}  // namespace karvex::pvp
