// Weapons that are sold or given with all of the campaign's upgrades. The weapons that the game server's section
// "fullyUpgradedWeapons" lists come with them: once the game has one, it asks for its upgrades, which cost nothing and
// never give the weapon itself; any other weapon, or a level above the campaign's, is refused.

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

bool IsListed(const Call& call, const std::string& weaponId) {
    const std::vector<JsonValue> listed = call.world.backendConfig["fullyUpgradedWeapons"]["weapons"].Items();
    return std::ranges::any_of(listed, [&](const JsonValue& id) { return id.AsString() == weaponId; });
}

JsonValue FullyUpgrade(const Call& call) {
    const std::string weaponId = call.body["weaponId"].AsString();
    if (!IsListed(call, weaponId)) throw Refusal("KVX-403", "the weapon does not come fully upgraded");
    const int level = call.body["level"].AsInt();
    if (level < 1 || level > Terms(call)["level"].AsInt()) throw Refusal("KVX-400", "no such upgrade level");
    Player& player = call.CurrentPlayer();
    if (Weapon* weapon = player.FindWeapon(weaponId)) {
        RaiseParts(call, *weapon, level);
        return JsonValue::Object({{"weaponInfo", ToJson(*weapon)}});
    }
    // The game asks as soon as it has the weapon, which may be before its purchase or prize reaches the server: the
    // upgrades wait for the weapon, and come with it if it is ever the player's.
    JsonValue& awaited = player.features["fullyUpgradedWeapons"];
    if (!awaited.IsObject()) awaited = JsonValue::Object();
    awaited.Set(weaponId, JsonValue::Object({{"level", level}, {"parts", Terms(call)["parts"]}}));
    Weapon coming{weaponId};
    RaiseParts(call, coming, level);
    return JsonValue::Object({{"weaponInfo", ToJson(coming)}});
}

}  // namespace

KARVEX_ROUTE("metagame.itemHandler.retrieveFullUpgradedWeaponCost", RetrieveCost);
KARVEX_ROUTE("metagame.itemHandler.purchaseFullUpgradedWeapon", Purchase);
KARVEX_ROUTE("metagame.itemHandler.fullyUpgradeWeapon", FullyUpgrade);

}  // namespace karvex::backend
