// Weapons that are sold or given with all of the campaign's upgrades.

#include <algorithm>

#include "backend/routes.h"
#include "backend/routes/wallet.h"
#include "base/fields.h"
#include "base/numbers.h"

namespace karvex::backend {
namespace {

JsonValue Terms(const Call& call) {
    return call.world.Content("backend/upgraded_weapons.json");
}

JsonValue Cost(const Call& call, double discount) {
    const int gems = Terms(call)["gems"][call.body["itemPurchase"]["itemId"].AsString()].AsInt();
    if (gems <= 0) throw Refusal("KVX-404", "weapon not sold upgraded");
    return JsonValue::Object({{"gems", RoundToInt(gems * (1 - discount))}});
}

void RaiseParts(const Call& call, Weapon& weapon, int level) {
    for (const std::string& name : FromJson<std::vector<std::string>>(Terms(call)["parts"])) {
        WeaponPart& part = weapon.upgrades[name];
        part.level = std::max(part.level, level);
    }
}

JsonValue RetrieveCost(const Call& call) {
    const double discount = Terms(call)["discount"].AsDouble();
    return JsonValue::Object(
        {{"originalCost", Cost(call, 0)}, {"discountedCost", Cost(call, discount)}, {"discount", discount}});
}

JsonValue Purchase(const Call& call) {
    const JsonValue cost = Cost(call, Terms(call)["discount"].AsDouble());
    Player& player = call.CurrentPlayer();
    Charge(player, Currency::Gem, cost);
    RaiseParts(call, player.GrantWeapon(call.body["itemPurchase"]["itemId"].AsString()), Terms(call)["level"].AsInt());
    return JsonValue::Object({{"cost", cost}});
}

JsonValue FullyUpgrade(const Call& call) {
    Weapon& weapon = call.CurrentPlayer().GrantWeapon(call.body["weaponId"].AsString());
    RaiseParts(call, weapon, call.body["level"].AsInt());
    return JsonValue::Object({{"weaponInfo", ToJson(weapon)}});
}

}  // namespace

KARVEX_ROUTE("metagame.itemHandler.retrieveFullUpgradedWeaponCost", RetrieveCost);
KARVEX_ROUTE("metagame.itemHandler.purchaseFullUpgradedWeapon", Purchase);
KARVEX_ROUTE("metagame.itemHandler.fullyUpgradeWeapon", FullyUpgrade);

}  // namespace karvex::backend
