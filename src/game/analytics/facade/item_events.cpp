/*
 * Turns purchases, rewards and instant deliveries into events: currency variations for the
 * balances and an item event for what was obtained. Purchases and rewards share
 * LogNonIapItemReceived, which classifies the item, sends the variation, updates the progression
 * markers, reports the contents of a pack and sends the item event last. The markers live in
 * Preferences under "PP" keys, where the level events read and reset them. Balances are read at
 * the time of the call, so a transaction must already be applied to the profile when it is
 * reported.
 */
#include "engine/device/preferences.h"
#include "framework/core/utils/text_utils.h"
#include "game/analytics/analytics.h"
#include "game/analytics/attribution_events.h"
#include "game/analytics/facade/game_state.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_upgrade.h"
#include "game/gear/store/gear_store_widgets.h"
#include "game/gear/temporary_boost_data.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/offers/sale/weapon_promotion.h"
#include "game/profile/profile.h"
#include "game/store/buyable.h"
#include "game/store/currency.h"
#include "game/store/items/store_energy_pack_data.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::analytics {
namespace {

// The pointer form of dynamic_cast gives null on a mismatch instead of throwing, which lets the
// callers test one type after another.
template <class T>
const T* As(const store::IBuyable& item) {
    return dynamic_cast<const T*>(&item);
}

// The text serves both as the event's "Currency" and as the name that CurrencyBalance looks up, so
// renaming an enumerator changes the reports and can also make the balance read as 0.
std::string CurrencyText(store::Currency currency) {
    return core::KarvexUtils::Capitalize(EnumName(currency));
}

// A price that the item does not have counts as 0, and so does any currency without a case here;
// the item event then carries a "Price" of 0.
std::int64_t GetItemCost(const store::IBuyable& item, store::Currency currency) {
    switch (currency) {
        case store::Currency::Soft: return item.SoftCurrencyCost().value_or(0);
        case store::Currency::Hard: return item.HardCurrencyCost().value_or(0);
        case store::Currency::PVP: return item.PVPCurrencyCost().value_or(0);
        default: return 0;
    }
}

// Generic stands for no single currency, so there is no name to look a balance up by.
std::int64_t GetTotalCurrency(store::Currency currency) {
    const std::string text = CurrencyText(currency);
    return currency == store::Currency::Generic ? 0 : CurrencyBalance(text).value_or(0);
}

// The first match wins, so a type that passes two of these tests is reported as the earlier one.
// The respawn has no type tested here and is known by its name alone, after all the types.
std::string KindOf(const store::IBuyable& item) {
    if (As<weapons::UpgradablePart>(item)) return "Upgrade";
    if (As<weapons::WeaponData>(item)) return "Weapon";
    if (As<store::StoreEnergyPackData>(item)) return "Energy";
    if (As<mods::StoreModPackData>(item)) return "TournamentMods";
    if (As<gear::StoreGearPackData>(item)) return "Gear";
    if (As<gear::GearData>(item)) return "Gear";
    if (As<gear::GearUpgrade>(item)) return "Upgrade";
    if (As<gear::TemporaryBoostData>(item)) return "TemporaryBoost";
    if (item.Name() == "PvpRespawn") return "ArenaRespawn";
    return "Others";
}

// Each entry is closed by a comma: "A" and then "B" leave "A,B,". LogPPSolution relies on that
// last comma when it puts the weapon's text straight after the list of upgrades.
void Append(std::string_view key, std::string_view entry) {
    Preferences::SetString(key, Preferences::GetString(key) + std::string(entry) + ",");
}

bool SelectedWeaponIsARifle() {
    if (!App::IsValid()) return false;
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    return weapon && weapon->WeaponCategory() == weapons::Category::DeziveRifle;
}

// Records what the player did between two wins, for LogPPSolution to report at the next new level.
// LogPPStatus sets the markers back, so they gather over just that interval.
void KeepProgressionMarkers(const store::IBuyable& item, store::Currency currency) {
    if (const auto* part = As<weapons::UpgradablePart>(item)) {
        // Only a part that takes time to deliver touches the delivery marker, and only while the
        // selected weapon is of this category; the upgrade itself is listed in either case.
        if (part->DeliveryTime() > TimeSpan() && SelectedWeaponIsARifle()) {
            // "Instant" outranks "Waited": once one delivery has been paid for, a later one that
            // is waited for does not hide it until LogPPStatus writes "None".
            if (Preferences::GetString("PPDelivery") != "Instant") Preferences::SetString("PPDelivery", "Waited");
            Analytics::LogPPDelivery(*part);
        }
        Append("PPUpgrades", part->Name());
    } else if (const auto* weapon = As<weapons::WeaponData>(item)) {
        if (weapon->WeaponCategory() == weapons::Category::DeziveRifle) Append("PPNewWeapons", weapon->Name());
    } else if (As<store::StoreEnergyPackData>(item) && currency != store::Currency::Soft) {
        // Replaces the "Waited" that LogPPStatus leaves here. A pack paid with coins does not
        // count as a refill.
        Preferences::SetString("PPEnergy", "Refill");
    }
}

/// The currencies that a pack gives, each as a variation of its own.
void LogPackContents(const store::IBuyable& item, std::string_view kind) {
    const auto* pack = As<store::StoreItemPackData>(item);
    if (!pack) return;
    for (const store::PackItem& entry : pack->Items()) {
        const char* currency = nullptr;
        switch (store::CurrencyTypeUtils::CurrencyTypeFromItem(entry.Item().Get())) {
            case store::CurrencyType::HardCurrency: currency = "Hard"; break;
            case store::CurrencyType::SoftCurrency: currency = "Soft"; break;
            case store::CurrencyType::PVPCurrency: currency = "PVP"; break;
            // Inside the switch, continue goes on to the next entry of the loop, so pack entries
            // that are not currencies send nothing.
            default: continue;
        }
        // The delta is positive because the pack gives the currency. The pack itself is passed as
        // the item, so the details name the pack and not its entry.
        Analytics::CurrencyVariation(currency, kind, entry.Amount(), CurrencyBalance(currency).value_or(0), &item);
    }
}

}  // namespace

// The delta is signed, negative for what is spent. The currency also makes the event's name,
// "hard" giving "HardCurrencyVar". A null store item leaves its details out, and "Promotion" is
// present only while there is a current one.
void Analytics::CurrencyVariation(std::string_view currency, std::string_view kind, std::int64_t delta,
                                  std::int64_t balanceAfter, const store::IBuyable* storeItem) {
    Parameters parameters;
    AddCurrentLevelDesc(parameters);
    parameters["Kind"] = kind;
    parameters["Delta"] = delta;
    parameters["BalanceAfter"] = balanceAfter;
    if (const offers::Promotion* promotion = CurrentPromotion()) parameters["Promotion"] = promotion->PromotionId;
    AddSourceToParams(parameters);
    if (storeItem) AddStoreItemDetails(parameters, *storeItem);
    ToolsAnalytics().LogEvent(core::KarvexUtils::Capitalize(currency) + "CurrencyVar", parameters);
}

void Analytics::LogNonIapItemReceived(const store::IBuyable& item, store::Currency currency,
                                      std::string_view eventName) {
    // Nothing at all is sent or recorded for this currency, not even the progression markers.
    if (currency == store::Currency::Iap) return;
    const std::int64_t cost = GetItemCost(item, currency);
    const std::string currencyText = CurrencyText(currency);
    // "NoKind" survives for currencies that neither branch below handles, such as Generic. These
    // send no variation of their own and set no markers, but the item event still goes out with
    // this kind.
    std::string kind = "NoKind";
    if (currency == store::Currency::Hard || currency == store::Currency::PVP) {
        kind = KindOf(item);
        // A mod box marked not to be logged sends neither its variation nor its item event.
        if (const auto* box = As<mods::StoreModPackData>(item); box && !box->LogAnalytics()) return;
        // A price of 30 is sent as a delta of -30, while the item event below carries the same 30
        // as a positive "Price".
        CurrencyVariation(currencyText, kind, -cost, GetTotalCurrency(currency), &item);
    } else if (currency == store::Currency::Soft) {
        // The kinds told apart here are fewer than in KindOf: gear is "Gear" for gems but "Others"
        // for coins.
        const std::int64_t soft = item.SoftCurrencyCost().value_or(0);
        if (As<weapons::UpgradablePart>(item)) {
            kind = "Upgrade";
        } else if (As<weapons::WeaponData>(item)) {
            kind = "Weapon";
        } else if (item.Name() == "PvpRespawn") {
            kind = "ArenaRespawn";
        } else {
            kind = "Others";
        }
        if (kind == "ArenaRespawn") {
            CurrencyVariation("Hard", kind, -item.HardCurrencyCost().value_or(0),
                              GetTotalCurrency(store::Currency::Hard), &item);
        } else {
            CurrencyVariation("Soft", kind, -soft, GetTotalCurrency(store::Currency::Soft), &item);
        }
    }
    if (kind != "NoKind") KeepProgressionMarkers(item, currency);
    LogPackContents(item, kind);

    Parameters parameters{{"Currency", currencyText}, {"Kind", kind}, {"Price", cost}};
    if (const auto* part = As<weapons::UpgradablePart>(item)) {
        parameters["UpgradeLevel"] = part->Level() + 1;
        // Until the component's first frame there is no attribution object yet, and the upgrade is not reported to it.
        if (*weaponUpgradeLogger) (*weaponUpgradeLogger)->LogWeaponUpgrade(part->Level() + 1);
    }
    AddCurrentLevelDesc(parameters);
    parameters["ItemId"] = item.Name();
    if (const offers::Promotion* promotion = CurrentPromotion()) parameters["Promotion"] = promotion->PromotionId;
    AddSourceToParams(parameters);
    ToolsAnalytics().LogEvent(eventName, parameters);
}

// The values are those that the last LogPPStatus stored, so the event describes the progression as
// of that win and not as of the upgrade.
void Analytics::LogPPDelivery(const weapons::UpgradablePart& /*part*/) {
    ToolsAnalytics().LogEvent("PPWaitingDelivery", {{"LevelWon", Preferences::GetString("PPPrevLevelWon")},
                                                    {"NextLevelN", Preferences::GetString("PPNextLevelN")},
                                                    {"NextLevelS", Preferences::GetString("PPNextLevelS")}});
}

void Analytics::LogNonIapItemPurchased(const store::IBuyable& item, store::Currency currency) {
    LogNonIapItemReceived(item, currency, "BuyItem");
}

void Analytics::LogItemRewarded(const store::IBuyable& item) {
    LogNonIapItemReceived(item, store::Currency::Hard, "RewardItem");
}

// The cost is passed in because it is the price of the delivery, not of the item. The event is
// built here and does not go through LogNonIapItemReceived, so the upgrade is not added to
// "PPUpgrades" a second time by this call.
void Analytics::LogInstantDeliveryPurchased(const store::IBuyable& item, int hardCurrencyCost) {
    CurrencyVariation("Hard", "InstantDelivery", -hardCurrencyCost, GetTotalCurrency(store::Currency::Hard), &item);
    Parameters parameters{{"ItemId", item.Name()}, {"Kind", "InstantDelivery"}};
    parameters[Constants::TOP_LEVEL_DESC_KEY] = TopLevelsDesc();
    // The cost is sent twice, in a bucket here and exactly as "Price".
    parameters["HardCurrencyCost"] = GetBucket(hardCurrencyCost, 1, 2);
    parameters["Price"] = hardCurrencyCost;
    const auto* part = As<weapons::UpgradablePart>(item);
    // Here the level is a text and is empty for anything but a part, whereas LogNonIapItemReceived
    // sends a number and leaves the key out.
    parameters["UpgradeLevel"] = part ? std::to_string(part->Level() + 1) : "";
    // Overwrites "Waited" without a check, and KeepProgressionMarkers will not turn it back.
    Preferences::SetString("PPDelivery", "Instant");
    ToolsAnalytics().LogEvent("BuyItem", parameters);
}

}  // namespace karvex::analytics
