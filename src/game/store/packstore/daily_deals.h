#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/store/packstore/daily_deals_repository.h"
#include "game/store/packstore/helpers.h"
#include "game/store/packstore/pack_store_handler.h"
#include "game/store/packstore/store_items.h"

namespace karvex::metagame {
class IMetagameStatus;
}

namespace karvex::store {

class StoreItemPackBuyable;

/// Keeps the daily deals in step with the game server, and answers which group is in force. All its state is in the
/// repository, which every instance shares.
class DailyDeals {
public:
    DailyDeals(metagame::IMetagameStatus& metagameStatus, std::shared_ptr<PackStoreHandler> packStoreHandler,
               DailyDealsRepository& repository);

    /// The groups held now; with `triggerUpdate`, a fetch follows once connected.
    StoreDealGroup& GetDeals(bool triggerUpdate);
    /// Always asks the server.
    void FetchUpdateDailyDeals() { FetchUpdateDailyDeals({}, true); }
    /// With `trustCached` and a callback, answers true at once while today's deals are active.
    void FetchUpdateDailyDeals(std::function<void(bool success)> callback, bool trustCached);
    /// Either group missing, or without its list, changes nothing.
    void UpdateDailyDeals(const std::optional<StoreDealGroup>& current, const std::optional<StoreDealGroup>& next);
    void SetDealItemBought(const std::string& id);

    bool FallbacksAreValid();
    /// Made anew first when they are no longer valid.
    StoreDealGroup& GetFallbackDeals();
    void OnFallbackRequired() { GetFallbackDeals(); }
    void UpdateFallbackDeals();
    static StoreDealGroup GenerateFallbackDeals();

private:
    DailyDealsRepository* _dealsRepository;
    std::shared_ptr<PackStoreHandler> _packStoreHandler;
    metagame::IMetagameStatus* _metagameStatus;
};

/// Draws the fallback deals from fixed weighted tables of currency packs.
namespace FallbackDealsGenerator {
/// Nine deals that end at the next UTC midnight.
StoreDealGroup GenerateFallbackDeals();
std::vector<StoreDeal> SelectDeals();
/// The PvP and hard-currency packs, then the soft-currency ones; new lists each time.
std::vector<RandomPermutationUtil::Node<StoreDeal>> GetWeighedElems();
std::vector<RandomPermutationUtil::Node<StoreDeal>> GetExtraWeighedElems();
/// A deal of that pack type for the bundle's product of that suffix, with no id, price or reward.
RandomPermutationUtil::Node<StoreDeal> CreateStoreDealPermutationNode(std::string packType,
                                                                      const std::string& iapSuffix, float multiplier,
                                                                      int permutationWeight);
}  // namespace FallbackDealsGenerator

/// Turns deals into the buyables behind their cards.
namespace FetchResponseToItemPack {
/// Packs that would be empty are left out; a deal naming no card is dropped and logged.
std::vector<std::shared_ptr<StoreItemPackBuyable>> ConvertToItemPacks(StoreDealGroup& group);
std::shared_ptr<StoreItemPackBuyable> ConvertToItemPack(StoreDeal& deal);
StoreItems GenerateStoreItemFromReward(const metagame::Reward& reward);
void PostProcessItem(StoreItemPackBuyable& pack);
}  // namespace FetchResponseToItemPack

}  // namespace karvex::store
