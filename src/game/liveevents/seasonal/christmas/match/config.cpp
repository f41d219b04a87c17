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
    if (text == RocketName) return EnemyType::Rocket;
    if (text == RifleName) return EnemyType::Rifle;
    return EnemyType::Pistol;
}

std::string_view EnemyTypeConverter::ToString(EnemyType type) {
    switch (type) {
        case EnemyType::Pistol: return PistolName;
        case EnemyType::Rocket: return RocketName;
        default: return RifleName;
    }
}

ChristmasConfigParse ChristmasConfigParse::FromPayload(const JsonValue& document) {
    ChristmasConfigParse result;
    if (!document.IsObject()) {
        result.error = "The match configuration is not an object";
        return result;
    }
    DocumentReader read;
    ChristmasLiveEventGameplayConfig config;

    const JsonValue streak = read.Object(document, "headshotKillStreakConfig", "");
    for (const JsonValue& value :
         read.Array(streak, "headshotsToUnlockTier", " in \"headshotKillStreakConfig\"").Items())
        config.headshotKillStreakConfig.HeadshotNumber.push_back(value.AsInt());
    for (const JsonValue& value : read.Array(streak, "streakMultiplier", " in \"headshotKillStreakConfig\"").Items())
        config.headshotKillStreakConfig.StreakMultiplier.push_back(value.AsFloat());
    if (config.headshotKillStreakConfig.StreakMultiplier.size() <
        config.headshotKillStreakConfig.HeadshotNumber.size()) {
        read.FailWith("The headshot streak of the match configuration has fewer multipliers than thresholds");
    }

    const JsonValue timer = read.Object(document, "matchTimeConfig", "");
    config.matchTimerConfig.MatchTimeSeconds = timer["matchTimeSeconds"].AsInt();

    const JsonValue status = read.Object(document, "playerStatusConfig", "");
    config.playerStatusConfig.MaxHealth = status["maxHealth"].AsInt();
    config.playerStatusConfig.HeadshotDamageMultiplier = status["headshotDamageMultiplier"].AsFloat();

    const JsonValue score = read.Object(document, "scoreConfig", "");
    config.scoreConfig.ScorePercentLostByDeath = score["scorePercentLostByDeath"].AsFloat();

    // A kind named twice keeps its first entry.
    const JsonValue enemies = read.Object(document, "enemiesConfig", "");
    for (const JsonMember& member : enemies.Members()) {
        if (!member.value.IsObject()) {
            read.FailWith(Format("The enemy \"{0}\" of the match configuration is not an object", member.key));
            continue;
        }
        config.enemyConfigMap.Add(ReadEnemy(member.value));
    }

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
    if (!App::IsValid()) return;
    // A player who wears only the default gear has no rating: the server's health stands in, or the first hit would
    // end the match.
    const int rating = App::GearManager().BoostedGearRating();
    if (rating >= 1) config.playerStatusConfig.MaxHealth = rating;

    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    float baseDamage = weapon ? weapon->UpgradedParams().Damage() : 0.0F;
    if (data) baseDamage = data->GetGearBonusDamage(baseDamage, data->GetSpecialGearEquippedCount());
    const Ref<gear::PatternData> pattern = App::GearManager().CurrentAppliedPattern();
    const float patternMultiplier = pattern ? pattern->BonusParams().damageBonusMult : 1.0F;
    config.playerStatusConfig.WeaponDamage = static_cast<int>(std::floor(baseDamage * patternMultiplier));
    config.playerStatusConfig.HeadshotWeaponDamage =
        static_cast<int>(std::floor(config.playerStatusConfig.HeadshotDamageMultiplier *
                                    static_cast<float>(config.playerStatusConfig.WeaponDamage)));
    config.scoreConfig.KillEnemyScoreMultiplier = data ? data->GetWinStreakMultiplier() : 1.0F;
}

void MatchTimerConfigLoader::SetupMatchTimer(ChristmasLiveEventMatchTimer& timer,
                                             const MatchTimerConfig& config) const {
    timer.Setup(config);
}

bool EnemyConfigLoader::SetupEnemy(Enemy& enemy, const EnemyConfigMap& map) const {
    const EnemyConfig* config = map.Find(enemy.EnemyType());
    if (!config) return false;
    enemy.Setup(*config);
    return true;
}

void EnemySpawnConfigLoader::SetupEnemySpawn(EnemySpawn& spawn, const EnemySpawnsConfig& config) const {
    spawn.Setup(config);
}

}  // namespace karvex::liveevents::christmas
