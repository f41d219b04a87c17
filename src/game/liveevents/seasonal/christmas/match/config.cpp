/*
 * Turns the server's match document into the typed configuration and hands its parts to the
 * match's objects. Read fills the payload records through their Describe methods, FromPayload
 * converts them or gives an error, and AdjustForPlayer then lays the player's own values over the
 * result. The loaders at the end pass the finished parts to the timer, the enemies and the
 * spawner. The order matters: the player's damage and streak multiplier have to be applied before
 * the match reads the configuration.
 */
#include "game/liveevents/seasonal/christmas/match/config.h"

#include <cmath>

#include "base/fields.h"
#include "base/format.h"
#include "engine/scene/global.h"
#include "game/app/app.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/seasonal/christmas/christmas_data.h"
#include "game/liveevents/seasonal/christmas/match/enemy.h"
#include "game/liveevents/seasonal/christmas/match/spawning.h"
#include "game/liveevents/seasonal/christmas/match/timer.h"
#include "game/liveevents/seasonal/config_reading.h"
#include "game/profile/profile.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::liveevents::christmas {

namespace {

// The common numbers are copied by the shared base; just the kind is this mode's own. An unknown
// enemyType text does not fail the conversion but gives a pistol enemy.
EnemyConfig ConvertEnemy(const EnemyConfigPayload& record) {
    EnemyConfig config;
    seasonal::EnemyKindConfig::From(record, config);
    config.EnemyType = EnemyTypeConverter::FromString(record.enemyType);
    return config;
}

/// The amount of one kind: 0 for a name the spawn leaves out.
int AmountOf(const ChristmasEnemySpawn& spawn, std::string_view name) {
    const auto found = spawn.enemyAmounts.find(std::string(name));
    return found == spawn.enemyAmounts.end() ? 0 : found->second;
}

// Appends one entry per spawn in document order, without sorting or merging equal times. A spawn
// at second 30 with {"assaultEnemy": 3} becomes 30 seconds, 0 pistol, 3 rifle and 0 rocket
// enemies. Other names in the map, "jeepEnemy" among them, are not looked up and add nothing.
void ConvertSpawns(const std::vector<ChristmasEnemySpawn>& spawns, std::vector<EnemySpawnConfig>& into) {
    for (const ChristmasEnemySpawn& spawn : spawns) {
        into.push_back({
            .TimeToHappenInSeconds = spawn.timeInSeconds,
            .PistolEnemiesAmount = AmountOf(spawn, EnemyTypeConverter::PistolName),
            .RifleEnemiesAmount = AmountOf(spawn, EnemyTypeConverter::RifleName),
            .RocketEnemiesAmount = AmountOf(spawn, EnemyTypeConverter::RocketName),
        });
    }
}

}  // namespace

// Single values use the plain call; Required is kept for objects and arrays, here and in the
// records below.
void EnemyConfigPayload::Describe(Fields& fields) {
    fields("maxHealth", maxHealth);
    fields("damage", damage);
    fields("canExplode", canExplode);
    fields("explosionDamage", explosionDamage);
    fields("explosionRadius", explosionRadius);
    fields("scorePoints", scorePoints);
    fields("movementSpeed", movementSpeed);
    fields("attackDelaySeconds", attackDelaySeconds);
    fields("enemyType", enemyType);
}

void ChristmasEnemySpawn::Describe(Fields& fields) {
    fields("timeInSeconds", timeInSeconds);
    fields.Required("enemyAmounts", enemyAmounts);
}

// This checks just that both arrays are there. Whether their lengths fit each other is decided
// later, in FromPayload.
void ChristmasLiveEventGameplayConfigPayload::HeadshotKillStreakConfigPayload::Describe(Fields& fields) {
    fields.Required("headshotsToUnlockTier", headshotsToUnlockTier);
    fields.Required("streakMultiplier", streakMultiplier);
}

void ChristmasLiveEventGameplayConfigPayload::MatchTimeConfigPayload::Describe(Fields& fields) {
    fields("matchTimeSeconds", matchTimeSeconds);
}

void ChristmasLiveEventGameplayConfigPayload::ScoreConfigPayload::Describe(Fields& fields) {
    fields("scorePercentLostByDeath", scorePercentLostByDeath);
}

// The keys must match the server's document letter for letter, since a required key that is not
// found makes the whole document unreadable.
void ChristmasLiveEventGameplayConfigPayload::EnemiesSpawnConfigPayload::Describe(Fields& fields) {
    fields.Required("hordeSpawns", hordeSpawns);
    fields.Required("interstiscialSpawns", interstiscialSpawns);
}

void ChristmasLiveEventGameplayConfigPayload::Describe(Fields& fields) {
    fields.Required("headshotKillStreakConfig", headshotKillStreakConfig);
    fields.Required("matchTimeConfig", matchTimeConfig);
    fields.Required("playerStatusConfig", playerStatusConfig);
    fields.Required("scoreConfig", scoreConfig);
    fields.Required("enemiesConfig", enemiesConfig);
    fields.Required("enemiesSpawnConfig", enemiesSpawnConfig);
}

std::optional<ChristmasLiveEventGameplayConfigPayload> ChristmasLiveEventGameplayConfigPayload::Read(
    const JsonValue& document, std::string& error) {
    return seasonal::ReadPayload<ChristmasLiveEventGameplayConfigPayload>(document, error);
}

// "assaultEnemy" stands in two rows of the table, for Rifle and for Jeep. It has to come back as
// Rifle, because EnemyConfigMap::Find looks a jeep up under Rifle.
EnemyType EnemyTypeConverter::FromString(std::string_view text) {
    return seasonal::KindFromName(names, text);
}

std::string_view EnemyTypeConverter::ToString(EnemyType type) {
    return seasonal::NameOfKind(names, type);
}

ChristmasConfigParse ChristmasConfigParse::FromPayload(const ChristmasLiveEventGameplayConfigPayload& payload) {
    ChristmasConfigParse result;
    ChristmasLiveEventGameplayConfig config;

    // Checked first, so a bad streak ends the conversion with an error and an empty config.
    // Thresholds {3, 6} with the single multiplier {1.5} are refused, as the second tier would
    // have no multiplier.
    if (!seasonal::CopyHeadshotKillStreak(payload.headshotKillStreakConfig.headshotsToUnlockTier,
                                          payload.headshotKillStreakConfig.streakMultiplier,
                                          config.headshotKillStreakConfig)) {
        result.error = "The headshot streak of the match configuration has fewer multipliers than thresholds";
        return result;
    }

    config.matchTimerConfig.MatchTimeSeconds = payload.matchTimeConfig.matchTimeSeconds;

    seasonal::CopyPlayerStatus(payload.playerStatusConfig, config.playerStatusConfig);

    // KillEnemyScoreMultiplier is not in the document; it stays at 1 until AdjustForPlayer sets
    // it.
    config.scoreConfig.ScorePercentLostByDeath = payload.scoreConfig.scorePercentLostByDeath;

    // A kind named twice keeps its first entry.
    seasonal::ConvertKinds(payload.enemiesConfig, config.enemyConfigMap, ConvertEnemy, [](const EnemyConfig&) {});

    ConvertSpawns(payload.enemiesSpawnConfig.hordeSpawns, config.enemySpawnsConfig.HordeConfigs);
    ConvertSpawns(payload.enemiesSpawnConfig.interstiscialSpawns, config.enemySpawnsConfig.InterstiscialEnemiesConfig);

    // Assigned last, so a caller sees either a complete configuration or none.
    result.config = std::move(config);
    return result;
}

// Changes the configuration in place. Null data is allowed and still applies the profile's part;
// without an app, nothing is touched.
void ChristmasLiveEventConfigGetter::AdjustForPlayer(ChristmasLiveEventGameplayConfig& config,
                                                     const ChristmasLiveEventData* data) {
    // A match built with no game around it (its tests) has no profile or gear to adjust by: the server's values stand.
    if (!App::IsValid()) return;
    // The event's special gear raises the rifle's damage before the pattern does.
    float baseDamage = seasonal::SelectedWeaponDamage();
    // A match begun without the event's play data has no special gear to count: the rifle's own damage stands.
    if (data) baseDamage = data->GetGearBonusDamage(baseDamage, data->GetSpecialGearEquippedCount());
    // Must follow the gear bonus, since it takes the damage already raised.
    seasonal::AdjustPlayerStatus(config.playerStatusConfig, baseDamage);
    // Without the player's play data the streak is unknown: kills then count at their plain value.
    config.scoreConfig.KillEnemyScoreMultiplier = data ? data->GetWinStreakMultiplier() : 1.0F;
}

void MatchTimerConfigLoader::SetupMatchTimer(ChristmasLiveEventMatchTimer& timer,
                                             const MatchTimerConfig& config) const {
    timer.Setup(config);
}

bool EnemyConfigLoader::SetupEnemy(Enemy& enemy, const EnemyConfigMap& map) const {
    // A jeep gets the rifle's entry here, so a jeep fails just when the rifle entry is absent.
    const EnemyConfig* config = map.Find(enemy.EnemyType());
    // The mode's configuration may list no entry for this type: the object keeps its template's values.
    if (!config) return false;
    enemy.Setup(*config);
    return true;
}

// Hands over both lists, the hordes and the interstiscial spawns, in one call.
void EnemySpawnConfigLoader::SetupEnemySpawn(EnemySpawn& spawn, const EnemySpawnsConfig& config) const {
    spawn.Setup(config);
}

}  // namespace karvex::liveevents::christmas
