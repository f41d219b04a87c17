/*
 * Turns the server's match configuration into the settings the Halloween match runs on. The
 * Describe methods bind the document's keys to payload fields, FromPayload() converts the payload
 * and rejects inconsistent data, and AdjustForPlayer() then fills in what depends on the player's
 * weapon, gear and win streak. The loaders finally hand each part to the match object it belongs
 * to. The order matters, since the score multipliers are still 0 after conversion.
 */
#include "game/liveevents/seasonal/halloween/match/config.h"

#include <cmath>

#include "base/fields.h"
#include "base/format.h"
#include "engine/scene/global.h"
#include "game/app/app.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/model/live_event_data.h"
#include "game/liveevents/seasonal/config_reading.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/spawning.h"
#include "game/liveevents/seasonal/halloween/match/timer.h"
#include "game/liveevents/seasonal/halloween/match/zombie.h"
#include "game/profile/profile.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::liveevents::halloween {

namespace {

// The shared helper fills the values common to enemy kinds. The type is set separately, because it
// arrives as text and has to become this mode's own enum.
ZombieConfig ConvertZombie(const ZombieConfigPayload& record) {
    ZombieConfig config;
    seasonal::EnemyKindConfig::From(record, config);
    config.Type = ZombieTypeNames::FromString(record.zombieType);
    return config;
}

}  // namespace

void ZombieConfigPayload::Describe(Fields& fields) {
    fields("maxHealth", maxHealth);
    fields("damage", damage);
    fields("canExplode", canExplode);
    fields("explosionDamage", explosionDamage);
    fields("explosionRadius", explosionRadius);
    fields("scorePoints", scorePoints);
    fields("movementSpeed", movementSpeed);
    fields("attackDelaySeconds", attackDelaySeconds);
    fields("zombieType", zombieType);
}

// Serves two purposes with the same three keys: relative weights for ordinary spawning and head
// counts for a horde. The keys come from the type name table, so the spelling here and in a
// zombie's type cannot drift apart. The field tankZombie holds the value for the Bigger type.
void ZombieAmountsPayload::Describe(Fields& fields) {
    fields(ZombieTypeNames::Normal, normalZombie);
    fields(ZombieTypeNames::Runner, runnerZombie);
    fields(ZombieTypeNames::Bigger, tankZombie);
}

void HordeSpawnConfigPayload::Describe(Fields& fields) {
    fields("timeToHappenInSeconds", timeToHappenInSeconds);
    fields.Required("amount", amount);
}

void HalloweenLiveEventGameplayConfigPayload::MatchTimerConfigPayload::Describe(Fields& fields) {
    fields("matchTimeSeconds", matchTimeSeconds);
}

void HalloweenLiveEventGameplayConfigPayload::ZombieSpawnConfigPayload::Describe(Fields& fields) {
    fields("spawnedLimit", spawnedLimit);
    fields("spawnInterval", spawnInterval);
    fields.Required("weight", weight);
    fields.Required("hordes", hordes);
}

void HalloweenLiveEventGameplayConfigPayload::MatchHudConfigPayload::Describe(Fields& fields) {
    fields("showScore", showScore);
    fields("showPlayerSpot", showPlayerSpot);
}

void HalloweenLiveEventGameplayConfigPayload::ScoreConfigPayload::Describe(Fields& fields) {
    fields("noDamageScore", noDamageScore);
    fields("scorePercentLostByDeath", scorePercentLostByDeath);
}

// The two lists belong together, with a multiplier for each threshold. Their lengths are not
// compared while reading but later, in FromPayload().
void HalloweenLiveEventGameplayConfigPayload::HeadshotKillStreakConfigPayload::Describe(Fields& fields) {
    fields.Required("headshotNumber", headshotNumber);
    fields.Required("streakMultiplier", streakMultiplier);
}

void HalloweenLiveEventGameplayConfigPayload::MatchEffectConfigPayload::Describe(Fields& fields) {
    fields("showFog", showFog);
    fields("showDecorations", showDecorations);
}

// Every section is marked as required, while plain values inside the sections, such as the match
// time, mostly are not.
void HalloweenLiveEventGameplayConfigPayload::Describe(Fields& fields) {
    fields.Required("matchTimerConfig", matchTimerConfig);
    fields.Required("playerStatusConfig", playerStatusConfig);
    fields.Required("zombieConfig", zombieConfig);
    fields.Required("zombieSpawnConfig", zombieSpawnConfig);
    fields.Required("matchHudConfig", matchHudConfig);
    fields.Required("scoreConfig", scoreConfig);
    fields.Required("headshotKillStreakConfig", headshotKillStreakConfig);
    fields.Required("matchEffectConfig", matchEffectConfig);
}

// The result is optional, so a caller must test it before use; the reason for a failure travels
// through the error argument.
std::optional<HalloweenLiveEventGameplayConfigPayload> HalloweenLiveEventGameplayConfigPayload::Read(
    const JsonValue& document, std::string& error) {
    return seasonal::ReadPayload<HalloweenLiveEventGameplayConfigPayload>(document, error);
}

// Reads the same table as ToString(), so a new type needs one table entry to be convertible in
// both directions.
ZombieType ZombieTypeNames::FromString(std::string_view text) {
    return seasonal::KindFromName(names, text);
}

std::string_view ZombieTypeNames::ToString(ZombieType type) {
    return seasonal::NameOfKind(names, type);
}

// Works on a local configuration and hands it over only if no error was recorded, so a caller sees
// either a complete configuration or an error, never a half-converted one. Conversion carries on
// after an error, but the first message is the one kept.
HalloweenConfigParse HalloweenConfigParse::FromPayload(const HalloweenLiveEventGameplayConfigPayload& payload) {
    HalloweenConfigParse result;
    HalloweenLiveEventGameplayConfig config;

    config.matchTimerConfig.MatchTimeSeconds = payload.matchTimerConfig.matchTimeSeconds;

    seasonal::CopyPlayerStatus(payload.playerStatusConfig, config.playerStatusConfig);

    seasonal::ConvertKinds(payload.zombieConfig, config.zombieConfigMap, ConvertZombie,
                           [&result](const ZombieConfig& zombie) {
                               // May be called for several repeated kinds. If Normal is reported
                               // and then Runner, the message still names Normal, because the text
                               // is no longer empty the second time.
                               if (result.error.empty()) {
                                   result.error = Format("The match configuration names the zombie kind \"{0}\" twice",
                                                         ZombieTypeNames::ToString(zombie.Type));
                               }
                           });

    ZombieSpawnConfig& spawnConfig = config.zombieSpawnConfig;
    // The payload has no field for a total number of spawns, so the total is left unlimited here.
    // The limit copied next comes from the server and is a separate setting.
    spawnConfig.SpawnLeft = ZombieSpawnConfig::UnlimitedSpawns;
    spawnConfig.SpawnedLimit = payload.zombieSpawnConfig.spawnedLimit;
    spawnConfig.SpawnInterval = payload.zombieSpawnConfig.spawnInterval;
    spawnConfig.NormalZombieWeight = payload.zombieSpawnConfig.weight.normalZombie;
    spawnConfig.RunnerZombieWeight = payload.zombieSpawnConfig.weight.runnerZombie;
    spawnConfig.BiggerZombieWeight = payload.zombieSpawnConfig.weight.tankZombie;
    // Hordes keep the order in which the server lists them; nothing is sorted by time here.
    for (const HordeSpawnConfigPayload& horde : payload.zombieSpawnConfig.hordes) {
        spawnConfig.HordeConfigs.push_back({
            .TimeToHappenInSeconds = horde.timeToHappenInSeconds,
            .NormalZombiesAmount = horde.amount.normalZombie,
            .RunnerZombiesAmount = horde.amount.runnerZombie,
            .BiggerZombiesAmount = horde.amount.tankZombie,
        });
    }

    config.matchHudConfig.ShowScore = payload.matchHudConfig.showScore;
    config.matchHudConfig.ShowPlayerSpot = payload.matchHudConfig.showPlayerSpot;

    config.scoreConfig.NoDamageScore = payload.scoreConfig.noDamageScore;
    config.scoreConfig.ScorePercentLostByDeath = payload.scoreConfig.scorePercentLostByDeath;
    // The three multipliers stay 0 until the getter fills them.
    config.scoreConfig.KillZombieScoreMultiplier = 0;

    // The copy is the left operand, so it runs even when an earlier error exists; only the message
    // is skipped then. Three thresholds with two multipliers, for instance, leave the third
    // threshold without a value and are refused.
    if (!seasonal::CopyHeadshotKillStreak(payload.headshotKillStreakConfig.headshotNumber,
                                          payload.headshotKillStreakConfig.streakMultiplier,
                                          config.headshotKillStreakConfig) &&
        result.error.empty()) {
        result.error = "The headshot streak of the match configuration has fewer multipliers than thresholds";
    }

    config.matchEffectConfig.ShowFog = payload.matchEffectConfig.showFog;
    config.matchEffectConfig.ShowDecorations = payload.matchEffectConfig.showDecorations;

    // The move comes last because it empties the local configuration; nothing may read it
    // afterwards.
    if (result.error.empty()) result.config = std::move(config);
    return result;
}

// Changes the configuration in place and should run once on a freshly converted one. Both pointers
// may be null: without an event the upgrade multipliers keep their converted values, and without
// play data the kill multiplier becomes 1.
void HalloweenLiveEventConfigGetter::AdjustForPlayer(HalloweenLiveEventGameplayConfig& config, const LiveEvent* event,
                                                     const HalloweenLiveEventData* data) {
    // A match built with no game around it (its tests) has no profile or gear to adjust by: the server's values stand.
    if (!App::IsValid()) return;
    // The weapon's damage is looked up at this moment, so a weapon changed afterwards does not
    // alter a configuration already adjusted.
    seasonal::AdjustPlayerStatus(config.playerStatusConfig, seasonal::SelectedWeaponDamage());

    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    // Without the player's play data the streak is unknown: kills then count at their plain value.
    config.scoreConfig.KillZombieScoreMultiplier = data ? data->GetWinStreakMultiplier() : 1.0F;
    // The points table is optional in the event's record: an event sent without one gives no upgrade bonus, and both
    // multipliers stay at 0, as for a rifle the table does not list.
    if (event && event->pointsBaseConfig) {
        // The weapon reference can be empty, and its id is read only after that check; with no
        // weapon selected the bonus is 0.
        config.scoreConfig.WeaponUpgradesBasePointsMultiplier =
            weapon ? event->pointsBaseConfig->GetEventWeaponUpgradeBonus(weapon->UniqueId()) : 0.0F;
        // Gear is counted apart from the weapon, so this bonus applies even when no weapon is
        // selected.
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

// The zombie's own type picks the entry, so the type must be set before this call. The result
// tells the caller whether any settings were applied.
bool ZombieConfigLoader::SetupZombie(Zombie& zombie, const ZombieConfigMap& map) const {
    const ZombieConfig* config = map.Find(zombie.ZombieType());
    // The mode's configuration may list no entry for this type: the object keeps its template's values.
    if (!config) return false;
    zombie.Setup(*config);
    return true;
}

// Passes the whole spawn configuration, hordes included, in a single call, so the weights, limits
// and horde times a spawn works with come from the same document.
void ZombieSpawnConfigLoader::SetupZombieSpawn(ZombieSpawn& spawn, const ZombieSpawnConfig& config) const {
    spawn.Setup(config);
}

}  // namespace karvex::liveevents::halloween
