#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/ref.h"
#include "base/signal.h"
#include "engine/scene/component.h"
#include "game/pvp/arenachallenge/arena_challenge_client.h"

namespace karvex {
class Button;
class Label;
class RectTransform;
}  // namespace karvex

namespace karvex::ui {
class PopupFactory;
}

namespace karvex::store {
class BuyItemHardCurrency;
class IBuyable;
}  // namespace karvex::store

namespace karvex::pvp {

class ArenaChallengeAccumulatedPrizesView;
class ArenaChallengeAnalytics;
class ArenaChallengeBonusRoundCounter;
class ArenaChallengeBossDontLosePrizesPopupView;
class ArenaChallengeCongratulationsView;
class ArenaChallengeDetailsPopupView;
class ArenaChallengeFailedPopupView;
class ArenaChallengeFinalRoundCounter;
class ArenaChallengeLosePrizesConfirmationPopupView;
class ArenaChallengeRoundsMiniScrollView;
class ArenaChallengeRoundsScrollView;
class ArenaChallengeWinRoundRewardAnimation;
class MultiplayerArenaInteractor;
class NotEnoughCurrencyPresenter;

/// Whether the entry and the next continue cost diamonds, and their store items (one for each distinct price). The
/// server takes the diamonds when it accepts the start or the continue, and the game charges what it reports then, so
/// nothing is paid for a request that fails.
class ArenaChallengeBuyables {
public:
    explicit ArenaChallengeBuyables(store::BuyItemHardCurrency* buyItemHc) : _buyItemHc(buyItemHc) {}

    /// Told the whole price when the player's diamonds fall short; nothing is sent then.
    std::function<void(bool isContinue, int price)> NotEnoughDiamonds;
    /// Asks the store's buy confirmation for the item, and runs `confirmed` only on its yes.
    std::function<void(const Ref<store::IBuyable>& item, std::function<void()> confirmed)> Confirm;

    void UpdateMetadata(const ArenaChallengeDataHolder& holder);
    bool ShouldPayForChallenge() const;
    bool ShouldPayForContinue() const { return _continueCost != 0; }
    Ref<store::IBuyable> BuyChallenge() const;
    Ref<store::IBuyable> BuyContinue() const;
    /// Runs the callback at once when nothing is due; a price due is confirmed as the store confirms a purchase for
    /// diamonds (the store item named by the price), or offers the diamonds when the player lacks them.
    void TryStartChallenge(std::function<void()> callback);
    void TryBuyContinue(std::function<void()> callback);
    int ContinueCost() const { return _continueCost; }

    /// Takes from the wallet what the server reports it took.
    static void Charge(int gemsSpent);

private:
    void Afford(bool isContinue, int price, std::function<void()> callback);

    /// The window's hard-currency buy action. It is not asked to buy: the payment waits for the server's answer
    /// (`Charge`), as `Afford` says.
    store::BuyItemHardCurrency* _buyItemHc = nullptr;
    DateTime _nextFreeEntry = DateTime::FromUnixSeconds(0);
    int _entryCost = 0;
    int _continueCost = 0;
};

/// The challenge tab's bottom panel: start a run (with its price, or free after the timer), start a round, give up.
class ArenaChallengeMissionInfo : public Component {
public:
    Signal<> OnPressGiveUp;
    Signal<> OnPressStartRound;
    Signal<> OnPressStartChallenge;

    void Describe(Fields& fields) override;
    void UpdateMetadata(const ArenaChallengeDataHolder& holder, bool isOnArenaChallengeTab);
    void SetCurrentRound(int roundNumber);
    void SetIsOnArenaChallengeTab(bool onTab);
    void SetCurrentlyInChallenge(bool inChallenge);
    void SetLastEntryTime(DateTime lastEntryTime, int freeEntryDelayInSeconds, bool onTab);
    void ResetFreePlayTimer(bool onTab);
    bool ButtonStartEnabled() const;
    void SetButtonStartEnabled(bool enabled);
    ArenaChallengeAccumulatedPrizesView* AccumulatedPrizesView() const { return _accumulatedPrizesView.Get(); }

private:
    void OnEnable() override;
    void OnUpdate() override { UpdateTimer(); }
    void UpdateTimer();
    void GiveUp() { OnPressGiveUp(); }
    void StartRound() { OnPressStartRound(); }
    void StartChallenge() { OnPressStartChallenge(); }

    Ref<Label> _giveUpTitleLabel;
    Ref<Label> _giveUpSubtitleLabel;
    Ref<SceneObject> _giveUpButton;
    Ref<SceneObject> _startRoundButton;
    Ref<Label> _startRoundLabel;
    Ref<Button> _startChallengeButton;
    Ref<SceneObject> _startMissionButton;
    /// Where the start-round button stands on the first round, and on the later ones beside the give-up button.
    Ref<SceneObject> _containerFirstRoundButtonStart;
    Ref<SceneObject> _containerAllRoundsButtonStart;
    Ref<Label> _entryCostLabel;
    Ref<Label> _freePlayLabel;
    /// The start section, whose foot rests on the timer's section while it shows and on the round row otherwise.
    Ref<RectTransform> _fifthSection;
    Ref<SceneObject> _sixthSection;
    Ref<SceneObject> _arenaChallengeStartRoundContainer;
    Ref<SceneObject> _startChallengeDiamondsIcon;
    Ref<Label> _startChallengeDiamondsLabel;
    Ref<SceneObject> _startChallengeTitleLabel;
    Ref<SceneObject> _startChallengeTitleWithoutDiamondsLabel;
    Ref<SceneObject> _topSection;
    Ref<ArenaChallengeAccumulatedPrizesView> _accumulatedPrizesView;
    bool _isCurrentlyInChallenge = false;
    bool _shouldShowTimer = false;
    DateTime _finalTimeToFreePlay = DateTime::FromUnixSeconds(0);
};

/// A small panel of a run's prizes with a give-up button and start-round buttons, in a first-round or a later look.
class ArenaChallengePrizesView : public Component {
public:
    Signal<> OnPressGiveUp;
    Signal<> OnPressStartRound;

    void Describe(Fields& fields) override;
    void SetIsFirstRound(bool isFirstRound);
    ArenaChallengeAccumulatedPrizesView* AccumulatedPrizesView() const { return _accumulatedPrizesView.Get(); }

private:
    void OnCreate() override;
    void OnDestroy() override;

    Ref<Button> _giveUpButton;
    std::vector<Ref<Button>> _startRoundButtons;
    Ref<SceneObject> _containerFirstRound;
    Ref<SceneObject> _containerAllRounds;
    Ref<ArenaChallengeAccumulatedPrizesView> _accumulatedPrizesView;
};

/// The challenge tab's root: hands each synced run to its parts, queues what the new state calls for until the tab
/// shows, and turns the player's presses into server calls, charging what the server took once it has accepted.
class ArenaChallengeView : public Component {
public:
    static constexpr const char* LastAnimatedRoundIndexKey = "LastAnimatedRoundIndex";

    ArenaChallengeView();
    ~ArenaChallengeView() override;

    void Describe(Fields& fields) override;
    void UpdateMetadata(const ArenaChallengeDataPointer& holder);
    void SetCurrentRound(int roundNumber);
    void SetMissionStartButtonStatus(bool enabled);
    ArenaChallengeBuyables& Buyables();
    ArenaChallengeAnalytics* Analytics() const { return _analytics; }
    void SetAnalytics(ArenaChallengeAnalytics* analytics) { _analytics = analytics; }
    ArenaChallengeFailedPopupView& FailedPopup();
    ArenaChallengeLosePrizesConfirmationPopupView& ConfirmationPopup();
    ArenaChallengeBossDontLosePrizesPopupView& BossPopup();
    ArenaChallengeDetailsPopupView& DetailsPopup();
    ArenaChallengeCongratulationsView& CongratulationsPopup();
    static int LastAnimatedRoundIndex();
    static void SetLastAnimatedRoundIndex(int index);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// The popups of the screen that holds the tab; none for a tab that no screen holds, which then opens no popup.
    /// The tab holds neither the popup factory nor the collect-rewards player of its layout: both are the screen's,
    /// and are found there when first needed.
    ui::PopupFactory* Popups() const;
    void Queue(std::function<void()> action);
    void QueueWonRound(const ArenaChallengeDataHolder& holder);
    void OnStartChallenge();
    void OnStartRound();
    void OnGiveUp();
    void OnFailedShown();
    void OnContinue();
    void OnLosePrizesPressed();
    void OnConfirmLosePrizes();
    void CollectPrizes();
    void ShowDetails();
    void OnWinAnimationFinished();

    // Found in the window above the tab; the tab built on its own, outside the window, has none and starts no match.
    Ref<MultiplayerArenaInteractor> _arenaInteractor;
    Ref<SceneObject> _blockTouch;
    Ref<ArenaChallengeMissionInfo> _missionInfo;
    Ref<ArenaChallengeRoundsScrollView> _scrollView;
    Ref<ArenaChallengeRoundsMiniScrollView> _miniScrollView;
    Ref<ArenaChallengeBonusRoundCounter> _bonusRoundCounter;
    Ref<ArenaChallengeFinalRoundCounter> _finalRoundCounter;
    Ref<ArenaChallengeWinRoundRewardAnimation> _winRoundRewardAnimation;
    Ref<store::BuyItemHardCurrency> _buyItemHc;
    Ref<ArenaChallengeFailedPopupView> _failedPopup;
    Ref<ArenaChallengeLosePrizesConfirmationPopupView> _confirmationPopup;
    Ref<ArenaChallengeBossDontLosePrizesPopupView> _bossPopup;
    Ref<ArenaChallengeDetailsPopupView> _detailsPopup;
    Ref<ArenaChallengeCongratulationsView> _congratulationsView;
    std::unique_ptr<ArenaChallengeBuyables> _buyables;
    std::unique_ptr<NotEnoughCurrencyPresenter> _notEnoughCurrency;
    // Given by the presenter when it shows the tab; until then there is none, and nothing is reported.
    ArenaChallengeAnalytics* _analytics = nullptr;
    ArenaChallengeDataPointer _holder;
    std::function<void()> _onEnablePendingCallbacks;
    int _oldRoundNumber = 0;
};

}  // namespace karvex::pvp
