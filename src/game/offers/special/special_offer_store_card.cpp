/*
 * Shows the retriever's special offer as a store card and carries its purchase through to the
 * rewards. Once enabled, the presenter asks to be called when offers are synced, then copies the
 * card template and fills the copy from the offer. The card spawns the offer's items, measures
 * their width to choose the short or the wide look, and hands prices and time left to one of its
 * four bottoms. A tap returns to the presenter through the callback it gave the card; a successful
 * purchase shows the rewards, removes the card and waits for the next sync. The presenter keeps
 * one card at a time, so the old one must be dismissed before another is made.
 */
#include "game/offers/special/special_offer_store_card.h"

#include <cmath>
#include <limits>
#include <utility>

#include "base/fields.h"
#include "base/format.h"
#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/analytics/purchase_analytics.h"
#include "game/app/app.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/offers/special/special_offer_card.h"
#include "game/offers/special/special_offer_dependencies_holder.h"
#include "game/offers/special/special_offer_item.h"
#include "game/offers/special/special_offer_pack_binder.h"
#include "game/offers/special/special_offer_retriever.h"
#include "game/store/packstore/store_item_pack_buyable.h"

namespace karvex::offers {
namespace {

using localization::Localization;

/// An entry of the expiry lists left empty in the content is passed over.
void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

KARVEX_COMPONENT(SpecialOfferCardBottomPopulator);
KARVEX_COMPONENT(SpecialOfferCard);
KARVEX_COMPONENT(SpecialOfferCardPresenter);

// The bottom

void SpecialOfferCardBottomPopulator::Describe(Fields& fields) {
    // The entries marked Required are used below without a null check. The purchase limit's label
    // is tested before use and the price lists may be empty, so neither has to be filled in.
    Component::Describe(fields);
    fields.Required("percentageOff", _percentageOff);
    fields("oldPrices", _oldPrices);
    fields("newPrices", _newPrices);
    fields("purchaseLimitText", _purchaseLimitText);
    fields.Required("pricingDiscount", _pricingDiscount);
    fields.Required("pricingCrossed", _pricingCrossed);
    fields.Required("pricingValueTag", _pricingValueTag);
    fields.Required("buyButtomBackground", _buyButtomBackground);
    fields.Required("timerCountdown", _timerCountdown);
}

// A discount of 0 gives 1, 0.5 gives 2 and 0.75 gives 1 / 0.25 = 4. A discount above 1 turns the
// result negative: 1.5 gives 1 / -0.5 = -2.
int SpecialOfferCardBottomPopulator::ValueMultiplier(float discount) {
    const double value = std::nearbyint(1.0 / (1.0 - static_cast<double>(discount)));
    // A free offer (all off) is worth any multiple: it shows as the largest whole number rather than an undefined
    // one; a discount that is no number shows 0.
    if (std::isnan(value)) return 0;
    // Both limits are tested before the cast, because converting a double outside the range of int
    // is undefined. A discount of exactly 1 divides by zero, and the resulting infinity ends here.
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

void SpecialOfferCardBottomPopulator::PopulateElements(const std::string& regularPrice,
                                                       const std::string& discountedPrice, float discount,
                                                       int purchaseLimit, bool useDiscount, bool useCrossedPrice,
                                                       bool useValueTag) {
    // A limit of 1 or less takes the singular text; the plural one starts at 2.
    if (_purchaseLimitText) {
        _purchaseLimitText->SetText(purchaseLimit > 1
                                        ? Localization::Format("SpecialOfferPurchaseLimit", purchaseLimit)
                                        : Localization::Format("SpecialOfferPurchaseLimitOne", purchaseLimit));
    }
    // The discounted price goes first here, the reverse of this method's own parameters. Both are
    // strings, so the compiler would not notice a swap.
    SetPrices(discountedPrice, regularPrice);
    // The three flags are independent: an offer may show several kinds of discount at once, or
    // none. The texts of the percentage and the value tag are written only when their flag is set.
    ActivateDiscountTypes(useDiscount, useCrossedPrice, useValueTag);
    if (useDiscount) _percentageOff->SetText(Localization::Format("DiscountPercentFormat", discount));
    if (useValueTag) {
        // The localized text holds two pieces parted by '|'. The first is a format that takes the
        // multiplier, 4 for a discount of 0.75, and goes to the tag's first label; the second goes
        // unformatted to the next label. If a label or a piece is lacking, that half is left as it
        // was.
        const std::vector<std::string> parts = Split(Localization::Get("SpecialOfferTimesValue"), '|');
        const std::vector<Ref<Label>> labels = _pricingValueTag->GetComponentsInChildren<Label>(true);
        if (!labels.empty() && !parts.empty()) labels[0]->SetText(Format(parts[0], ValueMultiplier(discount)));
        if (labels.size() > 1 && parts.size() > 1) labels[1]->SetText(parts[1]);
    }
}

void SpecialOfferCardBottomPopulator::SetPrices(const std::string& discountedPrice, const std::string& regularPrice) {
    // An entry of the lists left empty in the content is passed over.
    for (const Ref<Label>& label : _oldPrices) {
        if (label) label->SetText(regularPrice);
    }
    for (const Ref<Label>& label : _newPrices) {
        if (label) label->SetText(discountedPrice);
    }
}

void SpecialOfferCardBottomPopulator::ActivateDiscountTypes(bool useDiscount, bool useCrossedPrice, bool useValue) {
    _pricingDiscount->SetActive(useDiscount);
    _pricingCrossed->SetActive(useCrossedPrice);
    _pricingValueTag->SetActive(useValue);
}

void SpecialOfferCardBottomPopulator::InitTimer(TimeSpan timeRemaining, std::function<void()> onCountdownCompleted) {
    _timerCountdown->Initialize(timeRemaining, std::move(onCountdownCompleted));
}

// The card

void SpecialOfferCard::Describe(Fields& fields) {
    // The width limit, the playback interval, the expiry lists and the recent buyers' label may be
    // left out: the two numbers have defaults in the class, the lists may be empty and the label
    // is tested before use. The Required entries are used unchecked.
    Component::Describe(fields);
    fields.Required("offerTitle", _offerTitle);
    fields("widthToConsiderShort", _widthToConsiderShort);
    fields.Required("bigBottomIap", _bigBottomIap);
    fields.Required("bigBottomDiamonds", _bigBottomDiamonds);
    fields.Required("shortBottomIap", _shortBottomIap);
    fields.Required("shortBottomDiamonds", _shortBottomDiamonds);
    fields("turnOffWhenExpired", _turnOffWhenExpired);
    fields("turnOnWhenExpired", _turnOnWhenExpired);
    fields.Required("staticHighDemandTag", _staticHighDemandTag);
    fields.Required("animatedHighDemandTag", _animatedHighDemandTag);
    fields.Required("highDemandAnimator", _highDemandAnimator);
    fields("playbackInterval", _playbackInterval);
    fields("recentPurchases", _recentPurchases);
    fields.Required("innerCardsSpawner", _innerCardsSpawner);
    fields.Required("innerCardsContainer", _innerCardsContainer);
    fields.Required("cardButton", _cardButton);
    // No other method of this class calls OnCardClicked; it is registered here so that it can be
    // reached by name.
    fields.Method("OnCardClicked", &SpecialOfferCard::OnCardClicked);
}

bool SpecialOfferCard::UseShortLayout() const {
    // The comparison is strict: with the default limit of 520, a row 519 wide is short and one of
    // 520 is not. The width comes from the spawned items, so the answer means something only after
    // they are spawned.
    return _innerCardsSpawner->TotalWidth() < _widthToConsiderShort;
}

SpecialOfferCard::PressureType SpecialOfferCard::PressureMode() const {
    // The layout's flag decides first; the width only chooses which of the two tags is shown.
    if (!_offerLayout.ShowHighDemandTag) return PressureType::None;
    return UseShortLayout() ? PressureType::StaticHighDemand : PressureType::RecentlyPurchasedAnimation;
}

Ref<SpecialOfferCardBottomPopulator> SpecialOfferCard::GetCardBottom(bool isCardShort, bool isIapPurchase) const {
    if (isIapPurchase) return isCardShort ? _shortBottomIap : _bigBottomIap;
    return isCardShort ? _shortBottomDiamonds : _bigBottomDiamonds;
}

void SpecialOfferCard::SetupUserInterface(const store::SpecialOfferData& offerData,
                                          std::function<void()> onBuyOfferClickedCallback) {
    // The layout and the pricing are kept as copies because the delayed bottom and the endless tag
    // loop read them after this call has returned.
    _offerLayout = offerData.Layout;
    _offerPricing = offerData.Pricing;
    _onBuyOfferClicked = std::move(onBuyOfferClickedCallback);
    _offerTitle->SetText(ToUpper(_offerLayout.LocalizedTitle()));

    // This has to come before PressureMode and UseShortLayout, which both measure the spawned row.
    _innerCardsSpawner->SpawnOfferItems(OfferItem::CreateFromSpecialOfferContents(offerData.Contents));

    const PressureType pressure = PressureMode();
    _animatedHighDemandTag->SetActive(pressure == PressureType::RecentlyPurchasedAnimation);
    _staticHighDemandTag->SetActive(pressure == PressureType::StaticHighDemand);
    if (pressure == PressureType::RecentlyPurchasedAnimation) {
        // A card set up again runs one loop, not two.
        _highDemandLoop.Stop();
        _highDemandLoop = StartRoutine(HighDemandLoop());
    } else {
        // This branch serves both the steady tag and no tag at all. The row moves by 20 in y from
        // where it stands, not to a fixed place.
        _innerCardsContainer->SetAnchoredPosition(_innerCardsContainer->AnchoredPosition() + Vector2(0, 20));
    }

    const bool isShort = UseShortLayout();
    // The card's template has all four bottoms standing; only the chosen one may show.
    for (const bool iap : {true, false}) {
        for (const bool shortCard : {true, false}) {
            GetCardBottom(shortCard, iap)->GetSceneObject().SetActive(false);
        }
    }
    const Ref<SpecialOfferCardBottomPopulator> bottom = GetCardBottom(isShort, _offerPricing.IsIap());
    // The bottom comes on 0.1 seconds later, so the texts set by the next call are in place before
    // it is seen.
    ActivateBottom(bottom);
    bottom->PopulateElements(_offerPricing.DisplayableOldPrice(), _offerPricing.DisplayableDiscountedPrice(),
                             _offerPricing.Discount(), _offerLayout.AvailablePurchases, _offerLayout.ShowPercent,
                             _offerLayout.ShowCrossedPrice, _offerLayout.ShowValueX);
    // A press tints the buy button the card shows, not the whole card.
    _cardButton->SetHighlightTarget(bottom->BuyButtonBackground()->GetComponent<RectTransform>());
}

void SpecialOfferCard::ActivateBottom(const Ref<SpecialOfferCardBottomPopulator>& bottom) {
    bottom->GetSceneObject().SetActive(false);
    // Without this stop, a second setup within 0.1 seconds that picks another bottom would let the
    // first routine switch on its own bottom too, and two would show.
    _bottomOn.Stop();
    _bottomOn = StartRoutine(TurnBottomOn(bottom));
}

// The reference is taken by value so that the routine holds its own copy across the wait; the
// caller's variable is gone by the time it resumes.
Routine SpecialOfferCard::TurnBottomOn(Ref<SpecialOfferCardBottomPopulator> bottom) {
    co_await Seconds(0.1F);
    if (!bottom) co_return;  // a bottom destroyed meanwhile has nothing to switch on
    bottom->GetSceneObject().SetActive(true);
    // The time left is worked out after the wait, so the delay does not lengthen the countdown. An
    // expiry 60 seconds ahead of the trusted clock gives 60 seconds; one already past gives a
    // negative span, which is passed on as it is.
    const TimeSpan left = DateTime::FromUnixSeconds(_offerLayout.ExpiresAt) - core::TrustedClock::UtcNow();
    bottom->InitTimer(left, Guard(this, &SpecialOfferCard::OnSpecialOfferTimeEnded));
}

int SpecialOfferCard::RecentPurchasesCount(int showRecentlyBought) {
    const float count = static_cast<float>(showRecentlyBought);
    // The cast drops the fraction: a count of 10 draws between 8 and 12, and a draw of 9.7 shows
    // 9. Counts of 0 or 1 draw less than 2 and are raised to it.
    return std::max(2, static_cast<int>(Random::Range(0.8F * count, 1.2F * count)));
}

void SpecialOfferCard::UpdateRecentPurchases() {
    if (!_recentPurchases) return;
    // The number is drawn from the layout's count each time, not from the number shown last, so it
    // varies around that count without drifting away.
    _recentPurchases->SetText(
        Localization::Format("SpecialOfferRecentlyPurchased", RecentPurchasesCount(_offerLayout.ShowRecentlyBought)));
}

Routine SpecialOfferCard::HighDemandLoop() {
    // The first number is set before the first wait; otherwise the tag would keep the template's
    // text for a whole interval. Afterwards each playback comes with a fresh number. The loop has
    // no end of its own and is stopped through its handle.
    UpdateRecentPurchases();
    while (true) {
        co_await Seconds(_playbackInterval);
        _highDemandAnimator->SetTrigger("Play");
        UpdateRecentPurchases();
    }
}

// Expiry changes only what the card shows: the card itself stays up until the presenter dismisses
// it.
void SpecialOfferCard::OnSpecialOfferTimeEnded() {
    for (const Ref<SceneObject>& object : _turnOffWhenExpired) SetActive(object, false);
    for (const Ref<SceneObject>& object : _turnOnWhenExpired) SetActive(object, true);
}

void SpecialOfferCard::OnCardClicked() {
    if (_onBuyOfferClicked) _onBuyOfferClicked();
}

// The presenter

void SpecialOfferCardPresenter::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("specialOfferCardTemplate", _specialOfferCardTemplate);
    fields("offerCardTargetParent", _offerCardTargetParent);
    fields("collectRewardsPopup", _collectRewardsPopup);
}

void SpecialOfferCardPresenter::OnEnable() {
    if (!App::IsValid()) return;  // a store shown without the game (content checking) has no offers to ask for
    SpecialOfferDependenciesHolder& holder = App::SpecialOfferDependenciesHolder();
    // The presenter only borrows these three from the holder. They are set before the sync request
    // because its callback uses the retriever and, to create a card, the binder.
    _offerBuyer = &holder.OfferBuyer();
    _offerRetriever = &holder.OfferRetriever();
    _binder = &holder.OfferPackBinder();
    // The request is filed under this presenter, the same key that OnDisable uses to withdraw it.
    _offerRetriever->ExecuteWhenOfferSynced(this, Guard(this, &SpecialOfferCardPresenter::OnOffersSynced));
}

void SpecialOfferCardPresenter::OnDisable() {
    // A presenter hidden before it was shown, or as the application closes, has no sync request to withdraw.
    if (_offerRetriever && App::IsValid()) _offerRetriever->UnsubscribeFromSyncEvent(this);
    DismissCard();
}

void SpecialOfferCardPresenter::OnOffersSynced() {
    if (!_offerRetriever->HasValidOffer()) return;
    // A card already up wins over the newly synced offer. Whoever wants a new card has to dismiss
    // the old one first, as OnOfferBought does.
    if (_activeCard) {
        Log::Error("Active special offer card is being overwritten. This should not happen.");
        return;
    }
    if (const store::SpecialOfferData* offer = _offerRetriever->OfferCloserToExpire()) CreateCard(*offer);
}

void SpecialOfferCardPresenter::CreateCard(const store::SpecialOfferData& offer) {
    // Without a buyable no impression is reported, but the card is still made.
    if (const std::shared_ptr<store::SpecialOfferPackBuyable> buyable = _binder->NewSpecialOfferPackBuyable(&offer)) {
        analytics::PurchaseAnalytics::IapImpression(buyable->IapId(), buyable.get(), 1, {});
    }
    // A presenter laid out without a target holds the card itself.
    const Ref<Transform> parent = _offerCardTargetParent ? _offerCardTargetParent : Ref(&GetTransform());
    const Ref<SceneObject> copy = Instantiate(_specialOfferCardTemplate, parent);
    _activeCard = copy->GetComponent<SpecialOfferCard>();
    // A template that is no card (a mistake in the content) shows as it is rather than ending the game.
    if (_activeCard) _activeCard->SetupUserInterface(offer, Guard(this, &SpecialOfferCardPresenter::OnBuyOffer));
    copy->GetTransform().SetAsFirstSibling();
    StartRoutine(RaiseEnableChangedNextFrame());
}

// Listeners hear of a new card a frame after CreateCard, whereas DismissCard tells them at once.
Routine SpecialOfferCardPresenter::RaiseEnableChangedNextFrame() {
    co_await NextFrame();
    OnEnableChanged();
}

void SpecialOfferCardPresenter::OnBuyOffer() {
    // The retriever is asked again at the tap, since the presenter keeps no pointer to the offer;
    // if none is valid any more, the tap does nothing.
    if (!_offerRetriever->HasValidOffer()) return;
    if (const store::SpecialOfferData* offer = _offerRetriever->OfferCloserToExpire()) {
        _offerBuyer->BuySpecialOffer(*offer, Guard(this, &SpecialOfferCardPresenter::OnOfferBought), {});
    }
}

void SpecialOfferCardPresenter::OnOfferBought(const store::SpecialOfferData& offer, bool success) {
    // A failed purchase leaves the card up, so the player can tap it again.
    if (!success) return;
    Ref<economy::CollectRewardsPopupPlayer> rewards = _collectRewardsPopup;
    // A store that names no player of its own shows the rewards through the popups of its scene.
    if (!rewards) {
        if (const Ref<ui::PopupFactory> popups = FindObjectOfType<ui::PopupFactory>()) {
            rewards = &economy::CollectRewardsPopupPlayer::Of(*popups);
        }
    }
    // With neither a player of its own nor a popup factory in the scene, the rewards are not
    // shown, but the card is still removed and the next sync requested.
    if (rewards) CollectRewards(*rewards, offer);
    // The card must go before the new request: OnOffersSynced refuses to make a card while one is
    // active.
    DismissCard();
    if (_offerRetriever) {
        _offerRetriever->ExecuteWhenOfferSynced(this, Guard(this, &SpecialOfferCardPresenter::OnOffersSynced));
    }
}

void SpecialOfferCardPresenter::CollectRewards(economy::CollectRewardsPopupPlayer& rewards,
                                               const store::SpecialOfferData& offer) {
    // Left out of the sequence, the offer's loot boxes would wait unopened for another purchase's.
    const store::SpecialOfferContents& contents = offer.Contents;
    // Gems go in as hard currency, tokens as PvP currency and gold as soft currency. Designated
    // initializers must follow the order in which the fields are declared, so these lines cannot
    // be reordered freely.
    rewards.CollectRewards(offer.Layout.LocalizedTitle(), {.weaponIds = contents.weapons,
                                                           .hardCurrency = contents.gems,
                                                           .pvpCurrency = contents.tokens,
                                                           .softCurrency = contents.gold,
                                                           .lootBoxOffers = contents.lootBoxes});
}

void SpecialOfferCardPresenter::DismissCard() {
    // With no card up this does nothing and raises no signal, so the method may be called again at
    // any time, as OnDisable does after a purchase.
    if (!_activeCard) return;
    Destroy(Ref<Object>(&_activeCard->GetSceneObject()));
    // The card is cleared before the signal, so a listener that reads ActiveCard finds none.
    _activeCard = nullptr;
    OnEnableChanged();
}

}  // namespace karvex::offers
