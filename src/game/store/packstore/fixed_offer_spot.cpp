/*
 * Decides which offers the store features and builds the cards that show them. Each kind of offer
 * is a candidate that says whether it is eligible and makes a CardInfo for itself; special offers
 * and login rewards first ask the pack binder for a pack and give no card without one.
 * FixedOfferCardProvider walks an ordered list and settles on one candidate, while
 * MultipleSpecialOffersCardProvider gathers cards from every eligible one. Candidates wired to
 * services keep raw pointers to them and own none, so the services must outlive the candidates.
 * Drawing the fallback deals reseeds the shared random generator, which touches later draws
 * elsewhere too.
 */
#include "game/store/packstore/fixed_offer_spot.h"

#include <algorithm>

#include "engine/math/random.h"
#include "engine/scene/time.h"
#include "framework/core/time/trusted_clock.h"
#include "game/achievements/loginrewards/login_rewards_data.h"
#include "game/achievements/loginrewards/login_rewards_service.h"
#include "game/ads/ads_wrapper.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/offers/battle_tokens_interactor.h"
#include "game/offers/firstiap/first_iap_double_client.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"
#include "game/offers/piggybank/new_piggy_bank_store_item_data.h"
#include "game/offers/special/special_offer_dependencies_holder.h"
#include "game/offers/special/special_offer_pack_binder.h"
#include "game/offers/vault/dezives_vault_interactor.h"
#include "game/store/items/special_offer_pack_data.h"
#include "game/store/packstore/card_type_selector.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/packstore/store_service.h"

namespace karvex::store {
namespace {

/// Read from the game's clock rather than the system's, so that a scripted run draws the same deals each time.
int LocalDayOfMonth() {
    // The day comes from the device's local date, so the deals change at the player's own midnight
    // rather than at midnight UTC. The month is not part of it: the 5th of two different months
    // gives the same seed.
    return core::DeviceLocalNow().Day();
}

// Milliseconds since boot, with anything below a millisecond cut off: 12.3456 seconds become
// 12345. It serves as a seed that differs from call to call, not as a time of day.
std::uint64_t TickCount() {
    return static_cast<std::uint64_t>(Time::SecondsSinceBoot() * 1000);
}

}  // namespace

// Both pointers are borrowed, so the binder and the store service have to live at least as long as
// this candidate.
SpecialOfferCandidate::SpecialOfferCandidate(offers::SpecialOfferPackBinder& offerPackBinder)
    : _offerPackBinder(&offerPackBinder), _storeService(&App::ServicesProvider().GetStoreService()) {}

// An empty Ref is how the callers learn that no pack sells the offer, so both test the result
// before they build a buyable from it.
Ref<StoreItemPackData> SpecialOfferCandidate::PackFor(const SpecialOfferData& offer) const {
    return Ref<StoreItemPackData>(_offerPackBinder->BindOfferDataWithBuyablePack(&offer));
}

// Asks about the offer alone, not about its pack, so GetInfo can still come back empty after this
// said yes.
bool SpecialOfferCandidate::Eligible() const {
    return _storeService->HasValidOffer();
}

std::optional<CardInfo> SpecialOfferCandidate::GetInfo() const {
    const SpecialOfferData* offer = _storeService->GetOfferCloserToExpire();
    if (!offer) return std::nullopt;
    // As below: an offer whose product no shipped pack sells cannot be bought.
    const Ref<StoreItemPackData> premade = PackFor(*offer);
    if (!premade) return std::nullopt;
    auto pack = std::make_shared<SpecialOfferPackBuyable>(std::string(), *offer, premade);
    return CardInfo(CardType::SpecialOfferGolden, CardSize::Large, pack, Category::FixedOffers);
}

// A main offer that names an item counts on its own, even when the gear and weapon lists are both
// empty.
bool SpecialOfferCandidate::HasGearsOrWeapons(const SpecialOfferData& offer) {
    return !offer.Contents.gears.empty() || !offer.Contents.weapons.empty() || !offer.Layout.MainOffer.itemId.empty();
}

bool SpecialOfferCandidate::HasLootBox(const SpecialOfferData& offer) {
    return !offer.Contents.lootBoxes.empty();
}

bool SpecialOfferCandidate::HasSpecialBullet(const SpecialOfferData& offer) {
    return !offer.Contents.specialBullets.empty();
}

std::vector<CardInfo> SpecialOfferCandidate::GetAllCardInfos() const {
    std::vector<CardInfo> cards;
    // An offer that the server switched off, or that has ended, is never shown or sold.
    for (const SpecialOfferData& offer : _storeService->ShowableOffers()) {
        // Currencies is the type left over when none of the branches below applies: a NewCard
        // offer without gears, weapons, main item, loot boxes or special bullets.
        CardType type = CardType::SpecialOfferCurrencies;
        // The layout is tested before the contents, so an offer with any other layout becomes a
        // golden tab card whatever it holds.
        if (offer.Layout.SpecialOfferLayout != SpecialOfferLayout::NewCard) {
            type = CardType::SpecialOfferGoldenForTabs;
        } else if (HasGearsOrWeapons(offer)) {
            // An offer with gears, weapons or a main item needs a main offer type to be laid out.
            // With None it is skipped entirely, even if it also holds loot boxes, because the
            // branch below is not reached.
            if (offer.Layout.MainOffer.offerType == MainSpecialOfferType::None) continue;
            type = CardType::SpecialOfferMultiple;
        } else if (HasLootBox(offer) || HasSpecialBullet(offer)) {
            type = CardType::SpecialOfferMultiple;
        }
        // An offer whose product no shipped pack sells cannot be bought: it gets no card.
        const Ref<StoreItemPackData> premade = PackFor(offer);
        if (!premade) continue;
        auto pack = std::make_shared<SpecialOfferPackBuyable>(std::string(), offer, premade);
        cards.emplace_back(type, CardSize::Large, pack, Category::FixedOffers);
    }
    return cards;
}

// Checks the feature switch before reading the rewards, and returns the address of the list entry
// rather than a copy. Use the result at once instead of keeping it across changes to the rewards.
const achievements::LoginReward* LoginRewardsOfferCandidate::GetEligibleLoginReward() const {
    if (!achievements::LoginRewardsConfig::IsEnabledAndUnlocked()) return nullptr;
    for (const achievements::LoginReward& reward : _loginRewardsService->GetLoginRewards()) {
        // All three conditions must hold. A locked track without a product ID is passed over and
        // the search goes on to the next one.
        if (reward.isLocked && !reward.lockedTrackProductID.empty() && reward.instantReward) return &reward;
    }
    return nullptr;
}

std::optional<CardInfo> LoginRewardsOfferCandidate::GetInfo() const {
    const achievements::LoginReward* reward = GetEligibleLoginReward();
    if (!reward) return std::nullopt;
    // The reward is first dressed up as a special offer, so that the binder and the buyable used
    // for real special offers can sell the track unchanged.
    const SpecialOfferData offer = offers::SpecialOfferPackBinder::CreateSpecialOfferForLoginRewards(
        *reward, achievements::LoginRewardsConfig::Get());
    const Ref<StoreItemPackData> premade(_specialOfferPackBinder->BindOfferDataWithBuyablePack(&offer));
    // A track whose product no shipped pack sells cannot be unlocked from the store: it gets no card.
    if (!premade) return std::nullopt;
    auto pack = std::make_shared<SpecialOfferPackBuyable>(std::string(), offer, premade);
    return CardInfo(CardType::LoginRewards, CardSize::Large, pack, Category::FixedOffers);
}

std::vector<CardInfo> LoginRewardsOfferCandidate::GetAllCardInfos() const {
    std::vector<CardInfo> cards;
    if (std::optional<CardInfo> card = GetInfo()) cards.push_back(std::move(*card));
    return cards;
}

bool PiggyBankCandidate::Eligible() const {
    // HasPiggyBank is tested first, so CanBreak is asked only about a bank the player holds.
    return _piggyBank->HasPiggyBank && _piggyBank->CanBreak();
}

std::optional<CardInfo> PiggyBankCandidate::GetInfo() const {
    offers::NewPiggyBankStoreItemData* data = _piggyBank->CurrentStoreData();
    // Until the bank's store items are loaded there is no pack to sell, and so no card.
    if (!data) return std::nullopt;
    // The bank is known by its product alone: its card has no id of its own.
    auto pack = std::make_shared<StoreItemPackBuyable>(std::string(), Ref<StoreItemPackData>(data));
    return CardInfo(CardType::PiggyBank, CardSize::Large, pack, Category::FixedOffers);
}

std::vector<CardInfo> PiggyBankCandidate::GetAllCardInfos() const {
    std::vector<CardInfo> cards;
    if (std::optional<CardInfo> card = GetInfo()) cards.push_back(std::move(*card));
    return cards;
}

bool DezivesVaultCandidate::CanOpenVault() const {
    return _dezivesVault->CanOpen();
}

bool DezivesVaultCandidate::IsPayingUser() {
    return App::Ads().PayingUser();
}

bool DezivesVaultCandidate::CanOpenPiggyBank() const {
    return _piggyBank->HasPiggyBank && _piggyBank->CanBreak();
}

bool DezivesVaultCandidate::Eligible() const {
    // The vault stands before the piggy bank in the factory's order, so this test is what lets the
    // bank win. For a non-payer with a breakable bank it gives true && (false || false), the vault
    // steps aside and the bank is asked next; for a payer the bank makes no difference.
    return CanOpenVault() && (IsPayingUser() || !CanOpenPiggyBank());
}

std::optional<CardInfo> DezivesVaultCandidate::GetInfo() const {
    // A vault without its current item has nothing for the card to show.
    offers::DezivesVaultItem* item = _dezivesVault->HasCurrentVaultItem() ? _dezivesVault->CurrentVaultItem() : nullptr;
    if (!item) return std::nullopt;
    return DezivesVaultCardInfo(*item, Category::FixedOffers);
}

std::vector<CardInfo> DezivesVaultCandidate::GetAllCardInfos() const {
    std::vector<CardInfo> cards;
    if (std::optional<CardInfo> card = GetInfo()) cards.push_back(std::move(*card));
    return cards;
}

StoreDealGroup FallbackOfferCandidate::RetrieveFallbackDeals() {
    // The same draw all day: the generator is seeded with the day, and then from the clock again.
    Random::Seed(static_cast<std::uint64_t>(LocalDayOfMonth()));
    StoreDealGroup group = FallbackDealsGenerator::GenerateFallbackDeals();
    // The generator is shared by the engine. Without this second seed, every draw made after this
    // call would follow the same sequence for the whole day.
    Random::Seed(TickCount());
    return group;
}

std::vector<std::shared_ptr<StoreItemPackBuyable>> FallbackOfferCandidate::ConvertDealGroupToItemPacks(
    StoreDealGroup& group) {
    return FetchResponseToItemPack::ConvertToItemPacks(group);
}

void FallbackOfferCandidate::OverrideDiscountWhenFirstIapDouble(
    const std::vector<std::shared_ptr<StoreItemPackBuyable>>& packs) const {
    if (!_firstIapDoubleClient->CanBeShown()) return;
    // The packs are shared, so the change reaches the caller's packs although the vector is const.
    // GetInfo does this before it builds the cards, which therefore see the multiplier of 1 from
    // the start.
    for (const auto& pack : packs) pack->BonusMultiplier = 1;
}

std::vector<CardInfo> FallbackOfferCandidate::GenerateCardInfosFromItemPacks(
    const std::vector<std::shared_ptr<StoreItemPackBuyable>>& packs) {
    std::vector<CardInfo> cards;
    for (const auto& pack : packs) cards.emplace_back(pack, Category::DailyDeals);
    return cards;
}

std::optional<CardInfo> FallbackOfferCandidate::GetInfo() const {
    StoreDealGroup group = RetrieveFallbackDeals();
    const std::vector<std::shared_ptr<StoreItemPackBuyable>> packs = ConvertDealGroupToItemPacks(group);
    OverrideDiscountWhenFirstIapDouble(packs);
    std::vector<CardInfo> cards = GenerateCardInfosFromItemPacks(packs);
    // The filter runs before the first card is chosen. If the draw starts with a PvPCurrency card
    // while battle tokens are hidden, the next card of another type moves to the front.
    if (!_battleTokensInteractor->ShouldShow())
        std::erase_if(cards, [](const CardInfo& card) { return card.Type == CardType::PvPCurrency; });
    // Should the filter leave no card, the fallback offers nothing and the spot stays empty.
    if (cards.empty()) return std::nullopt;
    // The type is replaced last because the filter above reads the original one; set earlier, it
    // would hide a PvPCurrency card from the filter.
    cards.front().Type = CardType::FallbackOffer;
    return cards.front();
}

std::vector<CardInfo> FallbackOfferCandidate::GetAllCardInfos() const {
    std::vector<CardInfo> cards;
    if (std::optional<CardInfo> card = GetInfo()) cards.push_back(std::move(*card));
    return cards;
}

DebugFallbackOfferCandidate::DebugFallbackOfferCandidate() {
    // This draws from the generator as it stands, without the day's seed, so the cards need not
    // match those of FallbackOfferCandidate.
    StoreDealGroup group = FallbackDealsGenerator::GenerateFallbackDeals();
    for (const auto& pack : FetchResponseToItemPack::ConvertToItemPacks(group)) {
        CardInfo card(pack, Category::DailyDeals);
        card.Type = CardType::FallbackOffer;
        _cardInfos.push_back(std::move(card));
    }
    if (!_cardInfos.empty()) _selectedInfo = _cardInfos.front();
}

DebugFallbackOfferCandidate& DebugFallbackOfferCandidate::Instance() {
    static DebugFallbackOfferCandidate instance;
    return instance;
}

std::optional<CardInfo> DebugFallbackOfferCandidate::GetInfo() const {
    return _selectedInfo;
}

std::vector<CardInfo> DebugFallbackOfferCandidate::GetAllCardInfos() const {
    std::vector<CardInfo> cards;
    if (_selectedInfo) cards.push_back(*_selectedInfo);
    return cards;
}

void DebugFallbackOfferCandidate::MoveSelection(int offset) {
    if (!_selectedInfo) return;
    // Each card sells a pack of its own, which tells the selected one among them.
    const auto selected =
        std::ranges::find_if(_cardInfos, [this](const CardInfo& card) { return card.Item == _selectedInfo->Item; });
    const auto index = static_cast<int>(selected - _cardInfos.begin());
    const int last = static_cast<int>(_cardInfos.size()) - 1;
    // A selection exists only if the list had a card, so `last` is at least 0 and the clamp's
    // bounds are in order. With five cards, a step forward from index 4 gives 5 and is held at 4;
    // a step back from 0 gives -1 and is held at 0.
    _selectedInfo = _cardInfos[static_cast<std::size_t>(std::clamp(index + offset, 0, last))];
}

void DebugFallbackOfferCandidate::SelectPreviousInfo() {
    MoveSelection(-1);
}

void DebugFallbackOfferCandidate::SelectNextInfo() {
    MoveSelection(1);
}

// The order is the priority. The fallback must stay last: it is eligible at all times, so
// FixedOfferCardProvider would not get to anything placed after it.
std::vector<std::shared_ptr<IFixedOfferSpotCandidate>> FixedOfferSpotCandidateFactory::GetOrderedCandidates() const {
    return {std::make_shared<SpecialOfferCandidate>(*_offerBinder),
            std::make_shared<DezivesVaultCandidate>(*_vaultInteractor, *_piggyBankInteractor),
            std::make_shared<PiggyBankCandidate>(*_piggyBankInteractor),
            std::make_shared<FallbackOfferCandidate>(*_battleTokensInteractor, *_firstIapDoubleClient)};
}

std::optional<CardInfo> FixedOfferCardProvider::GetEligibleCardInfo() const {
    for (const auto& candidate : _candidatesInOrderOfImportance) {
        // The first eligible candidate settles the result. If its GetInfo is empty, so is the
        // answer, and the candidates after it are not asked.
        if (candidate->Eligible()) return candidate->GetInfo();
    }
    return std::nullopt;
}

std::vector<CardInfo> MultipleSpecialOffersCardProvider::GetAllCardInfos() const {
    std::vector<CardInfo> cards;
    for (const auto& candidate : _candidatesInOrderOfImportance) {
        if (!candidate->Eligible()) continue;
        for (CardInfo& card : candidate->GetAllCardInfos()) cards.push_back(std::move(card));
    }
    // The special offers are asked for their cards without an eligibility test; an empty list is
    // what brings in the fallback. Cards gathered above do not count: with two of them, no special
    // offer and one fallback card, the result holds three.
    std::vector<CardInfo> offers = _specialOffers->GetAllCardInfos();
    if (offers.empty()) offers = _fallbackOffers->GetAllCardInfos();
    for (CardInfo& card : offers) cards.push_back(std::move(card));
    return cards;
}

}  // namespace karvex::store
