/*
 * Supplies the store with daily deals from three sides: fetching them from the server, drawing
 * fallback deals on the device, and turning deals into packs that can be bought. DailyDeals keeps
 * no deals itself; it reads and writes the groups in the repository, so its copies, including
 * those captured by pending callbacks, all act on the same data. FallbackDealsGenerator permutes
 * two weighted tables into a group that ends at the next UTC midnight. FetchResponseToItemPack
 * computes each deal's gem price, writes it back into the deal and builds the pack from it.
 */
#include "game/store/packstore/daily_deals.h"

#include <cmath>

#include "base/log.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/bundles/item_lookups.h"
#include "game/economy/currency/currency_multiplier_manager.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/store/packstore/card_type_selector.h"
#include "game/store/packstore/helpers.h"
#include "game/store/packstore/pack_store_config.h"
#include "game/store/packstore/store_item_pack_buyable.h"

namespace karvex::store {
namespace {

using Node = RandomPermutationUtil::Node<StoreDeal>;

DateTime UtcNow() {
    return core::TrustedClock::UtcNow();
}

// Only the whole part of the multiplier counts: 100 gems at 2.5 become 200, not 250.
int CostMultiplied(int gems, economy::CurrencyMultiplierManager::Feature feature) {
    using Manager = economy::CurrencyMultiplierManager;
    const float multiplier = App::CurrencyMultiplierManager().GetMultiplierBasedOnPatent(
        Manager::CurrencyType::Hard, Manager::MultiplierType::Cost, feature);
    return gems * static_cast<int>(std::floor(multiplier));
}

}  // namespace

// The references are stored as plain pointers, which keeps the object cheap to copy. Both targets
// must outlive every copy, including those waiting in callbacks.
DailyDeals::DailyDeals(metagame::IMetagameStatus& metagameStatus, std::shared_ptr<PackStoreHandler> packStoreHandler,
                       DailyDealsRepository& repository)
    : _dealsRepository(&repository), _packStoreHandler(std::move(packStoreHandler)), _metagameStatus(&metagameStatus) {}

StoreDealGroup& DailyDeals::GetDeals(bool triggerUpdate) {
    if (triggerUpdate) {
        // The repository outlives any one DailyDeals, and the handler is shared, so the fetch needs no owner.
        DailyDeals copy = *this;
        _metagameStatus->ExecuteOnConnect([copy]() mutable { copy.FetchUpdateDailyDeals(); });
    }
    // The result refers to the repository's own group, so a fetch that completes later replaces
    // the contents behind it. Pointers to single deals do not survive that.
    return _dealsRepository->GetDeals(UtcNow());
}

void DailyDeals::FetchUpdateDailyDeals(std::function<void(bool)> callback, bool trustCached) {
    // The shortcut needs a callback to answer. That is why the overload without arguments, which
    // passes an empty one, goes to the server even though it passes trustCached as true.
    if (trustCached && callback && _dealsRepository->CurrentDealsActive(UtcNow())) {
        callback(true);
        return;
    }
    DailyDeals self = *this;
    _packStoreHandler->FetchDailyDeals(
        [self, callback = std::move(callback)](bool success, const FetchStoreResponse& answer) mutable {
            // The groups are stored before the callback runs, so the callback already sees the new
            // deals. The success it gets is the fetch's own, even when a group was missing and
            // nothing was stored.
            self.UpdateDailyDeals(answer.activeDeals, answer.nextDeals);
            if (callback) callback(success);
        });
}

void DailyDeals::UpdateDailyDeals(const std::optional<StoreDealGroup>& current,
                                  const std::optional<StoreDealGroup>& next) {
    // Both groups or neither, so today's and tomorrow's deals come from the same answer.
    if (!current || !next) return;
    _dealsRepository->SetTodayDeals(*current);
    _dealsRepository->SetTomorrowDeals(*next);
}

void DailyDeals::SetDealItemBought(const std::string& id) {
    // Only the group in force now is searched, and passing false avoids starting a fetch. An
    // unknown id does nothing.
    if (StoreDeal* deal = GetDeals(false).GetDealById(id)) deal->alreadyPurchased = true;
}

bool DailyDeals::FallbacksAreValid() {
    StoreDealGroup& fallbacks = _dealsRepository->GetFallbackDeals();
    // A group that was never filled gets its expiry set by this very call, so it passes here and
    // has to be caught by the number of deals below.
    if (fallbacks.ExpirationDate() < UtcNow()) return false;
    return static_cast<int>(fallbacks.dailyDeals.size()) >= PackStoreConfig::Get().NumberOfDailyDealsShown;
}

StoreDealGroup& DailyDeals::GetFallbackDeals() {
    if (!FallbacksAreValid()) UpdateFallbackDeals();
    return _dealsRepository->GetFallbackDeals();
}

void DailyDeals::UpdateFallbackDeals() {
    _dealsRepository->SetFallbackDeals(GenerateFallbackDeals());
}

StoreDealGroup DailyDeals::GenerateFallbackDeals() {
    return FallbackDealsGenerator::GenerateFallbackDeals();
}

StoreDealGroup FallbackDealsGenerator::GenerateFallbackDeals() {
    // At 15:30 UTC, Date() goes back to 00:00 and AddDays(1) gives the coming midnight. It is
    // marked as UTC so that the group's constructor, which converts to universal time, does not
    // shift it.
    return StoreDealGroup(SelectDeals(), UtcNow().Date().AddDays(1).WithKind(DateTimeKind::Utc));
}

Node FallbackDealsGenerator::CreateStoreDealPermutationNode(std::string packType, const std::string& iapSuffix,
                                                            float multiplier, int permutationWeight) {
    return {StoreDeal(std::move(packType), bundles::BundleId::Id() + "." + iapSuffix, multiplier), permutationWeight};
}

// The weights add up to 100 here and to 50 in the extra table. Each table is permuted on its own,
// so a weight counts only against the others in its table.
std::vector<Node> FallbackDealsGenerator::GetWeighedElems() {
    return {
        CreateStoreDealPermutationNode("tokenPack", "pvpcurrencypack2", 1.2F, 25),
        CreateStoreDealPermutationNode("gemPack", "hardcurrencypack2", 1.2F, 25),
        CreateStoreDealPermutationNode("tokenPack", "pvpcurrencypack3", 1.2F, 15),
        CreateStoreDealPermutationNode("gemPack", "hardcurrencypack3", 1.2F, 15),
        CreateStoreDealPermutationNode("tokenPack", "pvpcurrencypack4", 1.2F, 10),
        CreateStoreDealPermutationNode("gemPack", "hardcurrencypack4", 1.2F, 10),
    };
}

std::vector<Node> FallbackDealsGenerator::GetExtraWeighedElems() {
    return {
        CreateStoreDealPermutationNode("gemPack", "softcurrencypack2", 1.2F, 25),
        CreateStoreDealPermutationNode("gemPack", "softcurrencypack3", 1.2F, 15),
        CreateStoreDealPermutationNode("gemPack", "softcurrencypack4", 1.2F, 10),
    };
}

std::vector<StoreDeal> FallbackDealsGenerator::SelectDeals() {
    std::vector<Node> main = GetWeighedElems();
    std::vector<Node> extra = GetExtraWeighedElems();
    std::vector<StoreDeal> deals = RandomPermutationUtil::Generate(main);
    // Joining two separate permutations keeps the six main deals ahead of the three extra ones,
    // whatever order each draw gives.
    for (StoreDeal& deal : RandomPermutationUtil::Generate(extra)) deals.push_back(std::move(deal));
    return deals;
}

// Takes the group as non-const because each conversion writes the discounted price back into its
// deal. The packs keep the order of the deals.
std::vector<std::shared_ptr<StoreItemPackBuyable>> FetchResponseToItemPack::ConvertToItemPacks(StoreDealGroup& group) {
    std::vector<std::shared_ptr<StoreItemPackBuyable>> packs;
    for (StoreDeal& deal : group.dailyDeals) {
        try {
            std::shared_ptr<StoreItemPackBuyable> pack = ConvertToItemPack(deal);
            if (!pack->IsEmpty()) packs.push_back(std::move(pack));
        } catch (const NotSupportedError& error) {
            // One unknown kind of deal must not take the others with it.
            Log::Error("Dropped the daily deal '{}': {}", deal.id, error.what());
        }
    }
    return packs;
}

std::shared_ptr<StoreItemPackBuyable> FetchResponseToItemPack::ConvertToItemPack(StoreDeal& deal) {
    using Feature = economy::CurrencyMultiplierManager::Feature;
    const metagame::Reward& reward = deal.reward;
    int basePrice = deal.purchaseInfo.originalCost.gems;
    if (!reward.temporaryBoostIds.empty()) basePrice = CostMultiplied(basePrice, Feature::patternsAndDecals);
    // Starts again from the original cost, so a reward with both boosts and mods gets only the mod
    // multiplier, not the product of the two.
    if ((reward.modPackIds && !reward.modPackIds->empty()) || !reward.modIds.empty())
        basePrice = CostMultiplied(deal.purchaseInfo.originalCost.gems, Feature::modBoxes);
    // A server's discount outside 0..1 would make a negative or growing price.
    const float discount = std::clamp(deal.purchaseInfo.discount, 0.0F, 1.0F);
    // The amount taken off is rounded down: 99 gems at 0.25 lose 24, not 24.75, and cost 75. Since
    // the sum starts from originalCost, converting a deal twice does not discount it twice. Gold
    // and tokens keep their discounted values as they came.
    deal.purchaseInfo.discountedCost.gems =
        std::max(0, basePrice - static_cast<int>(std::floor(discount * static_cast<float>(basePrice))));

    // The pack takes the costs by value: nothing changes a deal's price after this, and converting it again makes a
    // new pack, so a copy shows the same price as a shared record would.
    auto pack = std::make_shared<StoreItemPackBuyable>(
        deal.id, deal.purchaseInfo.discountedCost, deal.purchaseInfo.originalCost, deal.purchaseInfo.discount,
        deal.packType, deal.iapId, deal.alreadyPurchased, GenerateStoreItemFromReward(reward), deal.itemMultiplier,
        std::nullopt, std::nullopt, false);
    PostProcessItem(*pack);
    return pack;
}

StoreItems FetchResponseToItemPack::GenerateStoreItemFromReward(const metagame::Reward& reward) {
    std::vector<mods::ModItemPtr> mods;
    for (const metagame::ModReward& mod : reward.modIds) {
        // A mod the bundles no longer hold makes no item; the pack's lists hold only real items.
        if (mods::ModItemPtr item = bundles::GetItemData::GenerateModItem(mod.id, mod.level))
            mods.push_back(std::move(item));
    }
    // The values are matched by position and several are plain numbers, so swapping two could
    // compile unnoticed. A reward without generic currencies gets an empty map.
    return {reward.currency.gold,
            reward.currency.gems,
            reward.currency.tokens,
            reward.weaponIds,
            reward.gearIds,
            std::move(mods),
            reward.temporaryBoostIds,
            reward.genericCurrencies.value_or(OrderedMap<std::string, int>()),
            {}};
}

void FetchResponseToItemPack::PostProcessItem(StoreItemPackBuyable& pack) {
    if (CardTypeSelector::SelectCardType(pack) != CardType::WonderPackDeal) return;
    // Cleared first, so the pack ends up with no premade pack when none in the user's list has the
    // id. Null entries are skipped and the first match ends the search.
    pack.PremadePack = {};
    for (const Ref<StoreItemPackData>& premade : App::User().StoreItemPacks()) {
        if (premade && premade->UniqueId() == "69a07af0") {
            pack.PremadePack = premade;
            break;
        }
    }
}

}  // namespace karvex::store
