#include "game/pvp/hub/data/hub_fetchers.h"

#include "base/guard.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/net/socket/routes.h"
#include "game/app/app.h"
#include "game/metagame/core/critical_routes.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/core/payloads.h"

namespace karvex::pvp {

void LeagueProgressDataFetcher::Fetch() {
    _arenaStatsHandler.GetProgress(Guard(this,
                                         [this](const pvp::LeagueProgress& progress) {
                                             _cachedLeagueProgress = progress;
                                             if (App::IsValid()) _fetchedAt = App::DateTime().UtcNow();
                                             _isDataFetched = true;
                                             FetchSucceeded();
                                         }),
                                   Guard(this, [this] { FetchFailed(); }));
}

void LeagueProgressDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

// A claim answered after the cache was invalidated has no kept progress to change: the next fetch brings it.
void LeagueProgressDataFetcher::UpdateLeagueReward(const LeagueReward& reward) {
    if (!_cachedLeagueProgress) return;
    for (LeagueReward& cached : _cachedLeagueProgress->LeagueRewards) {
        if (cached.RewardId != reward.RewardId) continue;
        cached = reward;
        LeagueRewardUpdated(reward);
        return;
    }
}

void LeagueProgressDataFetcher::UpdateFeatureUnlock(const UnlockableFeature& feature) {
    // As above.
    if (!_cachedLeagueProgress) return;
    for (UnlockableFeature& cached : _cachedLeagueProgress->FeatureUnlockedRewards) {
        if (cached.RewardId != feature.RewardId) continue;
        cached = feature;
        LeagueUnlockedFeatureUpdated(feature);
        return;
    }
}

void LegacyPlayerLeagueDataFetcher::Fetch() {
    if (_isFetching) return;
    _isFetching = true;
    _leagueHandler->GetLeaguePlayerInfo(Guard(this, [this](bool success, const pvp::LeaguePlayerInfo* info) {
        // Invalidated while the request was out: its answer is stale.
        if (!_isFetching) return;
        _isFetching = false;
        // A success that carries no information has nothing to keep: it fails like any other.
        if (!success || !info) {
            FetchFailed();
            return;
        }
        _cachedLeaguePlayerInfo = *info;
        _hasFetchedData = true;
        FetchSucceeded();
    }));
}

void LegacyPlayerLeagueDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

void WeeklyCompetitionPrizeDataFetcher::Fetch() {
    _prizeHandler.Retrieve(_tournamentType,
                           Guard(this, [this](bool success, const metagame::TournamentRewardResource& prize) {
                               if (!success) {
                                   FetchFailed();
                                   return;
                               }
                               _hasFetched = true;
                               // The server grants a prize when it first answers with it and answers with none after,
                               // so a prize not collected yet is kept through those answers, and its collection is
                               // forgotten only for another prize, next week's: else either would never be shown.
                               if (!prize.Id.empty()) {
                                   if (!_prize || _prize->Id != prize.Id) {
                                       _prize = prize;
                                       _hasAlreadyCollectedTheFetchedPrize = false;
                                   }
                               } else if (_hasAlreadyCollectedTheFetchedPrize) {
                                   _prize.reset();
                               }
                               FetchSucceeded();
                           }));
}

void WeeklyCompetitionPrizeDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

}  // namespace karvex::pvp
