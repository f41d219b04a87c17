#include "game/liveevents/seasonal/christmas/match/config.h"

#include <cmath>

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
#include "game/liveevents/seasonal/document_reader.h"
#include "game/profile/profile.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::liveevents::christmas {

namespace {

EnemyConfig ReadEnemy(const JsonValue& record) {
    EnemyConfig config;
    seasonal::EnemyKindConfig::Read(record, config);
    config.EnemyType = EnemyTypeConverter::FromString(record["enemyType"].AsString());
    return config;
}

void ReadSpawns(DocumentReader& read, const JsonValue& parent, std::string_view key,
                std::vector<EnemySpawnConfig>& into) {
    for (const JsonValue& spawn : read.Array(parent, key, " in \"enemiesSpawnConfig\"").Items()) {
        if (!spawn.IsObject()) {
            read.FailWith(Format("A spawn of \"{0}\" in the match configuration is not an object", key));
            continue;
        }
        const JsonValue amounts = read.Object(spawn, "enemyAmounts", Format(" in a spawn of \"{0}\"", key));
        into.push_back({
            .TimeToHappenInSeconds = spawn["timeInSeconds"].AsInt(),
            .PistolEnemiesAmount = amounts[EnemyTypeConverter::PistolName].AsInt(),
            .RifleEnemiesAmount = amounts[EnemyTypeConverter::RifleName].AsInt(),
            .RocketEnemiesAmount = amounts[EnemyTypeConverter::RocketName].AsInt(),
        });
    }
}

}  // namespace

EnemyType EnemyTypeConverter::FromString(std::string_view text) {
    return seasonal::KindFromName(names, text);
}

std::string_view EnemyTypeConverter::ToString(EnemyType type) {
    return seasonal::NameOfKind(names, type);
}

ChristmasConfigParse ChristmasConfigParse::FromPayload(const JsonValue& document) {
    ChristmasConfigParse result;
    if (!document.IsObject()) {
        result.error = "The match configuration is not an object";
        return result;
    }
    DocumentReader read;
    ChristmasLiveEventGameplayConfig config;

    seasonal::ReadHeadshotKillStreak(read, document, "headshotsToUnlockTier", config.headshotKillStreakConfig);

    const JsonValue timer = read.Object(document, "matchTimeConfig", "");
    config.matchTimerConfig.MatchTimeSeconds = timer["matchTimeSeconds"].AsInt();

    seasonal::ReadPlayerStatus(read, document, config.playerStatusConfig);

    const JsonValue score = read.Object(document, "scoreConfig", "");
    config.scoreConfig.ScorePercentLostByDeath = score["scorePercentLostByDeath"].AsFloat();

    // A kind named twice keeps its first entry.
    seasonal::ReadKinds(read, document, "enemiesConfig", "enemy", config.enemyConfigMap, ReadEnemy,
                        [](const EnemyConfig&) {});

    const JsonValue spawns = read.Object(document, "enemiesSpawnConfig", "");
    ReadSpawns(read, spawns, "hordeSpawns", config.enemySpawnsConfig.HordeConfigs);
    ReadSpawns(read, spawns, "interstiscialSpawns", config.enemySpawnsConfig.InterstiscialEnemiesConfig);

    if (!read.Ok()) {
        result.error = read.Error();
        return result;
    }
    result.config = std::move(config);
    return result;
}

void ChristmasLiveEventConfigGetter::AdjustForPlayer(ChristmasLiveEventGameplayConfig& config,
                                                     const ChristmasLiveEventData* data) {
    // A match built with no game around it (its tests) has no profile or gear to adjust by: the server's values stand.
    if (!App::IsValid()) return;
    // The event's special gear raises the rifle's damage before the pattern does.
    float baseDamage = seasonal::SelectedWeaponDamage();
    // A match begun without the event's play data has no special gear to count: the rifle's own damage stands.
    if (data) baseDamage = data->GetGearBonusDamage(baseDamage, data->GetSpecialGearEquippedCount());
    seasonal::AdjustPlayerStatus(config.playerStatusConfig, baseDamage);
    // Without the player's play data the streak is unknown: kills then count at their plain value.
    config.scoreConfig.KillEnemyScoreMultiplier = data ? data->GetWinStreakMultiplier() : 1.0F;
}

void MatchTimerConfigLoader::SetupMatchTimer(ChristmasLiveEventMatchTimer& timer,
                                             const MatchTimerConfig& config) const {
    timer.Setup(config);
}

bool EnemyConfigLoader::SetupEnemy(Enemy& enemy, const EnemyConfigMap& map) const {
    const EnemyConfig* config = map.Find(enemy.EnemyType());
    // The mode's configuration may list no entry for this type: the object keeps its template's values.
    if (!config) return false;
    enemy.Setup(*config);
    return true;
}

void EnemySpawnConfigLoader::SetupEnemySpawn(EnemySpawn& spawn, const EnemySpawnsConfig& config) const {
    spawn.Setup(config);
}

}  // namespace karvex::liveevents::christmas
