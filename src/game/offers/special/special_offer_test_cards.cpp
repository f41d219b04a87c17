#include "game/offers/special/special_offer_test_cards.h"

#include <algorithm>

#include "base/fields.h"
#include "base/guard.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/layout/layout_groups.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/offers/special/special_offer_dependencies_holder.h"
#include "game/offers/special/special_offer_pack_binder.h"
#include "game/offers/special/special_offer_store_card.h"
#include "game/remoteconfig/apple_test.h"

namespace karvex::offers {

KARVEX_COMPONENT(SpecialOfferAppleTestCardsPresenter);

namespace {

/// How long a test offer lasts.
constexpr std::int64_t TestOfferSeconds = 4 * 60 * 60;

}  // namespace

void AuthoredSpecialOffer::Describe(Fields& fields) {
    fields("id", offer.Id);
    fields("titleId", offer.Layout.TitleId);
    fields("contents", offer.Contents);
    fields("price", offer.Pricing.Price);
    fields("mockPrice", offer.Pricing.MockPrice);
    fields("showValueX", offer.Layout.ShowValueX);
    fields("showPercent", offer.Layout.ShowPercent);
    fields("showCrossedPrice", offer.Layout.ShowCrossedPrice);
    fields("showRecentlyBought", offer.Layout.ShowRecentlyBought);
    fields("showHighDemandTag", offer.Layout.ShowHighDemandTag);
    fields("availablePurchases", offer.Layout.AvailablePurchases);
}

void SpecialOfferAppleTestCardsPresenter::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("offerTemplate", _offerTemplate);
    fields("productIdPrefix", _productIdPrefix);
    fields("prices", _prices);
    fields.Required("specialOfferCard", _specialOfferCard);
    fields("cardsContainer", _cardsContainer);
    fields.Required("packagesTable", _packagesTable);
    fields("collectRewardsPopup", _collectRewardsPopup);
}

std::vector<store::SpecialOfferData> SpecialOfferAppleTestCardsPresenter::GetOffersForAppleTest() const {
    // Made all at once rather than one by one as they are read: the language this game is written in (C++20) has no
    // lazy sequence in its library, its generators coming only in a later standard. The only reader walks the whole
    // sequence at once, so the start time read here is the one a lazy sequence would read on its first step.
    const std::int64_t start = core::TrustedClock::UtcNow().ToUnixSeconds();
    std::vector<store::SpecialOfferData> offers;
    for (const int price : _prices) {
        store::SpecialOfferData offer = _offerTemplate.offer.Clone();
        offer.Pricing.SetProductId(_productIdPrefix + std::to_string(price));
        offer.Pricing.MockPrice = 2 * price;
        offer.Contents.gems *= price;
        offer.Contents.gold *= price;
        offer.Layout.ExpiresAt = start + TestOfferSeconds;
        offers.push_back(std::move(offer));
    }
    return offers;
}

void SpecialOfferAppleTestCardsPresenter::ConfigureDependencies() {
    _offerBuyer = &App::SpecialOfferDependenciesHolder().OfferBuyer();
}

void SpecialOfferAppleTestCardsPresenter::OnEnable() {
    // A store built where no game runs (its screen loaded on its own) has no test mode to read.
    if (!App::IsValid() || !App::AppleTest().Enabled()) return;
    ConfigureDependencies();
    CreateCards();
}

void SpecialOfferAppleTestCardsPresenter::OnDisable() {
    DestroyCards();
}

void SpecialOfferAppleTestCardsPresenter::CreateCards() {
    // A presenter laid out without a container holds the cards itself.
    const Ref<Transform> parent = _cardsContainer ? _cardsContainer : Ref(&GetTransform());
    for (const store::SpecialOfferData& offer : GetOffersForAppleTest()) {
        const Ref<SceneObject> card = Instantiate(_specialOfferCard, parent);
        // A template without its card component still takes its place in the row, with nothing on it to buy.
        if (const Ref<SpecialOfferCard> view = card->GetComponent<SpecialOfferCard>()) {
            view->SetupUserInterface(offer, Guard(this, [this, card, offer] { BuyOffer(card, offer); }));
        }
        // The last price comes first.
        card->GetTransform().SetAsFirstSibling();
        _cards.push_back(card);
    }
    _packagesTable->Reposition();
}

void SpecialOfferAppleTestCardsPresenter::BuyOffer(const Ref<SceneObject>& card, const store::SpecialOfferData& offer) {
    _offerBuyer->BuySpecialOffer(offer,
                                 Guard(this, [this, card](const store::SpecialOfferData& bought,
                                                          bool success) { OnOfferBought(card, bought, success); }),
                                 {});
}

void SpecialOfferAppleTestCardsPresenter::OnOfferBought(const Ref<SceneObject>& card,
                                                        const store::SpecialOfferData& offer, bool success) {
    if (!success) return;
    Ref<economy::CollectRewardsPopupPlayer> rewards = _collectRewardsPopup;
    // A store that names no player of its own shows the rewards through the popups of its scene.
    if (!rewards) {
        if (const Ref<ui::PopupFactory> popups = FindObjectOfType<ui::PopupFactory>()) {
            rewards = &economy::CollectRewardsPopupPlayer::Of(*popups);
        }
    }
    // As the store's own card shows them: the offer's loot boxes are opened in the same sequence, or they would wait
    // unopened for another purchase's.
    if (rewards) SpecialOfferCardPresenter::CollectRewards(*rewards, offer);
    std::erase(_cards, card);
    if (card) Destroy(Ref<Object>(card));
    StartRoutine(LayOutNextFrame());
}

Routine SpecialOfferAppleTestCardsPresenter::LayOutNextFrame() {
    co_await NextFrame();
    _packagesTable->Reposition();
}

void SpecialOfferAppleTestCardsPresenter::DestroyCards() {
    for (const Ref<SceneObject>& card : _cards) {
        if (card) Destroy(Ref<Object>(card));
    }
    _cards.clear();
}

}  // namespace karvex::offers
