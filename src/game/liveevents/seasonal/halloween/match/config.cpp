#include "game/liveevents/seasonal/halloween/match/config.h"

#include <cmath>

#include "base/format.h"
#include "engine/scene/global.h"
#include "game/app/app.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/model/live_event_data.h"
#include "game/liveevents/seasonal/config_reading.h"
#include "game/liveevents/seasonal/document_reader.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/spawning.h"
#include "game/liveevents/seasonal/halloween/match/timer.h"
#include "game/liveevents/seasonal/halloween/match/zombie.h"
#include "game/profile/profile.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::liveevents::halloween {

namespace {

ZombieConfig ReadZombie(const JsonValue& record) {
    ZombieConfig config;
    seasonal::EnemyKindConfig::Read(record, config);
    config.Type = ZombieTypeNames::FromString(record["zombieType"].AsString());
    return config;
}

}  // namespace

ZombieType ZombieTypeNames::FromString(std::string_view text) {
    return seasonal::KindFromName(names, text);
}

std::string_view ZombieTypeNames::ToString(ZombieType type) {
    return seasonal::NameOfKind(names, type);
}

HalloweenConfigParse HalloweenConfigParse::FromPayload(const JsonValue& document) {
    HalloweenConfigParse result;
    DocumentReader read;
    if (!document.IsObject()) {
        result.error = "The match configuration is not an object";
        return result;
    }
    HalloweenLiveEventGameplayConfig config;

    const JsonValue timer = read.Object(document, "matchTimerConfig", "");
    config.matchTimerConfig.MatchTimeSeconds = timer["matchTimeSeconds"].AsFloat();

    seasonal::ReadPlayerStatus(read, document, config.playerStatusConfig);

    seasonal::ReadKinds(read, document, "zombieConfig", "zombie", config.zombieConfigMap, ReadZombie,
                        [&read](const ZombieConfig& zombie) {
                            read.FailWith(Format("The match configuration names the zombie kind \"{0}\" twice",
                                                 ZombieTypeNames::ToString(zombie.Type)));
                        });

    const JsonValue spawn = read.Object(document, "zombieSpawnConfig", "");
    ZombieSpawnConfig& spawnConfig = config.zombieSpawnConfig;
    spawnConfig.SpawnLeft = ZombieSpawnConfig::UnlimitedSpawns;
    spawnConfig.SpawnedLimit = spawn["spawnedLimit"].AsInt();
    spawnConfig.SpawnInterval = spawn["spawnInterval"].AsFloat();
    const JsonValue weight = read.Object(spawn, "weight", " in \"zombieSpawnConfig\"");
    spawnConfig.NormalZombieWeight = weight[ZombieTypeNames::Normal].AsInt();
    spawnConfig.RunnerZombieWeight = weight[ZombieTypeNames::Runner].AsInt();
    spawnConfig.BiggerZombieWeight = weight[ZombieTypeNames::Bigger].AsInt();
    for (const JsonValue& horde : read.Array(spawn, "hordes", " in \"zombieSpawnConfig\"").Items()) {
        if (!horde.IsObject()) {
            read.FailWith("A horde of the match configuration is not an object");
            continue;
        }
        const JsonValue amount = read.Object(horde, "amount", " in a horde");
        spawnConfig.HordeConfigs.push_back({
            .TimeToHappenInSeconds = horde["timeToHappenInSeconds"].AsFloat(),
            .NormalZombiesAmount = amount[ZombieTypeNames::Normal].AsInt(),
            .RunnerZombiesAmount = amount[ZombieTypeNames::Runner].AsInt(),
            .BiggerZombiesAmount = amount[ZombieTypeNames::Bigger].AsInt(),
        });
    }

    const JsonValue hud = read.Object(document, "matchHudConfig", "");
    config.matchHudConfig.ShowScore = hud["showScore"].AsBool();
    config.matchHudConfig.ShowPlayerSpot = hud["showPlayerSpot"].AsBool();

    const JsonValue score = read.Object(document, "scoreConfig", "");
    config.scoreConfig.NoDamageScore = score["noDamageScore"].AsInt();
    config.scoreConfig.ScorePercentLostByDeath = score["scorePercentLostByDeath"].AsFloat();
    config.scoreConfig.KillZombieScoreMultiplier = 0;

    seasonal::ReadHeadshotKillStreak(read, document, "headshotNumber", config.headshotKillStreakConfig);

    const JsonValue effects = read.Object(document, "matchEffectConfig", "");
    config.matchEffectConfig.ShowFog = effects["showFog"].AsBool();
    config.matchEffectConfig.ShowDecorations = effects["showDecorations"].AsBool();

    if (!read.Ok()) {
        result.error = read.Error();
        return result;
    }
    result.config = std::move(config);
    return result;
}

void HalloweenLiveEventConfigGetter::AdjustForPlayer(HalloweenLiveEventGameplayConfig& config, const LiveEvent* event,
                                                     const HalloweenLiveEventData* data) {
    // A match built with no game around it (its tests) has no profile or gear to adjust by: the server's values stand.
    if (!App::IsValid()) return;
    seasonal::AdjustPlayerStatus(config.playerStatusConfig, seasonal::SelectedWeaponDamage());

    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    // Without the player's play data the streak is unknown: kills then count at their plain value.
    config.scoreConfig.KillZombieScoreMultiplier = data ? data->GetWinStreakMultiplier() : 1.0F;
    // The points table is optional in the event's record: an event sent without one gives no upgrade bonus, and both
    // multipliers stay at 0, as for a rifle the table does not list.
    if (event && event->pointsBaseConfig) {
        config.scoreConfig.WeaponUpgradesBasePointsMultiplier =
            weapon ? event->pointsBaseConfig->GetEventWeaponUpgradeBonus(weapon->UniqueId()) : 0.0F;
        config.scoreConfig.GearUpgradesBasePointsMultiplier = event->pointsBaseConfig->GetEventGearUpgradeBonus();
    }
}

void MatchTimerConfigLoader::SetupMatchTimer(HalloweenLiveEventMatchTimer& timer,
                                             const MatchTimerConfig& config) const {
    timer.Setup(config);
}

void PlayerStatusConfigLoader::SetupPlayerStatus(PlayerStatus& status, const PlayerStatusConfig& config) const {
    status.Setup(config);
}

bool ZombieConfigLoader::SetupZombie(Zombie& zombie, const ZombieConfigMap& map) const {
    const ZombieConfig* config = map.Find(zombie.ZombieType());
    // The mode's configuration may list no entry for this type: the object keeps its template's values.
    if (!config) return false;
    zombie.Setup(*config);
    return true;
}

void ZombieSpawnConfigLoader::SetupZombieSpawn(ZombieSpawn& spawn, const ZombieSpawnConfig& config) const {
    spawn.Setup(config);
}

}  // namespace karvex::liveevents::halloween
