/*
 * Puts the arena challenge's cards, bars and popups on screen: presenters read the run from the
 * state provider, copy it into the structures their views take, and pass the player's presses on
 * to whoever set their callbacks. Popups that must wait their turn go through a queue, which asks
 * its presenters in order whether they have something to present. The queue advances when the
 * presenter on screen raises Dismissed, so one that presents and never raises it holds up those
 * behind it. Handlers placed on views capture the presenter and are removed in Dispose or, at the
 * latest, in the destructor.
 */
#include "game/pvp/arenachallenge/arena_challenge_presenters.h"

#include <algorithm>
#include <memory>

#include "base/format.h"
#include "base/guard.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/pvp/arenachallenge/views/arena_challenge_popups.h"
#include "game/pvp/arenachallenge/views/round_card_bar_view.h"
#include "game/pvp/arenachallenge/views/round_progress_bar_view.h"
#include "game/pvp/hub/data/pvp_match_status_controller.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/store/multipliers.h"
#include "game/store/not_enough_currency_info.h"
#include "game/store/shortfall/not_enough_currency_popup.h"
#include "game/store/store.h"

namespace karvex::pvp {

using localization::Localization;

namespace {

// A placement without a case here gives the fixed text "NONE" instead of failing, so the card is
// still built.
std::string PlacementName(int placement) {
    switch (placement) {
        case 1: return PvpRevampLocalization::FirstPosition();
        case 2: return PvpRevampLocalization::SecondPosition();
        case 3: return PvpRevampLocalization::ThirdPosition();
        case 4: return PvpRevampLocalization::FourthPosition();
        case 5: return PvpRevampLocalization::FifthPosition();
        case 6: return PvpRevampLocalization::SixthPosition();
        case 8: return PvpRevampLocalization::EighthPosition();
        default: return "NONE";
    }
}

// The result is filled by position, so the order here must follow the fields of
// RoundPrizeViewInfo: two adjacent flags or texts swapped would still compile and show the wrong
// prize.
CardPrizeViewComponent::RoundPrizeViewInfo PrizeInfo(const ArenaChallengeRoundPrize& prize) {
    return {PlacementName(prize.TopPlacement), PlacementName(prize.BottomPlacement), prize.HasWeaponPrize,
            prize.HasCoinPrize, prize.HasTokenPrize, prize.HasEnergyPrize, core::FormattedString(prize.CoinPrizeAmount),
            core::FormattedString(prize.TokenPrizeAmount),
            // Grouped as the language writes it, as every amount on screen is, rather than in bare digits.
            localization::Number(prize.EnergyPrizeAmount)};
}

}  // namespace

// Registration order is presentation order. The queue keeps a plain pointer, so a presenter has to
// be unregistered before it is destroyed. A registration made while a pass runs is dropped, not
// postponed.
void MainViewPresentingQueue::Register(IMainViewPresenter& presenter) {
    if (_isPresenting) return;
    _mainWindowPresenters.push_back(&presenter);
}

void MainViewPresentingQueue::Unregister(IMainViewPresenter& presenter) {
    const auto found = std::find(_mainWindowPresenters.begin(), _mainWindowPresenters.end(), &presenter);
    if (found == _mainWindowPresenters.end()) return;
    // Taken as a number before the erase, which invalidates the iterator while the index is still
    // needed afterwards.
    const auto index = static_cast<std::int32_t>(found - _mainWindowPresenters.begin());
    presenter.Dismissed.UnsubscribeAll(this);
    const bool wasPresented = _isPresenting && index == _currentPresenterIndex;
    _mainWindowPresenters.erase(found);
    // Keeps the index on the same presenter after the shift: with A, B, C and index 2 on C,
    // removing A moves C to 1 and the index follows. When the removed one is itself current, the
    // index stays and now names its successor, which is why PresentNext can run without another
    // step.
    if (index < _currentPresenterIndex) --_currentPresenterIndex;
    // The one on screen went away: its turn is over.
    if (wasPresented) PresentNext();
}

// One pass at a time: a call made while a popup is up changes nothing, and the running pass goes
// on to the remaining presenters by itself.
void MainViewPresentingQueue::DispatchQueue() {
    if (_isPresenting) return;
    _isPresenting = true;
    PresentNext();
}

// Skips presenters with nothing to show and stops at the first that has something, leaving the
// index on it until its dismissal. With three presenters of which only the last has something, the
// index goes 0, 1, 2 and rests there. Reaching the end closes the pass, and the index is not
// rewound here.
void MainViewPresentingQueue::PresentNext() {
    while (_currentPresenterIndex != PresenterCount()) {
        IMainViewPresenter& presenter = *_mainWindowPresenters[static_cast<std::size_t>(_currentPresenterIndex)];
        if (presenter.HasSomethingToPresent()) {
            // Subscribed before Present, so that a dismissal raised from inside Present is heard
            // too.
            presenter.Dismissed.Subscribe(this, &MainViewPresentingQueue::OnDismiss);
            presenter.Present();
            OnPresent();
            return;
        }
        ++_currentPresenterIndex;
    }
    _isPresenting = false;
}

void MainViewPresentingQueue::OnDismiss() {
    // An unregistered presenter may have taken the index past the end already.
    if (_currentPresenterIndex < PresenterCount())
        _mainWindowPresenters[static_cast<std::size_t>(_currentPresenterIndex)]->Dismissed.UnsubscribeAll(this);
    // Moved only after the unsubscribing, which finds the presenter through the index. Without
    // that unsubscribing, a second Dismissed from the same presenter would skip the next one.
    ++_currentPresenterIndex;
    PresentNext();
}

std::int64_t DiamondUiMultiplier::GetDisplayValue(std::int64_t baseHardAmount) const {
    return _uiHardCurrencyMultiplier.GetDisplayValue(baseHardAmount);
}

// The view is held as a plain reference, with _viewLife beside it to tell whether it may be
// touched. The cast gives null for a view that is not Tracked, and the methods that draw then do
// nothing.
RoundCardBarPresenter::RoundCardBarPresenter(IRoundCardBarView& view, IArenaChallengeStateProvider& stateProvider,
                                             const IDiamondUiMultiplier& multiplier)
    : _view(view), _viewLife(dynamic_cast<Tracked*>(&view)), _stateProvider(stateProvider), _multiplier(multiplier) {}

void RoundCardBarPresenter::TryBuild() {
    if (!_isViewBuilt) InternalBuildView();
}

void RoundCardBarPresenter::InternalBuildView() {
    if (!_viewLife) return;
    // Set after the check on the view, so an attempt that found no view does not count as built
    // and TryBuild will try again.
    _isViewBuilt = true;
    IRoundCardBarView::ViewInfo info;
    info.HasAlreadyBeatenTheChallenge = !_stateProvider.HasFirstTimeWinPrizesAvailable();
    info.CurrentRoundIndex = _stateProvider.CurrentRoundIndex();
    info.NumberOfRounds = _stateProvider.NumberOfRounds();
    info.SpecialRoundIndexes = _stateProvider.GetSpecialRoundIndexList();
    info.JackpotRoundIndex = _stateProvider.GetJackpotRoundIndex();
    info.NormalRoundAdvanceMessage = PvpRevampLocalization::NormalCardAdvanceMessage();
    info.SpecialRoundAdvanceMessage = PvpRevampLocalization::SpecialCardAdvanceMessage();
    info.SpecialRoundCornerMessage = PvpRevampLocalization::SpecialRoundCornerMessage();
    info.CompletedMessage = PvpRevampLocalization::RoundCompleted();
    for (const ArenaChallengeRoundPrizes& prizes : _stateProvider.GetArenaChallengeRoundPrizesList()) {
        // Three prizes are read for each round without a size check, so the state provider has to
        // supply all three, with HasWeaponPrize and its like telling which parts are real.
        info.RoundPrizeViewInfos.push_back(
            {PrizeInfo(prizes.Prizes[0]), PrizeInfo(prizes.Prizes[1]), PrizeInfo(prizes.Prizes[2])});
    }
    // Round indexes count from 0 and the numbers on the cards from 1: a jackpot at index 9 reads
    // "10".
    const std::string jackpotNumber = std::to_string(info.JackpotRoundIndex + 1);
    // Both jackpot cards are filled whatever the player's history; HasAlreadyBeatenTheChallenge
    // goes along in the same structure to tell the two cases apart.
    info.JackpotCardViewInfo = {
        PvpRevampLocalization::JackpotCornerMessage(),
        jackpotNumber,
        PvpRevampLocalization::JackpotCardAdvanceMessage(),
        PvpRevampLocalization::MsrDeziveName(),
        PvpRevampLocalization::Tier25(),
        PvpRevampLocalization::DiamondsBack(),
        core::FormattedString(_multiplier.GetDisplayValue(_stateProvider.DiamondsBackQuantity())),
        PvpRevampLocalization::AccumulatedPrizes()};
    info.CompleteJackpotRoundCardViewInfo = {
        PvpRevampLocalization::JackpotCornerMessage(), jackpotNumber,
        PvpRevampLocalization::JackpotCardAdvanceMessage(),
        // "1,000,000" rather than bare digits: every amount on screen is grouped as its language writes it.
        localization::Number(_stateProvider.GetCompletedChallengeJackpotTokenAmount()),
        PvpRevampLocalization::BattleTokens()};
    _view.Setup(info);
}

// Once the onboarding has been shown, the strip goes straight to the current round. Until then it
// travels from the jackpot card to card 0, whatever the current round is.
void RoundCardBarPresenter::Present() {
    if (!_viewLife) return;
    if (_firstPlayPref.OnBoardingAnimationAlreadyShown()) {
        _view.SetCardOFocus(_stateProvider.CurrentRoundIndex());
        return;
    }
    // Only the jackpot card's animation marks the onboarding as shown. Without that card (a player who has completed a
    // run, a ladder shorter than the jackpot round, or a jackpot round that is a bonus round) the strip still jumps to
    // the jackpot and slides back, and does so again at the next presentation.
    _view.ShowCardsFromTo(_stateProvider.GetJackpotRoundIndex(), 0);
    // The preference is written in the animation's callback, not when it starts, so an animation
    // that never reports back is played again at the next presentation.
    _view.AnimateJackpotCardForOnboarding(
        Guard(this, [this] { _firstPlayPref.SetOnBoardingAnimationAlreadyShown(true); }));
}

void RoundCardBarPresenter::GoToRoundCard(int roundIndex) {
    if (_viewLife) _view.SetCardOFocus(roundIndex);
}

RoundProgressBarPresenter::RoundProgressBarPresenter(IArenaChallengeStateProvider& stateProvider,
                                                     IRoundProgressBarView& view,
                                                     const IDiamondUiMultiplier& multiplier)
    : _stateProvider(stateProvider), _view(view), _viewLife(dynamic_cast<Tracked*>(&view)), _multiplier(multiplier) {}

RoundProgressBarPresenter::~RoundProgressBarPresenter() {
    // Named with its class because a virtual call in a destructor reaches no further than this
    // class anyway. Running it after an earlier Dispose merely finds no handlers left.
    RoundProgressBarPresenter::Dispose();
}

void RoundProgressBarPresenter::Dispose() {
    if (_viewLife) _view.Click.UnsubscribeAll(this);
}

void RoundProgressBarPresenter::Build() {
    if (!_viewLife) return;
    _view.Build({_stateProvider.NumberOfRounds(), _stateProvider.GetSpecialRoundIndexList(),
                 _stateProvider.GetJackpotRoundIndex(), PvpRevampLocalization::JackpotArrowMessage()});
    // Built once per bar; should it be built again, its clicks still reach the tab once.
    _view.Click.UnsubscribeAll(this);
    _view.Click.Subscribe(this, [this](const RoundMiniProgressBarClickInfo& click) {
        // Clicked is looked up at the moment of the press, so the owner may set it after Build;
        // while it is unset, a press does nothing.
        if (Clicked) Clicked(BarClickInfo{click.RoundIndex});
    });
}

// Refreshes only what changes during a run; the number of rounds and the special and jackpot
// indexes were given in Build, which therefore has to come first.
void RoundProgressBarPresenter::Present() {
    if (!_viewLife) return;
    const int current = _stateProvider.CurrentRoundIndex();
    _view.UpdateView({current, _stateProvider.IsChallengeActive(),
                      _multiplier.GetDisplayValue(_stateProvider.DiamondsBackQuantity()),
                      current == _stateProvider.GetJackpotRoundIndex()});
}

AccumulatedPrizesBarPresenter::AccumulatedPrizesBarPresenter(IAccumulatedPrizesBarView& view,
                                                             IArenaChallengeStateProvider& stateProvider,
                                                             const PvpMatchStatusController& matchStatus)
    : _view(view), _viewLife(dynamic_cast<Tracked*>(&view)), _stateProvider(stateProvider), _matchStatus(matchStatus) {
    // The constructor subscribes without testing _viewLife, so the view must be alive at this
    // point. The callbacks are read at each press and may be set later.
    _view.GiveUpAndCollectPrizesClicked.Subscribe(this, [this] {
        if (GiveUpAndCollectPrizesClick) GiveUpAndCollectPrizesClick();
    });
    _view.InfoClicked.Subscribe(this, [this] {
        if (InfoClick) InfoClick();
    });
    _view.NextBonusRoundButtonClicked.Subscribe(this, [this] {
        // The index is read at the press rather than when the bar was drawn, so the jump follows
        // the run's present state.
        if (NextBonusRoundButtonClicked) NextBonusRoundButtonClicked({_stateProvider.NextBonusRoundIndex()});
    });
    _view.OnMatchStillInProgress.Subscribe(this, [this] { ShowAlreadyInMatchArenaPopup(); });
}

AccumulatedPrizesBarPresenter::~AccumulatedPrizesBarPresenter() {
    AccumulatedPrizesBarPresenter::Dispose();
}

void AccumulatedPrizesBarPresenter::Dispose() {
    if (!_viewLife) return;
    _view.GiveUpAndCollectPrizesClicked.UnsubscribeAll(this);
    _view.InfoClicked.UnsubscribeAll(this);
    _view.NextBonusRoundButtonClicked.UnsubscribeAll(this);
    _view.OnMatchStillInProgress.UnsubscribeAll(this);
}

void AccumulatedPrizesBarPresenter::Present() {
    if (!_viewLife) return;
    IAccumulatedPrizesBarView::ViewInfo info;
    info.AccumulatedPrizes = PvpRevampLocalization::AccumulatedPrizes();
    info.WeaponQuantity = Format("x{0}", _stateProvider.GetAccumulatedWeaponQuantity());
    info.CoinQuantity = core::FormattedString(_stateProvider.GetAccumulatedCoinQuantity());
    info.TokenQuantity = core::FormattedString(_stateProvider.GetAccumulatedTokenQuantity());
    info.GiveUpAndCollectPrizes = PvpRevampLocalization::GiveUpAndCollectPrizes();
    info.HasNextBonusRound = _stateProvider.HasNextBonusRound();
    info.NextBonusRound = PvpRevampLocalization::NextBonusRound();
    // Written even when there is no next bonus round, so the number means something only together
    // with HasNextBonusRound. An index of 4 is shown as "5".
    info.NextBonusRoundNumber = std::to_string(_stateProvider.NextBonusRoundIndex() + 1);
    // Collecting needs a run under way with at least one round behind it: index 0 keeps the button
    // off even in an active run, and index 3 turns it on only while the run is active.
    info.EnableCollectButton = _stateProvider.CurrentRoundIndex() > 0 && _stateProvider.IsChallengeActive();
    info.EndOfMatchDateTime = _matchStatus.EndOfMatchDateTime();
    _view.Setup(info);
}

FailedChallengePopupPresenter::FailedChallengePopupPresenter(ArenaChallengeFailedPopupView& failedPopupView,
                                                             ArenaChallengeBossDontLosePrizesPopupView& bossView,
                                                             IArenaChallengeStateProvider& stateProvider)
    : _failedPopupView(&failedPopupView), _bossDontLosePrizesPopupView(&bossView), _stateProvider(stateProvider) {
    _failedPopupView->OnPressContinueButton.Subscribe(this, &FailedChallengePopupPresenter::OnContinue);
    _failedPopupView->OnPressLosePrizesButton.Subscribe(this, [this] {
        if (LosePrizesClick) LosePrizesClick();
    });
    _failedPopupView->OnPressInformationButton.Subscribe(this, [this] {
        if (InfoButtonClick) InfoButtonClick();
    });
    // The queue waits for this presenter's Dismissed, not the window's, so the window's event is
    // passed on through OnWindowDismissed.
    _failedPopupView->Dismissed.Subscribe(this, [this](ui::WindowView&) { OnWindowDismissed(); });
}

FailedChallengePopupPresenter::~FailedChallengePopupPresenter() {
    Dispose();
}

// Covers the handlers that are added later as well: the animation's from
// TryAnimateDiamondsAndDismiss and the collect button's from Present. Either may still be attached
// if the presenter goes away in between.
void FailedChallengePopupPresenter::Dispose() {
    if (_failedPopupView) {
        _failedPopupView->OnPressContinueButton.UnsubscribeAll(this);
        _failedPopupView->OnPressLosePrizesButton.UnsubscribeAll(this);
        _failedPopupView->OnPressInformationButton.UnsubscribeAll(this);
        _failedPopupView->OnDiamondAnimationFinish.UnsubscribeAll(this);
        _failedPopupView->Dismissed.UnsubscribeAll(this);
    }
    if (_bossDontLosePrizesPopupView) _bossDontLosePrizesPopupView->OnPressCollectDiamondsButton.UnsubscribeAll(this);
}

void FailedChallengePopupPresenter::OnContinue() {
    if (ContinueChallengeClick) ContinueChallengeClick();
}

void FailedChallengePopupPresenter::OnWindowDismissed() {
    // An animated dismissal reports twice; the queue hears one.
    if (!_presented) return;
    // Cleared before the signal goes out: a listener that presents this popup again from inside
    // Dismissed would otherwise have its new flag wiped.
    _presented = false;
    Dismissed();
}

bool FailedChallengePopupPresenter::HasSomethingToPresent() const {
    return _stateProvider.HasFailedLastRound();
}

void FailedChallengePopupPresenter::Present() {
    const bool free = _stateProvider.HasFreeContinue();
    // Remembered for TryAnimateDiamondsAndDismiss, which runs after the continue, when the state
    // provider may no longer report a free one.
    _shouldAnimateDiamonds = free;
    // These flags are set before both UpdateView and Show, since the two branches below call them
    // in opposite orders and either call may read them.
    _failedPopupView->PlayerAlreadyWonChallenge = !_stateProvider.HasFirstTimeWinPrizesAvailable();
    _failedPopupView->IsFirstRoundLose = free;
    // With no continue on sale and the free one used, the popup can only give the prizes up.
    _failedPopupView->CanContinue = _stateProvider.CanContinue();
    const ArenaChallengeFailedPopupView::ViewInfo info{_stateProvider.MaxRewardedWeaponTier(),
                                                       _stateProvider.DiamondsBackQuantity(),
                                                       _stateProvider.ContinueCost(),
                                                       _stateProvider.MaxReachableCoinReward(),
                                                       _stateProvider.MaxReachableTokenReward(),
                                                       _stateProvider.GetAccumulatedWeaponQuantity(),
                                                       _stateProvider.GetAccumulatedCoinQuantity(),
                                                       _stateProvider.GetAccumulatedTokenQuantity()};
    // Set before Show, so that even a dismissal that follows immediately is passed on to the
    // queue.
    _presented = true;
    if (!free) {
        _failedPopupView->UpdateView(info);
        _failedPopupView->Show();
        return;
    }
    // On a free continue the boss dialog goes up last, over the failed popup, and its button is
    // the second way to continue beside the popup's own.
    _failedPopupView->Show();
    _failedPopupView->UpdateView(info);
    _bossDontLosePrizesPopupView->SetFreeDiamondsLabel(_stateProvider.DiamondsBackAfterFreeContinue());
    _bossDontLosePrizesPopupView->Show();
    // The popup is shown again when the player presses battle with the loss unanswered (the hub's pending popup): the
    // button keeps one handler, else a single press would ask for two continues.
    _bossDontLosePrizesPopupView->OnPressCollectDiamondsButton.UnsubscribeAll(this);
    _bossDontLosePrizesPopupView->OnPressCollectDiamondsButton.Subscribe(this, [this] {
        // Removed at the first press, before the continue is asked for, so repeated presses during
        // the request ask for nothing more.
        _bossDontLosePrizesPopupView->OnPressCollectDiamondsButton.UnsubscribeAll(this);
        OnContinue();
    });
}

// Closes the popup after a continue. A paid one closes at once; a free one first plays the
// diamonds and closes when they finish, so Dismissed, and with it the queue's next popup, waits
// for the animation.
void FailedChallengePopupPresenter::TryAnimateDiamondsAndDismiss() {
    if (!_shouldAnimateDiamonds) {
        Dismiss();
        return;
    }
    _bossDontLosePrizesPopupView->OnPressCollectDiamondsButton.UnsubscribeAll(this);
    // A continue from the failed popup's own button leaves the boss dialog up over the flying diamonds.
    _bossDontLosePrizesPopupView->Dismiss();
    // Subscribed before the animation starts, so an immediate finish is not missed. The handler
    // removes itself, else the next animation would run it again.
    _failedPopupView->OnDiamondAnimationFinish.Subscribe(this, [this] {
        _failedPopupView->OnDiamondAnimationFinish.UnsubscribeAll(this);
        Dismiss();
    });
    _failedPopupView->RevampPlayDiamondsAnimation();
}

// Does not raise Dismissed itself: that comes from the failed popup's own event, and only if
// Present came before. Calling this with nothing presented therefore does not disturb the queue.
void FailedChallengePopupPresenter::Dismiss() {
    if (_failedPopupView) _failedPopupView->Dismiss();
    // The boss dialog stands over the failed popup only; it must not outlive it.
    if (_bossDontLosePrizesPopupView) _bossDontLosePrizesPopupView->Dismiss();
}

LosePrizesConfirmationPresenter::LosePrizesConfirmationPresenter(ArenaChallengeLosePrizesConfirmationPopupView& view,
                                                                 IArenaChallengeStateProvider& stateProvider)
    : _losePrizesConfirmationPopupView(&view), _stateProvider(stateProvider) {
    _losePrizesConfirmationPopupView->OnPressLosePrizes.Subscribe(this, [this] {
        // The popup stays up after this press; the owner closes it through Dismiss. Back, by
        // contrast, is handled here and reaches no callback.
        if (LosePrizesClick) LosePrizesClick();
    });
    _losePrizesConfirmationPopupView->OnPressBack.Subscribe(this,
                                                            [this] { _losePrizesConfirmationPopupView->Dismiss(); });
}

LosePrizesConfirmationPresenter::~LosePrizesConfirmationPresenter() {
    Dispose();
}

void LosePrizesConfirmationPresenter::Dispose() {
    if (!_losePrizesConfirmationPopupView) return;
    _losePrizesConfirmationPopupView->OnPressLosePrizes.UnsubscribeAll(this);
    _losePrizesConfirmationPopupView->OnPressBack.UnsubscribeAll(this);
}

void LosePrizesConfirmationPresenter::Present() {
    _losePrizesConfirmationPopupView->SetDiamondsBack(_stateProvider.DiamondsBackQuantity());
    _losePrizesConfirmationPopupView->PlayerAlreadyWonChallenge = !_stateProvider.HasFirstTimeWinPrizesAvailable();
    // Written on each presentation because the give-up presenter uses the same popup type and sets
    // it to true: with one popup object given to both, a flag left over would show the wrong
    // question.
    _losePrizesConfirmationPopupView->PlayerCallGiveUp = false;
    _losePrizesConfirmationPopupView->Show();
}

void LosePrizesConfirmationPresenter::Dismiss() {
    if (_losePrizesConfirmationPopupView) _losePrizesConfirmationPopupView->Dismiss();
}

GiveUpAndCollectPrizesConfirmationPresenter::GiveUpAndCollectPrizesConfirmationPresenter(
    ArenaChallengeLosePrizesConfirmationPopupView& view)
    : _losePrizesConfirmationPopupView(&view) {
    _losePrizesConfirmationPopupView->OnPressCollectPrizes.Subscribe(this, [this] {
        // Closed before the callback, so the confirmation is already on its way out when
        // collecting begins and whatever the callback opens is not dismissed with it.
        _losePrizesConfirmationPopupView->Dismiss();
        if (CollectPrizesClick) CollectPrizesClick();
    });
    _losePrizesConfirmationPopupView->OnPressBack.Subscribe(this,
                                                            [this] { _losePrizesConfirmationPopupView->Dismiss(); });
}

GiveUpAndCollectPrizesConfirmationPresenter::~GiveUpAndCollectPrizesConfirmationPresenter() {
    Dispose();
}

void GiveUpAndCollectPrizesConfirmationPresenter::Dispose() {
    if (!_losePrizesConfirmationPopupView) return;
    // Removal is by subscriber, so handlers that another presenter has on the same popup stay in
    // place.
    _losePrizesConfirmationPopupView->OnPressCollectPrizes.UnsubscribeAll(this);
    _losePrizesConfirmationPopupView->OnPressBack.UnsubscribeAll(this);
}

void GiveUpAndCollectPrizesConfirmationPresenter::Present() {
    _losePrizesConfirmationPopupView->PlayerCallGiveUp = true;
    _losePrizesConfirmationPopupView->Show();
}

void GiveUpAndCollectPrizesConfirmationPresenter::Dismiss() {
    if (_losePrizesConfirmationPopupView) _losePrizesConfirmationPopupView->Dismiss();
}

InformationPopupPresenter::InformationPopupPresenter(ArenaChallengeDetailsPopupView& view)
    : _arenaChallengeDetailsPopupView(&view) {}

void InformationPopupPresenter::Present() {
    _arenaChallengeDetailsPopupView->Show();
}

WonChallengePopupPresenter::WonChallengePopupPresenter(ArenaChallengeCongratulationsView& view,
                                                       IArenaChallengeStateProvider& stateProvider)
    : _arenaChallengeCongratulationsView(&view), _arenaChallengeStateProvider(stateProvider) {
    _arenaChallengeCongratulationsView->OnCollectPrizesPressed.Subscribe(this, [this] {
        if (CollectPrizes) CollectPrizes();
    });
}

WonChallengePopupPresenter::~WonChallengePopupPresenter() {
    Dispose();
}

void WonChallengePopupPresenter::Dispose() {
    if (_arenaChallengeCongratulationsView)
        _arenaChallengeCongratulationsView->OnCollectPrizesPressed.UnsubscribeAll(this);
}

// Asked by the queue when this presenter's turn comes, so a win is judged by the state at that
// moment, not at registration.
bool WonChallengePopupPresenter::HasSomethingToPresent() const {
    return _arenaChallengeStateProvider.HasWonCurrentChallenge();
}

void WonChallengePopupPresenter::Present() {
    _arenaChallengeCongratulationsView->Show(std::make_shared<ui::OverlayDepthDecorator>());
}

// Raises Dismissed directly instead of waiting for the window's event, so the queue may move on
// while the window is still closing. No flag merges repeated calls: each one raises the signal,
// even without a view.
void WonChallengePopupPresenter::Dismiss() {
    if (_arenaChallengeCongratulationsView) _arenaChallengeCongratulationsView->Dismiss();
    Dismissed();
}

NotEnoughCurrencyPresenter::NotEnoughCurrencyPresenter(store::NotEnoughCurrencyPopup& popup)
    : _buyNotEnoughCurrencyPopup(&popup) {}

NotEnoughCurrencyPresenter::~NotEnoughCurrencyPresenter() {
    if (_buyNotEnoughCurrencyPopup) _buyNotEnoughCurrencyPopup->Dismissed.UnsubscribeAll(this);
}

void NotEnoughCurrencyPresenter::Present(bool isContinue, std::int64_t amountNeeded) {
    // A second offer before the first one closed would raise Dismissed twice for one closing.
    _buyNotEnoughCurrencyPopup->Dismissed.UnsubscribeAll(this);
    // The closing is heard through this popup object only; the store request below does not carry
    // it, so the store has to open this same popup for Dismissed to follow.
    _buyNotEnoughCurrencyPopup->Dismissed.Subscribe(this, [this](ui::WindowView&) { OnPopupDismissed(); });
    // Off the "PvpArena" screen the flag plays no part: isContinue gives
    // "ArenaChallengePayToContinue" or "ArenaChallengePayToStart" there, and any other screen
    // gives the win streak trigger for both values.
    const std::string trigger = App::CurrentScreenName() == "PvpArena"
                                    ? (isContinue ? "ArenaChallengePayToContinue" : "ArenaChallengePayToStart")
                                    : "LiveEventPayToKeepWinStreak";
    // A purchase is reported through Bought and the closing through Dismissed, independently of
    // each other, so a listener must not take Dismissed to mean that nothing was bought.
    App::Store().ShowNotEnoughCurrency(
        {store::Currency::Hard, amountNeeded, trigger, Guard(this, [this] { Bought(); })});
}

void NotEnoughCurrencyPresenter::OnPopupDismissed() {
    // Removed before Dismissed is raised: a listener may call Present again from inside the
    // signal, and unsubscribing afterwards would drop that new subscription.
    if (_buyNotEnoughCurrencyPopup) _buyNotEnoughCurrencyPopup->Dismissed.UnsubscribeAll(this);
    Dismissed();
}

}  // namespace karvex::pvp
