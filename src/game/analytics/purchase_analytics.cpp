/*
 * Records purchases, rewards and store impressions for analytics. Purchases and rewards become
 * transactions on the shared economy object: a transaction is opened or joined, named, given its
 * currency changes and then the items received, and closed. Impressions instead build one protobuf
 * message, and a failure there is reported to monitoring. Both paths find out what an item is by
 * casting it to concrete types, so the order of the tests decides the outcome for an item that
 * matches several. Both also use the same flattening of a pack into currencies, weapons, gear,
 * mods, boosts and bullets.
 */
#include "game/analytics/purchase_analytics.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/fields.h"
#include "base/type_name.h"
#include "engine/sdk/monitoring.h"
#include "engine/sdk/sdk.h"
#include "framework/analytics/catalog/purchases/paidcontent/content_impression.pb.h"
#include "framework/analytics/catalog_maps.h"
#include "game/analytics/analytics.h"
#include "game/analytics/economy_analytics.h"
#include "game/app/app.h"
#include "game/bundles/item_lookups.h"
#include "game/economy/rewards/claimable_receipt.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_upgrade.h"
#include "game/gear/temporary_boost_data.h"
#include "game/metagame/records/rewards.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/profile/profile.h"
#include "game/store/buyable.h"
#include "game/store/currency.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/consumable_item_data.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/items/special_offer_pack_data.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/rewards/iap_reward.h"
#include "game/store/special_offer_data.h"
#include "game/store/store.h"
#include "game/subscriptions/state/subscription_packs.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::analytics {
namespace {

namespace paidcontent = catalog::purchases::paidcontent;

// A null item is no error here: dynamic_cast of a null pointer yields null, so the answer is false
// for every type.
template <class T>
bool Is(const store::IBuyable* item) {
    return dynamic_cast<const T*>(item) != nullptr;
}

}  // namespace

// Accepts null, which fails each test and ends at the general item name. Rewards rely on this,
// since they may be described by an IapReward with no item.
std::string PurchaseAnalytics::FeatureNameForItem(const store::IBuyable* item) {
    if (Is<weapons::UpgradablePart>(item) || Is<weapons::WeaponData>(item)) return FeatureNames::PurchaseWeapon;
    if (Is<gear::GearData>(item) || Is<gear::GearUpgrade>(item)) return FeatureNames::PurchaseGear;
    if (Is<subscriptions::SubscriptionStoreItemPackData>(item)) return FeatureNames::PurchaseSubscription;
    if (Is<store::StoreItemPackData>(item) || Is<store::StoreItemPackBuyable>(item)) return FeatureNames::PurchaseIap;
    return FeatureNames::PurchaseItem;
}

// Takes a reference because the fallback applies typeid to the object itself, which gives the
// dynamic type of a polymorphic item, and there would be nothing to inspect for null.
// InstantDeliveryPurchased puts "Instant" before the result, so "WeaponUpgrade" becomes
// "InstantWeaponUpgrade".
std::string PurchaseAnalytics::FeatureActionForItem(const store::IBuyable& item) {
    if (Is<weapons::UpgradablePart>(&item)) return "WeaponUpgrade";
    if (Is<weapons::WeaponData>(&item)) return "WeaponPurchase";
    if (Is<gear::GearData>(&item)) return "GearPurchase";
    if (Is<gear::GearUpgrade>(&item)) return "GearUpgrade";
    // An offer pack whose offer record is absent (bad offer data) has no source to name; reading it would throw out of
    // the purchase being reported, so the pack goes by its type as other items do.
    if (const auto* offer = dynamic_cast<const store::SpecialOfferPackData*>(&item);
        offer && offer->GetSpecialOfferData())
        return FeatureActions::SpecialOfferSource(EnumName(offer->GetSpecialOfferData()->Source));
    if (const auto* buyable = dynamic_cast<const store::SpecialOfferPackBuyable*>(&item))
        return FeatureActions::SpecialOfferSource(EnumName(buyable->GetSpecialOfferData().Source));
    return TypeName(typeid(item));
}

// Writes what the player gave up, so amounts are negated: a soft price of 300 is recorded as -300.
// A price missing in the chosen currency is recorded as 0. Only the currency actually used is
// written, even if the item also has prices in others.
void PurchaseAnalytics::AddCost(const store::IBuyable& item, store::Currency currency) {
    analytics::EconomyAnalytics& economy = Analytics::Economy();
    // The prices that the item was sold at: the store reports a purchase once it is granted, and an upgrade then asks
    // for its next level's. Without the game's root (while it shuts down) there is no store to ask, and reaching for it
    // would throw out of the purchase: the item's own prices stand in.
    const store::Prices paid = App::IsValid() ? App::Store().PricesPaidFor(item) : store::Prices::Of(item);
    // Stays 1 for generic currency and for any currency the switch does not handle, as only the
    // soft, hard and PVP cases ask the item for a multiplier.
    float multiplier = 1;
    switch (currency) {
        case store::Currency::Soft:
            economy.CurrencyVariation(Currencies::Soft, -paid.soft.value_or(0));
            multiplier = item.SoftCostCurrencyMultiplier();
            break;
        case store::Currency::Hard:
            economy.CurrencyVariation(Currencies::Hard, -paid.hard.value_or(0));
            multiplier = item.HardCostCurrencyMultiplier();
            break;
        case store::Currency::PVP:
            economy.CurrencyVariation(Currencies::Pvp, -paid.pvp.value_or(0));
            multiplier = item.PvPCostCurrencyMultiplier();
            break;
        case store::Currency::Generic: {
            const auto& cost = paid.generic;
            // A generic price carries its own currency name. With no price the entry is "none"
            // with 0; with a price of 5 and an empty name it is "none" with -5.
            economy.CurrencyVariation(cost && !cost->name.empty() ? cost->name : "none", cost ? -cost->cost : 0);
            break;
        }
        default: break;
    }
    // Runs after the switch for every currency, including those that recorded no variation.
    economy.AddCurrencyMultiplierInfo(item.IsAffectedByMultiplier(), multiplier);
}

// Flattens an item into one set of contents. With reward true, a random item is listed by what it
// actually awarded; with false, by what its pack declares, if it is a pack. A null or unrecognised
// item gives empty contents rather than an error.
store::StoreItems PurchaseAnalytics::GetItemsForAnalytics(const store::IBuyable* item, bool reward) {
    std::int64_t gold = 0;
    std::int64_t diamonds = 0;
    std::int64_t tokens = 0;
    std::vector<Ref<weapons::WeaponData>> weapons;
    std::vector<Ref<gear::GearData>> gears;
    std::vector<mods::ModItemPtr> mods;
    std::vector<Ref<gear::TemporaryBoostData>> boosts;
    std::vector<mods::SpecialBulletStoreData> bullets;
    OrderedMap<std::string, int> generic;

    // Kept apart from mods until the end, because the pack branch below assigns mods from the
    // pack's contents and would wipe out anything already added.
    std::vector<mods::ModItemPtr> awarded;
    if (const auto* box = dynamic_cast<const mods::IModPackGatcha*>(item); reward && box) awarded = box->AwardedMods();

    std::vector<store::PackItem> entries;
    // Tested before the pack types, so that an item which is both random and a pack is listed by
    // its awards when rewarded, not by its full list of entries.
    if (const auto* random = dynamic_cast<const store::IRandomItem*>(item); reward && random) {
        entries = random->AwardedItems();
    } else if (const auto* pack = dynamic_cast<const store::StoreItemPackData*>(item)) {
        entries = pack->Items();
    } else if (const auto* buyable = dynamic_cast<const store::StoreItemPackBuyable*>(item)) {
        entries = buyable->GetPackItems();
        // Contents are copied first and the pack entries are then added on top by the loop. With
        // Gold at 100 and a soft currency entry of 50, the result is 150.
        if (const std::optional<store::StoreItems>& contents = buyable->Contents) {
            gold = contents->Gold;
            diamonds = contents->Diamonds;
            tokens = contents->Tokens;
            weapons = contents->Weapons();
            gears = contents->Gears();
            boosts = contents->TemporaryBoosts();
            mods = contents->Mods();
            generic = contents->GenericCurrencies();
            bullets = contents->SpecialBullets();
        }
    }
    // Only currencies and bullets use the entry's amount. A weapon, gear or boost entry adds a
    // single reference, because those lists hold no counts.
    for (const store::PackItem& entry : entries) {
        core::LongItemData* content = entry.Item().Get();
        // An entry whose item does not resolve is skipped; the casts below need an object to look
        // at.
        if (!content) continue;
        if (const auto* currency = dynamic_cast<const store::CurrencyItemData*>(content)) {
            switch (currency->Type()) {
                case store::Currency::Soft: gold += entry.Amount(); break;
                case store::Currency::Hard: diamonds += entry.Amount(); break;
                case store::Currency::PVP: tokens += entry.Amount(); break;
                // Other currency kinds have no total here. Generic currencies are gathered by name
                // from Contents and from the seller below.
                default: break;
            }
        } else if (auto* weapon = dynamic_cast<weapons::WeaponData*>(content)) {
            weapons.emplace_back(weapon);
        } else if (auto* gear = dynamic_cast<gear::GearData*>(content)) {
            gears.emplace_back(gear);
        } else if (auto* boost = dynamic_cast<gear::TemporaryBoostData*>(content)) {
            boosts.emplace_back(boost);
        } else if (auto* bullet = dynamic_cast<mods::SpecialBulletData*>(content)) {
            bullets.emplace_back(Ref<mods::SpecialBulletData>(bullet), static_cast<int>(entry.Amount()));
        }
    }
    mods.insert(mods.end(), awarded.begin(), awarded.end());
    if (const auto* seller = dynamic_cast<const store::IGenericCurrencyBuyable*>(item)) {
        if (const auto sold = seller->GenericCurrencyItems()) {
            // Assigns instead of adding, so the seller's figure replaces one already copied from
            // Contents under the same id. If both say 5, the map holds 5 and not 10.
            for (const auto& [id, amount] : *sold) generic[id] = amount;
        }
    }
    // Values are matched to fields by position, so this order must follow that of StoreItems. The
    // totals were summed in 64 bits; diamonds and tokens are narrowed to int here and must fit,
    // while gold is passed on at full width.
    return {gold,
            static_cast<int>(diamonds),
            static_cast<int>(tokens),
            std::move(weapons),
            std::move(gears),
            std::move(mods),
            std::move(boosts),
            std::move(generic),
            std::move(bullets)};
}

store::StoreItems PurchaseAnalytics::GetItemsForAnalytics(const store::IapReward& reward) {
    // The two empty braces hold the places of mods and boosts, which are not taken from an
    // IapReward. Removing them would shift the generic currencies and bullets into the wrong
    // positions.
    return {reward.Gold,
            reward.Gems,
            reward.Tokens,
            reward.Weapons,
            reward.Gears,
            {},
            {},
            reward.GenericCurrencies,
            reward.SpecialBullets};
}

// Here and in the impression's list, an entry that names nothing in this build (a weapon, gear, mod or bullet missing
// from the catalogue) is left out: there is no name to list it under.
void PurchaseAnalytics::AddStoreItemsToEconomy(const store::StoreItems* found) {
    if (!found) return;
    const store::StoreItems& contents = *found;
    analytics::EconomyAnalytics& economy = Analytics::Economy();
    // Amounts received are positive, the opposite sign to AddCost, and zeros are sent as well.
    // Buying a pack of 500 gold for 20 hard currency writes hard -20 as the cost, then soft 500,
    // hard 0 and PVP 0 as the contents.
    economy.CurrencyVariation(Currencies::Soft, contents.Gold);
    economy.CurrencyVariation(Currencies::Hard, contents.Diamonds);
    economy.CurrencyVariation(Currencies::Pvp, contents.Tokens);
    for (const auto& [id, amount] : contents.GenericCurrencies()) economy.CurrencyVariation(id, amount);
    for (const Ref<gear::GearData>& gear : contents.Gears()) {
        if (gear) economy.AddGear(*gear);
    }
    for (const Ref<weapons::WeaponData>& weapon : contents.Weapons()) {
        if (weapon) economy.AddWeapon(*weapon);
    }
    for (const mods::ModItemPtr& mod : contents.Mods()) {
        if (mod) economy.AddMod(*mod);
    }
    for (const Ref<gear::TemporaryBoostData>& boost : contents.TemporaryBoosts())
        economy.AddTemporaryBoost(boost.Get());
    for (const mods::SpecialBulletStoreData& bullet : contents.SpecialBullets())
        economy.AddSpecialBulletsFromStore(bullet);
}

namespace {

/// An upgrade that the store has applied at once: the store reports a purchase once it is granted, so the level it
/// reached is the one bought, and "one above the current level" would name the level after it. A delivery still
/// pending has not raised the level yet.
bool IsAppliedSale(const store::IBuyable& item) {
    // The validity test must come first: when it fails, the store is not reached and the sale
    // counts as not applied.
    return App::IsValid() && !App::Store().GetPendingOrderForItem(&item);
}

/// The wait of the level that was sold, not of the next one.
TimeSpan SoldDeliveryTime(const store::IBuyable& item) {
    // Reaches for the store without testing that the game's root is valid, so call it only once
    // IsAppliedSale has returned true for the item.
    return App::Store().PricesPaidFor(item).deliveryTime;
}

}  // namespace

// Writes the receiving side of a transaction. A reward takes precedence and the item is then
// ignored. With neither, the last branch flattens a null item and writes zero currency amounts.
// The specific types are tested before that branch, which knows only pack-like items and would
// find nothing in a plain weapon or upgrade.
void PurchaseAnalytics::AddStoreItem(const store::IBuyable* item, const store::IapReward* reward) {
    analytics::EconomyAnalytics& economy = Analytics::Economy();
    if (reward) {
        const store::StoreItems contents = GetItemsForAnalytics(*reward);
        AddStoreItemsToEconomy(&contents);
    } else if (const auto* weapon = dynamic_cast<const weapons::WeaponData*>(item)) {
        economy.AddWeapon(*weapon);
    } else if (const auto* gear = dynamic_cast<const gear::GearData*>(item)) {
        economy.AddGear(*gear);
    } else if (const auto* part = dynamic_cast<const weapons::UpgradablePart*>(item)) {
        if (!IsAppliedSale(*part)) return economy.AddWeaponUpgrade(*part);
        // For an upgrade from level 2 to 3 that the store has applied, Level() already reads 3,
        // which is the level sold. The delivery time comes from the prices paid for the same
        // reason.
        economy.AddUpgradeReceived("Weapon", part->Name(), part->Level(), part->ManiaId(), SoldDeliveryTime(*part));
        economy.AddWeaponUserProperties();
    } else if (const auto* upgrade = dynamic_cast<const gear::GearUpgrade*>(item)) {
        if (!IsAppliedSale(*upgrade)) return economy.AddGearUpgrade(*upgrade);
        economy.AddUpgradeReceived("Gear", upgrade->Data().Name(), upgrade->CurrentLevel(), upgrade->ManiaId(),
                                   SoldDeliveryTime(*upgrade));
        economy.AddGearUserProperties();
    } else if (dynamic_cast<const store::ConsumableItemData*>(item)) {
        // No separate entry is written for the consumable itself; only the inventory properties
        // are refreshed, as ConsumableConsumed does.
        economy.AddConsumablesInventoryUserProperties();
    } else if (const auto* bullets = dynamic_cast<const store::SpecialBulletsPackBuyable*>(item)) {
        // A pack whose contents the server left out holds no bullets to write.
        if (bullets->Contents) {
            // Only the bullets are written. The general branch would also send variations for the
            // three main currencies.
            for (const mods::SpecialBulletStoreData& bullet : bullets->Contents->SpecialBullets())
                economy.AddSpecialBulletsFromStore(bullet);
        }
    } else {
        // Passes true because the item has been handed over by now, so a random box reports what
        // came out of it.
        const store::StoreItems contents = GetItemsForAnalytics(item, true);
        AddStoreItemsToEconomy(&contents);
    }
}

// Gives "none" for a null item as well as for an empty name, so callers need no test of their own.
std::string PurchaseAnalytics::GetProductName(const store::IBuyable* item) {
    return item && !item->Name().empty() ? item->Name() : "none";
}

// Matches words anywhere in the placement, ignoring case. "Popup" is looked for first, so
// "store_popup" counts as a popup, "MainStore" as the store and "Lobby" as other.
paidcontent::ImpressionKind PurchaseAnalytics::ImpressionKind(std::string_view placement) {
    std::string upper(placement);
    // The letter is taken as unsigned char because std::toupper is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    std::ranges::transform(upper, upper.begin(), [](unsigned char letter) { return std::toupper(letter); });
    if (upper.find("POPUP") != std::string::npos) return paidcontent::POPUP;
    if (upper.find("STORE") != std::string::npos) return paidcontent::STORE;
    return paidcontent::OTHER;
}

namespace {

/// The supply caches of a special offer sold as a pack or as a pack's buyable; none for anything else.
const std::vector<metagame::LootBoxOffer>* SupplyCachesOf(const store::IBuyable& item) {
    // Two levels of absence are told apart: a null pointer means the item is not an offer pack,
    // and an empty optional means a pack with no offer record. Both must be ruled out before the
    // contents are read.
    const std::optional<store::SpecialOfferData>* offer = nullptr;
    if (const auto* data = dynamic_cast<const store::SpecialOfferPackData*>(&item))
        offer = &data->GetSpecialOfferData();
    const std::vector<metagame::LootBoxOffer>* caches = nullptr;
    if (offer && *offer) caches = &(*offer)->Contents.lootBoxes;
    if (const auto* buyable = dynamic_cast<const store::SpecialOfferPackBuyable*>(&item))
        caches = &buyable->GetSpecialOfferData().Contents.lootBoxes;
    // An empty list is turned into null, so the caller's single test covers both no offer and an
    // offer without caches.
    return caches && !caches->empty() ? caches : nullptr;
}

/// The value with every null member left out, at every depth.
JsonValue WithoutNulls(const JsonValue& json) {
    // Nulls inside an array are kept, so elements do not change position; only object members are
    // dropped. For example, {"a": null, "b": [null, {"c": null}]} becomes {"b": [null, {}]}.
    if (json.IsArray()) {
        JsonValue items = JsonValue::Array();
        for (const JsonValue& item : json.Items()) items.Append(WithoutNulls(item));
        return items;
    }
    if (!json.IsObject()) return json;
    JsonValue object = JsonValue::Object();
    for (const JsonMember& member : json.Members()) {
        if (!member.value.IsNull()) object.Set(member.key, WithoutNulls(member.value));
    }
    return object;
}

}  // namespace

void PurchaseAnalytics::AddPaidContentItems(paidcontent::ContentImpression& message, const store::IBuyable& item) {
    // Passes false because an impression describes what is on offer, not what a random item has
    // awarded.
    const store::StoreItems contents = GetItemsForAnalytics(&item, false);
    for (const auto& [currency, amount] :
         {std::pair<std::string_view, std::int64_t>{Currencies::Hard, contents.Diamonds},
          {Currencies::Soft, contents.Gold},
          {Currencies::Pvp, contents.Tokens}}) {
        // Zero amounts are left out, unlike in the economy entries, so the message lists just the
        // currencies that the item contains.
        if (amount > 0)
            AddToMapEntry(message, paidcontent::ContentImpression::kCurrencyContentFieldNumber, currency, amount);
    }
    for (const auto& [id, amount] : contents.GenericCurrencies()) {
        // Generic currencies share the map field of the three main ones, keyed by their own id.
        if (amount > 0) AddToMapEntry(message, paidcontent::ContentImpression::kCurrencyContentFieldNumber, id, amount);
    }
    for (const Ref<weapons::WeaponData>& weapon : contents.Weapons()) {
        if (weapon) message.add_items("Weapon." + weapon->Name());
    }
    for (const Ref<gear::GearData>& gear : contents.Gears()) {
        if (gear) message.add_items("Gear." + gear->Name());
    }
    for (const mods::ModItemPtr& mod : contents.Mods()) {
        // The key is read through ModInfo, so a mod without it has no name to send and is skipped
        // along with null mods.
        if (mod && mod->ModInfo()) message.add_items("Mod." + mod->ModInfo()->AnalyticsKey());
    }
    for (const Ref<gear::TemporaryBoostData>& boost : contents.TemporaryBoosts()) {
        if (boost) message.add_items("Boost." + boost->Name());
    }
    for (const mods::SpecialBulletStoreData& bullet : contents.SpecialBullets()) {
        // Name and amount are packed into one string: id "Fire" with amount 50 gives
        // "SpecialBullet.Fire.50x".
        if (bullet.data)
            message.add_items(fmt::format("SpecialBullet.{0}.{1}x", bullet.data->AnalyticsID(), bullet.amount));
    }
    // All supply caches of the offer go into a single item entry as one block of text.
    if (const std::vector<metagame::LootBoxOffer>* supplyCaches = SupplyCachesOf(item))
        message.add_items(LootBoxOfferToAnalytics(*supplyCaches));
}

// Returns whether the item could supply metadata at all, not whether any was written.
// ContentImpression uses the answer to decide between sending the struct, even empty, and clearing
// the field.
bool PurchaseAnalytics::ItemMetadata(const store::IBuyable* item, const std::optional<std::string>& offerId,
                                     google::protobuf::Struct& metadata) {
    // Tried first, so a pack that provides its own metadata answers for itself and no card is
    // built for it.
    if (const auto* provider = dynamic_cast<const IPurchaseMetadataProvider*>(item)) {
        provider->PurchaseAnalyticsMetadata(metadata);
        return true;
    }
    const auto* pack = dynamic_cast<const store::StoreItemPackData*>(item);
    if (!pack) return false;
    // Pack data that is not a provider borrows the metadata of the buyable form: a temporary card
    // is built from the pack's id and SKU, asked once and discarded. A pack without an IapId gets
    // an empty SKU.
    const store::StoreItemPackBuyable card(pack->UniqueId(), std::nullopt, std::nullopt, 0, "",
                                           pack->IapId() ? pack->IapId()->DefaultSku() : "", false, std::nullopt, 1,
                                           std::nullopt, offerId, false);
    card.PurchaseAnalyticsMetadata(metadata);
    return true;
}

namespace {

/// Names the transaction, keeping what its owner has already set.
void NameTransaction(const store::IBuyable* item, std::string_view featureAction, std::string_view costType) {
    Analytics::Economy().Setup(PurchaseAnalytics::FeatureNameForItem(item), featureAction,
                               Analytics::GetSource().value_or(""), false);
    Analytics::Economy().SetTransactionCostType(costType, false);
}

}  // namespace

paidcontent::RevenueType PurchaseAnalytics::GetRevenueType(const store::IapId& id) {
    return id.Subscription() ? paidcontent::SUB : paidcontent::IAP;
}

void PurchaseAnalytics::ContentImpression(const store::IapId* id, const store::IBuyable& item, int quantity,
                                          std::string_view placement) {
    // Thrown before any field is filled, so nothing is logged for such an item. IapImpression
    // catches it and turns it into a monitoring report.
    if (!id) throw Error("The item is not sold for real money");
    const int tier = id->ExpectedPriceTier();
    paidcontent::ContentImpression message;
    message.set_impression_kind(ImpressionKind(placement));
    message.set_location(std::string(placement));
    message.set_product_kind(FeatureActionForItem(item));
    message.set_product_id(id->DefaultId());
    message.set_product_name(GetProductName(&item));
    // The cast comes before the multiplication, so the product is computed as a double and cannot
    // overflow an int. Three units at tier 5 give 15.0.
    message.set_price(static_cast<double>(quantity) * tier);
    message.set_revenue_type(GetRevenueType(*id));
    // Filled in place, as a copy would send its fields in no particular order. An item that supplies no metadata
    // sends none; what a provider supplies goes in as it is, even empty.
    if (!ItemMetadata(&item, std::nullopt, *message.mutable_metadata())) message.clear_metadata();
    AddPaidContentItems(message, item);
    Analytics::ToolsAnalytics().LogEvent(message);
}

// Builds readable text, not a structured value. An offer with id "A", amount 2 and no receipts
// gives "SupplyCacheID: A" and "Amount: 2x" on two lines.
std::string PurchaseAnalytics::LootBoxOfferToAnalytics(const std::vector<metagame::LootBoxOffer>& offers) {
    std::string text;
    for (const metagame::LootBoxOffer& offer : offers) {
        text += "SupplyCacheID: " + offer.lootBoxID + "\nAmount: " + std::to_string(offer.amount) + "x";
        // Stops before the "Rewards" heading, which would otherwise stand with nothing under it.
        if (offer.receipts.empty()) continue;
        text += "\nRewards: ";
        for (const JsonValue& receipt : offer.receipts)
            text += WithoutNulls(FromJson<economy::ClaimableReceipt>(receipt).ToAnalyticsFormat().ToJson()).Dump(2);
    }
    return text;
}

void PurchaseAnalytics::IapImpression(const store::IapId* id, const store::IBuyable* item, int quantity,
                                      std::string_view placement) {
    // Built before anything can fail, because both error reports below carry these properties.
    // "None" for IsSubscription means there was no id to ask, as distinct from "False".
    sdk::Properties product{{"product_id", id && !id->DefaultId().empty() ? id->DefaultId() : "None"},
                            {"IsSubscription", id ? (id->Subscription() ? "True" : "False") : "None"}};
    // Must come before the try block, where the item is dereferenced to pass it by reference.
    if (!item) {
        return sdk::Get<sdk::Monitoring>().LogMessage("ANALYTICS-002: StoreItem null", sdk::Severity::Error, product);
    }
    // An empty placement falls back to the current analytics source, and to an empty string if
    // there is none, which ImpressionKind classes as other.
    const std::string location = placement.empty() ? Analytics::GetSource().value_or("") : std::string(placement);
    // A standard exception raised while building or logging the impression ends here as a
    // monitoring message, so it does not reach the code that shows the item.
    try {
        ContentImpression(id, *item, quantity, location);
    } catch (const std::exception& error) {
        // A C++ exception carries no stack trace, so the report has no "StackTrace" property.
        sdk::Properties failure{{"Message", error.what()}};
        failure.insert(failure.end(), product.begin(), product.end());
        failure.emplace_back("product_name", GetProductName(item));
        sdk::Get<sdk::Monitoring>().LogMessage("ANALYTICS-001: ContentImpression Fail", sdk::Severity::Error, failure);
    }
}

void PurchaseAnalytics::ItemPurchased(const store::IBuyable& item, store::Currency currency) {
    // Must be read before StartTransaction, which changes the answer. If a caller already has a
    // transaction open, this purchase adds its entries to it and leaves closing to that caller;
    // otherwise it opens and closes its own.
    const bool ownsTransaction = !Analytics::Economy().TransactionInProgress();
    if (ownsTransaction) Analytics::Economy().StartTransaction();
    NameTransaction(&item, FeatureActionForItem(item), TransactionCostType::ItemPurchase);
    AddCost(item, currency);
    AddStoreItem(&item, nullptr);
    if (ownsTransaction) Analytics::Economy().EndTransaction();
}

void PurchaseAnalytics::InstantDeliveryPurchased(const store::IBuyable& item, int hardCurrencyCost,
                                                 TimeSpan totalDeliveryTime, TimeSpan remainingDeliveryTime) {
    analytics::EconomyAnalytics& economy = Analytics::Economy();
    const bool ownsTransaction = !economy.TransactionInProgress();
    if (ownsTransaction) economy.StartTransaction();
    // Records payment for skipping the wait. The cost is the one passed in, written directly
    // instead of through AddCost, which would charge the item's own price.
    NameTransaction(&item, "Instant" + FeatureActionForItem(item), TransactionCostType::InstantDelivery);
    economy.SetDeliveryTime(totalDeliveryTime, remainingDeliveryTime);
    // Widened before the minus sign, so that negation cannot overflow even for the smallest int. A
    // cost of 15 is written as -15.
    economy.CurrencyVariation(Currencies::Hard, -static_cast<std::int64_t>(hardCurrencyCost));
    AddStoreItem(&item, nullptr);
    if (ownsTransaction) economy.EndTransaction();
}

void PurchaseAnalytics::ItemRewarded(const store::IBuyable* item, const store::IapReward* reward,
                                     std::optional<std::string_view> featureAction) {
    // Joins an open transaction or starts one, but ends it below in either case, unlike
    // ItemPurchased. A caller that opened the transaction must add its own entries before this
    // call.
    if (!Analytics::Economy().TransactionInProgress()) Analytics::Economy().StartTransaction();
    // The item may be null here when only a reward is given; the feature name then falls back to
    // the general one.
    NameTransaction(item, featureAction.value_or(FeatureActions::CollectedReward), TransactionCostType::ItemReward);
    AddStoreItem(item, reward);
    Analytics::Economy().EndTransaction();
}

void PurchaseAnalytics::ItemRewarded(const store::IBuyable* item, std::string_view featureAction) {
    // The explicit null selects the three-argument overload, so the contents are taken from the
    // item itself.
    ItemRewarded(item, nullptr, featureAction);
}

// The consumable is not looked at: the properties describe the whole inventory, so it must already
// be reduced when this is called for the new count to show.
void PurchaseAnalytics::ConsumableConsumed(const store::ConsumableItemData& /*consumable*/) {
    Analytics::Economy().AddConsumablesInventoryUserProperties();
}

void PurchaseAnalytics::FinishPurchase() {
    // Ends the shared transaction without checking who opened it. It suits a caller that started
    // one itself, since ItemPurchased and InstantDeliveryPurchased leave such a transaction open.
    Analytics::Economy().EndTransaction();
}

analytics::EconomyAnalytics& PurchaseAnalytics::EconomyAnalytics() {
    return Analytics::Economy();
}

}  // namespace karvex::analytics
