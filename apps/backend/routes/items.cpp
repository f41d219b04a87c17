// Weapons, gear and consumables. The stand-in takes the game's word for prices, and checks that they can be paid.

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "backend/routes.h"
#include "backend/routes/performance_rewards.h"
#include "backend/routes/power_score.h"
#include "backend/routes/wallet.h"
#include "base/fields.h"

namespace karvex::backend {
namespace {

/// Runs a purchase once for its charge: the game may send it again when it did not hear the answer.
JsonValue Once(const Call& call, const char* purchaseKey, const std::function<JsonValue()>& work) {
    return ChargeOnce(call, call.body[purchaseKey]["chargeId"].AsString(), work);
}

/// Charges for the request's purchase, and answers the id of what was bought.
std::string Pay(const Call& call) {
    const JsonValue purchase = call.body["itemPurchase"];
    Player& player = call.CurrentPlayer();
    Charge(player, static_cast<Currency>(purchase["currencyType"].AsInt()), purchase["cost"]);
    TakeGoldOfPurchase(player, purchase);
    return purchase["itemId"].AsString();
}

/// A claim does not say what hurrying the delivery cost, only how many gems the game has left.
void PayForHurry(Player& player, const JsonValue& purchase) {
    if (static_cast<Currency>(purchase["currencyType"].AsInt()) != Currency::Gem) return;
    player.info.gems = std::min(player.info.gems, std::max(0, purchase["playerGems"].AsInt()));
}

/// Takes what the game has paid for reports that never arrived, as far as the balances reach.
JsonValue SettleCharges(const Call& call) {
    Player& player = call.CurrentPlayer();
    for (const auto& [chargeId, cost] : call.body["charges"].Members()) {
        if (!NoteCharge(player, chargeId)) continue;
        player.info.gems -= std::clamp(cost["gems"].AsInt(), 0, player.info.gems);
        player.info.tokens -= std::clamp(cost["tokens"].AsInt(), 0, player.info.tokens);
    }
    return {};
}

Weapon& OwnedWeapon(const Call& call) {
    Weapon* weapon = call.CurrentPlayer().FindWeapon(call.body["weaponId"].AsString());
    if (!weapon) throw Refusal("KVX-404", "weapon not owned");
    return *weapon;
}

Gear& OwnedGear(const Call& call) {
    Gear* gear = call.CurrentPlayer().FindGear(call.body["itemPurchase"]["itemId"].AsString());
    if (!gear) throw Refusal("KVX-404", "gear not owned");
    return *gear;
}

/// What the stand-in notes of the weapon parts bought since the game last reported its weapons, by weapon and part:
/// the level bought last ("level") and, while that level is on its way, when it arrives ("readyUnix", Unix seconds).
/// It is for a video to shorten a delivery before that report. The weapons' records, which the game rebuilds its own
/// from, learn of a delivery only from the report, so a level counted wrong here never reaches the game.
constexpr const char* PartsBoughtFeature = "weaponPartsBought";

JsonValue PartBought(const Player& player, const std::string& weaponId, const std::string& part) {
    const JsonValue* bought = player.features.Find(PartsBoughtFeature);
    return bought ? (*bought)[weaponId][part] : JsonValue();
}

void NotePartBought(Player& player, const std::string& weaponId, const std::string& part, const JsonValue& note) {
    JsonValue& bought = player.features[PartsBoughtFeature];
    if (!bought.IsObject()) bought = JsonValue::Object();
    JsonValue parts = bought[weaponId].IsObject() ? bought[weaponId] : JsonValue::Object();
    parts.Set(part, note);
    bought.Set(weaponId, parts);
}

void ForgetPartsBought(Player& player, const std::string& weaponId) {
    if (JsonValue* bought = player.features.Find(PartsBoughtFeature)) bought->Remove(weaponId);
}

JsonValue SyncItems(const Call& call) {
    Player& player = call.CurrentPlayer();
    for (const Weapon& weapon : FromJson<std::vector<Weapon>>(call.body["weapons"])) {
        player.GrantWeapon(weapon.weaponId) = weapon;
        ForgetWeaponUpgradeBought(player, weapon.weaponId);
        ForgetPartsBought(player, weapon.weaponId);
    }
    return JsonValue::Object({{"weapons", ToJson(player.weapons)}});
}

/// The weapon may be one that the sync is about to report.
JsonValue EquipItems(const Call& call) {
    Player& player = call.CurrentPlayer();
    player.equippedWeaponId = call.body["equippedWeaponId"].AsString();
    const auto gearIds = FromJson<std::vector<std::string>>(call.body["equippedGearIds"]);
    for (Gear& gear : player.gears) {
        gear.isEquipped = !IsDefaultGear(call.world, gear.gearId) && std::ranges::count(gearIds, gear.gearId) > 0;
    }
    return {};
}

/// A weapon that only a Premium subscriber may buy, as the game's content marks it.
bool IsSubscriberOnly(World& world, const std::string& weaponId) {
    if (weaponId.empty() || weaponId.find_first_of("/\\.") != std::string::npos) return false;
    return world.Content("resources/weapons/" + weaponId + ".json")["_isSubscriptionOnly"].AsBool();
}

JsonValue PurchaseWeapon(const Call& call) {
    return Once(call, "itemPurchase", [&]() -> JsonValue {
        const JsonValue& wanted = call.body["itemPurchase"];
        const Player& buyer = call.CurrentPlayer();
        const bool premium = std::max(buyer.info.premiumExpiry, buyer.info.premiumPlusExpiry) > call.world.UnixNow();
        if (!premium && IsSubscriberOnly(call.world, wanted["itemId"].AsString())) {
            throw Refusal("KVX-403", "only a Premium subscriber may buy this weapon");
        }
        const std::string weaponId = Pay(call);
        Player& player = call.CurrentPlayer();
        player.GrantWeapon(weaponId);
        const JsonValue purchase = call.body["itemPurchase"];
        if (static_cast<Currency>(purchase["currencyType"].AsInt()) == Currency::Gem) {
            OnWeaponBoughtForPerformanceReward(call, player, weaponId, purchase["cost"]["gems"].AsInt());
        }
        return {};
    });
}

JsonValue EquipWeapon(const Call& call) {
    call.CurrentPlayer().equippedWeaponId = call.body["weaponId"].AsString();
    return {};
}

/// The delivery time arrives with the next sync. The part counts at its new level in the scores from now on.
/// As the game works it out: the delivery time of the part's level after `level`, from the weapon's content; 0 for
/// a level that arrives at once, or one that the content does not know.
std::int64_t WeaponUpgradeDeliverySeconds(World& world, const std::string& weaponId, const std::string& partName,
                                          int level) {
    const JsonValue data = world.Content("resources/weapons/" + weaponId + ".json");
    for (const JsonValue& part : data["_partsUpgrades"].Items()) {
        if (part["_name"].AsString() != partName) continue;
        const std::vector<JsonValue> upgrades = part["_upgrades"].Items();
        if (level < 0 || level >= static_cast<int>(upgrades.size())) return 0;
        const JsonValue time = upgrades[level]["_storeInfo"]["_deliveryTime"];
        return std::llround(time["_minutes"].AsDouble() * 60 + time["_seconds"].AsDouble());
    }
    return 0;
}

JsonValue UpgradeWeapon(const Call& call) {
    return Once(call, "itemPurchase", [&]() -> JsonValue {
        const Weapon& weapon = OwnedWeapon(call);
        const std::string part = call.body["itemPurchase"]["itemId"].AsString();
        Pay(call);
        Player& player = call.CurrentPlayer();
        const WeaponPart* upgrade = weapon.upgrades.Find(part);
        NoteWeaponUpgradeBought(player, weapon.weaponId, part, (upgrade ? upgrade->level : 0) + 1);
        // The weapon's record moves only with the game's report and with claims, so the levels bought since count.
        const int level =
            std::max(upgrade ? upgrade->level : 0, PartBought(player, weapon.weaponId, part)["level"].AsInt());
        JsonValue note = JsonValue::Object({{"level", level + 1}});
        if (const std::int64_t seconds = WeaponUpgradeDeliverySeconds(call.world, weapon.weaponId, part, level)) {
            note.Set("readyUnix", call.world.UnixNow() + seconds);
        }
        NotePartBought(player, weapon.weaponId, part, note);
        return JsonValue::Object({{"weapon", WeaponInfoWithScore(call.world, player, weapon)}});
    });
}

JsonValue ClaimWeaponUpgrade(const Call& call) {
    return Once(call, "ItemPurchase", [&]() -> JsonValue {
        Weapon& weapon = OwnedWeapon(call);
        const JsonValue purchase = call.body["ItemPurchase"];
        PayForHurry(call.CurrentPlayer(), purchase);
        WeaponPart& part = weapon.upgrades[purchase["itemId"].AsString()];
        part = {.level = part.level + 1};
        ForgetWeaponUpgradeBought(call.CurrentPlayer(), weapon.weaponId, purchase["itemId"].AsString());
        // The level stays noted: the weapon's record counts only this one level up.
        if (JsonValue bought = PartBought(call.CurrentPlayer(), weapon.weaponId, purchase["itemId"].AsString());
            bought.IsObject()) {
            bought.Remove("readyUnix");
            NotePartBought(call.CurrentPlayer(), weapon.weaponId, purchase["itemId"].AsString(), bought);
        }
        return JsonValue::Object({{"weapon", WeaponInfoWithScore(call.world, call.CurrentPlayer(), weapon)}});
    });
}

JsonValue PurchaseGear(const Call& call) {
    return Once(call, "itemPurchase", [&]() -> JsonValue {
        return JsonValue::Object({{"gear", GearInfoWithScore(call.world, call.CurrentPlayer().GrantGear(Pay(call)))}});
    });
}

/// One item is worn in each slot, so whatever else of the slot was worn comes off. A default item is worn without
/// being marked so (`IsDefaultGear`): putting it on only takes the slot's other item off.
JsonValue EquipGear(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::string gearId = call.body["gearId"].AsString();
    if (const auto slot = GearSlot(call.world, gearId)) {
        for (Gear& worn : player.gears) {
            if (worn.isEquipped && worn.gearId != gearId && GearSlot(call.world, worn.gearId) == slot) {
                worn.isEquipped = false;
            }
        }
    }
    if (Gear* gear = player.FindGear(gearId); gear && !IsDefaultGear(call.world, gearId)) gear->isEquipped = true;
    return {};
}

/// As the game works it out: the tier's delivery factor times the next level's time, from the gear's content.
std::int64_t GearUpgradeDeliverySeconds(World& world, const Gear& gear) {
    std::error_code missing;
    for (const auto& file :
         std::filesystem::directory_iterator(world.RootFolder() / "content" / "resources" / "gear", missing)) {
        if (file.path().extension() != ".json") continue;
        const JsonValue data = world.Content("resources/gear/" + file.path().filename().string());
        if (data["_uniqueId"].AsString() != gear.gearId) continue;
        const JsonValue tables = world.Content("resources/gear/GearGlobalConfigData.json");
        const double factor =
            tables["_globalDeliveryMult"].Items().size() > static_cast<std::size_t>(data["_tier"].AsInt())
                ? tables["_globalDeliveryMult"].Items()[data["_tier"].AsInt()].AsDouble()
                : 0;
        const std::vector<JsonValue> levels = tables["_deliveryTimeMultByUpgradeLevel"].Items();
        const int next = gear.upgradeLevel + 1;
        const double seconds = next >= 1 && next <= static_cast<int>(levels.size()) ? levels[next - 1].AsDouble() : 1;
        return std::llround(factor * seconds);
    }
    return 0;
}

JsonValue UpgradeGear(const Call& call) {
    return Once(call, "itemPurchase", [&]() -> JsonValue {
        Gear& gear = OwnedGear(call);
        Pay(call);
        // At least 1 however short the delivery: set, it says that the upgrade is on its way.
        gear.upgradeDeliveryTimeUnix =
            std::max<std::int64_t>(1, call.world.UnixNow() + GearUpgradeDeliverySeconds(call.world, gear));
        return JsonValue::Object({{"gear", GearInfoWithScore(call.world, gear)}});
    });
}

JsonValue ClaimGearUpgrade(const Call& call) {
    return Once(call, "itemPurchase", [&]() -> JsonValue {
        Gear& gear = OwnedGear(call);
        PayForHurry(call.CurrentPlayer(), call.body["itemPurchase"]);
        ++gear.upgradeLevel;
        gear.upgradeDeliveryTimeUnix = -1;
        return JsonValue::Object({{"gear", GearInfoWithScore(call.world, gear)}});
    });
}

/// The time left once the video has been watched: the speed-up's section cuts it by the share of the reduction
/// interval that holds it. A section without such an interval leaves the player nothing more to wait.
std::int64_t SpedUpSeconds(World& world, bool isWeapon, std::int64_t remaining) {
    const JsonValue rules = world.backendConfig["speedUpUpgradeDelivery"][isWeapon ? "weapon" : "gear"]["rules"];
    for (const JsonValue& rule : rules.Items()) {
        const auto seconds = static_cast<double>(remaining);
        if (seconds < rule["leftValue"].AsDouble() || seconds >= rule["rightValue"].AsDouble()) continue;
        return std::llround(seconds * (1 - std::clamp(rule["reduction"].AsDouble(), 0.0, 1.0)));
    }
    return 0;
}

/// A weapon part names its weapon and part, a gear upgrade its gear and no part. Only an upgrade on its way can
/// arrive sooner; it stays on its way, for the game to claim, even when nothing is left to wait.
JsonValue SpeedUpUpgradeDelivery(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::string itemId = call.body["upgradableItemID"].AsString();
    const std::string partId = call.body["weaponPartID"].AsString();
    std::int64_t* delivery = nullptr;
    std::int64_t noted = 0;
    if (!partId.empty()) {
        Weapon* weapon = player.FindWeapon(itemId);
        WeaponPart* part = weapon ? weapon->upgrades.Find(partId) : nullptr;
        if (part && part->deliveryTimeUnix >= 1) {
            delivery = &part->deliveryTimeUnix;
        } else if (weapon && PartBought(player, itemId, partId).Contains("readyUnix")) {
            // Bought since the game's last report, which has not told of it yet.
            noted = PartBought(player, itemId, partId)["readyUnix"].AsInt64();
            delivery = &noted;
        }
    } else if (Gear* gear = player.FindGear(itemId)) {
        delivery = &gear->upgradeDeliveryTimeUnix;
    }
    if (!delivery || *delivery < 1) throw Refusal("KVX-404", "no upgrade of this item is on its way");
    const std::int64_t now = call.world.UnixNow();
    const std::int64_t left = SpedUpSeconds(call.world, !partId.empty(), std::max<std::int64_t>(0, *delivery - now));
    *delivery = std::max<std::int64_t>(1, now + left);
    if (delivery == &noted) {
        NotePartBought(player, itemId, partId, PartBought(player, itemId, partId).Set("readyUnix", noted));
    }
    return JsonValue::Object({{"newRemainingTime", static_cast<double>(left)}});
}

JsonValue PurchaseConsumable(const Call& call) {
    return Once(call, "itemPurchase", [&]() -> JsonValue {
        ++call.CurrentPlayer().consumables[Pay(call)];
        return {};
    });
}

KARVEX_ROUTE("metagame.itemHandler.settleCharges", SettleCharges);
KARVEX_ROUTE("metagame.itemHandler.syncItems", SyncItems);
KARVEX_ROUTE("metagame.itemHandler.equipItems", EquipItems);
KARVEX_ROUTE("metagame.itemHandler.purchaseWeapon", PurchaseWeapon);
KARVEX_ROUTE("metagame.itemHandler.equipWeapon", EquipWeapon);
KARVEX_ROUTE("metagame.itemHandler.upgradeWeapon", UpgradeWeapon);
KARVEX_ROUTE("metagame.itemHandler.claimWeaponUpgrade", ClaimWeaponUpgrade);
KARVEX_ROUTE("metagame.itemHandler.purchaseGear", PurchaseGear);
KARVEX_ROUTE("metagame.itemHandler.equipGear", EquipGear);
KARVEX_ROUTE("metagame.itemHandler.upgradeGear", UpgradeGear);
KARVEX_ROUTE("metagame.itemHandler.claimGearUpgrade", ClaimGearUpgrade);
KARVEX_ROUTE("metagame.itemHandler.purchaseConsumable", PurchaseConsumable);
KARVEX_ROUTE("metagame.itemHandler.speedUpUpgradeDelivery", SpeedUpUpgradeDelivery);

}  // namespace
}  // namespace karvex::backend
