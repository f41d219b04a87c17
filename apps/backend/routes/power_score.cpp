// The power-score handler, and the scores that it and the item routes answer.

#include "backend/routes/power_score.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

#include "backend/routes.h"
#include "base/fields.h"

namespace karvex::backend {
namespace {

// Weapons and gear share this type: a weapon fills only the first two fields, leaving the slot
// empty and isDefault false. Index fills it by position, so the order of the fields must match the
// braced lists there.
struct ItemContent {
    /// A weapon's damage and highest tier; a gear item's rating and tier.
    double strength = 0;
    int tier = 0;
    /// A gear item's body slot.
    std::string slot;
    /// A gear item that its slot is worn with before anything else.
    bool isDefault = false;
};

// Both maps are keyed by the content's "_uniqueId" and sorted by it, which also makes the order in
// which GiveStartingOutfit grants its items a fixed one.
struct ContentIndex {
    std::map<std::string, ItemContent> weapons;
    std::map<std::string, ItemContent> gears;
};

/// "1-3" is tiers one to three.
int HighestTier(const JsonValue& tier) {
    // A plain number is taken as it is. In text, what follows the last dash counts, so "1-3" gives
    // 3 and "2", which has no dash, gives 2.
    if (tier.IsNumber()) return tier.AsInt();
    const std::string text = tier.AsString();
    const std::size_t dash = text.rfind('-');
    try {
        return std::stoi(dash == std::string::npos ? text : text.substr(dash + 1));
    } catch (const std::exception&) {
        // Text that is empty, holds no leading number or overflows an int makes std::stoi throw.
        // Tier 0 then leaves a weapon's damage unmultiplied in WeaponPowerScore.
        return 0;
    }
}

// The index is built at the first call for a root folder and kept for the life of the process, so
// content files changed later are not seen. The returned reference outlives the lock because
// std::map never moves its entries, none is erased, and a finished index is not written again.
const ContentIndex& Index(World& world) {
    static std::mutex guard;
    static std::map<std::filesystem::path, ContentIndex> indexes;
    // Held through the whole build, so a second caller waits instead of reading a half-filled
    // index. The mutex is not recursive: nothing called during the build may come back into Index.
    const std::scoped_lock lock(guard);
    auto [entry, made] = indexes.try_emplace(world.RootFolder());
    if (!made) return entry->second;
    ContentIndex& index = entry->second;
    std::error_code missing;
    for (const char* folder : {"resources/weapons", "resources/gear"}) {
        // With the error code passed, a folder that cannot be opened yields an empty range instead
        // of throwing, and the other folder is still read.
        for (const auto& file : std::filesystem::directory_iterator(world.RootFolder() / "content" / folder, missing)) {
            if (file.path().extension() != ".json") continue;
            const JsonValue data = world.Content((std::filesystem::path(folder) / file.path().filename()).string());
            const std::string id = data["_uniqueId"].AsString();
            // The record's own type, not its folder, decides the map it goes into; a record of
            // another type is skipped. If two files share an id, the one read later wins.
            if (data["type"].AsString() == "WeaponData") {
                index.weapons[id] = {data["_baseParams"]["_damage"].AsDouble(), HighestTier(data["_tier"])};
            } else if (data["type"].AsString() == "GearData") {
                index.gears[id] = {data["_rating"].AsDouble(), data["_tier"].AsInt(), data["_slot"].AsString(),
                                   data["_isDefault"].AsBool()};
            }
        }
    }
    return index;
}

// The pointer leads into the lasting index and is null for an unknown id, so callers must test it
// before use.
const ItemContent* Find(const std::map<std::string, ItemContent>& items, const std::string& id) {
    const auto found = items.find(id);
    return found == items.end() ? nullptr : &found->second;
}

// Turns a missing score into a refusal, so the single-item handlers answer an unknown id alike.
JsonValue ItemScore(const std::string& id, std::optional<std::int64_t> score) {
    if (!score) throw Refusal("KVX-404", "no such item");
    return JsonValue::Object({{"itemScore", JsonValue::Object({{"id", id}, {"score", *score}})}});
}

// Holds weapon id, then part name, then the level bought; OwnedWeaponPowerScore reads it beside
// the weapon's own upgrades.
constexpr const char* UpgradesBoughtFeature = "weaponUpgradesBought";

// A weapon that the content does not know adds 0 here instead of failing the whole total.
std::int64_t TotalWeaponScore(World& world, const Player& player) {
    std::int64_t total = 0;
    for (const Weapon& weapon : player.weapons) total += OwnedWeaponPowerScore(world, player, weapon).value_or(0);
    return total;
}

std::int64_t TotalGearScore(World& world, const Player& player) {
    std::int64_t total = 0;
    for (const Gear& gear : player.gears) total += OwnedGearPowerScore(world, gear).value_or(0);
    return total;
}

JsonValue GetTotalPowerScore(const Call& call) {
    const Player& player = call.CurrentPlayer();
    return JsonValue::Object(
        {{"powerScore", JsonValue::Object({{"totalGearScore", TotalGearScore(call.world, player)},
                                           {"totalWeaponScore", TotalWeaponScore(call.world, player)}})}});
}

// An owned weapon is scored with its upgrades, any other known one at its base score.
JsonValue GetWeaponPowerScore(const Call& call) {
    const std::string id = call.body["id"].AsString();
    Player& player = call.CurrentPlayer();
    const Weapon* owned = player.FindWeapon(id);
    return ItemScore(id,
                     owned ? OwnedWeaponPowerScore(call.world, player, *owned) : WeaponPowerScore(call.world, id, {}));
}

JsonValue GetWeaponBasePowerScore(const Call& call) {
    const std::string id = call.body["id"].AsString();
    return ItemScore(id, WeaponPowerScore(call.world, id, {}));
}

JsonValue GetGearPowerScore(const Call& call) {
    const std::string id = call.body["id"].AsString();
    const Gear* owned = call.CurrentPlayer().FindGear(id);
    return ItemScore(id, owned ? OwnedGearPowerScore(call.world, *owned) : GearPowerScore(call.world, id, 0));
}

JsonValue GetGearBasePowerScore(const Call& call) {
    const std::string id = call.body["id"].AsString();
    return ItemScore(id, GearPowerScore(call.world, id, 0));
}

// Weapons unknown to the content are left out, so the list can be shorter than the player's own.
// They add 0 to the total, so the two still agree.
JsonValue GetAllWeaponsPowerScore(const Call& call) {
    JsonValue scores = JsonValue::Array();
    const Player& player = call.CurrentPlayer();
    for (const Weapon& weapon : player.weapons) {
        if (const auto score = OwnedWeaponPowerScore(call.world, player, weapon)) {
            scores.Append(JsonValue::Object({{"id", weapon.weaponId}, {"score", *score}}));
        }
    }
    return JsonValue::Object({{"scores", scores}});
}

JsonValue GetAllGearsPowerScore(const Call& call) {
    JsonValue scores = JsonValue::Array();
    for (const Gear& gear : call.CurrentPlayer().gears) {
        if (const auto score = OwnedGearPowerScore(call.world, gear)) {
            scores.Append(JsonValue::Object({{"id", gear.gearId}, {"score", *score}}));
        }
    }
    return JsonValue::Object({{"scores", scores}});
}

}  // namespace

std::optional<std::int64_t> WeaponPowerScore(World& world, const std::string& weaponId,
                                             const OrderedMap<std::string, WeaponPart>& upgrades) {
    const ItemContent* weapon = Find(Index(world).weapons, weaponId);
    if (!weapon) return std::nullopt;
    int levels = 0;
    // A negative level counts as 0 and cannot lower the score.
    for (const auto& [part, upgrade] : upgrades) levels += std::max(upgrade.level, 0);
    // Damage 100 at tier 3 with two upgrade levels gives 100 * 1.75 + 40 * 2 = 255. The fraction
    // is dropped from the damage share before the upgrade points are added.
    return static_cast<std::int64_t>(weapon->strength * (1 + 0.25 * weapon->tier)) + 40 * levels;
}

// Rating 12, tier 2 and level 5 give 10 * 12 * 1.5 + 5 * 2 = 190. The level multiplies only the
// rating's share, and a negative level counts as 0.
std::optional<std::int64_t> GearPowerScore(World& world, const std::string& gearId, int upgradeLevel) {
    const ItemContent* gear = Find(Index(world).gears, gearId);
    if (!gear) return std::nullopt;
    // Never 0, which would say that the score is still being worked out.
    const double score = 10 * gear->strength * (1 + 0.1 * std::max(upgradeLevel, 0)) + 5 * gear->tier;
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(score));
}

std::optional<std::string> GearSlot(World& world, const std::string& gearId) {
    const ItemContent* gear = Find(Index(world).gears, gearId);
    if (!gear) return std::nullopt;
    return gear->slot;
}

bool IsDefaultGear(World& world, const std::string& gearId) {
    const ItemContent* gear = Find(Index(world).gears, gearId);
    return gear && gear->isDefault;
}

// An unknown id answers false, although HighestTier and default fields also use 0 for a tier that
// is not known.
bool IsStartingGear(World& world, const std::string& gearId) {
    const ItemContent* gear = Find(Index(world).gears, gearId);
    return gear && gear->tier == 0;
}

void GiveStartingOutfit(World& world, Player& player) {
    const std::map<std::string, ItemContent>& gears = Index(world).gears;
    const auto starting = [&](const Gear& gear) {
        const ItemContent* content = Find(gears, gear.gearId);
        return content && content->tier == 0;
    };
    // Owning a single tier 0 item is enough to stop here, so a partly owned outfit is not filled
    // up.
    if (std::ranges::any_of(player.gears, starting)) return;
    for (const auto& [id, content] : gears) {
        if (content.tier == 0) player.GrantGear(id);
    }
}

std::optional<std::int64_t> OwnedWeaponPowerScore(World& world, const Player& player, const Weapon& weapon) {
    const JsonValue* bought = player.features.Find(UpgradesBoughtFeature);
    // Works on a copy, since the levels raised below are only for scoring and must not reach the
    // player's record.
    OrderedMap<std::string, WeaponPart> upgrades = weapon.upgrades;
    for (auto& [name, part] : upgrades) {
        // A delivery time of 1 or more is an upgrade on its way to the next level.
        if (part.deliveryTimeUnix >= 1) ++part.level;
    }
    // The note and a running delivery can describe the same upgrade, so the higher level is taken,
    // not the sum. A part at level 1 on its way to 2, also noted at 2, counts as 2; with no
    // delivery time yet, the note alone lifts it to 2.
    if (bought && bought->Contains(weapon.weaponId)) {
        for (const auto& [name, level] : (*bought)[weapon.weaponId].Members()) {
            // A part noted but absent from the weapon's record gets its entry here, in the copy.
            WeaponPart& part = upgrades[name];
            part.level = std::max(part.level, level.AsInt());
        }
    }
    return WeaponPowerScore(world, weapon.weaponId, upgrades);
}

std::optional<std::int64_t> OwnedGearPowerScore(World& world, const Gear& gear) {
    // The upgrade's delivery time is set from its purchase until its delivery raises the level.
    return GearPowerScore(world, gear.gearId, gear.upgradeLevel + (gear.upgradeDeliveryTimeUnix >= 1 ? 1 : 0));
}

void NoteWeaponUpgradeBought(Player& player, const std::string& weaponId, const std::string& part, int level) {
    JsonValue& bought = player.features[UpgradesBoughtFeature];
    // A player's first note finds no object under the key, so one is made before weapons are
    // looked up in it.
    if (!bought.IsObject()) bought = JsonValue::Object();
    JsonValue parts = bought[weaponId].IsObject() ? bought[weaponId] : JsonValue::Object();
    // A note never lowers an earlier one: with 3 remembered, noting 2 keeps 3.
    parts.Set(part, std::max(level, parts[part].AsInt()));
    bought.Set(weaponId, parts);
}

void ForgetWeaponUpgradeBought(Player& player, const std::string& weaponId, const std::string& part) {
    // Looks the key up without creating it, so a player with nothing remembered is left unchanged.
    JsonValue* bought = player.features.Find(UpgradesBoughtFeature);
    if (!bought || !bought->Contains(weaponId)) return;
    if (part.empty()) {
        bought->Remove(weaponId);
        return;
    }
    JsonValue parts = (*bought)[weaponId];
    parts.Remove(part);
    // Removing the last part leaves an empty entry for the weapon, which raises no level when
    // scores are worked out.
    bought->Set(weaponId, parts);
}

// An unknown weapon is answered with score 0 instead of a refusal, so one such item does not spoil
// an answer that lists several.
JsonValue WeaponInfoWithScore(World& world, const Player& player, const Weapon& weapon) {
    return ToJson(weapon).Set("powerScore", OwnedWeaponPowerScore(world, player, weapon).value_or(0));
}

// A known gear item scores at least 1, so 0 here means that the content does not know the id.
JsonValue GearInfoWithScore(World& world, const Gear& gear) {
    return ToJson(gear).Set("powerScore", OwnedGearPowerScore(world, gear).value_or(0));
}

KARVEX_ROUTE("metagame.powerScoreHandler.getTotalPowerScore", GetTotalPowerScore);
KARVEX_ROUTE("metagame.powerScoreHandler.getWeaponPowerScore", GetWeaponPowerScore);
KARVEX_ROUTE("metagame.powerScoreHandler.getWeaponBasePowerScore", GetWeaponBasePowerScore);
KARVEX_ROUTE("metagame.powerScoreHandler.getAllWeaponsPowerScore", GetAllWeaponsPowerScore);
KARVEX_ROUTE("metagame.powerScoreHandler.getGearPowerScore", GetGearPowerScore);
KARVEX_ROUTE("metagame.powerScoreHandler.getGearBasePowerScore", GetGearBasePowerScore);
KARVEX_ROUTE("metagame.powerScoreHandler.getAllGearsPowerScore", GetAllGearsPowerScore);

}  // namespace karvex::backend
