/*
 * Turns PvP happenings into named events with parameters and hands them to the analytics tools.
 * Every report ends in Send, which can add the arena challenge flag and takes the event's name
 * from its enumerator. Structured data, such as spawns and enemy states, is first built as JSON
 * and then sent as text within one parameter. Nothing is stored between calls: what a report does
 * not get as an argument it reads from the application at that moment.
 */
#include "game/pvp/analytics/pvp_analytics.h"

#include <algorithm>

#include "base/json.h"
#include "game/analytics/analytics.h"
#include "game/analytics/temporary_boost_analytics.h"
#include "game/analytics/vocabulary.h"
#include "game/app/app.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/profile/profile.h"
#include "game/pvp/analytics/arena_player_analytics.h"
#include "game/pvp/arena/arena_factory.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/arenachallenge/arena_challenge_client.h"
#include "game/pvp/match/match_result.h"
#include "game/pvp/matchmaking/arena_matchmaker.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::analytics {

namespace {

// A report that comes while a restart has taken the application away has no player: the id is empty (sent as "none")
// and the damage 0.
std::string PlayerId() {
    return App::IsValid() ? App::PvpManager().Player().id : std::string();
}

double WeaponDamage() {
    // A null weapon covers both cases, no application and no selected weapon, so the line below
    // needs one test only. The damage is that of the weapon with its upgrades.
    const Ref<weapons::WeaponData> weapon = App::IsValid() ? App::User().SelectedWeapon() : nullptr;
    return weapon ? weapon->UpgradedParams().Damage() : 0;
}

std::string Compact(const JsonValue& json) {
    return json.Dump();
}

}  // namespace

void PvpAnalytics::AddArenaChallengeData(Parameters& parameters) {
    parameters["ChallengeInProgress"] = Value(App::ArenaChallengeClient().IsChallengeInProgress());
}

// The parameters are taken by value, so the flag can be added without touching the caller's map.
// The enumerator's name is the event's name, so renaming an enumerator renames the event that is
// sent.
void PvpAnalytics::Send(EventType event, Parameters parameters, bool withChallenge) {
    if (withChallenge) AddArenaChallengeData(parameters);
    Analytics::ToolsAnalytics().LogEvent(EnumName(event), parameters);
}

void PvpAnalytics::AddBoosts(Parameters& parameters) {
    TemporaryBoostAnalytics::AddTemporaryBoostToAnalyticsDict(parameters, nullptr);
}

// Passing false leaves the challenge flag out, so this event carries no parameters at all.
void PvpAnalytics::PvpMapPinClicked() {
    Send(EventType::PvpMapPinClicked, {}, false);
}

void PvpAnalytics::PvpStartClicked(const campaign::LevelData* pvpLevel, int playerScore, const std::string& reason) {
    Parameters parameters;
    parameters["PlayerScore"] = Value(playerScore);
    // The reason is optional: an empty one leaves the parameter out instead of sending an empty
    // text.
    if (!reason.empty()) parameters["Reason"] = Value(reason);
    Analytics::AddLevelDesc(parameters, pvpLevel);
    Send(EventType::PvpStartClicked, std::move(parameters));
}

void PvpAnalytics::PvpCancelClick(const std::string& reason) {
    Send(EventType::PvpCancelClick, {{"Reason", reason}});
}

void PvpAnalytics::PvpMatchMakingError(const std::string& playerId, const std::string& reason) {
    Send(EventType::PvpMatchMakingError, {{"PlayerId", playerId}, {"Reason", reason}});
}

void PvpAnalytics::PvpMatchmakingCanceled(const std::string& playerId) {
    Send(EventType::PvpMatchMakingCanceled, {{"PlayerId", playerId}});
}

void PvpAnalytics::PvpMatchFound(const std::string& playerId, const std::string& source) {
    Send(EventType::PvpMatchFound, {{"PlayerId", playerId}, {"Source", source}});
}

// The counterpart of ArenaMissionFinished: match id, event id, gear rating, weapon damage,
// averages and rating have the same parameter names in both, so keep them alike when changing one.
void PvpAnalytics::ArenaMissionStarted(int eventId, const std::string& matchId, int averageRating, int averageScore,
                                       double mu, double sigma) {
    Parameters parameters;
    parameters["MatchId"] = Value(matchId);
    // The event id is sent as a number here, while ArenaMissionFinished sends the text held in the
    // match data.
    parameters["ArenaEventId"] = Value(eventId);
    parameters["GearRating"] = Value(App::GearManager().GearRating());
    parameters["WeaponDamage"] = Value(static_cast<float>(WeaponDamage()));
    parameters["AvgElo"] = Value(averageRating);
    parameters["AvgScore"] = Value(averageScore);
    parameters["Mu"] = Value(mu);
    parameters["Sigma"] = Value(sigma);
    AddBoosts(parameters);
    Send(EventType::PvpMissionStarted, std::move(parameters));
}

// Three sources are joined: the match data for results and opponents, the recorder for the
// player's streaks and times, and the match's end result for the score. Weapon, gear rating and
// boosts are read from the application when the report is made, not from the match data.
void PvpAnalytics::ArenaMissionFinished(const pvp::ArenaAnalytics::MatchData& match,
                                        const pvp::ArenaPlayerAnalytics& player, const pvp::MatchEndResult& result) {
    // May be null; the four weapon texts are then sent empty and the damage is 0, so the event
    // keeps the same set of parameters.
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    // There may be no current match, which is why the matchmaking tags are read only after a test
    // further down.
    const auto& found = App::ArenaFactory().CurrentMatchFound();
    Parameters parameters;
    parameters["MatchId"] = Value(match.MatchId);
    parameters["ArenaEventId"] = Value(match.ArenaEventId);
    parameters["GearRating"] = Value(App::GearManager().GearRating());
    parameters["WeaponDamage"] = Value(static_cast<float>(WeaponDamage()));
    parameters["WeaponName"] = Value(weapon ? weapon->Name() : std::string());
    parameters["WeaponId"] = Value(weapon ? weapon->UniqueId() : std::string());
    parameters["WeaponCategory"] = Value(weapon ? weapon->WeaponCategoryText() : std::string());
    parameters["WeaponTier"] = Value(weapon ? weapon->Tier() : std::string());
    parameters["PlayCount"] = Value(match.PlayCount);
    parameters["TotalPlayCount"] = Value(match.PlayerTotalPvpMatchesCount);
    parameters["Elo"] = Value(match.Elo);
    parameters["AvgElo"] = Value(match.OpponentsAvgElo);
    parameters["AvgScore"] = Value(match.OpponentsAvgScore);
    parameters["PlayerFinishedPosition"] = Value(match.PlayerFinishedPosition);
    parameters["KillCount"] = Value(match.PlayerKillCount);
    parameters["DeathCount"] = Value(match.PlayerDeathCount);
    // Only lives that ended in a death count: a death after 3 kills followed by 6 kills up to the
    // end of the match gives 3.
    parameters["MaxStreaks"] = Value(player.MaxStreak());
    parameters["HeadShotCount"] = Value(player.HeadShotCount());
    parameters["HeadShotKillCount"] = Value(player.HeadShotKillCount());
    // This and the two times between kills are -1 when the player killed nobody, so averages over
    // many matches have to leave such values out.
    parameters["TimeToFirstKill"] = Value(player.TimeToFirstKill());
    parameters["MinTimeBetweenKills"] = Value(player.MinTimeBetweenKills());
    parameters["MaxTimeBetweenKills"] = Value(player.MaxTimeBetweenKills());
    parameters["MissToHitRatio"] = Value(match.MissToHitRatio);
    parameters["HeadShotToShotRatio"] = Value(match.HeadShotToShotRatio);
    parameters["AverageTimeToSeek"] = Value(match.AverageTimeToSeek);
    parameters["MaxTimeAlive"] = Value(player.MaxTimeAlive());
    parameters["RevengeKillCount"] = Value(player.RevengeKillCount());
    parameters["NemesisKillCount"] = Value(player.NemesisKillCount());
    // The score is the total reward of the end result, whereas the catalogue's completion message
    // takes its score from the match data.
    parameters["PlayerMatchScore"] = Value(result.scoreRewards.totalReward);
    parameters["PlayerDeltaPoints"] = Value(match.PlayerDeltaPoints);
    parameters["PlayerArenaRank"] = Value(match.PlayerArenaRank);
    parameters["AvgGR"] = Value(match.OpponentsAvgGearRating);
    parameters["HighestGR"] = Value(match.OpponentsHighestGearRating);
    parameters["AvgWeaponDmg"] = Value(match.OpponentsAvgWeaponDamage);
    parameters["HighestWeaponDmg"] = Value(match.OpponentsHighestWeaponDamage);
    parameters["Mu"] = Value(match.Mu);
    parameters["Sigma"] = Value(match.Sigma);
    // Without a found match the tags are an empty text, and the parameter is still present.
    parameters["MatchmakingTags"] = Value(found ? found->Args["matchmakingTags"].AsString() : std::string());
    AddBoosts(parameters);
    Send(EventType::PvpMissionFinished, std::move(parameters));
}

// The figures are those of one life, as OnDeath returns them in its Life, apart from the score. A
// life without a kill has a time to first kill of -1.
void PvpAnalytics::ArenaPlayerDied(int streak, int headshots, int score, float timeAlive, float timeToFirstKill) {
    Parameters parameters;
    parameters["Streak"] = Value(streak);
    parameters["HeadShotCount"] = Value(headshots);
    parameters["Score"] = Value(score);
    parameters["TimeAlive"] = Value(timeAlive);
    parameters["TimeToFirstKill"] = Value(timeToFirstKill);
    AddBoosts(parameters);
    Send(EventType::PvpPlayerDied, std::move(parameters));
}

void PvpAnalytics::ArenaOnPlayerRespawn(bool paid) {
    Parameters parameters;
    parameters["Payed respawn"] = Value(paid);
    AddBoosts(parameters);
    // The challenge flag is added here directly, which is why Send gets false at the end; changing
    // only one of the two would add the flag twice or drop it.
    AddArenaChallengeData(parameters);
    // A free respawn has neither a cost nor a multiplier, so a missing cost tells it apart from a
    // price of 0.
    if (paid) {
        parameters["RespawnCost"] = Value(pvp::ArenaMatchmaker::RespawnCost());
        parameters["CurrencyMultiplier"] = Value(pvp::ArenaMatchmaker::CurrencyMultiplier());
    }
    Send(EventType::PvpPlayerRespawn, std::move(parameters), false);
}

// An arena player's spawn index is the cover he stands at: the server spawns players at covers, and each respawn
// names the cover.
void PvpAnalytics::ArenaNoTargetsLeft(const std::string& matchId, const std::string& playerId,
                                      const pvp::ArenaPlayer* player,
                                      const std::vector<std::unique_ptr<pvp::ArenaPlayer>>& allPlayers) {
    // The match reports this for its local player's shot, so he is there; a match without him would report every
    // player as an enemy rather than fail.
    JsonValue visible = JsonValue::Array();
    // Keyed by public id, so each opponent has one entry, dead or alive, while the visible list
    // names only some of them.
    JsonValue enemies = JsonValue::Object();
    for (const auto& other : allPlayers) {
        if (player && other->publicId == player->publicId) continue;
        // The player's visible targets are the opponents alive and out of cover.
        if (other->alive && other->exposed) visible.Append(other->publicId);
        // An opponent alive and exposed at cover 3 is listed as visible and also stored here with
        // spawn index 3 and Dead false; one who is alive behind cover appears only here.
        enemies.Set(other->publicId, JsonValue::Object({{"CurrSpawnIndex", other->cover}, {"Dead", !other->alive}}));
    }
    Parameters parameters;
    parameters["PlayerId"] = Value(playerId);
    parameters["MatchId"] = Value(matchId);
    // The player's own state is sent as JSON text. If there is no player, the spawn index is 0.
    parameters["PlayerStatus"] =
        (Compact(JsonValue::Object({{"CurrVisibletargets", visible}, {"CurrSpawnIndex", player ? player->cover : 0}})));
    parameters["EnemiesStatus"] = Value(Compact(enemies));
    Send(EventType::PvpNoTargetsLeft, std::move(parameters));
}

void PvpAnalytics::ArenaSpawnError(const std::string& matchId, const std::string& playerId, const std::string& publicId,
                                   const OrderedMap<std::string, int>& initialSpawns) {
    JsonValue spawns = JsonValue::Object();
    // Two players set at 2 and 5 become an object with two members of those values, so the whole
    // set-up fits into one text parameter.
    for (const auto& [player, index] : initialSpawns) spawns.Set(player, index);
    Send(EventType::PvpMatchSetupError, {{"MatchId", matchId},
                                         {"PlayerId", playerId},
                                         {"PlayerPublicId", publicId},
                                         {"InitialSpawns", Compact(spawns)}});
}

void PvpAnalytics::PvpError(const std::string& playerId, const std::string& error) {
    Send(EventType::PvpError, {{"PlayerId", playerId}, {"Error", error}});
}

// Sent without the challenge flag, so the match and player ids are its only parameters.
void PvpAnalytics::PvpPlayerDisconnected(const std::string& matchId, const std::string& playerId) {
    Send(EventType::PvpDisconnected, {{"MatchId", matchId}, {"PlayerId", playerId}}, false);
}

void PvpAnalytics::PvpResultReported(bool success) {
    // The id comes from the helper and not from an argument, so a result reported without a
    // running application still has its PlayerId parameter.
    Send(EventType::PvpResultReported, {{"PlayerId", PlayerId()}, {"Success", success}});
}

void PvpAnalytics::PvpSpawnData(const std::string& matchId, const pvp::ArenaPlayerAnalytics::SpawnCounts& spawnData) {
    JsonValue data = JsonValue::Object();
    // Each key is a spawn index as text and each value is how often it was used: a start at 4 with
    // respawns at 4 and 7 gives 2 for "4" and 1 for "7".
    for (const auto& [key, value] : spawnData) data.Set(key, value);
    Send(EventType::PvpSpawnPointsData,
         {{"PlayerId", PlayerId()}, {"MatchId", matchId}, {"SpawnsData", Compact(data)}});
}

// The event as a whole is meant, not one match, so no match id is sent and the challenge flag is
// left out.
void PvpAnalytics::PvpEventFinished(int pvpEventId, int playCount) {
    Send(EventType::PvpEventFinished, {{"PvpEventId", pvpEventId}, {"PlayCount", playCount}}, false);
}

}  // namespace karvex::analytics
