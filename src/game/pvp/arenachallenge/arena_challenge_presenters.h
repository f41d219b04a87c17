#pragma once

#include <cstdint>
#include <functional>

#include "base/date_time.h"
#include "base/ref.h"
#include "base/signal.h"
#include "game/pvp/arenachallenge/arena_challenge_state_provider.h"

namespace karvex::store {
class NotEnoughCurrencyPopup;
class UiHardCurrencyMultiplier;
}  // namespace karvex::store

namespace karvex::pvp {

class AccumulatedPrizesBarView;
class ArenaChallengeBossDontLosePrizesPopupView;
class ArenaChallengeCongratulationsView;
class ArenaChallengeDetailsPopupView;
class ArenaChallengeFailedPopupView;
class ArenaChallengeLosePrizesConfirmationPopupView;
class IAccumulatedPrizesBarView;
class IRoundCardBarView;
class IRoundProgressBarView;
class PvpMatchStatusController;

/// A popup that the hub shows in turn, one after the other, when it has something to show.
class IMainViewPresenter {
public:
    virtual ~IMainViewPresenter() = default;
    Signal<> Dismissed;
    virtual bool HasSomethingToPresent() const = 0;
    virtual void Present() = 0;
};

/// Presents its presenters in registration order, each once it has something, waiting for the last one's dismissal.
/// It lives for one build of the hub: every presenter gets at most one turn, and a dispatch after the end shows
/// nothing.
class MainViewPresentingQueue : public Tracked {
public:
    /// Ignored while presenting. The presenter must outlive the queue or be unregistered.
    void Register(IMainViewPresenter& presenter);
    /// For a presenter that goes before the queue (a tab disposed while the hub's build lives on): its turn would
    /// otherwise reach a presenter that is gone.
    void Unregister(IMainViewPresenter& presenter);
    /// Starts presenting unless it is already.
    void DispatchQueue();
    bool IsPresenting() const { return _isPresenting; }

private:
    void PresentNext();
    void OnDismiss();
    std::int32_t PresenterCount() const { return static_cast<std::int32_t>(_mainWindowPresenters.size()); }

    std::vector<IMainViewPresenter*> _mainWindowPresenters;
    bool _isPresenting = false;
    std::int32_t _currentPresenterIndex = 0;

public:
    /// Raised when a presenter has been given its turn.
    Signal<> OnPresent;
};

/// Hard currency as it is shown, for the views that write diamond amounts.
class IDiamondUiMultiplier {
public:
    virtual ~IDiamondUiMultiplier() = default;
    virtual std::int64_t GetDisplayValue(std::int64_t baseHardAmount) const = 0;
};

/// Ten times what is stored: the economy's display multiplier of hard currency.
class DiamondUiMultiplier final : public IDiamondUiMultiplier {
public:
    explicit DiamondUiMultiplier(const store::UiHardCurrencyMultiplier& uiHardCurrencyMultiplier)
        : _uiHardCurrencyMultiplier(uiHardCurrencyMultiplier) {}

    std::int64_t GetDisplayValue(std::int64_t baseHardAmount) const override;

private:
    const store::UiHardCurrencyMultiplier& _uiHardCurrencyMultiplier;
};

class RoundCardBarPresenter : public Tracked {
public:
    RoundCardBarPresenter(IRoundCardBarView& view, IArenaChallengeStateProvider& stateProvider,
                          const IDiamondUiMultiplier& multiplier);

    void TryBuild();
    void Rebuild() { InternalBuildView(); }
    void Present();
    void GoToRoundCard(int roundIndex);

private:
    void InternalBuildView();

    IRoundCardBarView& _view;
    /// The view's scene may end first.
    Ref<Tracked> _viewLife;
    IArenaChallengeStateProvider& _stateProvider;
    const IDiamondUiMultiplier& _multiplier;
    ArenaChallengeFirstPlayPref _firstPlayPref;
    bool _isViewBuilt = false;
};

/// The round whose marker was tapped.
struct BarClickInfo {
    int RoundIndex = 0;
};

/// The bonus round that the bar's button names, at the moment of the tap.
struct NextBonusRoundClickInfo {
    int NextBonusRoundIndex = 0;
};

class RoundProgressBarPresenter : public Tracked {
public:
    RoundProgressBarPresenter(IArenaChallengeStateProvider& stateProvider, IRoundProgressBarView& view,
                              const IDiamondUiMultiplier& multiplier);
    /// Disposes of it, if the tab has not.
    ~RoundProgressBarPresenter() override;

    std::function<void(const BarClickInfo&)> Clicked;

    void Build();
    void Present();
    /// Lets go of the view's clicks.
    virtual void Dispose();

private:
    IArenaChallengeStateProvider& _stateProvider;
    IRoundProgressBarView& _view;
    /// The view's scene may end first.
    Ref<Tracked> _viewLife;
    const IDiamondUiMultiplier& _multiplier;
};

class AccumulatedPrizesBarPresenter : public Tracked {
public:
    /// The match status gives the end of the player's latest match, before which he may not give up.
    AccumulatedPrizesBarPresenter(IAccumulatedPrizesBarView& view, IArenaChallengeStateProvider& stateProvider,
                                  const PvpMatchStatusController& matchStatus);
    /// Disposes of it, if the tab has not.
    ~AccumulatedPrizesBarPresenter() override;

    std::function<void()> GiveUpAndCollectPrizesClick;
    std::function<void()> InfoClick;
    std::function<void(const NextBonusRoundClickInfo&)> NextBonusRoundButtonClicked;
    Signal<> ShowAlreadyInMatchArenaPopup;

    void Present();
    /// Lets go of the view's four events.
    virtual void Dispose();

private:
    IAccumulatedPrizesBarView& _view;
    /// The view's scene may end first.
    Ref<Tracked> _viewLife;
    IArenaChallengeStateProvider& _stateProvider;
    const PvpMatchStatusController& _matchStatus;
};

class FailedChallengePopupPresenter : public IMainViewPresenter, public Tracked {
public:
    FailedChallengePopupPresenter(ArenaChallengeFailedPopupView& failedPopupView,
                                  ArenaChallengeBossDontLosePrizesPopupView& bossView,
                                  IArenaChallengeStateProvider& stateProvider);
    /// Disposes of it, if the tab has not.
    ~FailedChallengePopupPresenter() override;

    std::function<void()> ContinueChallengeClick;
    std::function<void()> LosePrizesClick;
    std::function<void()> InfoButtonClick;

    bool HasSomethingToPresent() const override;
    void Present() override;
    /// After a continue: the free one flies its diamonds first.
    void TryAnimateDiamondsAndDismiss();
    void Dismiss();
    /// Lets go of its views' events.
    void Dispose();

private:
    void OnContinue();
    void OnWindowDismissed();

    /// The popups go with the scene, which may end before the presenter: its disposal and its dismissal check them.
    Ref<ArenaChallengeFailedPopupView> _failedPopupView;
    Ref<ArenaChallengeBossDontLosePrizesPopupView> _bossDontLosePrizesPopupView;
    IArenaChallengeStateProvider& _stateProvider;
    bool _shouldAnimateDiamonds = false;
    bool _presented = false;
};

class LosePrizesConfirmationPresenter : public Tracked {
public:
    LosePrizesConfirmationPresenter(ArenaChallengeLosePrizesConfirmationPopupView& view,
                                    IArenaChallengeStateProvider& stateProvider);
    /// Disposes of it, if the tab has not.
    ~LosePrizesConfirmationPresenter() override;

    std::function<void()> LosePrizesClick;

    void Present();
    /// The tab closes the confirmation itself once the prizes are lost, as the view's own button does not.
    void Dismiss();
    /// Lets go of its views' events.
    void Dispose();

private:
    /// The popup goes with the scene, which may end before the presenter.
    Ref<ArenaChallengeLosePrizesConfirmationPopupView> _losePrizesConfirmationPopupView;
    IArenaChallengeStateProvider& _stateProvider;
};

class GiveUpAndCollectPrizesConfirmationPresenter : public Tracked {
public:
    explicit GiveUpAndCollectPrizesConfirmationPresenter(ArenaChallengeLosePrizesConfirmationPopupView& view);
    /// Disposes of it, if the tab has not.
    ~GiveUpAndCollectPrizesConfirmationPresenter() override;

    std::function<void()> CollectPrizesClick;

    void Present();
    void Dismiss();
    /// Lets go of its views' events.
    void Dispose();

private:
    /// The popup goes with the scene, which may end before the presenter.
    Ref<ArenaChallengeLosePrizesConfirmationPopupView> _losePrizesConfirmationPopupView;
};

class InformationPopupPresenter {
public:
    explicit InformationPopupPresenter(ArenaChallengeDetailsPopupView& view);
    void Present();

private:
    Ref<ArenaChallengeDetailsPopupView> _arenaChallengeDetailsPopupView;
};

class WonChallengePopupPresenter : public IMainViewPresenter, public Tracked {
public:
    WonChallengePopupPresenter(ArenaChallengeCongratulationsView& view, IArenaChallengeStateProvider& stateProvider);
    /// Disposes of it, if the tab has not.
    ~WonChallengePopupPresenter() override;

    std::function<void()> CollectPrizes;

    bool HasSomethingToPresent() const override;
    void Present() override;
    /// Also raises Dismissed: the prizes have been collected.
    void Dismiss();
    /// Lets go of its views' events.
    void Dispose();

private:
    /// The popup goes with the scene, which may end before the presenter: its disposal and its dismissal check it.
    Ref<ArenaChallengeCongratulationsView> _arenaChallengeCongratulationsView;
    IArenaChallengeStateProvider& _arenaChallengeStateProvider;
};

/// Hands a price the player cannot afford to the store's not-enough-currency offer.
class NotEnoughCurrencyPresenter : public Tracked {
public:
    explicit NotEnoughCurrencyPresenter(store::NotEnoughCurrencyPopup& popup);
    ~NotEnoughCurrencyPresenter() override;

    Signal<> Bought;
    Signal<> Dismissed;

    /// The trigger names the start or the continue of a run on the PvP screen, else keeping a win streak.
    void Present(bool isContinue, std::int64_t amountNeeded);

private:
    void OnPopupDismissed();

    /// The popup goes with its scene, which may end before the presenter (a live event's end-of-match screen keeps
    /// one in the level). It also reports a dismissal when it is switched off as that scene ends, so the disposal and
    /// that report check it.
    Ref<store::NotEnoughCurrencyPopup> _buyNotEnoughCurrencyPopup;
};

}  // namespace karvex::pvp
