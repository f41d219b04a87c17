// Weapon materials: each dezive's materials by part, kept for the player, what they do to the weapon's numbers, and
// the assembly of a weapon from them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "backend/routes.h"
#include "backend/routes/wallet.h"
#include "base/fields.h"

namespace karvex::backend {
namespace {

// Answers routes that list a player's weapon materials, work out a weapon's numbers from them,
// price its assembly and assemble it. The shared state is features["materials"], an object of
// weapon id, then part, then rarity number; Collection makes it on first use, and the other
// functions read it through Collection. Ids from a request are looked up with WeaponContent before
// they reach the collection, so one without content is refused or left out. The order of this
// array matters: a part's index picks its bits of the seed in Collection.
const char* const Parts[] = {"Muzzle", "Ammo", "BodyGrip", "Scope", "Magazine"};
// Indexed by the rarity number kept for the player, so 0 is "Common" and 4 is "Legendary".
const char* const Rarities[] = {"Common", "Uncommon", "Rare", "Epic", "Legendary"};

/// The same number for the same id, on every machine.
std::uint64_t StableHash(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ULL;
    // Reading the bytes as unsigned char keeps those above 127 from being sign-extended on some
    // platforms, and unsigned overflow wraps by definition, so the result does not vary. Another
    // constant here would change the parts of each collection not made yet.
    for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ULL;
    return hash;
}

JsonValue Terms(World& world) {
    // A "materials" object in the configuration replaces the content file whole; the two are not
    // merged, so a key left out of it is not looked up in the file.
    JsonValue terms = world.backendConfig["materials"];
    return terms.IsObject() ? terms : world.Content("backend/materials.json");
}

/// The weapon's data, when the content has such a weapon.
JsonValue WeaponContent(World& world, const std::string& weaponId) {
    // The id becomes part of a file path, so separators and dots are turned away before it is
    // used.
    if (weaponId.empty() || weaponId.find_first_of("/\\.") != std::string::npos) return {};
    const JsonValue data = world.Content("resources/weapons/" + weaponId + ".json");
    // The file must name the same id itself. A spelling that differs only in case, which some file
    // systems would open, does not pass.
    return data["_uniqueId"].AsString() == weaponId ? data : JsonValue();
}

std::vector<std::string> Dezives(World& world) {
    std::vector<std::string> ids;
    std::error_code missing;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception, and so no ids.
    for (const auto& file :
         std::filesystem::directory_iterator(world.RootFolder() / "content" / "resources" / "weapons", missing)) {
        if (file.path().extension() != ".json") continue;
        const JsonValue data = world.Content("resources/weapons/" + file.path().filename().string());
        if (data["type"].AsString() == "WeaponData" && data["_category"].AsString() == "DeziveRifle")
            ids.push_back(data["_uniqueId"].AsString());
    }
    // Directory order is unspecified, and Collection gives the first ids every part, so the order
    // has to be fixed here.
    std::ranges::sort(ids);
    return ids;
}

// Takes a number as it stands, or the number after the last dash of a text: "1-3" gives 3 and "2"
// gives 2. Text without a number there gives 1. CostOf does the limiting to known tiers.
int HighestTier(const JsonValue& tier) {
    if (tier.IsNumber()) return tier.AsInt();
    const std::string text = tier.AsString();
    try {
        return std::stoi(text.substr(text.rfind('-') == std::string::npos ? 0 : text.rfind('-') + 1));
    } catch (const std::exception&) {
        return 1;
    }
}

/// The player's materials by weapon, made the first time that they are asked for: the first dezives have every part,
/// the others some, each of a rarity that the weapon's id decides.
JsonValue& Collection(const Call& call) {
    JsonValue& kept = call.CurrentPlayer().features["materials"];
    // Once made, the collection is not rebuilt: a weapon added to the content later gets no entry
    // in it, and changing completeWeapons does not touch it.
    if (kept.IsObject()) return kept;
    kept = JsonValue::Object();
    const int complete = Terms(call.world)["completeWeapons"].AsInt(2);
    int index = 0;
    for (const std::string& id : Dezives(call.world)) {
        const std::uint64_t seed = StableHash(id);
        JsonValue parts = JsonValue::Object();
        for (int part = 0; part < 5; ++part) {
            // Past the complete weapons, a part is there when its own bit among the seed's lowest
            // five is 0. With seed 1000, only bit 3 of those is set, so only the Scope is missing.
            const bool has = index < complete || ((seed >> part) & 1) == 0;
            // The rarity comes from the bits above those five, shifted three further for each
            // part. With seed 1000, Muzzle has 1000 >> 5 = 31, and 31 % 5 = 1, Uncommon; Ammo has
            // 1000 >> 8 = 3, Epic.
            if (has) parts.Set(Parts[part], static_cast<int>((seed >> (3 * part + 5)) % 5));
        }
        kept.Set(id, parts);
        ++index;
    }
    return kept;
}

JsonValue MaterialsOf(const Call& call, const std::string& weaponId) {
    JsonValue byPart = JsonValue::Object();
    for (const auto& [part, rarity] : Collection(call)[weaponId].Members()) {
        // A kept number outside 0 to 4 would index past the end of Rarities.
        const int level = std::clamp(rarity.AsInt(), 0, 4);
        byPart.Set(part, JsonValue::Array({JsonValue::Object(
                             {{"weaponId", weaponId}, {"rarity", Rarities[level]}, {"part", part}})}));
    }
    return JsonValue::Object({{"weaponId", weaponId}, {"partsMaterials", byPart}});
}

std::string WeaponIdOf(const Call& call) {
    const std::string id = call.body["weaponId"].AsString();
    if (!WeaponContent(call.world, id).IsObject()) throw Refusal("KVX-404", "no such weapon");
    return id;
}

JsonValue CostOf(World& world, const std::string& weaponId) {
    // The price goes by the highest tier of a range, held to the keys "1" to "3": a "_tier" of
    // "2-4" gives 4 and is priced as "3".
    const int tier = HighestTier(WeaponContent(world, weaponId)["_tier"]);
    JsonValue cost = Terms(world)["assemblyCost"][std::to_string(std::clamp(tier, 1, 3))];
    return JsonValue::Object(
        {{"gold", cost["gold"].AsInt64()}, {"gems", cost["gems"].AsInt()}, {"tokens", cost["tokens"].AsInt()}});
}

JsonValue FetchWeaponMaterials(const Call& call) {
    return JsonValue::Object({{"materials", MaterialsOf(call, WeaponIdOf(call))}});
}

JsonValue FetchWeaponsMaterials(const Call& call) {
    JsonValue list = JsonValue::Array();
    for (const JsonValue& id : call.body["weaponIds"].Items()) {
        // Unlike the route for a single weapon, an unknown id is skipped rather than refused, so
        // the answer can be shorter than the request.
        if (WeaponContent(call.world, id.AsString()).IsObject()) list.Append(MaterialsOf(call, id.AsString()));
    }
    return JsonValue::Object({{"materials", list}});
}

/// The zoom that the weapon's upgraded parts add, as the weapon's content gives it for each level.
double UpgradedZoom(const JsonValue& weapon, const Weapon* owned) {
    if (!owned) return 0;
    double zoom = 0;
    for (const JsonValue& part : weapon["_partsUpgrades"].Items()) {
        // The player's upgrades may be keyed by the part's name or by its unique id; either one
        // matches.
        const auto upgrade = std::ranges::find_if(owned->upgrades, [&part](const auto& entry) {
            return entry.first == part["_name"].AsString() || entry.first == part["_uniqueId"].AsString();
        });
        if (upgrade == owned->upgrades.end()) continue;
        const std::vector<JsonValue> levels = part["_upgrades"].Items();
        // Levels add up: level 2 adds the bias of the first two entries. The clamp keeps a level
        // beyond the content's list from reading past its end.
        const int count = std::clamp(upgrade->second.level, 0, static_cast<int>(levels.size()));
        for (int level = 0; level < count; ++level) zoom += levels[level]["_maxZoom"]["_bias"].AsDouble();
    }
    return zoom;
}

/// The weapon's numbers with the player's part levels and the rarities of its materials. The scope's material alone
/// lengthens the zoom, which goes out in whole steps.
JsonValue FetchWeaponParameters(const Call& call) {
    const std::string id = WeaponIdOf(call);
    const JsonValue weapon = WeaponContent(call.world, id);
    const JsonValue base = weapon["_baseParams"];
    const JsonValue bonus = Terms(call.world)["bonusPerRarity"];
    int steps = 0;
    int scopeSteps = 0;
    for (const auto& [part, rarity] : Collection(call)[id].Members()) {
        // Each part present counts 1 for Common up to 5 for Legendary, so five Legendary parts
        // make 25 steps.
        steps += 1 + std::clamp(rarity.AsInt(), 0, 4);
        if (part == "Scope") scopeSteps = 1 + std::clamp(rarity.AsInt(), 0, 4);
    }
    int levels = 0;
    const Weapon* owned = call.CurrentPlayer().FindWeapon(id);
    if (owned) {
        for (const auto& [part, upgrade] : owned->upgrades) levels += upgrade.level;
    }
    const double zoom =
        base["_maxZoom"].AsDouble() + UpgradedZoom(weapon, owned) + bonus["maxZoom"].AsDouble() * scopeSteps;
    // Levels add a flat amount before the materials multiply it: base 100, 3 levels, a bonus of
    // 0.01 and 10 steps give (100 + 36) * 1.1 = 149.6.
    const double damage = (base["_damage"].AsDouble() + 12.0 * levels) * (1 + bonus["damage"].AsDouble() * steps);
    // The clip's bonus is cut to a whole number before it is added, so 1.5 adds 1, while the zoom
    // is rounded to the nearest.
    const JsonValue parameters = JsonValue::Object({
        {"damage", damage},
        {"damageMultiplier", 1.0},
        {"clipSize", base["_clipSize"].AsInt() + static_cast<int>(bonus["clipSize"].AsDouble() * steps)},
        {"reloadTime", base["_reloadTime"].AsDouble() * (1 - bonus["reloadTime"].AsDouble() * steps)},
        {"fireRate", base["_fireRate"].AsDouble() * (1 + bonus["fireRate"].AsDouble() * steps)},
        {"maxZoom", static_cast<int>(std::lround(zoom))},
    });
    return JsonValue::Object({{"modifiedWeaponParameters", parameters}, {"modifiersByLayer", JsonValue::Object()}});
}

JsonValue FetchAssembleCost(const Call& call) {
    return JsonValue::Object({{"weaponCost", CostOf(call.world, WeaponIdOf(call))}});
}

/// Only a weapon with a material for every part can be assembled; it costs what the server asks, in the currency
/// that has a price, and is given once.
JsonValue Assemble(const Call& call) {
    const std::string id = WeaponIdOf(call);
    Player& player = call.CurrentPlayer();
    // Returning before any charge lets a repeated request succeed without paying again.
    if (player.FindWeapon(id)) return {};
    if (Collection(call)[id].Members().size() < 5) throw Refusal("KVX-409", "materials missing");
    const JsonValue cost = CostOf(call.world, id);
    // Only the first priced currency is taken, gems before tokens before gold: a cost of 50 gems
    // and 1000 gold takes just the gems.
    if (cost["gems"].AsInt() > 0) {
        Charge(player, Currency::Gem, cost);
    } else if (cost["tokens"].AsInt() > 0) {
        Charge(player, Currency::Token, cost);
    } else if (const std::int64_t gold = cost["gold"].AsInt64(); gold > 0) {
        if (player.info.gold < gold) throw Refusal("KVX-403", "not enough currency");
        player.info.gold -= gold;
    } else {
        throw Refusal("KVX-402", "not for sale");
    }
    // The grant comes after the payment, so a refusal thrown above leaves the player without the
    // weapon.
    player.GrantWeapon(id);
    return {};
}

}  // namespace

KARVEX_ROUTE("metagame.materialsHandler.assemble", Assemble);
KARVEX_ROUTE("metagame.materialsHandler.fetchWeaponMaterials", FetchWeaponMaterials);
KARVEX_ROUTE("metagame.materialsHandler.fetchWeaponsMaterials", FetchWeaponsMaterials);
KARVEX_ROUTE("metagame.materialsHandler.fetchWeaponParameters", FetchWeaponParameters);
KARVEX_ROUTE("metagame.materialsHandler.fetchAssembleCost", FetchAssembleCost);

}  // namespace karvex::backend
