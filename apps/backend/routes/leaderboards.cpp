// The power leaderboards and the legendary trophies leaderboard: each ranks the world's players by one score kind,
// among everyone, the asker's country or the asker's clan. The asker's legendary trophies are their generic currency
// "legacyTrophies"; the trophies leaderboard takes them as they are now.
#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "backend/routes.h"
#include "backend/routes/power_score.h"
#include "backend/routes/pvp_hub.h"

namespace karvex::backend {
namespace {

constexpr int TopCount = 50;

constexpr const char* PowerKinds[] = {"totalCollectionPower", "weaponsCollectionPower", "gearsCollectionPower",
                                      "currentLoadoutPower",  "currentWeaponPower",     "currentGearPower",
                                      "bestLoadoutPower",     "bestWeaponPower",        "bestGearPower"};

/// A row; its league is the one that the PvP hub shows that player, the asker's own with their promotion series.
JsonValue Entry(const Call& call, const RankedPlayer& ranked) {
    const auto arena = call.world.rankings.Score(ranked.userId, "arena");
    return JsonValue::Object(
        {{"publicId", ranked.publicId},
         {"name", ranked.name},
         {"clanId", ranked.clanId},
         {"clanName", ranked.clanName},
         {"clanEmblem", ranked.clanEmblem},
         {"countryCode", ranked.countryCode},
         {"score", ranked.score},
         {"currentLeague", ArenaLeagueOfRanked(call, ranked.userId, static_cast<int>(arena.value_or(0)))},
         {"position", ranked.rank}});
}

/// The best of the kind among the scope's players, and the asker's own entry when they are ranked.
JsonValue Leaderboard(const Call& call, const std::string& kind) {
    Player& player = call.CurrentPlayer();
    KeepArenaScore(call.world, player);
    const std::string scope = call.body["leaderboardScope"].AsString();
    Among among;
    if (scope == "local") {
        among = Among::Country(player.info.countryCode);
    } else if (scope == "squad") {
        const auto membership = call.world.clans.MembershipOf(player.info.userId);
        if (!membership) throw Refusal("KVX-RNK-005", "player has no clan");
        among = Among::Clan(membership->clanId);
    } else if (scope != "global") {
        throw Refusal("KVX-400", "unknown leaderboard scope");
    }
    JsonValue players = JsonValue::Array();
    for (const RankedPlayer& ranked : call.world.rankings.Top(kind, TopCount, among))
        players.Append(Entry(call, ranked));
    JsonValue leaderboard = JsonValue::Object({{"players", players}});
    if (const auto own = call.world.rankings.Member(player.info.userId, kind, among))
        leaderboard.Set("player", Entry(call, *own));
    return JsonValue::Object({{"leaderboard", leaderboard}});
}

/// The asker's power scores as their weapons and gear now stand: the collections, the current loadout, and the best
/// loadout that they could equip: the strongest weapon and, slot by slot, the strongest gear item.
void KeepPowerScores(const Call& call, const Player& player) {
    std::int64_t weapons = 0;
    std::int64_t bestWeapon = 0;
    std::int64_t currentWeapon = 0;
    for (const Weapon& weapon : player.weapons) {
        const std::int64_t score = OwnedWeaponPowerScore(call.world, player, weapon).value_or(0);
        weapons += score;
        bestWeapon = std::max(bestWeapon, score);
        if (weapon.weaponId == player.equippedWeaponId) currentWeapon = score;
    }
    std::int64_t gears = 0;
    std::int64_t currentGear = 0;
    std::map<std::string, std::int64_t> bestBySlot;
    // A slot's default item is worn where nothing else of its slot is, without being marked so.
    std::map<std::string, bool> slotsWorn;
    for (const Gear& gear : player.gears) {
        if (gear.isEquipped) slotsWorn[GearSlot(call.world, gear.gearId).value_or(gear.gearId)] = true;
    }
    for (const Gear& gear : player.gears) {
        const std::int64_t score = OwnedGearPowerScore(call.world, gear).value_or(0);
        gears += score;
        const bool worn = gear.isEquipped || (IsDefaultGear(call.world, gear.gearId) &&
                                              !slotsWorn[GearSlot(call.world, gear.gearId).value_or(gear.gearId)]);
        if (worn && score > 0) currentGear += score;
        // An item of a slot that the content does not know is a slot of its own.
        std::int64_t& best = bestBySlot[GearSlot(call.world, gear.gearId).value_or(gear.gearId)];
        best = std::max(best, score);
    }
    std::int64_t bestGear = 0;
    for (const auto& [slot, score] : bestBySlot) bestGear += score;
    const std::pair<const char*, std::int64_t> scores[] = {{"totalCollectionPower", weapons + gears},
                                                           {"weaponsCollectionPower", weapons},
                                                           {"gearsCollectionPower", gears},
                                                           {"currentWeaponPower", currentWeapon},
                                                           {"currentGearPower", currentGear},
                                                           {"currentLoadoutPower", currentWeapon + currentGear},
                                                           {"bestWeaponPower", bestWeapon},
                                                           {"bestGearPower", bestGear},
                                                           {"bestLoadoutPower", bestWeapon + bestGear}};
    for (const auto& [kind, score] : scores) {
        // A player without any item is not ranked by it.
        if (score > 0) call.world.rankings.SetScore(player.info.userId, kind, score);
    }
}

JsonValue GetPowerLeaderboard(const Call& call) {
    const std::string kind = call.body["leaderboardKind"].AsString();
    KeepPowerScores(call, call.CurrentPlayer());
    for (const char* known : PowerKinds) {
        if (kind == known) return Leaderboard(call, kind);
    }
    throw Refusal("KVX-400", "unknown leaderboard kind");
}

void KeepTrophies(const Call& call, Player& player) {
    if (const int* trophies = player.genericCurrencies.Find("legacyTrophies"))
        call.world.rankings.SetScore(player.info.userId, "legacyTrophies", *trophies);
}

JsonValue GetTrophiesLeaderboard(const Call& call) {
    if (call.body["leaderboardKind"].AsString() != "legacyTrophies") throw Refusal("KVX-400", "unknown kind");
    KeepTrophies(call, call.CurrentPlayer());
    return Leaderboard(call, "legacyTrophies");
}

/// Notes that the player was told of the leaderboard, and enters their trophies in it.
JsonValue InitializeTrophiesLeaderboard(const Call& call) {
    Player& player = call.CurrentPlayer();
    JsonValue& state = player.features["trophyLeaderboards"];
    if (!state.IsObject()) state = JsonValue::Object();
    state.Set("initialized", state["initialized"].AsInt() + 1);
    KeepTrophies(call, player);
    return JsonValue::Object();
}

KARVEX_ROUTE("metagame.powerLeaderboardsHandler.getLeaderboard", GetPowerLeaderboard);
KARVEX_ROUTE("metagame.trophyLeaderboardsHandler.getLeaderboard", GetTrophiesLeaderboard);
KARVEX_ROUTE("metagame.trophyLeaderboardsHandler.initializeLeaderboard", InitializeTrophiesLeaderboard);

}  // namespace
}  // namespace karvex::backend
