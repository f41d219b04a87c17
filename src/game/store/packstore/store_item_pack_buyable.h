#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "game/analytics/purchase_analytics.h"
#include "game/economy/currency/currency_multiplier_manager.h"
#include "game/metagame/records/cost.h"
#include "game/store/items/simple_buyable.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/packstore/pack_store_types.h"
#include "game/store/packstore/store_items.h"
#include "game/store/special_offer_data.h"

namespace karvex::store {

/// What one pack-store card sells: a premade pack of the player's profile, contents that a deal describes at a price,
/// or both.
class StoreItemPackBuyable : public SimpleBuyable, public analytics::PurchaseAnalytics::IPurchaseMetadataProvider {
public:
    /// Without a premade pack: the one of the profile whose product is `iapItemSku`, when that is not empty.
    StoreItemPackBuyable(std::string uniqueId, std::optional<metagame::Cost> cost,
                         std::optional<metagame::Cost> originalCost, float percentOffer, std::string titleTag,
                         const std::string& iapItemSku, bool alreadyPurchased, std::optional<StoreItems> contents,
                         float bonusMultiplier, std::optional<std::vector<PackItem>> genericItems,
                         std::optional<std::string> offerId, bool free);
    StoreItemPackBuyable(std::string uniqueId, Ref<StoreItemPackData> packData);

    std::string TitleTag;
    std::optional<StoreItems> Contents;
    Ref<StoreItemPackData> PremadePack;
    float BonusMultiplier = 1;
    std::optional<metagame::Cost> Cost;
    std::optional<metagame::Cost> OriginalCost;
    float PercentOffer = 0;
    bool AlreadyPurchased = false;
    std::optional<std::vector<PackItem>> GenericItems;
    std::optional<std::string> OfferId;
    /// The title of a generic-currency pack sold for gems or for free, by offer id; the card's view fills it.
    OrderedMap<std::string, std::string> NoIapTitle;
    store::Category Category = store::Category::Packages;
    int Position = 0;

    const std::string& Name() const override;
    std::string Title() const override;
    const store::IapId* IapId() const override;
    std::optional<std::int64_t> SoftCurrencyCost() const override;
    std::optional<int> HardCurrencyCost() const override;
    std::optional<int> PVPCurrencyCost() const override;
    void BuyApply(int quantity) override;
    /// The pack's prices are the deal's as they stand; its three cost multipliers are the buyable's own 1.
    bool IsAffectedByMultiplier() const override { return false; }

    void PurchaseAnalyticsMetadata(google::protobuf::Struct& metadata) const override;
    /// The premade pack's entries when it has any, else the generic items.
    virtual std::vector<PackItem> GetPackItems() const;

    /// A weapon, gear, mods, boost or special-bullets pack that holds nothing of its kind. Throws for a title tag that
    /// names no card.
    bool IsEmpty() const;
    /// `Iap` without a price; else the first of gold, gems and tokens above 0; else `Iap`.
    Currency GetCurrencyType() const;
    /// A currency pack usually sold for money, here sold for gems or given.
    bool IsIAPBoughtWithOtherMethod() const;
    /// Whether the contents grant a generic currency: the test that the title, the currency card and its pipeline
    /// share.
    bool HasGenericCurrencies() const { return Contents && !Contents->GenericCurrencies().empty(); }
};

/// Sells a server's special offer with its pack, and the generic currencies that the offer holds.
class SpecialOfferPackBuyable : public StoreItemPackBuyable, public IGenericCurrencyBuyable {
public:
    SpecialOfferPackBuyable(std::string uniqueId, SpecialOfferData offer, Ref<StoreItemPackData> packData);
    /// Without an id of its own.
    SpecialOfferPackBuyable(SpecialOfferData offer, Ref<StoreItemPackData> packData)
        : SpecialOfferPackBuyable(std::string(), std::move(offer), std::move(packData)) {}

    const SpecialOfferData& GetSpecialOfferData() const { return _specialOffer; }
    const std::string& Name() const override;
    void PurchaseAnalyticsMetadata(google::protobuf::Struct& metadata) const override;
    std::vector<PackItem> GetPackItems() const override { return _packItems; }
    /// None without contents.
    std::optional<OrderedMap<std::string, int>> GenericCurrencyItems() const override;

private:
    SpecialOfferData _specialOffer;
    std::vector<PackItem> _packItems;
};

/// A pack of special bullets that the store's configuration describes. Its gem and token prices follow the
/// currency multipliers of special bullets; it has no premade pack to fall back on.
class SpecialBulletsPackBuyable : public StoreItemPackBuyable {
public:
    SpecialBulletsPackBuyable(std::string uniqueId, std::optional<metagame::Cost> cost, StoreItems contents,
                              std::string overrideTitle, std::string overrideDescription, std::string overridePack,
                              std::string overrideImage);

    /// Localization keys that the card shows in place of the bullet's own texts, when not empty.
    std::string overrideDescription;
    std::string overrideTitle;
    std::string overridePack;
    /// The picture name of the configuration; the card shows the bullet's own picture.
    std::string overrideImage;

    std::optional<int> HardCurrencyCost() const override;
    std::optional<int> PVPCurrencyCost() const override;
    bool IsAffectedByMultiplier() const override;
    /// The cost multiplier of special bullets in that currency.
    static float GetCostCurrencyMultiplierByCurrency(economy::CurrencyMultiplierManager::CurrencyType currency);
    float SoftCostCurrencyMultiplier() const override;
    float HardCostCurrencyMultiplier() const override;
    float PvPCostCurrencyMultiplier() const override;
};

}  // namespace karvex::store
