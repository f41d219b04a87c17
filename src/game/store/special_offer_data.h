#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/enum.h"
#include "game/metagame/records/rewards.h"

namespace google::protobuf {
class Struct;
}

namespace karvex::store {

KARVEX_ENUM(OfferSource, None = -1, StoreOffer = 2, LoginRewards = 4, PersonalOffer = 7);
/// Any offer counts as a personal one.
KARVEX_ENUM(SpecialOfferType, SpecialOffer = 1, WorldOffer = 2, PersonalOffer = 3, AnyOffer = 3);
KARVEX_ENUM(SpecialOfferLayout, GoldCard = 0, NewCard = 1);
KARVEX_ENUM(MainSpecialOfferType, None = 0, Weapon = 1, Gear = 2, GenericCurrencies = 3, TemporaryBoost = 4,
            LootBox = 5, SpecialBullet = 6);
KARVEX_ENUM(OfferTriggers, ScreenShow = 0);

/// What the buyer of an offer gets. Every list is there, if empty: a vector or map cannot be missing, so there is no
/// constructor to fill in absent ones.
struct SpecialOfferContents {
    std::int64_t gold = 0;
    int gems = 0;
    int tokens = 0;
    std::vector<std::string> gears;
    std::vector<std::string> weapons;
    std::vector<metagame::TemporaryBoostDataOffers> temporaryBoosts;
    std::vector<metagame::LootBoxOffer> lootBoxes;
    std::vector<metagame::ItemAmount> specialBullets;
    OrderedMap<std::string, int> genericCurrencies;

    void Describe(Fields& fields);
    /// The same contents as the game server's record of what a purchase grants.
    metagame::IAPItems ToIapItems() const;
};

/// What an offer costs and what it is compared with. Without a product it is priced in an in-game currency.
class SpecialOfferPricing {
public:
    SpecialOfferPricing() = default;
    SpecialOfferPricing(std::string mockProductId, std::string productId, int mockPrice, int price)
        : MockPrice(mockPrice), Price(price) {
        SetMockProductId(std::move(mockProductId));
        SetProductId(std::move(productId));
    }

    /// In the Korean edition the ids name the Korean package in place of the standard one.
    const std::string& MockProductId() const { return _mockProductId; }
    void SetMockProductId(std::string id) { _mockProductId = ForThisEdition(std::move(id)); }
    const std::string& ProductId() const { return _productId; }
    void SetProductId(std::string id) { _productId = ForThisEdition(std::move(id)); }

    bool IsIap() const { return !_productId.empty(); }
    /// The store's price of the product, or the plain number.
    std::string DisplayableOldPrice() const;
    std::string DisplayableDiscountedPrice() const;
    /// 0 without a product, or when the store expects no price for it.
    double ExpectedIapPriceWithDiscount() const;
    int OldPrice() const;
    int DiscountedPrice() const;
    /// The fraction saved: 0.75 for a price of 25 against 100. 0 when either price is 0.
    float Discount() const;
    /// How many times the price the contents are worth: 4 for a price of 25 against 100. 1 when either price is 0.
    int Value() const;

private:
    static std::string ForThisEdition(std::string productId);

    std::string _mockProductId;
    std::string _productId;

public:
    int MockPrice = 0;
    int Price = 0;
};

/// The thing that an offer puts forward.
struct SpecialMainOffer {
    std::string itemId;
    MainSpecialOfferType offerType = MainSpecialOfferType::None;

    bool IsEmpty() const { return itemId.empty() || offerType == MainSpecialOfferType::None; }
};

/// How an offer is shown, and when it ends. Its fields are declared in the order of its constructor's values, so the
/// aggregate initializer stands for that constructor.
struct SpecialOfferStoreLayout {
    std::string TitleId;
    bool ShowValueX = false;
    bool ShowPercent = false;
    bool ShowCrossedPrice = false;
    int ShowRecentlyBought = 0;
    bool ShowHighDemandTag = false;
    /// Unix seconds.
    std::int64_t ExpiresAt = 0;
    int AvailablePurchases = 0;
    store::SpecialOfferLayout SpecialOfferLayout = store::SpecialOfferLayout::GoldCard;
    SpecialMainOffer MainOffer;
    bool ShowOfferPopup = false;

    std::string LocalizedTitle() const;
    /// Any case; a gold card for an empty or unknown name.
    static store::SpecialOfferLayout ParseEnumLayout(std::string_view text);
};

/// A special offer, whoever made it. There is no twelve-value constructor: the fields are declared in its order and the
/// aggregate initializer stores them as they are given.
struct SpecialOfferData {
    /// What shows an offer.
    struct Trigger {
        Trigger() = default;
        Trigger(std::string name, std::string value) : name(std::move(name)), Value(std::move(value)) {}
        Trigger(OfferTriggers trigger, std::string value) : Trigger(EnumName(trigger), std::move(value)) {}

        std::string name;
        std::string Value;
    };

    std::string Id;
    bool IsEnabled = false;
    std::string EligibilityToolTag;
    std::string RecommendationId;
    OfferSource Source = OfferSource::None;
    SpecialOfferType Type = SpecialOfferType::SpecialOffer;
    SpecialOfferContents Contents;
    SpecialOfferPricing Pricing;
    SpecialOfferStoreLayout Layout;
    std::vector<Trigger> Triggers;
    std::string Name;
    std::string AudienceName;

    DateTime ExpiresAt() const { return DateTime::FromUnixSeconds(Layout.ExpiresAt); }
    /// Also when less than a second is left.
    bool IsExpired() const;
    /// A store offer goes by its name, the others by their title.
    const std::string& OfferName() const { return Source == OfferSource::StoreOffer ? Name : Layout.TitleId; }
    /// A copy with contents, pricing and layout of its own. Its generic currencies are copied with the rest: a map
    /// here is a value that its record holds, not an object that two records could point at, so the clone cannot
    /// share its source's; nothing changes an offer's contents once it is made, so no reader can tell the two apart.
    SpecialOfferData Clone() const;
};

/// What the analytics of a special offer's purchase say of the offer.
namespace SpecialOfferAnalyticsExtension {
/// Describes the offer under "offer", in the purchase's own metadata: the caller's record is filled rather than a new
/// one answered, as the protobuf header stays out of the headers that features include.
void GetPurchaseAnalyticsMetadata(const SpecialOfferData& offer, google::protobuf::Struct& metadata);
}  // namespace SpecialOfferAnalyticsExtension

}  // namespace karvex::store
