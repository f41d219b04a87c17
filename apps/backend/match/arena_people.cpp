/*
 * Builds the fighters of an arena match. PersonFighter joins a player's stored record with the
 * arguments of his search, while BotFighter borrows the looks and rank of a player from the world,
 * or of a fixed cast entry when the draw finds nobody. Both take the patent from the rank points,
 * so the two cannot disagree. A bot's remaining numbers follow from its rank, and the draw settles
 * the rest, so no random state is kept here.
 */
#include "backend/match/arena_people.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/core.h>
#include <cstdlib>

#include "backend/world/population.h"

namespace karvex::backend {

namespace {

struct Cast {
    const char* name;
    const char* countryCode;
    const char* weapon;
};

constexpr std::array<Cast, 8> Opponents{{
    {"Ilse Varga", "HU", "Kestrel"},
    {"Tomas Reyes", "MX", "Kestrel"},
    {"Aiko Sato", "JP", "Kestrel"},
    {"Jonah Brandt", "DE", "Kestrel"},
    {"Noor Haddad", "JO", "Kestrel"},
    {"Rafael Costa", "BR", "Kestrel"},
    {"Mila Novak", "CZ", "Kestrel"},
    {"Owen Pryce", "GB", "Kestrel"},
}};

/// The game's gear slots in its order: worn gear goes to the match by the slot's number, in hex, as the game sends
/// its own.
constexpr std::array<const char*, 13> GearSlots{"HeadTop",   "Eyes",  "Jaw",      "Face", "BodyArmor",
                                                "Elbowpads", "Hands", "Torso",    "Belt", "Kneepads",
                                                "Legs",      "Shoes", "HairStyle"};

/// Drawn from the world's population, of which this many are looked at.
constexpr int Candidates = 8;

// Needs rankPoints to be set already, since skill and damage are worked out from it. At 1000
// points the skill is 0.25 and the damage 160 + 50 = 210; from 4000 points on the skill stays at
// 1, while the damage goes on growing.
void PlayAsBot(ArenaFighter& fighter) {
    fighter.bot = true;
    fighter.skill = std::clamp(fighter.rankPoints / 4000.0, 0.0, 1.0);
    fighter.weaponDamage = 160 + fighter.rankPoints / 20;
    // The match server plays the bot, so no client will report these states; they hold from the
    // start.
    fighter.loaded = fighter.ready = fighter.connected = true;
}

}  // namespace

// The clan name stays empty here, because ClanNameOf needs the world, which this function is not
// given.
ArenaFighter PersonFighter(const Player& player, const JsonValue& searchArgs, const JsonValue& bulletRules) {
    ArenaFighter fighter;
    fighter.id = player.info.id;
    fighter.userId = player.info.userId;
    fighter.publicId = player.info.publicId;
    fighter.name = player.info.name.empty() ? "Player" : player.info.name;
    fighter.countryCode = player.info.countryCode;
    fighter.rankPoints = player.info.rank;
    fighter.patent = PatentOfRank(player.info.rank);
    fighter.weapon = searchArgs["currentWeapon"].AsString();
    // The damage and the gear rating come with the search, so a negative number counts as 0.
    fighter.weaponDamage = std::max(0, searchArgs["weaponDamage"].AsInt());
    fighter.gearRating = std::max(0, searchArgs["gearRating"].AsInt());
    if (searchArgs["gear"].IsObject()) fighter.gear = searchArgs["gear"];
    // A boost comes as its PvP form, and only while it lasts: its bonuses with "id" and "expire_date".
    for (const auto& [key, id] : {std::pair{"pattern", &fighter.pattern}, std::pair{"decal", &fighter.decal}}) {
        const JsonValue boost = searchArgs[key];
        if (!boost.IsObject()) continue;
        *id = boost["id"].TryString().value_or("");
        const double multiplier = boost["dmgMult"].AsDouble(1);
        // Bonuses add up instead of multiplying: a pattern of 1.1 and a decal of 1.2 give 1 + 0.1
        // + 0.2 = 1.3. A multiplier of 1 or less changes nothing, so a boost never weakens the
        // weapon.
        if (std::isfinite(multiplier) && multiplier > 1) fighter.damageMultiplier += multiplier - 1;
    }
    fighter.characterType = searchArgs["characterType"].AsInt();
    for (const JsonValue& id : searchArgs["equippedSpecialBullets"].Items()) {
        const std::optional<std::string> bullet = id.TryString();
        // An id without a rule is left out altogether, whereas a known bullet that the player does
        // not own is still listed, with 0 left.
        if (!bullet || !bulletRules[*bullet].IsObject()) continue;
        const int* owned = player.consumables.Find(*bullet);
        fighter.bullets[*bullet] = owned ? std::max(0, *owned) : 0;
        fighter.bulletDamage[*bullet] = bulletRules[*bullet]["attributes"]["damageMultiplier"].AsDouble();
        const JsonValue critical = bulletRules[*bullet]["attributes"]["critical"];
        if (critical.IsObject()) {
            fighter.bulletCritical[*bullet] = {critical["criticalChance"].AsDouble(),
                                               critical["extraDamagePercent"].AsDouble()};
        }
    }
    return fighter;
}

std::string ClanNameOf(World& world, const std::string& userId) {
    const std::optional<Membership> membership = world.clans.MembershipOf(userId);
    if (!membership) return {};
    const std::optional<Clan> clan = world.clans.Find(membership->clanId);
    return clan ? clan->name : std::string();
}

ArenaFighter BotFighter(World& world, int playerRankPoints, std::uint32_t draw) {
    const Player* nearest = nullptr;
    for (const std::string& userId : PickPopulation(world, draw, Candidates)) {
        const Player* other = world.FindPlayer(userId);
        // The strict comparison keeps the earlier of two equally near players, so the same order
        // of candidates gives the same opponent.
        if (other && (!nearest || std::abs(other->info.rank - playerRankPoints) <
                                      std::abs(nearest->info.rank - playerRankPoints))) {
            nearest = other;
        }
    }
    ArenaFighter fighter;
    if (nearest) {
        fighter.publicId = nearest->info.publicId;
        fighter.name = nearest->info.name;
        fighter.countryCode = nearest->info.countryCode;
        fighter.clanName = ClanNameOf(world, nearest->info.userId);
        fighter.rankPoints = nearest->info.rank;
        fighter.weapon = nearest->equippedWeaponId;
        for (const Gear& gear : nearest->gears) {
            if (!gear.isEquipped) continue;
            const auto slot = std::ranges::find(GearSlots, GearSlotOf(world, gear.gearId));
            // The key is the slot's index as two hex digits: "BodyArmor" is 04 and "Legs", at
            // index 10, is 0A. Gear whose slot is not in the list is left out.
            if (slot != GearSlots.end()) fighter.gear.Set(fmt::format("{:02X}", slot - GearSlots.begin()), gear.gearId);
        }
    } else {
        const Cast& cast = Opponents[draw % Opponents.size()];
        fighter.publicId = fmt::format("bot-{}", draw % 1000);
        fighter.name = cast.name;
        fighter.countryCode = cast.countryCode;
        // The rank lands from 100 below the player's to 99 above it, but not under 0. A draw of
        // 250 gives 250 % 200 - 100 = -50, so a player with 1000 points meets a bot with 950.
        fighter.rankPoints = std::max(0, playerRankPoints + static_cast<int>(draw % 200) - 100);
        fighter.weapon = cast.weapon;
    }
    // Its own id, so that a person who happens to be the same player never joins as the bot.
    fighter.id = "bot-" + fighter.publicId;
    fighter.patent = PatentOfRank(fighter.rankPoints);
    fighter.gearRating = fighter.rankPoints / 10;
    fighter.characterType = static_cast<int>(draw % 2);
    // Comes last, once either branch has set the rank points.
    PlayAsBot(fighter);
    return fighter;
}

}  // namespace karvex::backend
