/*
 * Turns the description of a panel into a panel with its cards, and above all decides which cards
 * the daily deals panel shows. The factory picks the panel class by type; Activate then settles
 * the card infos and makes the cards from them. The daily deals panel merges the server's deals
 * with fallback deals, registers their packs with the store, drops cards that no longer fit the
 * player and brings the list to the configured length. Its infos are worked out in the callback of
 * a fetch, so they may change after the activation that asked for them.
 */
#include "game/store/packstore/panel.h"

#include <algorithm>

#include "base/errors.h"
#include "base/log.h"
#include "engine/scene/global.h"
#include "framework/core/time/trusted_clock.h"
#include "game/ads/ads_service.h"
#include "game/app/app.h"
#include "game/bundles/item_lookups.h"
#include "game/gear/gear_data.h"
#include "game/offers/battle_tokens_interactor.h"
#include "game/offers/firstiap/first_iap_double_client.h"
#include "game/store/packstore/fixed_offer_spot.h"
#include "game/store/packstore/pack_store_config.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/store.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::store {
namespace {

// One list behind all panel infos. Subsections hands it out by mutable reference, so a change by
// one caller is seen by the others, and the order of its entries decides what GetSubsectionIndex
// returns.
Global<std::vector<Category>> subsections;

bool Owns(const core::ItemData& item) {
    return item.Amount() > 0;
}

}  // namespace

std::vector<Category>& PanelInfo::Subsections() {
    return *subsections;
}

bool PanelInfo::IsSubsection(store::Category category) {
    return std::ranges::find(Subsections(), category) != Subsections().end();
}

// The zero-based place of the first match, or -1 for a category that is no subsection. With
// SoftCurrency and Shards listed in that order, Shards gives 1 and Tickets gives -1.
int PanelInfo::GetSubsectionIndex(store::Category category) {
    const auto found = std::ranges::find(Subsections(), category);
    return found == Subsections().end() ? -1 : static_cast<int>(found - Subsections().begin());
}

// The old cards go even when there are no infos, so nullopt leaves the panel as empty as an empty
// list does.
void Panel::CreateCards(const std::optional<std::vector<CardInfo>>& infos) {
    _cards.clear();
    if (!infos) return;
    for (const CardInfo& info : *infos) _cards.push_back(_cardFactory->Create(info));
}

void FixedOffersPanel::Activate() {
    SetPanelInfo();
    CreateCards(_info.CardInfos);
}

// Without an eligible card the infos keep what they held before, from the construction or from the
// last activation.
void FixedOffersPanel::SetPanelInfo() {
    if (const std::optional<CardInfo> card = _fixedOfferCardProvider->GetEligibleCardInfo())
        _info.CardInfos = std::vector<CardInfo>{*card};
}

// The deals come by value, so the panel holds its own DailyDeals object. The interactors, the
// store and the promotion client are kept as pointers and must outlive the panel. Whether battle
// token deals show is fixed here for the panel's whole life.
DailyDealsPanel::DailyDealsPanel(PanelInfo info, std::shared_ptr<CardFactory> cardFactory, DailyDeals dailyDeals,
                                 subscriptions::SinglePlayerSubscriptionInteractor& singlePlayerSubscriptionInteractor,
                                 subscriptions::MultiplayerSubscriptionInteractor& multiplayerSubscriptionInteractor,
                                 Store& store, offers::FirstIapDoubleClient& firstIapDoubleClient,
                                 bool displayBattleTokensDeals)
    : TitledPanel(std::move(info), std::move(cardFactory)),
      _dailyDeals(std::move(dailyDeals)),
      _singlePlayerSubscriptionInteractor(&singlePlayerSubscriptionInteractor),
      _multiplayerSubscriptionInteractor(&multiplayerSubscriptionInteractor),
      _store(&store),
      _firstIapDoubleClient(&firstIapDoubleClient),
      _displayBattleTokensDeals(displayBattleTokensDeals) {}

// Tells a fetch still under way that the panel is gone. The callback holds the flag itself and can
// therefore read it without touching the panel.
DailyDealsPanel::~DailyDealsPanel() {
    *_alive = false;
}

void DailyDealsPanel::Activate() {
    RetrieveDailyDeals();
    // Makes the cards of the infos as they stand when the fetch call returns. An answer that comes
    // later replaces the infos and ends in CardsUpdated.
    CreateCards(_info.CardInfos);
}

void DailyDealsPanel::RetrieveDailyDeals() {
    // The answer may come after the panel is gone.
    _dailyDeals.FetchUpdateDailyDeals(
        [this, alive = _alive](bool) {
            // The success flag is not looked at: after a failed fetch too, the infos are generated
            // from what is at hand.
            if (*alive) GenerateDailyDealsInfos();
        },
        true);
}

DateTime DailyDealsPanel::GetExpirationTime() const {
    // GetDeals is not const, hence the cast. That is allowed as long as the panel itself was not
    // created as a const object, which the factory does not do.
    return const_cast<DailyDeals&>(_dailyDeals).GetDeals(false).ExpirationDate();
}

bool DailyDealsPanel::AreExpired() const {
    // The comparison is strict, so at the exact moment of expiry the deals still count as running.
    return GetExpirationTime() < core::TrustedClock::UtcNow();
}

void DailyDealsPanel::GenerateDailyDealsInfos() {
    if (PackStoreConfig::Get().ChangeDailyDealsForHardCurrency) {
        GenerateHardCurrencyDailyDealsInfos();
    } else {
        GenerateRegularDailyDealsInfo();
    }
}

int DailyDealsPanel::GetNumberOfDailyDeals() {
    // With the subscriptions in a panel of their own the number is fixed at 4 and
    // NumberOfDailyDealsShown has no effect.
    return PackStoreConfig::Get().SplitSubscriptionPanel ? 4 : PackStoreConfig::Get().NumberOfDailyDealsShown;
}

bool DailyDealsPanel::SubscriptionInDailyDeals() {
    return !PackStoreConfig::Get().SplitSubscriptionPanel;
}

bool DailyDealsPanel::CanSubscribeOnPremium() const {
    return _singlePlayerSubscriptionInteractor->CanSubscribe();
}

bool DailyDealsPanel::CanSubscribeOnPremiumPlus() const {
    return _multiplayerSubscriptionInteractor->CanSubscribe();
}

void DailyDealsPanel::GenerateRegularDailyDealsInfo() {
    StoreDealGroup& deals = GetValidDeals();
    StoreDealGroup& fallbacks = RetrieveFallbackDeals();
    std::vector<std::shared_ptr<StoreItemPackBuyable>> mainPacks = ConvertDealGroupToItemPacks(deals);
    std::vector<std::shared_ptr<StoreItemPackBuyable>> fallbackPacks = ConvertDealGroupToItemPacks(fallbacks);
    OverrideDiscountWhenFirstIapDouble(fallbackPacks);
    // All packs are registered before any card is made or filtered, so the store also knows the
    // fallback packs that end up without a card.
    RegisterPacks(mainPacks);
    RegisterPacks(fallbackPacks);

    std::vector<CardInfo> mainCards;
    try {
        // One deal that makes this throw costs the whole main list, not just its own card. The
        // places are then filled from the fallback cards alone.
        mainCards = GenerateCardInfosFromItemPacks(mainPacks);
    } catch (const NotSupportedError&) {
        Log::Error("Error generating cards");
        mainCards.clear();
    }
    std::vector<CardInfo> fallbackCards;
    try {
        fallbackCards = GenerateCardInfosFromItemPacks(fallbackPacks);
    } catch (const NotSupportedError&) {
        // Other fallback deals are asked for and the generation starts again from the
        // configuration check. The return matters: nothing of this round may reach _packs or the
        // card infos.
        _dailyDeals.UpdateFallbackDeals();
        return GenerateDailyDealsInfos();
    }
    mainCards = FilterCardInfos(std::move(mainCards), std::move(fallbackCards));
    // Sizes and positions need the final list, since the size depends on its length and the
    // position on its order. Positions count from 1.
    SetCardSizes(mainCards);
    for (std::size_t k = 0; k < mainCards.size(); ++k) mainCards[k].Position = static_cast<int>(k) + 1;

    // Holds the main packs first and then all fallback packs, including those whose card was
    // filtered out or never used.
    _packs = std::move(mainPacks);
    _packs.insert(_packs.end(), fallbackPacks.begin(), fallbackPacks.end());
    _info.CardInfos = std::move(mainCards);
    CardsUpdated();
}

StoreDealGroup& DailyDealsPanel::GetValidDeals() {
    return _dailyDeals.GetDeals(false);
}

StoreDealGroup& DailyDealsPanel::RetrieveFallbackDeals() {
    return _dailyDeals.GetFallbackDeals();
}

std::vector<std::shared_ptr<StoreItemPackBuyable>> DailyDealsPanel::ConvertDealGroupToItemPacks(StoreDealGroup& group) {
    return FetchResponseToItemPack::ConvertToItemPacks(group);
}

void DailyDealsPanel::OverrideDiscountWhenFirstIapDouble(
    const std::vector<std::shared_ptr<StoreItemPackBuyable>>& packs) const {
    // The promotion doubles the first purchase already: the fallback deals give no bonus on top of it.
    if (!_firstIapDoubleClient->CanBeShown()) return;
    for (const auto& pack : packs) pack->BonusMultiplier = 1;
}

// The order matters. Invalid cards go first, so that fallbacks can fill their places, and the
// subscription comes last because it replaces a card instead of adding one. With 6 wanted and 5
// main cards, one of them for a weapon already owned, 4 remain, 2 fallbacks join them, and the
// sixth card may then give way to a subscription.
std::vector<CardInfo> DailyDealsPanel::FilterCardInfos(std::vector<CardInfo> mainCards,
                                                       std::vector<CardInfo> fallbackCards) const {
    RemoveInvalidCards(mainCards);
    RemoveInvalidCards(fallbackCards);
    SetCardNumberAndFillFromFallbacks(mainCards, fallbackCards);
    FillWithSubscriptionCards(mainCards);
    return mainCards;
}

void DailyDealsPanel::GenerateHardCurrencyDailyDealsInfos() {
    std::vector<CardInfo> cards;
    // Always six packs, hardcurrencypack1 to hardcurrencypack6, whatever NumberOfDailyDealsShown
    // says. When a subscription card is added, it takes the place of the sixth.
    for (int i = 1; i <= 6; ++i)
        cards.push_back(CreateCurrencyCardInfo(CardType::HardCurrency, "hardcurrencypack" + std::to_string(i)));
    FillWithSubscriptionCards(cards);
    SetCardSizes(cards);
    _packs.clear();
    // Gathered after the subscription step, so that a pack whose card was replaced is left out.
    for (const CardInfo& card : cards) {
        if (card.Item) _packs.push_back(card.Item);
    }
    _info.CardInfos = std::move(cards);
    CardsUpdated();
}

std::vector<CardInfo> DailyDealsPanel::GenerateCardInfosFromItemPacks(
    const std::vector<std::shared_ptr<StoreItemPackBuyable>>& packs) {
    std::vector<CardInfo> cards;
    for (const auto& pack : packs) cards.emplace_back(pack, Category::DailyDeals);
    return cards;
}

void DailyDealsPanel::RegisterPacks(const std::vector<std::shared_ptr<StoreItemPackBuyable>>& packs) {
    for (const auto& pack : packs) {
        // Each generation makes new packs: one that is already known takes the old one's place. Registered beside
        // it instead, a lookup by the deal's id would find the last generation's pack, with its old price and state.
        if (!pack->UniqueId().empty() && _store->FindItemById(pack->UniqueId())) {
            _store->UpdateItemById(*pack, pack->UniqueId());
        } else {
            _store->Register(*pack);
        }
    }
}

void DailyDealsPanel::RemoveInvalidCards(std::vector<CardInfo>& cards) const {
    std::erase_if(cards, [this](const CardInfo& card) { return ShouldRemove(card); });
}

// With battle token deals on, gear and PvP currency cards stay, even gear the player owns. With
// them off, PvP currency goes altogether and gear goes only when owned. Weapons are checked in
// both cases.
bool DailyDealsPanel::ShouldRemove(const CardInfo& card) const {
    switch (card.Type) {
        case CardType::Weapon: return IsInconsistentCardWeapon(card);
        case CardType::Gear: return !_displayBattleTokensDeals && IsInconsistentCardGear(card);
        case CardType::PvPCurrency: return !_displayBattleTokensDeals;
        default: return false;
    }
}

// True for a weapon still on sale that the player already has. A deal marked as purchased stays,
// since owning its weapon is then expected. Only the first weapon of the contents counts, and a
// card without an item, contents or weapons is kept.
bool DailyDealsPanel::IsInconsistentCardWeapon(const CardInfo& card) {
    return card.Item && !card.Item->AlreadyPurchased && card.Item->Contents &&
           !card.Item->Contents->Weapons().empty() && Owns(*card.Item->Contents->Weapons().front());
}

bool DailyDealsPanel::IsInconsistentCardGear(const CardInfo& card) {
    return card.Item && !card.Item->AlreadyPurchased && card.Item->Contents && !card.Item->Contents->Gears().empty() &&
           Owns(*card.Item->Contents->Gears().front());
}

void DailyDealsPanel::SetCardNumberAndFillFromFallbacks(std::vector<CardInfo>& mainCards,
                                                        const std::vector<CardInfo>& fallbacks) {
    const int wanted = GetNumberOfDailyDeals();
    // Positive when cards are lacking, negative when there are too many. With 4 wanted and the
    // cards A to F it is -2: D and E are erased, leaving A, B, C and F. With only A and B it is 2,
    // and the first two fallbacks follow them.
    const int missing = wanted - static_cast<int>(mainCards.size());
    if (missing > 0) {
        // With fewer fallback cards left than are missing, the panel shows what there is.
        const auto count = std::min<std::size_t>(static_cast<std::size_t>(missing), fallbacks.size());
        mainCards.insert(mainCards.end(), fallbacks.begin(), fallbacks.begin() + static_cast<std::ptrdiff_t>(count));
    } else if (missing < 0 && wanted > 0) {
        // The first N - 1 stay, and the last card of all. A panel configured to show no deals has no place to
        // count from, so it keeps them all.
        mainCards.erase(mainCards.begin() + (wanted - 1), mainCards.end() - 1);
    }
    const ads::OfferWallConfig& offerWall = ads::OfferWallConfig::Get();
    // Without a second card there is no place for the offer wall.
    if (offerWall.Enabled && offerWall.DailyDeals && App::GetNumberOfLevelsWon() >= offerWall.MinLevelsWonForAds &&
        mainCards.size() >= 2) {
        // Replaces the second card, so the number of cards holds; the pack of the deal that stood
        // there stays registered. In a list of just two, the subscription step that follows may
        // take this place again.
        mainCards[1] = CardInfo(CardType::OfferWall, CardSize::Small, nullptr, Category::DailyDeals);
    }
}

void DailyDealsPanel::FillWithSubscriptionCards(std::vector<CardInfo>& cards) const {
    // An empty list has no last card for the subscription to take the place of, and stays empty.
    if (!SubscriptionInDailyDeals() || cards.empty()) return;
    if (!CanSubscribeOnPremium() && !CanSubscribeOnPremiumPlus()) return;
    // One card out and one in keeps the length. Premium goes first, and PremiumPlus gets the place
    // only when Premium cannot be subscribed to.
    cards.pop_back();
    cards.push_back(CanSubscribeOnPremium() ? CreatePremiumCardInfo() : CreatePremiumPlusCardInfo());
}

CardInfo DailyDealsPanel::CreatePremiumCardInfo() {
    return CardInfo::CreatePremiumCard(CardSize::Small, Category::DailyDeals);
}

CardInfo DailyDealsPanel::CreatePremiumPlusCardInfo() {
    return CardInfo::CreatePremiumPlusCard(CardSize::Small, Category::DailyDeals);
}

void DailyDealsPanel::SetCardSizes(std::vector<CardInfo>& cards) {
    // The size depends on the whole list and overrides what a card was created with: three cards
    // are all large, four or more are all small.
    for (CardInfo& card : cards) card.Size = cards.size() < 4 ? CardSize::Large : CardSize::Small;
}

CardInfo DailyDealsPanel::CreateCurrencyCardInfo(CardType currencyType, const std::string& iapSuffix) {
    // The suffix is used twice, bare and behind the application's bundle id and a dot, so
    // hardcurrencypack3 also appears as the bundle id followed by .hardcurrencypack3.
    auto pack = std::make_shared<StoreItemPackBuyable>(iapSuffix, std::nullopt, std::nullopt, 0.0F, std::string(),
                                                       bundles::BundleId::Id() + "." + iapSuffix, false, std::nullopt,
                                                       1.0F, std::nullopt, std::nullopt, false);
    return {currencyType, CardSize::Small, Currency::Iap, pack, Category::DailyDeals};
}

std::shared_ptr<Panel> PanelFactory::Create(const PanelInfo& info) const {
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a panel type is added. A value without a case reaches the exception below.
    switch (info.Type) {
        case PanelType::Regular:
        case PanelType::Medium:
        case PanelType::Small:
        case PanelType::Subtitled: return std::make_shared<TitledPanel>(info, _cardFactory);
        case PanelType::TitlelessSmall:
        case PanelType::TitlelessAnchored:
        case PanelType::Currency:
        case PanelType::MultipleOffer:
        case PanelType::TitlelessMedium:
        case PanelType::TitlelessRegular: return std::make_shared<Panel>(info, _cardFactory);
        case PanelType::DailyDealRegular:
        case PanelType::DailyDealMedium:
            return std::make_shared<DailyDealsPanel>(info, _cardFactory, _dailyDeals,
                                                     *_singlePlayerSubscriptionInteractor,
                                                     *_multiPlayerSubscriptionInteractor, *_store,
                                                     *_firstIapDoubleClient, _battleTokensInteractor->ShouldShow());
        case PanelType::FixedOffers:
            return std::make_shared<FixedOffersPanel>(_fixedOfferCardProvider, info, _cardFactory);
    }
    throw ArgumentError("No panel of type " + std::to_string(static_cast<int>(info.Type)));
}

}  // namespace karvex::store
