// Weapon mods: what the player owns and has equipped, and the boxes that the server opens for them.

#include "backend/routes/mods.h"

#include <algorithm>
#include <cstdint>

#include "backend/routes.h"
#include "backend/routes/wallet.h"
#include "base/fields.h"

namespace karvex::backend {
namespace {

// Equips and unequips mods, opens mod boxes and grants mods, working on a copy of the player's
// records: Records copies player.mods out, the handlers change the copy, and Store writes it back
// whole, so a refusal before Store leaves player.mods as it was. Boxes and direct grants merge
// through Add, and slots are freed through TakeOut. Whether a mod is timed is asked of the
// catalogue, not kept in the record. An upgradable mod that reaches this level keeps no
// experience.
constexpr int MaxLevel = 20;

JsonValue Catalogue(World& world) {
    return world.Content("backend/mods.json");
}

bool IsTemporary(World& world, const std::string& modId) {
    return Catalogue(world)["mods"][modId]["temporary"].AsBool();
}

/// A timed mod lasts 30 minutes and 30 more a level, as the game counts it.
std::int64_t DurationSeconds(int level) {
    // Level 3 gives (30 + 90) * 60 = 7200 seconds.
    return (30 + 30 * static_cast<std::int64_t>(level)) * 60;
}

/// The records of the player's mods, one an upgradable mod, one a level of a timed mod.
std::vector<JsonValue> Records(const Player& player) {
    return player.mods.IsArray() ? player.mods.Items() : std::vector<JsonValue>();
}

void Store(Player& player, const std::vector<JsonValue>& records) {
    JsonValue mods = JsonValue::Array();
    for (const JsonValue& record : records) {
        // This is where a timed mod whose last copy was used up disappears; TakeOut only lowers
        // the count.
        if (record["quantity"].AsInt() > 0) mods.Append(record);
    }
    player.mods = mods;
}

JsonValue NewRecord(const std::string& modId, int level) {
    // A slot of -1 means not equipped, and an expiry of 0 means that the time has not started.
    return JsonValue::Object(
        {{"modId", modId}, {"level", level}, {"xp", 0}, {"equippedSlot", -1}, {"expireDateUnix", 0}, {"quantity", 1}});
}

int XpOfLevel(int level) {
    // What a copy of a level is worth, and also what that level needs to rise: 1 at level 1, 16 at
    // level 5. The clamp keeps the shift within an int.
    return 1 << std::clamp(level - 1, 0, 30);
}

/// The game's merge: a timed mod counts copies of a level; an upgradable one takes a duplicate as experience.
void Add(World& world, std::vector<JsonValue>& records, const std::string& modId, int level) {
    const bool temporary = IsTemporary(world, modId);
    for (JsonValue& record : records) {
        if (record["modId"].AsString() != modId) continue;
        if (temporary) {
            // Each level of a timed mod has its own record, so the search goes on; if none
            // matches, a new record is added at the end.
            if (record["level"].AsInt() != level) continue;
            record.Set("quantity", record["quantity"].AsInt() + 1);
            return;
        }
        int ownLevel = record["level"].AsInt();
        int xp = record["xp"].AsInt();
        // A better copy takes over the level, and the old one becomes experience: level 2 with 1
        // xp meeting level 4 becomes level 4 with 1 + 2 = 3 xp.
        if (ownLevel < level) {
            xp += XpOfLevel(ownLevel);
            ownLevel = level;
        } else {
            xp += XpOfLevel(level);
        }
        // One step is enough: kept experience is below the level's need, and a copy adds at most
        // that need. Level 3 with 0 xp meeting another level 3 gains 4, which is the need, and
        // becomes level 4 with 0.
        if (ownLevel < MaxLevel && xp >= XpOfLevel(ownLevel)) {
            xp -= XpOfLevel(ownLevel);
            ++ownLevel;
        }
        if (ownLevel >= MaxLevel) xp = 0;
        record.Set("level", std::min(ownLevel, MaxLevel)).Set("xp", xp);
        return;
    }
    records.push_back(NewRecord(modId, level));
}

/// A copy of a timed mod leaves its slot used up; an upgradable one only leaves.
void TakeOut(World& world, JsonValue& record) {
    record.Set("equippedSlot", -1);
    if (!IsTemporary(world, record["modId"].AsString())) return;
    // Clearing the expiry lets the next copy start with its full time when it is equipped.
    record.Set("quantity", record["quantity"].AsInt() - 1).Set("expireDateUnix", 0);
}

JsonValue EquipMod(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::string modId = call.body["modId"].AsString();
    const int level = call.body["level"].AsInt();
    const int slot = call.body["slot"].AsInt();
    std::vector<JsonValue> records = Records(player);
    // The iterator points into records, so nothing may be added to or erased from the vector
    // before Store.
    const auto found = std::ranges::find_if(records, [&](const JsonValue& record) {
        return record["modId"].AsString() == modId && record["level"].AsInt() == level;
    });
    if (found == records.end()) throw Refusal("KVX-404", "mod not owned");
    // A timed copy whose time ran out in its slot is used up, as the game counts it when it reads the profile, though
    // no unequip may have come (it ran out while the game was offline): only the copies left can be equipped.
    const std::int64_t expiry = (*found)["expireDateUnix"].AsInt64();
    if (IsTemporary(call.world, modId) && (*found)["equippedSlot"].AsInt() != -1 && expiry > 0 &&
        expiry < call.world.UnixNow()) {
        if ((*found)["quantity"].AsInt() <= 1) throw Refusal("KVX-404", "mod not owned");
        TakeOut(call.world, *found);
    }
    for (JsonValue& record : records) {
        // Leaving out the record being equipped matters: equipping a timed mod again in its own
        // slot would otherwise use up a copy.
        if (&record != &*found && record["equippedSlot"].AsInt() == slot) TakeOut(call.world, record);
    }
    found->Set("equippedSlot", slot);
    // A copy still running keeps its expiry when it moves to another slot; only one not started or
    // already over gets a new time.
    if (IsTemporary(call.world, modId) && (*found)["expireDateUnix"].AsInt64() <= call.world.UnixNow())
        found->Set("expireDateUnix", call.world.UnixNow() + DurationSeconds(level));
    Store(player, records);
    return {};
}

JsonValue UnequipMod(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::string modId = call.body["modId"].AsString();
    const int level = call.body["level"].AsInt();
    std::vector<JsonValue> records = Records(player);
    for (JsonValue& record : records) {
        if (record["modId"].AsString() != modId || record["level"].AsInt() != level) continue;
        // Without this test, unequipping a timed mod that is in no slot would use up a copy.
        if (record["equippedSlot"].AsInt() != -1) TakeOut(call.world, record);
        break;
    }
    Store(player, records);
    return {};
}

/// The same draws for the same player and the same number of boxes.
class Draws {
public:
    Draws(std::uint64_t playerSeed, std::int64_t count)
        : _state(playerSeed ^ (static_cast<std::uint64_t>(count) * 0x9e3779b97f4a7c15ULL)) {}

    std::uint64_t Next() {
        // The SplitMix64 step: the state moves on by a fixed odd constant, and the mixing below
        // makes the output from it. Changing any of it changes what each later box gives.
        std::uint64_t z = (_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    /// In [0, 1).
    double Value() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
    /// From min to max, both included.
    int Range(int min, int max) { return min + static_cast<int>(Next() % static_cast<std::uint64_t>(max - min + 1)); }

private:
    std::uint64_t _state;
};

JsonValue OpenBox(World& world, Player& player, const std::string& boxName) {
    const JsonValue catalogue = Catalogue(world);
    const JsonValue box = catalogue["boxes"][boxName];
    if (!box.IsObject()) throw Refusal("KVX-400", "unknown mod box");

    JsonValue& state = player.features["modBoxes"];
    if (!state.IsObject()) state = JsonValue::Object();
    const std::int64_t opened = state["opened"].AsInt64();
    // The count goes up before anything is drawn, while this box draws with the old count, so the
    // next box starts from another state.
    state.Set("opened", opened + 1);
    Draws draws(world.SeedOf(player), opened);

    const std::string weaponId = box["weaponId"].AsString();
    // The chance is drawn only when the box has a rifle that the player lacks; otherwise the mods
    // start from the first number. Reordering these conditions would change what boxes give.
    if (!weaponId.empty() && !player.FindWeapon(weaponId) && draws.Value() < box["weaponChance"].AsDouble()) {
        player.GrantWeapon(weaponId);
        return JsonValue::Object(
            {{"weapon", JsonValue::Object({{"weaponId", weaponId}})}, {"mods", JsonValue::Array()}});
    }

    std::vector<std::pair<std::string, int>> pool;
    for (const auto& [modId, mod] : catalogue["mods"].Members()) pool.emplace_back(modId, mod["dropRate"].AsInt());
    std::vector<JsonValue> records = Records(player);
    JsonValue given = JsonValue::Array();
    // A drawn mod leaves the pool, so a box holds no mod twice and stops early when the pool runs
    // out.
    for (int i = 0; i < box["mods"].AsInt() && !pool.empty(); ++i) {
        int total = 0;
        for (const auto& [modId, rate] : pool) total += rate;
        // The pick walks along the rates: with rates 5, 3 and 2 and a pick of 6, the first takes
        // off 5 and the remaining 1 falls within the second.
        int pick = total > 0 ? static_cast<int>(draws.Next() % static_cast<std::uint64_t>(total)) : 0;
        auto chosen = pool.begin();
        while (chosen + 1 != pool.end() && pick >= chosen->second) pick -= (chosen++)->second;
        const int level = draws.Range(box["minLevel"].AsInt(1), box["maxLevel"].AsInt(1));
        // The answer shows the mod as drawn, not the player's record after the merge.
        given.Append(NewRecord(chosen->first, level));
        Add(world, records, chosen->first, level);
        pool.erase(chosen);
    }
    Store(player, records);
    return JsonValue::Object({{"mods", given}});
}

JsonValue AddMods(World& world, Player& player, const JsonValue& mods) {
    const JsonValue known = Catalogue(world)["mods"];
    std::vector<JsonValue> records = Records(player);
    JsonValue given = JsonValue::Array();
    for (const JsonValue& mod : mods.Items()) {
        const std::string modId = mod["id"].AsString();
        if (!known[modId].IsObject()) continue;
        const int level = std::clamp(mod["level"].AsInt(1), 1, MaxLevel);
        given.Append(NewRecord(modId, level));
        Add(world, records, modId, level);
    }
    Store(player, records);
    return given;
}

JsonValue PurchaseModPack(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::string box = call.body["packType"].AsString();
    // Checked before the charge, since OpenBox would refuse an unknown box only after the gems
    // were taken.
    if (!Catalogue(call.world)["boxes"][box].IsObject()) throw Refusal("KVX-400", "unknown mod box");
    Charge(player, Currency::Gem, JsonValue::Object({{"gems", Catalogue(call.world)["boxes"][box]["gems"].AsInt()}}));
    return OpenBox(call.world, player, box);
}

}  // namespace

JsonValue OpenModBox(World& world, Player& player, const std::string& box) {
    return OpenBox(world, player, box);
}

JsonValue GrantMods(World& world, Player& player, const JsonValue& mods) {
    return AddMods(world, player, mods);
}

KARVEX_ROUTE("metagame.itemHandler.equipMod", EquipMod);
KARVEX_ROUTE("metagame.itemHandler.unequipMod", UnequipMod);
KARVEX_ROUTE("metagame.itemHandler.purchaseModPack", PurchaseModPack);

}  // namespace karvex::backend
