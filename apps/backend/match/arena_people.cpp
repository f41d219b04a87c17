#include "backend/match/arena_people.h"

#include <algorithm>
#include <array>

#include <fmt/core.h>

namespace karvex::backend {

namespace {

struct Cast {
    const char* name;
    const char* countryCode;
    const char* weapon;
};

// TODO(world): draw the opponents from the world's players once it keeps them.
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

int PatentOf(int rankPoints) {
    int patent = 0;
    while (patent < 17 && (500 << patent) < rankPoints) ++patent;
    return patent;
}

}  // namespace

ArenaFighter PersonFighter(const Player& player, const JsonValue& searchArgs, const JsonValue& bulletRules) {
    ArenaFighter fighter;
    fighter.id = player.info.id;
    fighter.userId = player.info.userId;
    fighter.publicId = player.info.publicId;
    fighter.name = player.info.name.empty() ? "Player" : player.info.name;
    fighter.countryCode = player.info.countryCode;
    fighter.rankPoints = player.info.rank;
    fighter.patent = PatentOf(player.info.rank);
    fighter.weapon = searchArgs["currentWeapon"].AsString();
    fighter.weaponDamage = std::max(0, searchArgs["weaponDamage"].AsInt());
    fighter.gearRating = std::max(0, searchArgs["gearRating"].AsInt());
    if (searchArgs["gear"].IsObject()) fighter.gear = searchArgs["gear"];
    fighter.characterType = searchArgs["characterType"].AsInt();
    for (const JsonValue& id : searchArgs["equippedSpecialBullets"].Items()) {
        const std::optional<std::string> bullet = id.TryString();
        if (!bullet || !bulletRules[*bullet].IsObject()) continue;
        const int* owned = player.consumables.Find(*bullet);
        fighter.bullets[*bullet] = owned ? std::max(0, *owned) : 0;
        fighter.bulletDamage[*bullet] = bulletRules[*bullet]["attributes"]["damageMultiplier"].AsDouble();
    }
    return fighter;
}

ArenaFighter BotFighter(int playerRankPoints, std::uint32_t draw) {
    const Cast& cast = Opponents[draw % Opponents.size()];
    ArenaFighter fighter;
    fighter.bot = true;
    fighter.id = fmt::format("bot-{}", draw % 1000);
    fighter.publicId = fighter.id;
    fighter.name = cast.name;
    fighter.countryCode = cast.countryCode;
    fighter.rankPoints = std::max(0, playerRankPoints + static_cast<int>(draw % 200) - 100);
    fighter.patent = PatentOf(fighter.rankPoints);
    fighter.skill = std::clamp(fighter.rankPoints / 4000.0, 0.0, 1.0);
    fighter.weapon = cast.weapon;
    fighter.weaponDamage = 160 + fighter.rankPoints / 20;
    fighter.gearRating = fighter.rankPoints / 10;
    fighter.characterType = static_cast<int>(draw % 2);
    fighter.loaded = fighter.ready = fighter.connected = true;
    return fighter;
}

}  // namespace karvex::backend
