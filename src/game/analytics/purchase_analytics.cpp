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
#include "game/subscriptions/state/subscription_packs.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::analytics {
namespace {

namespace paidcontent = catalog::purchases::paidcontent;

template <class T>
bool Is(const store::IBuyable* item) {
    return dynamic_cast<const T*>(item) != nullptr;
}

std::string FeatureNameForItem(const store::IBuyable* item) {
    if (Is<weapons::UpgradablePart>(item) || Is<weapons::WeaponData>(item)) return FeatureNames::PurchaseWeapon;
    if (Is<gear::GearData>(item) || Is<gear::GearUpgrade>(item)) return FeatureNames::PurchaseGear;
    if (Is<subscriptions::SubscriptionStoreItemPackData>(item)) return FeatureNames::PurchaseSubscription;
    if (Is<store::StoreItemPackData>(item)) return FeatureNames::PurchaseIap;
    return FeatureNames::PurchaseItem;
}

std::string FeatureActionForItem(const store::IBuyable& item) {
    if (Is<weapons::UpgradablePart>(&item)) return "WeaponUpgrade";
    if (Is<weapons::WeaponData>(&item)) return "WeaponPurchase";
    if (Is<gear::GearData>(&item)) return "GearPurchase";
    if (Is<gear::GearUpgrade>(&item)) return "GearUpgrade";
    if (const auto* offer = dynamic_cast<const store::SpecialOfferPackData*>(&item);
        offer && offer->GetSpecialOfferData())
        return FeatureActions::SpecialOfferSource(EnumName(offer->GetSpecialOfferData()->Source));
    if (const auto* buyable = dynamic_cast<const store::SpecialOfferPackBuyable*>(&item))
        return FeatureActions::SpecialOfferSource(EnumName(buyable->GetSpecialOfferData().Source));
    return TypeName(typeid(item));
}

void AddCost(const store::IBuyable& item, store::Currency currency) {
    EconomyAnalytics& economy = Analytics::Economy();
    float multiplier = 1;
    switch (currency) {
        case store::Currency::Soft:
            economy.CurrencyVariation(Currencies::Soft, -item.SoftCurrencyCost().value_or(0));
            multiplier = item.SoftCostCurrencyMultiplier();
            break;
        case store::Currency::Hard:
            economy.CurrencyVariation(Currencies::Hard, -item.HardCurrencyCost().value_or(0));
            multiplier = item.HardCostCurrencyMultiplier();
            break;
        case store::Currency::PVP:
            economy.CurrencyVariation(Currencies::Pvp, -item.PVPCurrencyCost().value_or(0));
            multiplier = item.PvPCostCurrencyMultiplier();
            break;
        case store::Currency::Generic: {
            const auto cost = item.GenericCurrencyCost();
            economy.CurrencyVariation(cost && !cost->name.empty() ? cost->name : "none", cost ? -cost->cost : 0);
            break;
        }
        default: break;
    }
    economy.AddCurrencyMultiplierInfo(item.IsAffectedByMultiplier(), multiplier);
}

/// What a real-money purchase granted, as the server named it.
void AddReward(EconomyAnalytics& economy, const store::IapReward& reward) {
    profile::Profile& user = App::User();
    if (reward.Gold > 0) economy.AddCurrency(user.SoftCurrencyData(), reward.Gold);
    if (reward.Gems > 0) economy.AddCurrency(user.HardCurrencyData(), reward.Gems);
    if (reward.Tokens > 0) economy.AddCurrency(user.PVPCurrencyData(), reward.Tokens);
    for (const std::string& id : reward.Weapons) {
        if (const Ref<weapons::WeaponData> weapon = bundles::GetItemData::GetWeaponFromId(id))
            economy.AddWeapon(*weapon);
    }
    for (const std::string& id : reward.Gears) {
        if (const Ref<gear::GearData> gear = bundles::GetItemData::GetGearFromId(id)) economy.AddGear(*gear);
    }
    for (const metagame::ItemAmount& boost : reward.TemporaryBoosts)
        economy.AddTemporaryBoost(bundles::GetItemData::GetTemporaryBoostFromId(boost.id).Get());
    for (const auto& [name, amount] : reward.GenericCurrencies)
        economy.AddItemReceived("GenericCurrency", name, amount);
    for (const metagame::ItemAmount& bullet : reward.SpecialBullets)
        economy.AddItemReceived("SpecialBullet", bullet.id, bullet.amount);
}

void AddStoreItem(const store::IBuyable* item, const store::IapReward* reward) {
    EconomyAnalytics& economy = Analytics::Economy();
    if (reward) {
        AddReward(economy, *reward);
    } else if (const auto* weapon = dynamic_cast<const weapons::WeaponData*>(item)) {
        economy.AddWeapon(*weapon);
    } else if (const auto* gear = dynamic_cast<const gear::GearData*>(item)) {
        economy.AddGear(*gear);
    } else if (const auto* part = dynamic_cast<const weapons::UpgradablePart*>(item)) {
        economy.AddWeaponUpgrade(*part);
    } else if (const auto* upgrade = dynamic_cast<const gear::GearUpgrade*>(item)) {
        economy.AddGearUpgrade(*upgrade);
    } else if (const auto* consumable = dynamic_cast<const store::ConsumableItemData*>(item)) {
        economy.AddItemReceived("Consumable", consumable->Name(), 1);
    } else if (const auto* pack = dynamic_cast<const store::StoreItemPackData*>(item)) {
        // A pack sold in game currency: what it holds.
        for (const store::PackItem& entry : pack->Items()) {
            if (const auto* currency = dynamic_cast<const store::CurrencyItemData*>(entry.Item().Get()))
                economy.AddCurrency(*currency, entry.Amount());
            else if (entry.Item())
                economy.AddItemReceived("Item", entry.Item()->Name(), entry.Amount());
        }
    }
}

std::string GetProductName(const store::IBuyable* item) {
    return item && !item->Name().empty() ? item->Name() : "none";
}

paidcontent::ImpressionKind ImpressionKind(std::string_view placement) {
    std::string upper(placement);
    std::ranges::transform(upper, upper.begin(), [](unsigned char letter) { return std::toupper(letter); });
    if (upper.find("POPUP") != std::string::npos) return paidcontent::POPUP;
    if (upper.find("STORE") != std::string::npos) return paidcontent::STORE;
    return paidcontent::OTHER;
}

/// The supply caches of a special offer sold as a pack or as a pack's buyable; none for anything else.
const std::vector<metagame::LootBoxOffer>* SupplyCachesOf(const store::IBuyable& item) {
    const std::optional<store::SpecialOfferData>* offer = nullptr;
    if (const auto* data = dynamic_cast<const store::SpecialOfferPackData*>(&item))
        offer = &data->GetSpecialOfferData();
    const std::vector<metagame::LootBoxOffer>* caches = nullptr;
    if (offer && *offer) caches = &(*offer)->Contents.lootBoxes;
    if (const auto* buyable = dynamic_cast<const store::SpecialOfferPackBuyable*>(&item))
        caches = &buyable->GetSpecialOfferData().Contents.lootBoxes;
    return caches && !caches->empty() ? caches : nullptr;
}

/// The value with every null member left out, at every depth.
JsonValue WithoutNulls(const JsonValue& json) {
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

/// The currencies and items of a pack, in the order that the impression lists them.
void AddPaidContentItems(paidcontent::ContentImpression& message, const store::IBuyable& item) {
    const auto* pack = dynamic_cast<const store::StoreItemPackData*>(&item);
    const std::vector<metagame::LootBoxOffer>* supplyCaches = SupplyCachesOf(item);
    if (!pack && !supplyCaches) return;
    std::int64_t gold = 0;
    std::int64_t diamonds = 0;
    std::int64_t tokens = 0;
    std::vector<std::string> weapons;
    std::vector<std::string> gears;
    std::vector<std::string> boosts;
    std::vector<std::string> bullets;
    for (const store::PackItem& entry : pack ? pack->Items() : std::vector<store::PackItem>()) {
        const core::LongItemData* content = entry.Item().Get();
        if (!content) continue;
        switch (store::CurrencyTypeUtils::CurrencyTypeFromItem(content)) {
            case store::CurrencyType::SoftCurrency: gold += entry.Amount(); continue;
            case store::CurrencyType::HardCurrency: diamonds += entry.Amount(); continue;
            case store::CurrencyType::PVPCurrency: tokens += entry.Amount(); continue;
            default: break;
        }
        if (dynamic_cast<const weapons::WeaponData*>(content)) weapons.push_back("Weapon." + content->Name());
        if (dynamic_cast<const gear::GearData*>(content)) gears.push_back("Gear." + content->Name());
        if (dynamic_cast<const gear::TemporaryBoostData*>(content)) boosts.push_back("Boost." + content->Name());
        if (const auto* bullet = dynamic_cast<const mods::SpecialBulletData*>(content)) {
            bullets.push_back(fmt::format("SpecialBullet.{0}.{1}x", bullet->AnalyticsID(), entry.Amount()));
        }
    }
    if (const auto* box = dynamic_cast<const mods::IModPackGatcha*>(pack)) {
        for (const mods::ModItemPtr& mod : box->AwardedMods()) {
            if (mod && mod->ModInfo()) gears.push_back("Mod." + mod->ModInfo()->AnalyticsKey());
        }
    }
    for (const auto& [currency, amount] : {std::pair{"Hard", diamonds}, {"Soft", gold}, {"Pvp", tokens}}) {
        if (amount > 0)
            AddToMapEntry(message, paidcontent::ContentImpression::kCurrencyContentFieldNumber, currency, amount);
    }
    for (const auto* list : {&weapons, &gears, &boosts, &bullets}) {
        for (const std::string& entry : *list) message.add_items(entry);
    }
    if (supplyCaches) message.add_items(PurchaseAnalytics::LootBoxOfferToAnalytics(*supplyCaches));
}

/// Names the transaction, keeping what its owner has already set.
void NameTransaction(const store::IBuyable* item, std::string_view featureAction, std::string_view costType) {
    Analytics::Economy().Setup(FeatureNameForItem(item), featureAction, Analytics::GetSource(), false);
    Analytics::Economy().SetTransactionCostType(costType, false);
}

}  // namespace

std::string PurchaseAnalytics::LootBoxOfferToAnalytics(const std::vector<metagame::LootBoxOffer>& offers) {
    std::string text;
    for (const metagame::LootBoxOffer& offer : offers) {
        text += "SupplyCacheID: " + offer.lootBoxID + "\nAmount: " + std::to_string(offer.amount) + "x";
        if (offer.receipts.empty()) continue;
        text += "\nRewards: ";
        for (const JsonValue& receipt : offer.receipts)
            text += WithoutNulls(FromJson<economy::ClaimableReceipt>(receipt).ToAnalyticsFormat()).Dump(2);
    }
    return text;
}

void PurchaseAnalytics::IapImpression(const store::IapId* id, const store::IBuyable* item, int quantity,
                                      std::string_view placement) {
    sdk::Properties product{{"product_id", id && !id->DefaultId().empty() ? id->DefaultId() : "None"},
                            {"IsSubscription", id ? (id->Subscription() ? "True" : "False") : "None"}};
    if (!item) {
        return sdk::Get<sdk::Monitoring>().LogMessage("ANALYTICS-002: StoreItem null", sdk::Severity::Error, product);
    }
    const std::string location = placement.empty() ? Analytics::GetSource() : std::string(placement);
    try {
        if (!id) throw Error("The item is not sold for real money");
        const int tier = id->ExpectedPriceTier();
        paidcontent::ContentImpression message;
        message.set_impression_kind(ImpressionKind(location));
        message.set_location(location);
        message.set_product_kind(FeatureActionForItem(*item));
        message.set_product_id(id->DefaultId());
        message.set_product_name(GetProductName(item));
        message.set_price(static_cast<double>(quantity) * tier);
        message.set_revenue_type(id->Subscription() ? paidcontent::SUB : paidcontent::IAP);
        if (const auto* provider = dynamic_cast<const IPurchaseMetadataProvider*>(item)) {
            provider->PurchaseAnalyticsMetadata(*message.mutable_metadata());
        }
        AddPaidContentItems(message, *item);
        Analytics::ToolsAnalytics().LogEvent(message);
    } catch (const std::exception& error) {
        product.emplace_back("Message", error.what());
        product.emplace_back("product_name", GetProductName(item));
        sdk::Get<sdk::Monitoring>().LogMessage("ANALYTICS-001: ContentImpression Fail", sdk::Severity::Error, product);
    }
}

void PurchaseAnalytics::ItemPurchased(const store::IBuyable& item, store::Currency currency) {
    const bool ownsTransaction = !Analytics::Economy().TransactionInProgress();
    NameTransaction(&item, FeatureActionForItem(item), TransactionCostType::ItemPurchase);
    AddCost(item, currency);
    AddStoreItem(&item, nullptr);
    if (ownsTransaction) Analytics::Economy().EndTransaction();
}

void PurchaseAnalytics::InstantDeliveryPurchased(const store::IBuyable& item, int hardCurrencyCost,
                                                 TimeSpan totalDeliveryTime, TimeSpan remainingDeliveryTime) {
    EconomyAnalytics& economy = Analytics::Economy();
    const bool ownsTransaction = !economy.TransactionInProgress();
    NameTransaction(&item, "Instant" + FeatureActionForItem(item), TransactionCostType::InstantDelivery);
    economy.SetDeliveryTime(totalDeliveryTime, remainingDeliveryTime);
    economy.CurrencyVariation(Currencies::Hard, -static_cast<std::int64_t>(hardCurrencyCost));
    AddStoreItem(&item, nullptr);
    if (ownsTransaction) economy.EndTransaction();
}

void PurchaseAnalytics::ItemRewarded(const store::IBuyable* item, const store::IapReward* reward,
                                     std::optional<std::string_view> featureAction) {
    NameTransaction(item, featureAction.value_or(FeatureActions::CollectedReward), TransactionCostType::ItemReward);
    AddStoreItem(item, reward);
    Analytics::Economy().EndTransaction();
}

void PurchaseAnalytics::ConsumableConsumed() {
    Analytics::Economy().AddConsumablesInventoryUserProperties();
}

void PurchaseAnalytics::FinishPurchase() {
    Analytics::Economy().EndTransaction();
}

}  // namespace karvex::analytics
