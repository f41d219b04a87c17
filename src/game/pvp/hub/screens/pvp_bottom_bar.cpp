#include "game/pvp/hub/screens/pvp_bottom_bar.h"

#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/pvp/arenachallenge/arena_challenge_notification.h"
#include "game/pvp/arenachallenge/arena_challenge_presenters.h"
#include "game/pvp/arenachallenge/arena_challenge_state_provider.h"
#include "game/pvp/arenachallenge/arena_challenge_tab.h"
#include "game/pvp/hub/data/hub_fetchers.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/onboarding/hub_onboarding.h"
#include "game/pvp/hub/screens/arena_challenge_start.h"
#include "game/pvp/hub/screens/pvp_arena_screen.h"
#include "game/pvp/hub/screens/pvp_view_factory.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/store/multipliers.h"
#include "game/store/shortfall/not_enough_currency_popup.h"

namespace karvex::pvp {

using localization::Localization;

TabButtonPresenter::TabButtonPresenter(hub::SelectableTabButtonView& view, std::optional<PvpViewOption> option,
                                       std::string labelKey, IFeatureAvailabilityChecker* checker)
    : _view(&view), _option(option), _labelKey(std::move(labelKey)), _checker(checker) {
    _view->Click.Subscribe(this, &TabButtonPresenter::Clicked);
    if (_checker) _checker->AvailabilityChanged.Subscribe(this, &TabButtonPresenter::PresentButton);
}

TabButtonPresenter::~TabButtonPresenter() {
    Dispose();
}

void TabButtonPresenter::Clicked() {
    // A locked feature tells how to open it, and nothing else happens.
    if (_checker && !_checker->IsAvailable() && OnLockedClick) {
        OnLockedClick();
        return;
    }
    if (OnClick) OnClick();
}

void TabButtonPresenter::PresentButton() {
    if (!_view) return;
    _view->SetUp({Localization::Get(_labelKey), _option && _isSelected, !_checker || _checker->IsAvailable()});
}

void TabButtonPresenter::UpdateButtonSelection(PvpViewOption option) {
    if (!_option || !_view) return;
    _isSelected = option == *_option;
    _view->UpdateSelectedState(_isSelected);
}

void TabButtonPresenter::BlockButton() {
    if (_view) _view->SetInteractable(false);
}

void TabButtonPresenter::UnlockButton() {
    if (_view) _view->SetInteractable(true);
}

void TabButtonPresenter::UpdateButtonInteractability(PvpViewOption option) {
    if (_view) _view->SetInteractable(_option && option == *_option);
}

void TabButtonPresenter::Dispose() {
    if (_view) _view->Click.UnsubscribeAll(this);
    if (_checker) _checker->AvailabilityChanged.UnsubscribeAll(this);
    _checker = nullptr;
}

PvpBottomBarComposer::PvpBottomBarComposer(const CompositionInfo& info) : _info(info) {
    ButtonClicked = [](PvpViewOption) {};
    _hubView = Ref<PvpHubView>(&_info.PvpViewFactory->GetPvpHubView());
    PvpHubView& view = *_hubView;
    _arenaStatusButtonPresenter =
        std::make_unique<TabButtonPresenter>(_info.PvpViewFactory->GetArenaStatsButtonView(),
                                             PvpViewOption::ArenaStatus, "PvpArenaStatusBottomButton", nullptr);
    _arenaStatusButtonPresenter->OnClick = [this] { ButtonClicked(PvpViewOption::ArenaStatus); };
    _weaponButtonViewPresenter = std::make_unique<TabButtonPresenter>(_info.PvpViewFactory->GetWeaponButtonView(),
                                                                      std::nullopt, "PvpWeaponBottomButton", nullptr);
    _weaponButtonViewPresenter->OnClick = [this] {
        if (_info.MatchStarter && _info.MatchStarter->IsSearching()) return;
        // Showing the rifles dismisses the hub, which lets go of this bar: nothing of it is read after the change.
        PvpViewOptionProvider* const viewOptionProvider = _info.PvpViewOptionProvider;
        if (_info.ArsenalScreenChanger) _info.ArsenalScreenChanger->ShowScreen();
        // Back from the rifles, the hub opens on its first tab.
        if (viewOptionProvider) viewOptionProvider->ResetViewOption();
    };
    _gearButtonViewPresenter =
        std::make_unique<TabButtonPresenter>(_info.PvpViewFactory->GetGearButtonView(), PvpViewOption::Gears,
                                             "PvpGearBottomButton", _info.GearsFeatureAvailabilityChecker);
    _gearButtonViewPresenter->OnClick = [this] {
        if (_info.PvpMenuOnboarding) _info.PvpMenuOnboarding->GearButtonGroup().Complete();
        ButtonClicked(PvpViewOption::Gears);
    };
    _gearButtonViewPresenter->OnLockedClick = [this] {
        LockedClick(_info.GearsFeatureAvailabilityChecker, _info.GearsFeatureLockedTrigger);
    };
    _weeklyCompetitionButtonPresenter = std::make_unique<TabButtonPresenter>(
        _info.PvpViewFactory->GetWeeklyCompetitionButtonView(), PvpViewOption::WeeklyCompetition,
        "PvpWeeklyCompetitionBottomButton", _info.WeeklyCompetitionFeatureAvailabilityChecker);
    _weeklyCompetitionButtonPresenter->OnClick = [this] {
        ButtonClicked(PvpViewOption::WeeklyCompetition);
        if (_info.PvpMenuOnboarding) _info.PvpMenuOnboarding->WeeklyButton().Complete();
    };
    _weeklyCompetitionButtonPresenter->OnLockedClick = [this] {
        LockedClick(_info.WeeklyCompetitionFeatureAvailabilityChecker, _info.WeeklyCompetitionFeatureLockedTrigger);
    };
    if (_info.WeeklyCompetitionFeatureUnlockedListener) {
        _info.WeeklyCompetitionFeatureUnlockedListener->Unlocked.Subscribe(this, [this] {
            _weeklyCompetitionButtonPresenter->PresentButton();
            if (_info.PvpMenuOnboarding) _info.PvpMenuOnboarding->WeeklyButton().Execute();
        });
    }
    _arenaChallengeButtonPresenter = std::make_unique<TabButtonPresenter>(
        _info.PvpViewFactory->GetArenaChallengeButtonView(), PvpViewOption::ArenaChallenge,
        "PvpArenaChallengeBottomButton", _info.ArenaChallengeFeatureAvailabilityChecker);
    _arenaChallengeButtonPresenter->OnClick = [this] {
        ButtonClicked(PvpViewOption::ArenaChallenge);
        if (_info.PvpMenuOnboarding) _info.PvpMenuOnboarding->ArenaChallengeButton().Complete();
    };
    _arenaChallengeButtonPresenter->OnLockedClick = [this] {
        LockedClick(_info.ArenaChallengeFeatureAvailabilityChecker, _info.ArenaChallengeFeatureLockedTrigger);
    };
    if (_info.ArenaChallengeFeatureUnlockedListener) {
        _info.ArenaChallengeFeatureUnlockedListener->Unlocked.Subscribe(this, [this] {
            _arenaChallengeButtonPresenter->PresentButton();
            if (_info.PvpMenuOnboarding) _info.PvpMenuOnboarding->ArenaChallengeButton().Execute();
        });
    }

    // The start chain of the arena challenge.
    if (_info.ArenaChallengeStateProvider && _info.PvpMatchStatusController && _info.PopupFactory) {
        _startArenaChallengeCurrencyChecker =
            std::make_unique<StartArenaChallengeCurrencyChecker>(*_info.ArenaChallengeStateProvider);
        _startArenaChallengeStateChecker =
            std::make_unique<StartArenaChallengeStateChecker>(*_info.PvpMatchStatusController);
        _notEnoughHardCurrencyPresenter =
            std::make_unique<NotEnoughCurrencyPresenter>(*_info.PopupFactory->Get<store::NotEnoughCurrencyPopup>());
        _startArenaChallengeConfirmationPresenter = std::make_unique<StartArenaChallengeConfirmationPresenter>(
            *_info.PopupFactory, *_info.ArenaChallengeStateProvider);
    }
    view.BattleClicked.Subscribe(this, &PvpBottomBarComposer::OnBattleButtonClicked);
    CreateUseCases();
}

PvpBottomBarComposer::~PvpBottomBarComposer() {
    OnDisposeFeature();
}

void PvpBottomBarComposer::CreateUseCases() {
    if (_info.PopupFactory)
        _routeFailedPopupPresenter = std::make_unique<RouteFailedPopupPresenter>(*_info.PopupFactory);
    _profileDiamondCharger = std::make_unique<ProfileDiamondCharger>();
    if (_info.DataFetchStatusReport) {
        _asyncPresenterTrigger = std::make_unique<AsyncPresenterTrigger>(*_info.DataFetchStatusReport);
        _asyncPresenterTrigger->PresentLoadedState.Subscribe(this, &PvpBottomBarComposer::PresentLoadedState);
    }
    if (!_startArenaChallengeStateChecker) return;
    _startArenaChallengeStateChecker->AlreadyInMatch = [this] {
        if (_info.MatchStarter) _info.MatchStarter->AlreadyInMatchTrigger();
    };
    _startArenaChallengeStateChecker->OnValidState = [this] { _startArenaChallengeCurrencyChecker->Check(); };
    _startArenaChallengeCurrencyChecker->ChallengeAlreadyActive = [this] {
        // A lost round waits for its answer, a won ladder for its collection: the press shows it again.
        if (_info.PresentPendingArenaChallengePopup && _info.PresentPendingArenaChallengePopup()) return;
        if (_info.MatchStarter && _info.PopupFactory) _info.MatchStarter->StartMatch(*_info.PopupFactory);
    };
    _startArenaChallengeCurrencyChecker->CanStartFreeChallenge = [this] {
        if (_info.ArenaChallengeStarter) _info.ArenaChallengeStarter->TryStartChallenge();
    };
    _startArenaChallengeCurrencyChecker->CanStartChallenge = [this] {
        _startArenaChallengeConfirmationPresenter->Present();
    };
    _startArenaChallengeCurrencyChecker->NotEnoughDiamondsToStartChallenge = [this](int amount) {
        _notEnoughHardCurrencyPresenter->Present(false, amount);
    };
    _startArenaChallengeConfirmationPresenter->OnConfirmed = [this] {
        if (_info.ArenaChallengeStarter) _info.ArenaChallengeStarter->TryStartChallenge();
    };
    if (_info.ArenaChallengeStarter) {
        _info.ArenaChallengeStarter->ChallengeStartSucceeded = [this](int spent) { OnChallengeStarted(spent); };
        _info.ArenaChallengeStarter->ChallengeStartFailed = [this] {
            if (_routeFailedPopupPresenter) _routeFailedPopupPresenter->Present();
        };
    }
    if (_routeFailedPopupPresenter) {
        _routeFailedPopupPresenter->Closed = Guard(this, [this] {
            if (_info.MapScreenChanger) _info.MapScreenChanger->ShowMapScreen();
        });
    }
}

void PvpBottomBarComposer::LockedClick(IFeatureAvailabilityChecker* checker,
                                       IFeatureLockedInteractionTrigger* trigger) {
    if (_info.Toast && checker) _info.Toast(PvpRevampLocalization::UnlockAt(checker->GetNecessaryTrophies()));
    if (trigger) trigger->TrigInteraction();
}

std::vector<TabButtonPresenter*> PvpBottomBarComposer::OptionTabs() const {
    return {_arenaStatusButtonPresenter.get(), _gearButtonViewPresenter.get(), _weeklyCompetitionButtonPresenter.get(),
            _arenaChallengeButtonPresenter.get()};
}

void PvpBottomBarComposer::OnStartFeature() {
    if (_info.PvpViewOptionProvider) _lastPvpViewOption = _info.PvpViewOptionProvider->GetPvpViewOption();
    UpdateBattleButtonState();
    if (_info.ArenaChallengeStateProvider)
        _info.ArenaChallengeStateProvider->StateChanged.Subscribe(this, &PvpBottomBarComposer::UpdateBattleButtonState);
    if (_asyncPresenterTrigger) _asyncPresenterTrigger->TriggerPresentEvents();
    // The gated buttons wait for the league data to know whether they are open.
    _arenaStatusButtonPresenter->PresentButton();
    _weaponButtonViewPresenter->PresentButton();
}

void PvpBottomBarComposer::PresentLoadedState() {
    _gearButtonViewPresenter->PresentButton();
    if (_info.PvpMenuOnboarding) _info.PvpMenuOnboarding->GearButtonGroup().Execute();
    _weeklyCompetitionButtonPresenter->PresentButton();
    _arenaChallengeButtonPresenter->PresentButton();
}

bool PvpBottomBarComposer::IsHubDataFetched() const {
    return _info.DataFetchStatusReport && _info.DataFetchStatusReport->IsDataFetched();
}

void PvpBottomBarComposer::UpdateButtonSelection(const PvpViewOptionChangedInfo& info) {
    for (TabButtonPresenter* tab : OptionTabs()) tab->UpdateButtonSelection(info.NewPvpViewOption);
}

void PvpBottomBarComposer::UpdateBattleButton(const PvpViewOptionChangedInfo& info) {
    _lastPvpViewOption = info.NewPvpViewOption;
    UpdateBattleButtonState();
    // The first tab of a loaded hub: the battle button's onboarding may point at it, unless it plays the challenge.
    if (_battleButtonOnboardingPresented || !_info.PvpMenuOnboarding || !IsHubDataFetched() || IsChallengeBattle())
        return;
    _battleButtonOnboardingPresented = true;
    _info.PvpMenuOnboarding->BattleButtonGroup().Execute();
}

bool PvpBottomBarComposer::IsChallengeBattle() const {
    const ArenaChallengeStateProvider* state = _info.ArenaChallengeStateProvider;
    return state && state->IsInitialized() && IsHubDataFetched() &&
           (state->IsChallengeActive() || _lastPvpViewOption == PvpViewOption::ArenaChallenge);
}

void PvpBottomBarComposer::UpdateBattleButtonState() {
    PvpHubView& view = *_hubView;
    const ArenaChallengeStateProvider* state = _info.ArenaChallengeStateProvider;
    const bool ready = state && state->IsInitialized() && IsHubDataFetched();
    if (ready && state->IsChallengeActive()) {
        view.SetBattleFace(
            PvpRevampLocalization::BattleBottomButton(),
            PvpRevampLocalization::BattleArenaChallengeBottomButtonRound(state->CurrentRoundIndex() + 1));
    } else if (ready && _lastPvpViewOption == PvpViewOption::ArenaChallenge) {
        view.SetBattleFace(PvpRevampLocalization::BattleArenaChallengeBottomButtonStart(),
                           state->IsNextChallengeFree()
                               ? PvpRevampLocalization::BattleArenaChallengeBottomButtonFree()
                               : "[icon=diamond] " + std::to_string(store::UiHardCurrencyMultiplier::GetDisplayValue(
                                                         state->ChallengeStartCost())));
    } else {
        view.SetBattleFace(PvpRevampLocalization::BattleBottomButton(), "");
    }
}

void PvpBottomBarComposer::OnBattleButtonClicked() {
    if (!_info.PopupFactory || !_info.MatchStarter) return;
    _hubView->SetMessage("");
    // A running challenge takes every battle; a new one starts from its own tab.
    if (IsChallengeBattle() && _startArenaChallengeStateChecker) {
        _startArenaChallengeStateChecker->Check();
        return;
    }
    if (_info.PvpMenuOnboarding && !_info.MatchStarter->IsSearching())
        _info.PvpMenuOnboarding->BattleButtonGroup().Complete();
    _info.MatchStarter->StartMatch(*_info.PopupFactory);
}

void PvpBottomBarComposer::OnChallengeStarted(int diamondsSpent) {
    if (_info.PvpInfoService) _info.PvpInfoService->GetArenaChallengeDataFetcher().UpdateProgressData();
    if (_profileDiamondCharger) _profileDiamondCharger->ChargeDiamonds(diamondsSpent);
    ArenaChallengeAnalytics::ArenaChallengeStarted(diamondsSpent);
    if (_info.MatchStarter && _info.PopupFactory) _info.MatchStarter->StartMatch(*_info.PopupFactory);
}

void PvpBottomBarComposer::BlockAllButtons() {
    for (TabButtonPresenter* tab : OptionTabs()) tab->BlockButton();
    _weaponButtonViewPresenter->BlockButton();
    _hubView->SetBattleInteractable(false);
}

void PvpBottomBarComposer::UnlockAllButtons() {
    for (TabButtonPresenter* tab : OptionTabs()) tab->UnlockButton();
    _weaponButtonViewPresenter->UnlockButton();
    _hubView->SetBattleInteractable(true);
}

void PvpBottomBarComposer::BlockAllButtonsButOne(PvpViewOption activeButtonOption) {
    for (TabButtonPresenter* tab : OptionTabs()) tab->UpdateButtonInteractability(activeButtonOption);
    _weaponButtonViewPresenter->BlockButton();
    _hubView->SetBattleInteractable(false);
}

void PvpBottomBarComposer::OnDisposeFeature() {
    if (App::IsValid() && _info.ArenaChallengeStateProvider)
        _info.ArenaChallengeStateProvider->StateChanged.UnsubscribeAll(this);
    for (auto* presenter :
         {_arenaStatusButtonPresenter.get(), _weaponButtonViewPresenter.get(), _gearButtonViewPresenter.get(),
          _weeklyCompetitionButtonPresenter.get(), _arenaChallengeButtonPresenter.get()}) {
        if (presenter) presenter->Dispose();
    }
    if (_info.WeeklyCompetitionFeatureUnlockedListener)
        _info.WeeklyCompetitionFeatureUnlockedListener->Unlocked.UnsubscribeAll(this);
    if (_info.ArenaChallengeFeatureUnlockedListener)
        _info.ArenaChallengeFeatureUnlockedListener->Unlocked.UnsubscribeAll(this);
    if (_info.ArenaChallengeStarter) {
        _info.ArenaChallengeStarter->ChallengeStartSucceeded = nullptr;
        _info.ArenaChallengeStarter->ChallengeStartFailed = nullptr;
    }
    if (_hubView) _hubView->BattleClicked.UnsubscribeAll(this);
    if (_asyncPresenterTrigger) _asyncPresenterTrigger->Dispose();
}

}  // namespace karvex::pvp
