/*
 * Answers for what a store card sells: its title, its price, what a purchase grants and what
 * analytics hear of it. The answers are drawn from two sources that may both be present, a premade
 * pack found among the player's packs and the buyable's own cost and contents. A title asks the
 * pack first, while a price asks the buyable's own cost first. Special offers take their name and
 * analytics from the offer instead, and special bullets pass their hard and PvP prices through the
 * currency multipliers. The player's profile is shared state reached through App: it is read at
 * the time of each call, and BuyApply is what changes it here.
 */
#include "game/store/packstore/store_item_pack_buyable.h"

#include <google/protobuf/struct.pb.h>

#include "base/numbers.h"
#include "framework/analytics/catalog_maps.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/economy/currency/currency_multiplier_manager.h"
#include "game/economy/currency/currency_service.h"
#include "game/gear/gear_data.h"
#include "game/gear/temporary_boost_data.h"
#include "game/metagame/handlers/monetization_configs_handler.h"
#include "game/metagame/handlers/store_handler.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/profile/profile.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/special_offer_pack_data.h"
#include "game/store/multipliers.h"
#include "game/store/packstore/card_type_selector.h"
#include "game/store/packstore/helpers.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::store {
namespace {

// A linear search that returns the first pack whose default SKU matches, so of two packs with the
// same SKU the earlier one wins. An empty SKU is turned away before the search, or it could match
// a pack whose own SKU is empty. No match gives a null reference, which the buyable's methods test
// for.
Ref<StoreItemPackData> FindPremadePack(const std::string& sku) {
    if (sku.empty()) return {};
    for (const Ref<StoreItemPackData>& pack : App::User().StoreItemPacks()) {
        if (pack && pack->IapId() && pack->IapId()->DefaultSku() == sku) return pack;
    }
    return {};
}

// The item's name decides which amount is reported: three names have fields of their own, and
// others are looked up among the generic currencies. Soft currency is reported after the purchase
// multiplier, with the fraction cut off: 333 gold at a multiplier of 1.5 makes 499.5 and is
// reported as 499.
std::optional<std::int64_t> OfferContentAmount(const metagame::StoreItem& item) {
    if (item.name == "softCurrency")
        return static_cast<std::int64_t>(App::IapSoftCurrencyMultiplier().GetMultiplier() *
                                         static_cast<float>(item.items.gold));
    if (item.name == "hardCurrency") return item.items.gems;
    if (item.name == "pvpCurrency") return item.items.tokens;
    // A name that the item's own currencies lack leaves the content out rather than report an amount of 0.
    const auto generic = item.items.genericCurrencies.find(item.name);
    if (generic != item.items.genericCurrencies.end()) return generic->second;
    return std::nullopt;
}

}  // namespace

// The premade pack is looked up once, here, from the SKU; packs that join the player's list later
// are not picked up by a buyable already made.
StoreItemPackBuyable::StoreItemPackBuyable(std::string uniqueId, std::optional<metagame::Cost> cost,
                                           std::optional<metagame::Cost> originalCost, float percentOffer,
                                           std::string titleTag, const std::string& iapItemSku, bool alreadyPurchased,
                                           std::optional<StoreItems> contents, float bonusMultiplier,
                                           std::optional<std::vector<PackItem>> genericItems,
                                           std::optional<std::string> offerId, bool free)
    : SimpleBuyable(std::move(uniqueId)),
      TitleTag(std::move(titleTag)),
      Contents(std::move(contents)),
      PremadePack(FindPremadePack(iapItemSku)),
      BonusMultiplier(bonusMultiplier),
      Cost(std::move(cost)),
      OriginalCost(std::move(originalCost)),
      PercentOffer(percentOffer),
      AlreadyPurchased(alreadyPurchased),
      GenericItems(std::move(genericItems)),
      OfferId(std::move(offerId)) {
    terms.free = free;
}

// The pack is taken as given, with no search by SKU. It may be null: the methods below test it
// before use.
StoreItemPackBuyable::StoreItemPackBuyable(std::string uniqueId, Ref<StoreItemPackData> packData)
    : SimpleBuyable(std::move(uniqueId)), PremadePack(std::move(packData)) {}

const std::string& StoreItemPackBuyable::Name() const {
    return PremadePack ? PremadePack->Name() : SimpleBuyable::Name();
}

// The first source that can give a title wins: the premade pack, then the contents in the order of
// the tests below, then the base class. Contents with one gear and 500 gold are therefore titled
// by the gear, not by the gold.
std::string StoreItemPackBuyable::Title() const {
    const bool soldForGems = Free() || (Cost && Cost->gems >= 1);
    if (PremadePack) {
        if (soldForGems && HasGenericCurrencies() && !NoIapTitle.empty() && OfferId) {
            const auto title = NoIapTitle.find(*OfferId);
            // An offer that the card's view has not titled yet keeps the pack's own title rather than none.
            if (title != NoIapTitle.end()) return title->second;
        }
        return PremadePack->Title();
    }
    if (Contents) {
        // The tag is returned as it stands, even when empty: this path does not go on to the
        // contents or to the name.
        if (soldForGems && HasGenericCurrencies()) return TitleTag;
        // Only the first entry of a list is tried. If it is null, the search moves on to the next
        // kind of content rather than to the second weapon.
        if (!Contents->Weapons().empty() && Contents->Weapons().front()) return Contents->Weapons().front()->Title();
        if (!Contents->Gears().empty() && Contents->Gears().front()) return Contents->Gears().front()->Title();
        if (!Contents->TemporaryBoosts().empty() && Contents->TemporaryBoosts().front())
            return Contents->TemporaryBoosts().front()->Title();
        if (!Contents->Mods().empty() && Contents->Mods().front() && Contents->Mods().front()->ModInfo())
            return Contents->Mods().front()->ModInfo()->Title();
        if (!Contents->SpecialBullets().empty() && Contents->SpecialBullets().front().data)
            return Contents->SpecialBullets().front().data->Title();
        if (Contents->Gold > 0) return LocalizedCurrenciesTitle::Generate(Contents->Gold, Currency::Soft);
        if (Contents->Diamonds > 0) return LocalizedCurrenciesTitle::Generate(Contents->Diamonds, Currency::Hard);
        if (Contents->Tokens > 0) return LocalizedCurrenciesTitle::Generate(Contents->Tokens, Currency::PVP);
    }
    // A pack that stands for something sold by a name already in the player's language, such as a supply cache, has
    // no title key (the key would be reported as missing from every language file): its name titles it, so that the
    // confirmation and the thanks name what is bought.
    std::string title = SimpleBuyable::Title();
    return title.empty() ? Name() : title;
}

const store::IapId* StoreItemPackBuyable::IapId() const {
    return PremadePack ? PremadePack->IapId() : nullptr;
}

// The buyable's own price wins when it is above zero; a zero counts as no price and leaves the
// answer to the pack. The three currencies are decided separately: with a cost of 0 gold and 50
// gems over a pack priced at 200 gold, this returns 200 and HardCurrencyCost returns 50.
std::optional<std::int64_t> StoreItemPackBuyable::SoftCurrencyCost() const {
    if (Cost && Cost->gold > 0) return Cost->gold;
    return PremadePack ? PremadePack->SoftCurrencyCost() : std::nullopt;
}

std::optional<int> StoreItemPackBuyable::HardCurrencyCost() const {
    if (Cost && Cost->gems > 0) return Cost->gems;
    return PremadePack ? PremadePack->HardCurrencyCost() : std::nullopt;
}

std::optional<int> StoreItemPackBuyable::PVPCurrencyCost() const {
    if (Cost && Cost->tokens > 0) return Cost->tokens;
    return PremadePack ? PremadePack->PVPCurrencyCost() : std::nullopt;
}

// The pack and the contents are granted independently: a pack that refuses the quantity does not
// hold back the contents. The quantity is passed to the pack alone, and the contents are granted
// once per call.
void StoreItemPackBuyable::BuyApply(int quantity) {
    if (PremadePack && PremadePack->CanBuyApply(quantity)) PremadePack->BuyApply(quantity);
    if (!Contents) return;
    profile::Profile& user = App::User();
    // The setters take a new balance, not a difference, so the current balance is read and added
    // to first. UpdateGenericCurrency below is handed the amount itself.
    user.SetSoftCurrency(user.SoftCurrency() + Contents->Gold);
    user.SetHardCurrency(user.HardCurrency() + Contents->Diamonds);
    user.SetPVPCurrency(user.PVPCurrency() + Contents->Tokens);
    for (const Ref<weapons::WeaponData>& weapon : Contents->Weapons()) weapon->BuyApply(1);
    for (const Ref<gear::GearData>& gear : Contents->Gears()) gear->BuyApply(1);
    for (const Ref<gear::TemporaryBoostData>& boost : Contents->TemporaryBoosts()) boost->BuyApply(1);
    for (const auto& [name, amount] : Contents->GenericCurrencies()) user.UpdateGenericCurrency(name, amount);
    // The manager is handed a vector of its own, so the contents keep their list of mods and can
    // still be titled and shown after the purchase.
    App::ModManager().AddOwnedModList(std::vector<mods::ModItemPtr>(Contents->Mods()));
    for (const mods::SpecialBulletStoreData& bullet : Contents->SpecialBullets()) {
        // Contents made from item data may hold a bullet that this build's bundles lack; it grants nothing.
        if (bullet.data) bullet.data->BuyApply(bullet.amount);
    }
}

// A pack with an empty item list counts as having none, and the generic items stand in for it.
// With neither, the result is an empty vector.
std::vector<PackItem> StoreItemPackBuyable::GetPackItems() const {
    if (PremadePack && !PremadePack->Items().empty()) return PremadePack->Items();
    return GenericItems.value_or(std::vector<PackItem>{});
}

// The test depends on the card type chosen for this buyable, not on the contents as a whole: two
// weapons on a card of type Gear still count as empty, because there is no gear to show. Types
// outside the five listed are reported as not empty, even without contents.
bool StoreItemPackBuyable::IsEmpty() const {
    const CardType type = CardTypeSelector::SelectCardType(*this);
    const bool noContents = !Contents;
    switch (type) {
        case CardType::Weapon: return noContents || Contents->Weapons().empty();
        case CardType::Gear: return noContents || Contents->Gears().empty();
        case CardType::TemporaryBoosts: return noContents || Contents->TemporaryBoosts().empty();
        case CardType::Mods: return noContents || Contents->Mods().empty();
        case CardType::SpecialBullets: return noContents || Contents->SpecialBullets().empty();
        default: return false;
    }
}

// Reads the buyable's own cost alone, never the pack's price. The first positive amount decides,
// in the order gold, gems, tokens: 0 gold, 80 gems and 5 tokens give Hard. A cost with all three
// at zero is treated like no cost.
Currency StoreItemPackBuyable::GetCurrencyType() const {
    if (!Cost) return Currency::Iap;
    if (Cost->gold > 0) return Currency::Soft;
    if (Cost->gems > 0) return Currency::Hard;
    if (Cost->tokens > 0) return Currency::PVP;
    return Currency::Iap;
}

// Title makes the same test in its own words to choose between its titles, so a change to the
// condition here belongs there too.
bool StoreItemPackBuyable::IsIAPBoughtWithOtherMethod() const {
    return (Free() || (Cost && Cost->gems >= 1)) && HasGenericCurrencies();
}

// Fills the "offer" object in two stages: the configuration and the player's balances are written
// for any purchase, the offer's content and sale only when the offer's ID leads to a store item.
// The balances are those at the moment of the call, so whether they include the purchase depends
// on when the caller asks.
void StoreItemPackBuyable::PurchaseAnalyticsMetadata(google::protobuf::Struct& metadata) const {
    google::protobuf::Struct& offer = analytics::StructObjectField(metadata, "offer");
    metagame::MonetizationConfigsHandler::AddTo(offer);

    google::protobuf::Struct& currencies = analytics::StructObjectField(offer, "playerCurrencies");
    const profile::Profile& user = App::User();
    // A protobuf Struct stores its numbers as doubles, hence the cast; whole numbers stay exact up
    // to 2 to the power of 53.
    analytics::SetStructField(currencies, "softCurrency", static_cast<double>(user.SoftCurrency()));
    analytics::SetStructField(currencies, "hardCurrency", user.HardCurrency());
    analytics::SetStructField(currencies, "pvpCurrency", user.PVPCurrency());
    for (const auto& [name, value] : App::ServicesProvider().GetCurrencyService().PlayerCurrencies()) {
        if (!name.empty()) analytics::SetStructField(currencies, name, value.value);
    }

    // Without an offer ID or a loaded list of items there is nothing to look up, and the metadata
    // keeps what was written so far.
    if (!OfferId || !metagame::StoreHandler::Items()) return;
    const metagame::StoreItem* item = metagame::StoreHandler::GetItemOrDefault(*OfferId);
    if (!item) return;
    // The amount is filed under the item's name: an item named "hardCurrency" with 80 gems gives
    // an "offerContent" holding "hardCurrency" with 80. The object is asked for inside this test,
    // so an unknown amount leaves it alone.
    if (const auto amount = OfferContentAmount(*item)) {
        google::protobuf::Struct& content = analytics::StructObjectField(offer, "offerContent");
        analytics::SetStructField(content, item->name, static_cast<double>(*amount));
    }
    if (item->itemModifier && item->itemModifier->type == "progressiveSales")
        analytics::SetStructField(offer, "saleMultiplier", item->itemModifier->qty);
}

// The pack items are made from the member, because the parameter has already been moved from.
// Members are initialized in the order of their declaration, so _specialOffer must stay declared
// before _packItems.
SpecialOfferPackBuyable::SpecialOfferPackBuyable(std::string uniqueId, SpecialOfferData offer,
                                                 Ref<StoreItemPackData> packData)
    : StoreItemPackBuyable(std::move(uniqueId), std::move(packData)),
      _specialOffer(std::move(offer)),
      _packItems(SpecialOfferPackData::StoreItemsForOffer(_specialOffer)) {}

const std::string& SpecialOfferPackBuyable::Name() const {
    if (!_specialOffer.OfferName().empty()) return _specialOffer.OfferName();
    return StoreItemPackBuyable::Name();
}

// Replaces the base version without calling it: what is reported comes from the offer's extension.
void SpecialOfferPackBuyable::PurchaseAnalyticsMetadata(google::protobuf::Struct& metadata) const {
    SpecialOfferAnalyticsExtension::GetPurchaseAnalyticsMetadata(_specialOffer, metadata);
}

std::optional<OrderedMap<std::string, int>> SpecialOfferPackBuyable::GenericCurrencyItems() const {
    return _specialOffer.Contents.genericCurrencies;
}

namespace {

using Multipliers = economy::CurrencyMultiplierManager;

// A price of zero or less gives no price at all, rather than a price of 0. A price of 40 at a
// multiplier of 1.5 gives 60.
std::optional<int> MultipliedCost(int price, Multipliers::CurrencyType currency) {
    if (price <= 0) return std::nullopt;
    // In single precision, as every multiplied price of the game.
    return TruncateToInt(static_cast<float>(price) *
                         SpecialBulletsPackBuyable::GetCostCurrencyMultiplierByCurrency(currency));
}

}  // namespace

// No offer ID is passed, so the base's analytics stop after the player's balances. In the
// initializers the name outside the parentheses is the member and the one inside is the parameter,
// which hides it.
SpecialBulletsPackBuyable::SpecialBulletsPackBuyable(std::string uniqueId, std::optional<metagame::Cost> cost,
                                                     StoreItems contents, std::string overrideTitle,
                                                     std::string overrideDescription, std::string overridePack,
                                                     std::string overrideImage)
    : StoreItemPackBuyable(std::move(uniqueId), std::move(cost), std::nullopt, 0, "specialBullet", std::string(), false,
                           std::move(contents), 1, std::nullopt, std::nullopt, false),
      overrideDescription(std::move(overrideDescription)),
      overrideTitle(std::move(overrideTitle)),
      overridePack(std::move(overridePack)),
      overrideImage(std::move(overrideImage)) {}

// The one place where the multiplier is asked for: the prices and the multiplier getters below
// both come here, so they agree. It is static and called from the free function above, so it has
// to stay accessible outside the class.
float SpecialBulletsPackBuyable::GetCostCurrencyMultiplierByCurrency(Multipliers::CurrencyType currency) {
    return App::CurrencyMultiplierManager().GetMultiplierBasedOnPatent(currency, Multipliers::MultiplierType::Cost,
                                                                       Multipliers::Feature::specialBullet);
}

// Unlike the base version this does not fall back on a pack's price: without a cost, or with no
// gems in it, there is no hard currency price.
std::optional<int> SpecialBulletsPackBuyable::HardCurrencyCost() const {
    return Cost ? MultipliedCost(Cost->gems, Multipliers::CurrencyType::Hard) : std::nullopt;
}

std::optional<int> SpecialBulletsPackBuyable::PVPCurrencyCost() const {
    return Cost ? MultipliedCost(Cost->tokens, Multipliers::CurrencyType::Token) : std::nullopt;
}

// Tells whether the feature is switched on, not whether a price changes: it can be true while a
// multiplier is exactly 1.
bool SpecialBulletsPackBuyable::IsAffectedByMultiplier() const {
    return Multipliers::IsFeatureEnabled(Multipliers::Feature::specialBullet);
}

float SpecialBulletsPackBuyable::SoftCostCurrencyMultiplier() const {
    return GetCostCurrencyMultiplierByCurrency(Multipliers::CurrencyType::Soft);
}

float SpecialBulletsPackBuyable::HardCostCurrencyMultiplier() const {
    return GetCostCurrencyMultiplierByCurrency(Multipliers::CurrencyType::Hard);
}

// The multipliers call the PvP currency Token, as the cost does with its tokens field.
float SpecialBulletsPackBuyable::PvPCostCurrencyMultiplier() const {
    return GetCostCurrencyMultiplierByCurrency(Multipliers::CurrencyType::Token);
}

}  // namespace karvex::store
