#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/analytics/purchase_analytics.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/special_offer_data.h"

namespace karvex::core {
class TagLogger;
}
namespace karvex::gear {
class GearData;
}

namespace karvex::store {

/// The buyable behind a special offer of the game server: it sells what the offer that is bound to it contains, once.
class SpecialOfferPackData final : public StoreItemPackData,
                                   public IGenericCurrencyBuyable,
                                   public analytics::PurchaseAnalytics::IPurchaseMetadataProvider {
public:
    void BindSpecialOfferData(std::optional<SpecialOfferData> offer) { _specialOfferSettings = std::move(offer); }
    const std::optional<SpecialOfferData>& GetSpecialOfferData() const { return _specialOfferSettings; }

    /// The bound offer's name, or the asset's.
    const std::string& Name() const override;
    bool CanBuyApply(int quantity) const override { return _specialOfferSettings.has_value(); }
    /// Grants the offer's currencies, gear and weapons once, whatever the quantity, and unbinds it.
    void BuyApply(int quantity) override;
    /// The pack's own entries, then the offer's.
    std::vector<PackItem> Items() const override;
    /// None without an offer.
    std::optional<OrderedMap<std::string, int>> GenericCurrencyItems() const override;
    void PurchaseAnalyticsMetadata(google::protobuf::Struct& metadata) const override;

    /// The entries that show an offer's contents. Boosts, loot boxes and bullets are shown but not granted.
    static std::vector<PackItem> StoreItemsForOffer(const std::optional<SpecialOfferData>& offer);

private:
    /// The log of all special-offer packs, tagged "SpecialOfferPackData".
    static const core::TagLogger& Logger();
    /// Adds to a profile currency and reports it.
    static void Grant(core::LongItemData& currency, std::int64_t amount, std::string_view type,
                      std::string_view logLine);
    static Ref<gear::GearData> FindGear(const std::string& id);

    std::optional<SpecialOfferData> _specialOfferSettings;
};

}  // namespace karvex::store
