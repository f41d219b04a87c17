// The head-hunters live event: no route of its own; its points come from the arena's matches, scored by the match
// server from the shots it judged, as the game counts them on its side, and kept as the player's progress in the event.
#include "backend/routes/head_hunters.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "backend/routes.h"
#include "backend/routes/live_events.h"
#include "backend/routes/pvp_hub.h"
#include "base/strings.h"

namespace karvex::backend {
namespace {

// In lower case because it is sought inside the lowered type of the event's rules.
constexpr std::string_view TypeWord = "headhunters";
constexpr int Leagues = 7;

/// The first event of the kind running for the player, with its rules.
std::optional<LiveEventWindow> RunningEvent(World& world, Player& player, std::string* eventId) {
    const std::int64_t now = world.UnixNow();
    for (const std::string& id : LiveEventIds(world, player)) {
        const std::optional<LiveEventWindow> window = FindLiveEventWindow(world, player, id);
        // An event without a window is passed over, and the type needs only to contain the word.
        // Both ends of the window count as running.
        if (!window || !Contains(ToLower(window->rules["type"].AsString()), TypeWord)) continue;
        if (now < window->start || now > window->end) continue;
        *eventId = id;
        return window;
    }
    return std::nullopt;
}

// Rounds up, so 1.5 times 5 gives 8. The clamp comes before the cast because converting a float
// beyond the integer's range is undefined; an infinite or NaN product gives 0.
std::int64_t Ceil(float multiplier, int points) {
    const float product = std::ceil(multiplier * static_cast<float>(points));
    return std::isfinite(product) ? static_cast<std::int64_t>(std::clamp(product, -2.1e9F, 2.1e9F)) : 0;
}

// Sums the levels of all parts of the first weapon with that id, taking negative levels as 0. A
// weapon that the player lacks gives 0.
int WeaponUpgrades(const Player& player, const std::string& weaponId) {
    for (const Weapon& weapon : player.weapons) {
        if (weapon.weaponId != weaponId) continue;
        int total = 0;
        for (const auto& [name, part] : weapon.upgrades) total += std::max(0, part.level);
        return total;
    }
    return 0;
}

// A result of 0 stands for "not listed": WeaponMultiplier then tries the next group, and
// GearMultiplier adds nothing.
float ListedMultiplier(const JsonValue& group, const char* idsKey, const std::string& id) {
    for (const JsonValue& listed : group[idsKey].Items()) {
        if (listed.AsString() == id) return group["multiplier"].AsFloat();
    }
    return 0;
}

// The first group that lists the weapon with a non-zero multiplier decides: 0.01 with 12 upgrade
// levels gives 0.12, a bonus of 12% of the match's points.
float WeaponMultiplier(const JsonValue& base, const Player& player, const std::string& weaponId) {
    for (const JsonValue& group : base["weaponUpgradesBaseMultipliers"].Items()) {
        const float multiplier = ListedMultiplier(group, "weaponIDs", weaponId);
        if (multiplier != 0) return multiplier * static_cast<float>(WeaponUpgrades(player, weaponId));
    }
    return 0;
}

// Unlike the weapon's groups, all matching groups add up here, over each equipped piece: two
// pieces at 0.01 with levels 3 and 5 give 0.08.
float GearMultiplier(const JsonValue& base, const Player& player) {
    float bonus = 0;
    for (const Gear& gear : player.gears) {
        if (!gear.isEquipped) continue;
        for (const JsonValue& group : base["gearUpgradesBaseMultipliers"].Items()) {
            bonus += ListedMultiplier(group, "gearIDs", gear.gearId) * static_cast<float>(gear.upgradeLevel);
        }
    }
    return bonus;
}

}  // namespace

std::int64_t ScoreHeadHuntersMatch(const Call& call, Player& player, const ArenaFighter& fighter) {
    std::string eventId;
    const std::optional<LiveEventWindow> event = RunningEvent(call.world, player, &eventId);
    if (!event) return 0;
    const JsonValue rules = event->rules["pointProcessors"]["HeadHunters"];
    const std::vector<JsonValue> leagues = rules["leaguesConfig"].Items();
    const std::vector<JsonValue> multipliers = rules["streakMultipliers"].Items();
    if (leagues.empty()) return 0;
    // The league the game was last told of: the one of the player's place in the arena's ranking.
    const int trophies = static_cast<int>(call.world.rankings.Score(player.info.userId, "arena").value_or(0));
    // Integer division puts five consecutive arena values into one league, so 12 falls in league
    // 2. The second clamp below keeps the index inside a table with fewer entries, whose last
    // entry then serves the higher leagues.
    const int league = std::min(ArenaLeagueOfTrophies(call, trophies) / 5, Leagues - 1);
    const JsonValue& entry =
        leagues[static_cast<std::size_t>(std::clamp(league, 0, static_cast<int>(leagues.size()) - 1))];
    const int perHeadshot = entry["pointsPerHeadshot"].AsInt();
    const int killBonus = entry["headshotKillBonus"].AsInt();

    std::int64_t points = 0;
    // -1 means no streak, and that headshot pays the plain points. With multipliers 1.5 and 2 and
    // 10 points each, headshots in a row pay 10, 15, 20 and 20; a shot that is no headshot starts
    // over.
    int index = -1;
    for (const ArenaFighter::JudgedShot& shot : fighter.shots) {
        if (!shot.headshot) {
            index = -1;
            continue;
        }
        const float multiplier = index < 0 ? 1 : multipliers[static_cast<std::size_t>(index)].AsFloat(1);
        // The two parts are rounded up separately: 1.5 times 5 and 1.5 times 3 give 8 + 5 = 13,
        // where rounding their sum would give 12.
        points += Ceil(multiplier, perHeadshot) + Ceil(multiplier, shot.killed ? killBonus : 0);
        // Without multipliers the index stays at -1, so the empty list is never read.
        if (!multipliers.empty()) index = std::min(index + 1, static_cast<int>(multipliers.size()) - 1);
    }
    const JsonValue base = event->rules["pointsBaseConfig"];
    const float weapon = WeaponMultiplier(base, player, fighter.weapon);
    const float gear = GearMultiplier(base, player);
    // Both bonuses are taken from this total, so they do not compound, and each is cut to a whole
    // number: 105 points with 0.12 and 0.08 become 105 + 12 + 8 = 125.
    const float total = static_cast<float>(points);
    points += static_cast<std::int64_t>(weapon * total) + static_cast<std::int64_t>(gear * total);
    AddLiveEventProgress(call.world, player, eventId, points);
    return points;
}

}  // namespace karvex::backend
