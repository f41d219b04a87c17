/*
 * Runs the PvP hub's arena challenge tab: it builds the presenters over the tab's view and popups,
 * connects them to the server actions, and brings each answer back to the bars and the profile.
 * Button clicks lead to small action objects, which ask the shared handler and report through
 * success and failure callbacks. Successful fetches update the state provider, and its change
 * signal either finishes the first presentation or refreshes the bars. A handful of flags keeps
 * track of whether the tab is active, presented, waiting or disposed, since answers may arrive in
 * any of these states.
 */
#include "game/pvp/arenachallenge/arena_challenge_tab.h"

#include <utility>

#include "base/errors.h"
#include "base/guard.h"
#include "engine/scene/transform.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/windows/window_factory.h"
#include "game/analytics/analytics.h"
#include "game/analytics/economy_analytics.h"
#include "game/analytics/vocabulary.h"
#include "game/app/app.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/metagame/handlers/arena_challenge_handler.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/pvp/analytics/arena_analytics.h"
#include "game/pvp/arenachallenge/arena_challenge_data_fetcher.h"
#include "game/pvp/arenachallenge/arena_challenge_notification.h"
#include "game/pvp/arenachallenge/views/arena_challenge_popups.h"
#include "game/pvp/arenachallenge/views/round_card_bar_view.h"
#include "game/pvp/arenachallenge/views/round_progress_bar_view.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/presets/view_preset_switchers.h"
#include "game/pvp/hub/screens/pvp_arena_screen.h"
#include "game/pvp/hub/screens/pvp_view_factory.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/store/multipliers.h"
#include "game/store/rewards/profile_reward_applier.h"
#include "game/store/shortfall/not_enough_currency_popup.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::pvp {

using localization::Localization;

KARVEX_COMPONENT(ArenaChallengeViewFactory);
KARVEX_COMPONENT(PvpArenaChallengeView);

// Lowers only the local balance, by the amount the server's answer names rather than by the price
// shown before the request. With 200 held and 50 reported spent, the profile is set to 150.
void ProfileDiamondCharger::ChargeDiamonds(int diamondsSpent) const {
    _userProfile.SetHardCurrency(_userProfile.HardCurrency() - diamondsSpent);
}

void ContinueChallenge::RequestContinueChallenge() {
    _arenaChallengeHandler.BuyAndUseContinue(Guard(this, [this](bool success, int gemsSpent) {
        if (success) {
            // Each callback is tested before the call because an empty `std::function` throws
            // `std::bad_function_call` when invoked.
            if (ContinueChallengeSucceeded) ContinueChallengeSucceeded(ContinueSuccessInfo{gemsSpent});
        } else if (ContinueChallengeFailed) {
            ContinueChallengeFailed();
        }
    }));
}

// Has the same shape as the continue request, but the answer carries no amount: nothing is charged
// or granted here, and the follow-up is left to `OnPrizesLost`.
void LoseChallengePrizes::RequestLoseChallengePrizes() {
    _arenaChallengeHandler.LosePrizes(Guard(this, [this](bool success) {
        if (success) {
            if (LosePrizesSucceeded) LosePrizesSucceeded();
        } else if (LosePrizesFailed) {
            LosePrizesFailed();
        }
    }));
}

ArenaChallengeCollectedPrizes::ArenaChallengeCollectedPrizes(const metagame::ArenaChallengeCollectedPrizesData& data)
    : Coins(App::IapSoftCurrencyMultiplier().GetMultipliedValue(data.currencyReward.gold)),
      Diamonds(data.currencyReward.gems),
      Tokens(data.currencyReward.tokens),
      WeaponIds(data.weaponRewards),
      IsReceivingGemsBack(data.isReceivingGemsBack) {}

void PrizeCollector::RequestCollectPrizes() {
    // The lambda copies the shared pointer into `late` because the member cannot be read once the
    // collector is gone. `this` is captured too, but is touched only after the `IsAlive` test. The
    // copy also keeps the grant object alive until the answer comes, even if the tab that made it
    // has been destroyed.
    _arenaChallengeHandler.CollectPrizes([self = Lifeline(this), this, late = _lateApplication](
                                             bool success, const metagame::ArenaChallengeCollectedPrizesData& data) {
        const ArenaChallengeCollectedPrizes prizes(data);
        if (!self.IsAlive()) {
            // Each answer takes one route: a living collector hands the prizes to its callback, an
            // ended one grants them directly, so they are not granted twice. The application must
            // still be there, as the grant looks weapons up through `App::User()`. A failure that
            // arrives this late is dropped without a popup.
            if (success && late && App::IsValid()) late->ApplyAndPresentReward(prizes);
            return;
        }
        if (!success) {
            if (CollectPrizesFailed) CollectPrizesFailed();
            return;
        }
        if (CollectPrizesSucceeded) CollectPrizesSucceeded(prizes);
    });
}

void ContinueChallengeCurrencyChecker::TriggerCanPurchase() const {
    // A free continue has price 0, so the comparison below passes for an empty balance as well.
    const int price = _stateProvider.HasFreeContinue() ? 0 : _stateProvider.ContinueCost();
    // Holding exactly the price is enough. With a cost of 50, a balance of 50 goes on to
    // `CanPurchase`, while 30 reports 50 as the amount needed, not the missing 20. Nothing is
    // reserved or charged here; that waits for the server's answer.
    if (_userProfile.HardCurrency() < price) {
        if (NotEnoughCurrencyForPurchase) NotEnoughCurrencyForPurchase(NotEnoughCurrencyInfo{price});
        return;
    }
    if (CanPurchase) CanPurchase();
}

CollectPrizesApplicationAndPresentation::CollectPrizesApplicationAndPresentation(
    economy::CollectRewardsPopupPlayer& collectRewardsPopupPlayer, store::ProfileRewardApplier profileRewardApplier)
    : _collectRewardsPopupPlayer(&collectRewardsPopupPlayer), _profileRewardApplier(profileRewardApplier) {}

// Works in three steps: grant to the profile, report to analytics, show in the popup. The showing
// comes last because it is the only step that may be skipped, when the popup player is gone.
void CollectPrizesApplicationAndPresentation::ApplyAndPresentReward(const ArenaChallengeCollectedPrizes& prizes) {
    // Filled beside each grant, so that the reported event matches what was given. Prizes of 500
    // coins, 0 diamonds and 20 tokens make two grants and two currency entries.
    analytics::EconomyVariation variation;
    store::ProfileRewardApplier& applier = _profileRewardApplier;
    if (prizes.Diamonds > 0) {
        applier.GiveDiamonds(prizes.Diamonds);
        variation.AddCurrencyVariation(analytics::Currencies::Hard, prizes.Diamonds);
    }
    if (prizes.Coins > 0) {
        applier.GiveGold(prizes.Coins);
        variation.AddCurrencyVariation(analytics::Currencies::Soft, prizes.Coins);
    }
    if (prizes.Tokens > 0) {
        applier.GiveBattleTokens(prizes.Tokens);
        variation.AddCurrencyVariation(analytics::Currencies::Pvp, prizes.Tokens);
    }
    // An id that names no weapon of the game grants, counts and shows nothing.
    std::vector<std::string> weapons;
    for (const std::string& id : prizes.WeaponIds) {
        // The cast gives null both for an id that finds nothing and for an item of another kind,
        // so one test covers the two cases.
        const auto* weapon = dynamic_cast<const weapons::WeaponData*>(App::User().Inventory().FindUniqueId(id).Get());
        if (!weapon) continue;
        applier.GiveWeapon(id);
        variation.AddWeapon(weapon);
        // Collected apart from `prizes.WeaponIds` so that the popup shows just the ids that passed
        // the test. An id listed twice is granted, counted and shown twice.
        weapons.push_back(id);
    }
    ArenaAnalytics::ArenaChallengeRewardApplied(prizes.IsReceivingGemsBack, variation);
    if (!_collectRewardsPopupPlayer) return;
    economy::CollectRewardsPopupPlayer& player = *_collectRewardsPopupPlayer;
    player.CollectSoftCurrency(prizes.Coins)
        .CollectHardCurrency(prizes.Diamonds)
        .CollectPvpCurrency(prizes.Tokens)
        .CollectWeaponReward(weapons, false);
    player.Play(PvpRevampLocalization::ArenaChallenge());
}

// The getters dereference these refs without testing them, so they rely on all three being filled
// before the composer asks for the views.
void ArenaChallengeViewFactory::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("accumulatedPrizesBarView", _accumulatedPrizesBarView);
    fields.Required("roundCardBarView", _roundCardBarView);
    fields.Required("roundMiniProgressBarView", _roundMiniProgressBarView);
}

// The selection is made at the time of the call, and the caller gets a plain reference to that
// bar. A preset applied later does not change a reference already handed out.
RoundMiniProgressBarView& ArenaChallengeViewFactory::GetRoundProgressBarView() const {
    const Ref<RoundMiniProgressBarView> bar = _roundMiniProgressBarView->Select<RoundMiniProgressBarView>();
    if (!bar) throw InvalidOperationError("the layout's round markers have no bar");
    return *bar;
}

void PvpArenaChallengeView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("pvpLoadoutViewPresetSwitcher", _pvpLoadoutViewPresetSwitcher);
}

void PvpArenaChallengeView::AdjustLayoutIfPvpLoadoutIsEnabled(bool isPvpLoadoutEnabled) {
    if (isPvpLoadoutEnabled) {
        _pvpLoadoutViewPresetSwitcher->ApplyPresetB();
    } else {
        _pvpLoadoutViewPresetSwitcher->ApplyPresetA();
    }
}

// Construction order matters: the view and its layout first, then the presenters over them, then
// the server actions, and `Connect` last, as it dereferences nearly all of them. The pointers in
// `info` default to null but most are dereferenced without a test, so the hub has to fill them;
// `MatchStarter` is tested before use.
PvpArenaChallengeTabComposer::PvpArenaChallengeTabComposer(const CompositionInfo& info)
    : _info(info), _matchStarter(info.MatchStarter) {
    IArenaChallengeStateProvider& state = *info.ArenaChallengeStateProvider;
    ui::PopupFactory& popups = *info.PopupFactory;
    const IDiamondUiMultiplier& multiplier = *info.DiamondUiMultiplier;
    _view = info.WindowFactory->GetOrCreateChildWindow<PvpArenaChallengeView>(Ref<Transform>(info.PvpViewContainer));
    // Has to come before `GetRoundProgressBarView` below, which picks the marker bar of the preset
    // in force at that moment.
    _view->AdjustLayoutIfPvpLoadoutIsEnabled(info.IsPvpLoadoutEnabled);
    // Out of sight until its tab is first shown.
    _view->GetSceneObject().SetActive(false);
    _viewFactory = _view->GetComponent<ArenaChallengeViewFactory>();
    _trigger = std::make_unique<AsyncPresenterTrigger>(*info.DataFetchStatusReport);
    _fetcher = &info.PvpInfoService->GetArenaChallengeDataFetcher();
    _handler = std::make_unique<metagame::ArenaChallengeHandler>(*info.MetagameCommunication);

    _prizesBarPresenter = std::make_unique<AccumulatedPrizesBarPresenter>(_viewFactory->GetAccumulatedPrizesBarView(),
                                                                          state, *_info.PvpMatchStatusController);
    _cardBarPresenter = std::make_unique<RoundCardBarPresenter>(_viewFactory->GetRoundCardBarView(), state, multiplier);
    _progressBarPresenter =
        std::make_unique<RoundProgressBarPresenter>(state, _viewFactory->GetRoundProgressBarView(), multiplier);

    _failedPresenter = std::make_unique<FailedChallengePopupPresenter>(
        *popups.Get<ArenaChallengeFailedPopupView>(), *popups.Get<ArenaChallengeBossDontLosePrizesPopupView>(), state);
    // One popup view serves two presenters, the one for losing the prizes and the one for giving
    // up the run, so a change to this view affects both confirmations.
    const Ref<ArenaChallengeLosePrizesConfirmationPopupView> confirmation =
        popups.Get<ArenaChallengeLosePrizesConfirmationPopupView>();
    _losePrizesPresenter = std::make_unique<LosePrizesConfirmationPresenter>(*confirmation, state);
    _giveUpPresenter = std::make_unique<GiveUpAndCollectPrizesConfirmationPresenter>(*confirmation);
    _informationPresenter = std::make_unique<InformationPopupPresenter>(*popups.Get<ArenaChallengeDetailsPopupView>());
    _wonPresenter =
        std::make_unique<WonChallengePopupPresenter>(*popups.Get<ArenaChallengeCongratulationsView>(), state);
    _notEnoughCurrencyPresenter =
        std::make_unique<NotEnoughCurrencyPresenter>(*popups.Get<store::NotEnoughCurrencyPopup>());

    // The three server actions hold the handler by reference. `_handler` is declared before them
    // in the class and is therefore destroyed after them; reordering the members would break that.
    _continueChallenge = std::make_unique<ContinueChallenge>(*_handler);
    _loseChallengePrizes = std::make_unique<LoseChallengePrizes>(*_handler);
    _currencyChecker = std::make_unique<ContinueChallengeCurrencyChecker>(*info.UserProfile, state);
    _diamondCharger = std::make_unique<ProfileDiamondCharger>(*info.UserProfile);
    // Shared rather than owned by the tab alone, because a collect request still under way keeps
    // its own hold on it after the tab is destroyed.
    _collectApplication = std::make_shared<CollectPrizesApplicationAndPresentation>(
        economy::CollectRewardsPopupPlayer::Of(popups), store::ProfileRewardApplier());
    // The collector comes after the grant rather than beside the other two actions: it hands the grant the prizes
    // whose answer arrives after the tab is gone.
    _prizeCollector = std::make_unique<PrizeCollector>(*_handler, _collectApplication);
    _loadingWindowPresenter = std::make_unique<LoadingWindowPresenter>(info.PvpViewFactory->GetLoadingWindowView(),
                                                                       PvpRevampLocalization::LoadingArenaChallenge());
    _routeFailedPresenter = std::make_unique<RouteFailedPopupPresenter>(popups);
    Connect();
}

// Covers a tab destroyed without having been disposed first. After an earlier disposal the call
// returns at once, because `_disposed` is already set.
PvpArenaChallengeTabComposer::~PvpArenaChallengeTabComposer() {
    OnDisposeFeature();
}

// Two kinds of link are made here. Signals are subscribed with `this` as the key, by which
// `OnDisposeFeature` later removes those of the longer-lived fetcher and state provider. The plain
// callbacks belong to objects the tab owns and hold a bare `this`.
void PvpArenaChallengeTabComposer::Connect() {
    IArenaChallengeStateProvider& state = *_info.ArenaChallengeStateProvider;
    IArenaChallengeDataProvider& fetcher = *_fetcher;
    // The queue is given the presenters themselves, so both must be unregistered before they are
    // destroyed.
    _info.MainViewPresentingQueue->Register(*_wonPresenter);
    _info.MainViewPresentingQueue->Register(*_failedPresenter);

    _trigger->PresentLoadingState.Subscribe(this, &PvpArenaChallengeTabComposer::PresentLoading);
    _trigger->PresentLoadedState.Subscribe(this, &PvpArenaChallengeTabComposer::PresentLoaded);

    // The captured reference is bound to the provider, not to the local name, so it stays valid
    // after `Connect` returns.
    fetcher.UpdateProgressDataSucceeded.Subscribe(this, [&state] { state.UpdateProgressData(); });
    fetcher.UpdateMetadataAndProgressDataSucceeded.Subscribe(this, [&state] { state.UpdateMetadataAndProgressData(); });
    state.StateChanged.Subscribe(this, [this] {
        // During the wait, a change is a reason to try the first presentation again, and
        // `PresentLoaded` goes back to waiting if the records are still not there. The early
        // return keeps `Refresh` from running on bars that have not been built yet.
        if (_awaitingState) {
            PresentLoaded();
            return;
        }
        _activationChecker.TryTriggerActions();
    });
    _activationChecker.Actions.Subscribe(this, [this] { Refresh(); });

    _prizesBarPresenter->GiveUpAndCollectPrizesClick = [this] { _giveUpPresenter->Present(); };
    // Giving up midway and winning the ladder use the same collect request, so `OnCollected` has
    // to suit both.
    _giveUpPresenter->CollectPrizesClick = [this] { _prizeCollector->RequestCollectPrizes(); };
    _wonPresenter->CollectPrizes = [this] { _prizeCollector->RequestCollectPrizes(); };
    _prizeCollector->CollectPrizesSucceeded = [this](const ArenaChallengeCollectedPrizes& prizes) {
        OnCollected(prizes);
    };
    _prizesBarPresenter->InfoClick = [this] { _informationPresenter->Present(); };
    _prizesBarPresenter->ShowAlreadyInMatchArenaPopup.Subscribe(this, [this] {
        if (_matchStarter) _matchStarter->ShowAlreadyInMatchArenaPopup();
    });
    _prizesBarPresenter->NextBonusRoundButtonClicked = [this](const NextBonusRoundClickInfo& click) {
        _cardBarPresenter->GoToRoundCard(click.NextBonusRoundIndex);
    };
    _progressBarPresenter->Clicked = [this](const BarClickInfo& click) {
        _cardBarPresenter->GoToRoundCard(click.RoundIndex);
    };

    // A continue goes from this click through the currency check to the server request, then to
    // `OnContinued`. A refusal by the check ends in the currency popup and sends no request.
    _failedPresenter->ContinueChallengeClick = [this] { _currencyChecker->TriggerCanPurchase(); };
    // Losing the prizes takes a second confirmation: this click only opens it, and the request is
    // sent from the confirmation's own button.
    _failedPresenter->LosePrizesClick = [this] { _losePrizesPresenter->Present(); };
    _failedPresenter->InfoButtonClick = [this] { _informationPresenter->Present(); };
    _currencyChecker->CanPurchase = [this] { _continueChallenge->RequestContinueChallenge(); };
    _currencyChecker->NotEnoughCurrencyForPurchase = [this](const NotEnoughCurrencyInfo& info) {
        _notEnoughCurrencyPresenter->Present(true, info.AmountNeeded);
    };
    _losePrizesPresenter->LosePrizesClick = [this] { _loseChallengePrizes->RequestLoseChallengePrizes(); };
    _continueChallenge->ContinueChallengeSucceeded = [this](const ContinueSuccessInfo& info) {
        OnContinued(info.DiamondsSpent);
    };
    _loseChallengePrizes->LosePrizesSucceeded = [this] { OnPrizesLost(); };

    // The two fetches and the three server actions share one failure path: the route-failed popup,
    // whose closing takes the player to the map screen.
    fetcher.UpdateProgressDataFailed.Subscribe(this, &PvpArenaChallengeTabComposer::OnFailure);
    fetcher.UpdateMetadataAndProgressDataFailed.Subscribe(this, &PvpArenaChallengeTabComposer::OnFailure);
    _prizeCollector->CollectPrizesFailed = [this] { OnFailure(); };
    _continueChallenge->ContinueChallengeFailed = [this] { OnFailure(); };
    _loseChallengePrizes->LosePrizesFailed = [this] { OnFailure(); };
    _routeFailedPresenter->Closed = [this] { _info.MapScreenChanger->ShowMapScreen(); };
}

void PvpArenaChallengeTabComposer::PresentLoading() {
    // Records that the window was put up by this tab. `PresentLoaded` reads it to know whether
    // there is a window to take down, and `DeactivateTab` to decide whether the wait may be
    // cancelled.
    _loadingShown = true;
    _loadingWindowPresenter->Present();
}

// Reached from the trigger and, while the state is awaited, from its change signal. It ends in one
// of three ways: a hidden tab gives up the wait, a state without records keeps the loading window
// up, and otherwise the bars are built and shown.
void PvpArenaChallengeTabComposer::PresentLoaded() {
    if (!_active) {
        // The data came while the player is on another tab. The loading window is the hub's, over every tab, so the
        // one this tab put up goes now; the tab itself is built when it is shown again, not behind the other one.
        _awaitingState = false;
        _trigger->CancelPending();
        if (_loadingShown) {
            _loadingShown = false;
            _loadingWindowPresenter->Hide();
        }
        return;
    }
    // The hub's data is in, but the state takes its records only once the hub's own presentation is done.
    if (!_info.ArenaChallengeStateProvider->IsInitialized()) {
        // Sends the next state change back to this method. Without the flag the change would go to
        // the activation checker, and the loading window would stay up with nothing left to end
        // it.
        _awaitingState = true;
        PresentLoading();
        return;
    }
    _awaitingState = false;
    // Never set back to false: from here on, `ActivateTab` refreshes the bars instead of waiting
    // for the hub's data again.
    _presented = true;
    _loadingShown = false;
    _loadingWindowPresenter->Hide();
    _cardBarPresenter->TryBuild();
    // The bar builds its markers once; built again, it keeps them.
    _progressBarPresenter->Build();
    _cardBarPresenter->Present();
    _progressBarPresenter->Present();
    _prizesBarPresenter->Present();
}

// Rebuilds the round cards from the current state, while the round markers keep what `Build` made
// and are only presented again.
void PvpArenaChallengeTabComposer::Refresh() {
    _cardBarPresenter->Rebuild();
    _cardBarPresenter->Present();
    _progressBarPresenter->Present();
    _prizesBarPresenter->Present();
}

// Disposal destroys some presenters but leaves the server actions alive until the composer itself
// goes, so an answer can still land here in between. That is why the charge and the analytics run
// unconditionally, while the popup and the fetcher are tested first.
void PvpArenaChallengeTabComposer::OnContinued(int diamondsSpent) {
    if (_fetcher) _fetcher->UpdateProgressData();
    _diamondCharger->ChargeDiamonds(diamondsSpent);
    ArenaAnalytics::ArenaChallengeContinue(diamondsSpent);
    // An answer may come after the tab's disposal: the server has taken the diamonds all the same.
    if (_failedPresenter) _failedPresenter->TryAnimateDiamondsAndDismiss();
}

void PvpArenaChallengeTabComposer::OnCollected(const ArenaChallengeCollectedPrizes& prizes) {
    // Granted even when the answer comes after the tab's disposal: the server has ended the run.
    if (_wonPresenter) _wonPresenter->Dismiss();
    // Fetches the metadata along with the progress because the run is over; a continue or lost
    // prizes ask for the progress alone.
    if (_fetcher) _fetcher->UpdateMetadataAndProgressData();
    _collectApplication->ApplyAndPresentReward(prizes);
}

// The answer may come after the tab's disposal, which let go of the popups' presenters.
void PvpArenaChallengeTabComposer::OnPrizesLost() {
    // Both popups are closed, as the confirmation was opened from the failed popup.
    if (_failedPresenter) _failedPresenter->Dismiss();
    if (_losePrizesPresenter) _losePrizesPresenter->Dismiss();
    if (_fetcher) _fetcher->UpdateProgressData();
}

void PvpArenaChallengeTabComposer::OnFailure() {
    // A tab that is gone no longer speaks for the hub.
    if (_disposed) return;
    _routeFailedPresenter->Present();
}

// Presents at most one popup per call and looks at the won one first. The `_disposed` test has to
// lead, since both presenters are null after disposal.
bool PvpArenaChallengeTabComposer::PresentPendingPopup() {
    if (_disposed) return false;
    if (_wonPresenter->HasSomethingToPresent()) {
        _wonPresenter->Present();
        return true;
    }
    if (_failedPresenter->HasSomethingToPresent()) {
        _failedPresenter->Present();
        return true;
    }
    return false;
}

void PvpArenaChallengeTabComposer::ActivateTab() {
    if (_disposed) return;
    // Set before the trigger is started: if the loaded event came within that call,
    // `PresentLoaded` would otherwise take the tab for a hidden one and drop the presentation.
    _active = true;
    if (_view) _view->Show();
    // The first time waits for the hub's data. Coming back, the bars are refreshed at once rather than at the next
    // state change: the changes that came while the tab was hidden did not refresh them, so the tab would go on showing
    // the run as it was before, a run started from the battle button meanwhile as not started.
    if (_presented) {
        Refresh();
    } else {
        _trigger->TriggerPresentEvents();
    }
    _activationChecker.SetFeatureState(true);
}

// Also called by `OnDisposeFeature` when `_disposed` is already true. An early return on that
// flag, like the one in `ActivateTab`, would skip this work during disposal.
void PvpArenaChallengeTabComposer::DeactivateTab() {
    if (_view) _view->Dismiss();
    _active = false;
    // The first presentation happens once; a tab left before its data came waits again when it is back. While its
    // loading window is up the wait goes on, so that the data's arrival takes the window away.
    if (!_loadingShown) _trigger->CancelPending();
    _activationChecker.SetFeatureState(false);
}

void PvpArenaChallengeTabComposer::OnDisposeFeature() {
    if (_disposed) return;
    // Set before anything is taken down, so that a repeated call, such as the destructor's, does
    // not reach the presenters that are reset below.
    _disposed = true;
    DeactivateTab();
    // Follows `DeactivateTab`, which may still call `CancelPending` on the trigger.
    _trigger->Dispose();
    // The data fetcher and the state provider outlive the tab: it stops listening to them.
    if (_fetcher) {
        _fetcher->UpdateProgressDataSucceeded.UnsubscribeAll(this);
        _fetcher->UpdateMetadataAndProgressDataSucceeded.UnsubscribeAll(this);
        _fetcher->UpdateProgressDataFailed.UnsubscribeAll(this);
        _fetcher->UpdateMetadataAndProgressDataFailed.UnsubscribeAll(this);
    }
    if (_info.ArenaChallengeStateProvider) _info.ArenaChallengeStateProvider->StateChanged.UnsubscribeAll(this);
    // The hub's queue outlives the tab too: it would otherwise present popups whose buttons no longer lead anywhere.
    if (_info.MainViewPresentingQueue) {
        // Dereferences the presenters, so it has to stay above the resets below.
        _info.MainViewPresentingQueue->Unregister(*_wonPresenter);
        _info.MainViewPresentingQueue->Unregister(*_failedPresenter);
    }
    // The presenters let go of their views' buttons; the tab view goes last.
    _failedPresenter->Dispose();
    // The reset leaves a null pointer on purpose: the handlers of late answers test it to see
    // whether there is still a popup to close.
    _failedPresenter.reset();
    _losePrizesPresenter->Dispose();
    _losePrizesPresenter.reset();
    _giveUpPresenter->Dispose();
    _giveUpPresenter.reset();
    _wonPresenter->Dispose();
    _wonPresenter.reset();
    _prizesBarPresenter->Dispose();
    _prizesBarPresenter.reset();
    _progressBarPresenter->Dispose();
    _progressBarPresenter.reset();
    if (_view) _view->Dismiss();
}

}  // namespace karvex::pvp
