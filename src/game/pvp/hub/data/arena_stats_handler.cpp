/*
 * Translates between the game server's arena progress messages and the league model, and sends the
 * three requests that use them. Each `Describe` ties a message's members to their JSON keys; the
 * adapter then turns a filled message into model types, going from the whole progress down to
 * single rewards, series and unlocks. The handler's methods pair a request with its route and run
 * the adapter inside the success callback, so callers see model types and no message. The claims
 * reuse the converters of the full fetch, so a claimed reward has the same form as a fetched one.
 */
#include "game/pvp/hub/data/arena_stats_handler.h"

#include <utility>

#include "base/fields.h"
#include "game/app/app.h"
#include "game/metagame/core/critical_routes.h"
#include "game/store/multipliers.h"

namespace karvex::pvp {

void CollectLeagueRewardRequest::Describe(Fields& fields) {
    fields("rewardId", rewardId);
    fields("softMultiplier", softMultiplier);
}

void CollectFeatureUnlockRequest::Describe(Fields& fields) {
    fields("rewardId", rewardId);
}

void ProgressMetrics::Describe(Fields& fields) {
    fields("wins", wins);
    fields("kills", kills);
    fields("deaths", deaths);
    fields("highestLeague", highestLeague);
}

void PvpProgressRewardMessage::Describe(Fields& fields) {
    fields("rewardId", rewardId);
    fields("pointsToUnlock", pointsToUnlock);
    fields("hasCollected", hasCollected);
}

void PromotionSeriesMessage::Describe(Fields& fields) {
    fields("type", type);
    fields("isActive", isActive);
    fields("hasWon", hasWon);
    fields("numberOfPlayedMatches", numberOfPlayedMatches);
    fields("matchResults", matchResults);
}

void ArenaProgressCurrencyReward::Describe(Fields& fields) {
    fields("currency", currency);
}

// The base's keys are described into the same `fields`, so `rewardId` and its siblings lie beside
// `league` in one flat object. This `Describe` hides the base's, hence the qualified call; without
// it a reward would keep an empty id and could not be matched by id later.
void LeagueRewardMessage::Describe(Fields& fields) {
    PvpProgressRewardMessage::Describe(fields);
    fields("league", league);
    fields("division", division);
    fields("promotionSeries", promotionSeries);
    fields("reward", reward);
    fields("collectedReward", collectedReward);
}

void UnlockableFeatureMessage::Describe(Fields& fields) {
    PvpProgressRewardMessage::Describe(fields);
    fields("featureType", featureType);
}

void GetProgressResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("currentProgress", currentProgress);
    fields("allTimeHighestProgress", allTimeHighestProgress);
    fields("extraBattleTokensPercent", extraBattleTokensPercent);
    fields("extraScorePercent", extraScorePercent);
    fields("leagueRewards", leagueRewards);
    fields("unlockedFeatures", unlockedFeatures);
    fields("matchesEnded", matchesEnded);
    fields("metrics", metrics);
}

void CollectLeagueRewardResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("leagueReward", leagueReward);
}

void CollectFeatureUnlockResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("unlockedFeature", unlockedFeature);
}

LeagueProgress MessagesAdapter::MessageToLeagueProgress(const GetProgressResponse& response) {
    LeagueProgress progress;
    progress.CurrentTrophyCount = response.currentProgress;
    progress.AllTimeHighestProgress = response.allTimeHighestProgress;
    // Stays in whole percent: 15 becomes 15.0, not 0.15.
    progress.ExtraBattleTokensPercent = static_cast<float>(response.extraBattleTokensPercent);
    progress.ExtraScorePercent = response.extraScorePercent;
    progress.MatchesEnded = response.matchesEnded;
    // Without `metrics` the four figures keep the model's own defaults. With a partial one, say
    // only `wins` at 12, Wins is 12, Kills and Deaths are 0, and the league is that of ladder
    // number 0.
    if (response.metrics) {
        progress.Wins = response.metrics->wins;
        progress.Kills = response.metrics->kills;
        progress.Deaths = response.metrics->deaths;
        progress.HighestLeague = LeagueOfLadder(response.metrics->highestLeague);
    }
    // Both lists are copied one to one in the server's order, with nothing sorted, merged or
    // dropped.
    for (const LeagueRewardMessage& reward : response.leagueRewards) {
        progress.LeagueRewards.push_back(MessageToLeagueReward(reward));
    }
    for (const UnlockableFeatureMessage& feature : response.unlockedFeatures) {
        progress.FeatureUnlockedRewards.push_back(MessageToUnlockedFeature(feature));
    }
    return progress;
}

LeagueReward MessagesAdapter::MessageToLeagueReward(const LeagueRewardMessage& message) {
    LeagueReward reward;
    reward.RewardId = message.rewardId;
    reward.PointsToUnlock = message.pointsToUnlock;
    reward.HasCollected = message.hasCollected;
    reward.League = LeagueTypeOfText(message.league);
    reward.Division = message.division;
    reward.PromotionSeries = MessageToPromotionSeries(message.promotionSeries);
    reward.Reward = message.reward.currency;
    // Left at the model's default when the server names no collected reward; `HasCollected` is
    // copied on its own and not derived from this.
    if (message.collectedReward) reward.CollectedReward = message.collectedReward->currency;
    return reward;
}

PromotionSeries MessagesAdapter::MessageToPromotionSeries(const PromotionSeriesMessage& message) {
    PromotionSeries series;
    // The server's number is taken as the enum's value, so renumbering `SeriesType` changes what
    // its answers mean. The same holds for `MatchResult` and `FeatureType`.
    series.Type = static_cast<PromotionSeries::SeriesType>(message.type);
    series.IsActive = message.isActive;
    series.HasWon = message.hasWon;
    series.NumberOfPlayedMatches = message.numberOfPlayedMatches;
    // One result for each entry of the list; its length is not compared with
    // `NumberOfPlayedMatches`.
    for (const int result : message.matchResults) {
        series.MatchResults.push_back(static_cast<PromotionSeries::MatchResult>(result));
    }
    return series;
}

UnlockableFeature MessagesAdapter::MessageToUnlockedFeature(const UnlockableFeatureMessage& message) {
    UnlockableFeature feature;
    feature.RewardId = message.rewardId;
    feature.PointsToUnlock = message.pointsToUnlock;
    feature.HasCollected = message.hasCollected;
    feature.Feature = static_cast<UnlockableFeature::FeatureType>(message.featureType);
    return feature;
}

// The route is marked critical here, so it is already marked before this handler can send its
// first fetch.
ArenaStatsHandler::ArenaStatsHandler(metagame::IMetagameCommunication& communication) : _sender(communication, Routes) {
    metagame::CriticalRoutesTable::AddCriticalActions(Routes, {getProgressRoute});
}

void ArenaStatsHandler::GetProgress(std::function<void(const LeagueProgress&)> onSuccess,
                                    std::function<void()> onFail) {
    _sender.SendParallel<GetProgressResponse>(
        GetProgressRequest{}, getProgressRoute,
        [onSuccess = std::move(onSuccess)](const GetProgressResponse& answer) {
            // The progress is a temporary that ends with the call, so a listener that wants to
            // keep it must copy it. With no listener the conversion is skipped too.
            if (onSuccess) onSuccess(MessagesAdapter::MessageToLeagueProgress(answer));
        },
        [onFail = std::move(onFail)](const GetProgressResponse&) {
            if (onFail) onFail();
        });
}

void ArenaStatsHandler::CollectLeagueReward(const LeagueReward& reward,
                                            std::function<void(const LeagueReward&)> onSuccess,
                                            std::function<void()> onFail) {
    // Filled by position: the id first, then the multiplier, in the order the struct declares
    // them. Only the reward's id identifies the claim; its points, league and amount are not sent.
    const CollectLeagueRewardRequest request{reward.RewardId.Value, App::IapSoftCurrencyMultiplier().GetMultiplier()};
    _sender.Send<CollectLeagueRewardResponse>(
        request, collectLeagueRewardRoute,
        [onSuccess = std::move(onSuccess)](const CollectLeagueRewardResponse& answer) {
            // The caller gets the reward as the server's answer describes it, not the one it
            // passed in.
            if (onSuccess) onSuccess(MessagesAdapter::MessageToLeagueReward(answer.leagueReward));
        },
        [onFail = std::move(onFail)](const CollectLeagueRewardResponse&) {
            if (onFail) onFail();
        });
}

void ArenaStatsHandler::CollectFeatureUnlockReward(const UnlockableFeature& feature,
                                                   std::function<void(const UnlockableFeature&)> onSuccess,
                                                   std::function<void()> onFail) {
    // The callbacks are moved into the lambdas, which hold nothing of this handler or of
    // `feature`; neither is read when the answer comes.
    _sender.Send<CollectFeatureUnlockResponse>(
        CollectFeatureUnlockRequest{feature.RewardId.Value}, collectFeatureUnlockRoute,
        [onSuccess = std::move(onSuccess)](const CollectFeatureUnlockResponse& answer) {
            if (onSuccess) onSuccess(MessagesAdapter::MessageToUnlockedFeature(answer.unlockedFeature));
        },
        [onFail = std::move(onFail)](const CollectFeatureUnlockResponse&) {
            if (onFail) onFail();
        });
}

}  // namespace karvex::pvp
