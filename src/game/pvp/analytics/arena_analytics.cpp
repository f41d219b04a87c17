/*
 * Reports an arena match's start and end as catalogue messages, sets the player's PvP user
 * properties, and records the arena's payments and rewards as economy transactions. The reports
 * read the rating and match figures from their arguments and the rest, such as challenge state,
 * weapon and gear, from the running application. The economy calls all work on one shared object
 * that gathers names and variations until EndTransaction, so whatever belongs to a transaction has
 * to be set before that call. PvpMissionComplete ties the two sides together: its message carries
 * the id of the reward's transaction.
 */
#include "game/pvp/analytics/arena_analytics.h"

#include "base/enum.h"
#include "framework/analytics/catalog/games/karvex/common_types.pb.h"
#include "framework/analytics/catalog/games/karvex/pvp_mission_complete.pb.h"
#include "framework/analytics/catalog/games/karvex/pvp_mission_started.pb.h"
#include "framework/analytics/catalog_maps.h"
#include "game/analytics/analytics.h"
#include "game/analytics/analytics_commons.h"
#include "game/analytics/analytics_user_properties.h"
#include "game/analytics/economy_analytics.h"
#include "game/analytics/economy_variation.h"
#include "game/analytics/performance_analytics.h"
#include "game/analytics/vocabulary.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/profile/profile.h"
#include "game/pvp/analytics/arena_player_analytics.h"
#include "game/pvp/arenachallenge/arena_challenge_client.h"
#include "game/pvp/hub/data/league_progress.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::pvp {
namespace {

namespace messages = catalog::games::karvex;
using analytics::AnalyticsUserProperties;

/// 1 and the round while an arena challenge runs, else 0 and 0.
std::pair<int, int> ChallengeState() {
    // The round is read only while a challenge runs, so an idle client gives (0, 0) whatever round
    // it holds; a challenge in round 3 gives (1, 3).
    const ArenaChallengeClient& client = App::ArenaChallengeClient();
    if (!client.IsChallengeInProgress()) return {0, 0};
    return {1, client.ChallengeRound()};
}

// Null when the fetcher holds no league progress, which callers have to test. The pointer is
// borrowed from the service, so use it at once and do not keep it.
const LeagueProgress* HeldLeagueProgress() {
    const auto& progress = App::ServicesProvider().GetPvpInfoService().GetLeagueProgressDataFetcher().LeagueProgress();
    return progress ? &*progress : nullptr;
}

/// Under each bullet's analytics id; of two bullets with one id the later wins.
void SetBulletCounts(messages::PvpMissionComplete& message, int fieldNumber,
                     const ArenaAnalytics::BulletCounts& counts) {
    // The field number picks the map to fill, which lets one helper serve all four bullet maps of
    // the message.
    const mods::SpecialBulletManager& bullets = App::SpecialBulletManager();
    // A bullet that is missing from the counts gets no entry, rather than an entry of 0.
    for (const auto& [bulletId, count] : counts) {
        analytics::SetMapEntry(message, fieldNumber, bullets.GetAnalyticsID(bulletId),
                               static_cast<std::int64_t>(count));
    }
}

}  // namespace

// The rating comes in as arguments and is not read from the manager, so the report holds the
// values that the caller had for this match.
void ArenaAnalytics::PvpMissionStarted(const std::string& matchId, double mu, double sigma, int elo) {
    const auto [isChallenge, round] = ChallengeState();
    messages::PvpMissionStarted message;
    message.set_match_id(matchId);
    message.set_is_arena_challenge(isChallenge);
    message.set_arena_challenge_round(round);
    // The manager's event id is turned into text for the message; the completion report gets its
    // id as text already, in the match data.
    message.set_arena_event_id(std::to_string(App::PvpManager().LastPvpEventId()));
    message.set_player_mu(mu);
    message.set_player_sigma(sigma);
    message.set_player_elo(elo);
    analytics::Analytics::ToolsAnalytics().LogEvent(message, false);
    analytics::PerformanceAnalytics::LogDeviceMemory("PvpMissionStart");
}

// The order matters here: the shared economy object is named and given the reward, its transaction
// id is copied into the message, and only then is the transaction ended. The message itself is
// sent last but for the memory reading, after the user properties have taken in the match.
void ArenaAnalytics::PvpMissionComplete(const MatchData& matchData, const ArenaPlayerAnalytics& playerAnalytics,
                                        const analytics::EconomyVariation& economyVariation) {
    analytics::EconomyAnalytics& economy = analytics::Analytics::Economy();
    economy.SetFeatureName("Arena.Reward", true);
    economy.SetFeatureAction("CollectedMissionReward", true);
    economy.SetTransactionSource("Arena", true);
    // The challenge is read again at the end of the match, not remembered from its start, so a
    // challenge that is over by now is reported as 0 and 0.
    const auto [isChallenge, round] = ChallengeState();
    economy.AddVariation(economyVariation);
    economy.AddWeaponUserProperties();

    messages::PvpMissionComplete message;
    // This id lets the match report be matched with the economy transaction of its reward. It is
    // read before EndTransaction, while the transaction it names is the current one.
    message.set_economy_transaction_id(economy.GetEconomyTransactionId());
    message.set_match_id(matchData.MatchId);
    message.set_is_arena_challenge(isChallenge);
    message.set_arena_challenge_round(round);
    message.set_arena_event_id(matchData.ArenaEventId);
    // Without a weapon the message's weapon field stays unset, instead of holding an empty weapon.
    // The move only empties the local copy.
    if (auto weapon = analytics::AnalyticsCommons::GetWeapon()) *message.mutable_weapon() = std::move(*weapon);
    *message.mutable_gear() = analytics::AnalyticsCommons::GetGear();
    // The rating is the one stored in the match data, whereas SetPvpUserProperties asks the
    // manager for its present values.
    message.set_player_mu(matchData.Mu);
    message.set_player_sigma(matchData.Sigma);
    message.set_player_elo(matchData.Elo);
    message.set_player_finished_position(matchData.PlayerFinishedPosition);
    message.set_player_trophies(matchData.PlayerTrophies);
    message.set_player_trophies_delta(matchData.PlayerTrophiesDelta);
    message.set_player_match_score(matchData.PlayerMatchScore);
    message.set_player_delta_points(matchData.PlayerDeltaPoints);
    message.set_player_arena_rank(matchData.PlayerArenaRank);
    message.set_player_kill_count(matchData.PlayerKillCount);
    message.set_player_death_count(matchData.PlayerDeathCount);
    // The figures have two sources: the player's own recorder gives head shots, streaks and times,
    // while kills, deaths, score and ratios come from the match data.
    message.set_head_shot_count(playerAnalytics.HeadShotCount());
    message.set_head_shot_kill_count(playerAnalytics.HeadShotKillCount());
    message.set_average_time_to_seek(matchData.AverageTimeToSeek);
    message.set_head_shot_to_shot_ratio(matchData.HeadShotToShotRatio);
    message.set_miss_to_hit_ratio(matchData.MissToHitRatio);
    message.set_max_streak(playerAnalytics.MaxStreak());
    // The recorder's -1 for "did not happen" is sent as it is: a match without a death has -1
    // here, and one without kills has -1 for both times between kills.
    message.set_max_time_alive(playerAnalytics.MaxTimeAlive());
    message.set_max_time_between_kills(playerAnalytics.MaxTimeBetweenKills());
    message.set_min_time_between_kills(playerAnalytics.MinTimeBetweenKills());
    message.set_nemesis_kill_count(playerAnalytics.NemesisKillCount());
    message.set_revenge_kill_count(playerAnalytics.RevengeKillCount());
    message.set_opponents_avg_score(matchData.OpponentsAvgScore);
    message.set_opponents_avg_elo(matchData.OpponentsAvgElo);
    message.set_opponents_highest_gear_rating(matchData.OpponentsHighestGearRating);
    message.set_opponents_avg_gear_rating(matchData.OpponentsAvgGearRating);
    message.set_opponents_highest_weapon_damage(matchData.OpponentsHighestWeaponDamage);
    message.set_opponents_avg_weapon_damage(matchData.OpponentsAvgWeaponDamage);
    message.set_player_premium_respawns_used(playerAnalytics.BoughtRespawns());
    message.set_first_spawn_index(playerAnalytics.FirstSpawnIndex());
    // A player who never died has a value here only if OnMatchEnded was called on the recorder
    // before this report; otherwise it is still -1.
    message.set_first_spawn_alive_time(playerAnalytics.FirstSpawnAliveTime());
    message.set_time_to_first_kill(playerAnalytics.TimeToFirstKill());
    message.set_play_count(matchData.PlayCount);
    message.set_player_total_pvp_matches_count(matchData.PlayerTotalPvpMatchesCount);
    SetBulletCounts(message, messages::PvpMissionComplete::kSpecialBulletsBalanceStartFieldNumber,
                    matchData.PvpSpecialBulletsBalanceStart);
    SetBulletCounts(message, messages::PvpMissionComplete::kSpecialBulletsShotsFieldNumber,
                    matchData.PvpSpecialBulletsShots);
    SetBulletCounts(message, messages::PvpMissionComplete::kSpecialBulletsKillsFieldNumber,
                    matchData.PvpSpecialBulletsKills);
    SetBulletCounts(message, messages::PvpMissionComplete::kSpecialBulletsHeadshotsFieldNumber,
                    matchData.PvpSpecialBulletsHeadshots);

    // Nothing may be added to the reward after this point: the names, the variation and the weapon
    // properties above belong to the transaction that ends here.
    economy.EndTransaction();
    // Finishing in position 1 counts as the win. The match's own figures are handed over because
    // they are added to the totals of the held league progress.
    SetPvpUserProperties(matchData.PlayerKillCount, matchData.PlayerDeathCount, matchData.PlayerFinishedPosition == 1);
    analytics::Analytics::ToolsAnalytics().LogEvent(message, false);
    analytics::PerformanceAnalytics::LogDeviceMemory("PvpMissionEnd");
}

// Called without arguments, it publishes the totals as they are held. Pass a match's figures only
// while the held progress does not contain that match yet, or its kills, deaths and win are
// counted twice.
void ArenaAnalytics::SetPvpUserProperties(int matchKills, int matchDeaths, bool matchWon) {
    MultiplayerManager& manager = App::PvpManager();
    analytics::Parameters properties;
    properties[AnalyticsUserProperties::PvpLegacyTrophies] = App::User().Rank();
    properties[AnalyticsUserProperties::PvpPatent] = EnumName(App::User().Patent());
    // The profile stores the league as a ladder value, so it is mapped to a league first, and the
    // name of that league is sent.
    properties[AnalyticsUserProperties::PvpLeague] = EnumName(LeagueOfLadder(App::User().CurrentLeague));
    properties[AnalyticsUserProperties::PlayerMu] = manager.Mu();
    properties[AnalyticsUserProperties::PlayerSigma] = manager.Sigma();
    if (const LeagueProgress* progress = HeldLeagueProgress()) {
        // The totals are the held ones plus this match: 40 kills and 10 deaths with a match of 5
        // and 2 give 45 and 12.
        const std::int64_t kills = progress->Kills + matchKills;
        const std::int64_t deaths = progress->Deaths + matchDeaths;
        properties[AnalyticsUserProperties::PvpWins] = progress->Wins + (matchWon ? 1 : 0);
        properties[AnalyticsUserProperties::PvpKills] = kills;
        properties[AnalyticsUserProperties::PvpDeaths] = deaths;
        // The casts keep the fraction, so 45 kills and 12 deaths give 3.75 and not 3. With no
        // deaths the ratio is the number of kills, which avoids dividing by zero: 7 kills and 0
        // deaths give 7.
        properties[AnalyticsUserProperties::PvpK2dRatio] =
            deaths > 0 ? static_cast<double>(kills) / static_cast<double>(deaths) : static_cast<double>(kills);
        properties[AnalyticsUserProperties::PlayerTrophies] = progress->CurrentTrophyCount;
        properties[AnalyticsUserProperties::PlayerHighestTrophies] = progress->AllTimeHighestProgress;
        properties[AnalyticsUserProperties::PvpHighestLeague] = EnumName(progress->HighestLeague);
    } else {
        // Without league progress the wins come from the player's record, and this call sets no
        // kills, deaths, ratio, trophies or highest league.
        properties[AnalyticsUserProperties::PvpWins] = manager.Player().wins;
    }
    // With no weapon equipped, both weapon properties are left out of this call.
    if (const auto weapon = analytics::AnalyticsCommons::GetWeapon()) {
        properties[AnalyticsUserProperties::EquippedWeaponName] = weapon->name();
        properties[AnalyticsUserProperties::EquippedWeaponDamage] = weapon->damage();
    }
    properties[AnalyticsUserProperties::EquippedGearRating] = analytics::AnalyticsCommons::GetGear().rating();
    properties[AnalyticsUserProperties::EquippedGears] = analytics::AnalyticsCommons::EquippedGears();
    // Every filled slot gets a property of its own, named after the slot; an empty slot adds none.
    for (const auto& [slot, gear] : App::GearManager().EquippedGear()) {
        if (gear) properties[AnalyticsUserProperties::EquippedGearSlotName(EnumName(slot))] = gear->UniqueId();
    }
    analytics::Analytics::ToolsAnalytics().SetUserProperties(properties);
}

namespace {

// The common path of the two diamond payments, which differ only in their labels. A free start or
// continue returns before the economy object is touched, so no empty transaction is recorded.
void PaidTransaction(int diamondsSpent, const char* featureName, const char* action, const char* costType) {
    if (diamondsSpent <= 0) return;
    analytics::EconomyAnalytics& economy = analytics::Analytics::Economy();
    economy.StartTransaction();
    economy.Setup(featureName, action, analytics::TransactionSource::ArenaChallenge, true);
    economy.SetTransactionCostType(costType, true);
    // Spending is a negative variation: 50 diamonds spent are recorded as -50. Callers therefore
    // pass the price as a positive number.
    economy.CurrencyVariation(analytics::Currencies::Hard, -diamondsSpent);
    economy.EndTransaction();
}

}  // namespace

void ArenaAnalytics::ArenaChallengeStarted(int diamondsSpent) {
    PaidTransaction(diamondsSpent, analytics::FeatureNames::ArenaChallengePayToStart,
                    analytics::FeatureActions::PayToStart, analytics::TransactionCostType::PayToStart);
}

void ArenaAnalytics::ArenaChallengeContinue(int diamondsSpent) {
    PaidTransaction(diamondsSpent, analytics::FeatureNames::ArenaChallengePayToKeepRewards,
                    analytics::FeatureActions::PayToContinue, analytics::TransactionCostType::PayToContinue);
}

// Getting gems back changes only the feature name under which the reward is filed; the variation
// is recorded the same way in both cases.
void ArenaAnalytics::ArenaChallengeRewardApplied(bool isReceivingGemsBack,
                                                 const analytics::EconomyVariation& variation) {
    analytics::EconomyAnalytics& economy = analytics::Analytics::Economy();
    economy.StartTransaction();
    economy.Setup(isReceivingGemsBack ? analytics::FeatureNames::ArenaChallengeRewardReceivingGemsBack
                                      : analytics::FeatureNames::ArenaChallengeReward,
                  analytics::FeatureActions::CollectedEventReward, analytics::TransactionSource::ArenaChallenge, true);
    economy.AddVariation(variation);
    economy.EndTransaction();
}

// Takes the same steps as the challenge reward but with the arena as its source, which keeps
// league rewards apart from challenge prizes.
void ArenaAnalytics::LeagueRewardApplied(const analytics::EconomyVariation& variation) {
    analytics::EconomyAnalytics& economy = analytics::Analytics::Economy();
    economy.StartTransaction();
    economy.Setup(analytics::FeatureNames::ArenaLeague, analytics::FeatureActions::CollectedEventReward,
                  analytics::TransactionSource::Arena, true);
    economy.AddVariation(variation);
    economy.EndTransaction();
}

}  // namespace karvex::pvp
