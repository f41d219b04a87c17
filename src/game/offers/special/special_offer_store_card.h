#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/enum.h"
#include "base/signal.h"
#include "base/time_span.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "game/store/special_offer_data.h"

namespace karvex {
class Animator;
class Button;
class Label;
class RectTransform;
class Transform;
}  // namespace karvex

namespace karvex::economy {
class CollectRewardsPopupPlayer;
}

namespace karvex::offers {

class InnerCardSpawner;
class ISpecialOfferRetriever;
class SpecialOfferBuyer;
class SpecialOfferPackBinder;
class TimerCountdown;

/// The foot of a special offer's card: its prices, the kinds of discount it shows, how many may still be bought and
/// its time left.
class SpecialOfferCardBottomPopulator : public Component {
public:
    void Describe(Fields& fields) override;

    void PopulateElements(const std::string& regularPrice, const std::string& discountedPrice, float discount,
                          int purchaseLimit, bool useDiscount, bool useCrossedPrice, bool useValueTag);
    void SetPrices(const std::string& discountedPrice, const std::string& regularPrice);
    void ActivateDiscountTypes(bool useDiscount, bool useCrossedPrice, bool useValue);
    void InitTimer(TimeSpan timeRemaining, std::function<void()> onCountdownCompleted);
    const Ref<SceneObject>& BuyButtonBackground() const { return _buyButtomBackground; }

    /// How many times its price the offer is worth: 1 / (1 - discount), to the nearest whole number, halves to even.
    static int ValueMultiplier(float discount);

private:
    Ref<Label> _percentageOff;
    std::vector<Ref<Label>> _oldPrices;
    std::vector<Ref<Label>> _newPrices;
    /// Optional: without it the card does not say how many times the offer can be bought.
    Ref<Label> _purchaseLimitText;
    Ref<SceneObject> _pricingDiscount;
    Ref<SceneObject> _pricingCrossed;
    Ref<SceneObject> _pricingValueTag;
    Ref<SceneObject> _buyButtomBackground;
    Ref<TimerCountdown> _timerCountdown;
};

/// One special offer as a store card: its title, its items in a row joined by plus signs, its prices and time left,
/// and a tag that presses the player (a steady "high demand" on a short card, a count of recent buyers on a wide
/// one). A tap asks to buy it.
class SpecialOfferCard : public Component {
public:
    KARVEX_ENUM(PressureType, None = -1, StaticHighDemand = 0, RecentlyPurchasedAnimation = 1);

    void Describe(Fields& fields) override;

    void SetupUserInterface(const store::SpecialOfferData& offerData, std::function<void()> onBuyOfferClickedCallback);
    PressureType PressureMode() const;
    bool UseShortLayout() const;
    Ref<SpecialOfferCardBottomPopulator> GetCardBottom(bool isCardShort, bool isIapPurchase) const;
    void OnCardClicked();

    /// The number that the recent buyers' tag shows next: the layout's count give or take a fifth, at least 2.
    static int RecentPurchasesCount(int showRecentlyBought);

private:
    void ActivateBottom(const Ref<SpecialOfferCardBottomPopulator>& bottom);
    Routine TurnBottomOn(Ref<SpecialOfferCardBottomPopulator> bottom);
    Routine HighDemandLoop();
    void UpdateRecentPurchases();
    void OnSpecialOfferTimeEnded();

    store::SpecialOfferStoreLayout _offerLayout;
    store::SpecialOfferPricing _offerPricing;
    Ref<Label> _offerTitle;
    int _widthToConsiderShort = 520;
    Ref<SpecialOfferCardBottomPopulator> _bigBottomIap;
    Ref<SpecialOfferCardBottomPopulator> _bigBottomDiamonds;
    Ref<SpecialOfferCardBottomPopulator> _shortBottomIap;
    Ref<SpecialOfferCardBottomPopulator> _shortBottomDiamonds;
    std::vector<Ref<SceneObject>> _turnOffWhenExpired;
    std::vector<Ref<SceneObject>> _turnOnWhenExpired;
    Ref<SceneObject> _staticHighDemandTag;
    Ref<SceneObject> _animatedHighDemandTag;
    Ref<Animator> _highDemandAnimator;
    float _playbackInterval = 4;
    Ref<Label> _recentPurchases;
    Ref<InnerCardSpawner> _innerCardsSpawner;
    Ref<RectTransform> _innerCardsContainer;
    Ref<Button> _cardButton;
    std::function<void()> _onBuyOfferClicked;
    RoutineHandle _highDemandLoop;
    RoutineHandle _bottomOn;
};

/// Shows a card for the special offer that the offers' retriever holds, first among its parent's children, and buys
/// it. The retriever that the game installs holds none, so as the game ships this shows no card.
class SpecialOfferCardPresenter : public Component {
public:
    void Describe(Fields& fields) override;

    /// When its card is shown, a frame after it is made, and when it goes; its host lays its list out again.
    Signal<> OnEnableChanged;

    /// The card shown now, if any; the tests read it.
    const Ref<SpecialOfferCard>& ActiveCard() const { return _activeCard; }
    /// What the presenter does when the retriever says that offers were synced.
    void OnOffersSynced();
    void DismissCard();
    /// Shows what a bought offer gave, its loot boxes opened last in the same sequence.
    static void CollectRewards(economy::CollectRewardsPopupPlayer& rewards, const store::SpecialOfferData& offer);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void CreateCard(const store::SpecialOfferData& offer);
    void OnBuyOffer();
    void OnOfferBought(const store::SpecialOfferData& offer, bool success);
    Routine RaiseEnableChangedNextFrame();

    Ref<SceneObject> _specialOfferCardTemplate;
    Ref<Transform> _offerCardTargetParent;
    Ref<economy::CollectRewardsPopupPlayer> _collectRewardsPopup;
    ISpecialOfferRetriever* _offerRetriever = nullptr;
    SpecialOfferBuyer* _offerBuyer = nullptr;
    SpecialOfferPackBinder* _binder = nullptr;
    Ref<SpecialOfferCard> _activeCard;
};

}  // namespace karvex::offers
