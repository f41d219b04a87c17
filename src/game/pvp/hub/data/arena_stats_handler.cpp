#include "game/pvp/hub/data/arena_stats_handler.h"

#include <utility>

#include "base/fields.h"
#include "game/app/app.h"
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
    progress.currentTrophyCount = response.currentProgress;
    progress.allTimeHighestProgress = response.allTimeHighestProgress;
    progress.extraBattleTokensPercent = static_cast<float>(response.extraBattleTokensPercent);
    progress.extraScorePercent = response.extraScorePercent;
    progress.matchesEnded = response.matchesEnded;
    if (response.metrics) {
        progress.wins = response.metrics->wins;
        progress.kills = response.metrics->kills;
        progress.deaths = response.metrics->deaths;
        progress.highestLeague = LeagueOfLadder(response.metrics->highestLeague);
    }
    for (const LeagueRewardMessage& reward : response.leagueRewards) {
        progress.leagueRewards.push_back(MessageToLeagueReward(reward));
    }
    for (const UnlockableFeatureMessage& feature : response.unlockedFeatures) {
        progress.featureUnlockedRewards.push_back(MessageToUnlockedFeature(feature));
    }
    return progress;
}

LeagueReward MessagesAdapter::MessageToLeagueReward(const LeagueRewardMessage& message) {
    LeagueReward reward;
    reward.rewardId = message.rewardId;
    reward.pointsToUnlock = message.pointsToUnlock;
    reward.hasCollected = message.hasCollected;
    reward.league = LeagueTypeOfText(message.league);
    reward.division = message.division;
    reward.promotionSeries = MessageToPromotionSeries(message.promotionSeries);
    reward.reward = message.reward.currency;
    if (message.collectedReward) reward.collectedReward = message.collectedReward->currency;
    return reward;
}

PromotionSeries MessagesAdapter::MessageToPromotionSeries(const PromotionSeriesMessage& message) {
    PromotionSeries series;
    series.type = static_cast<PromotionSeries::SeriesType>(message.type);
    series.isActive = message.isActive;
    series.hasWon = message.hasWon;
    series.numberOfPlayedMatches = message.numberOfPlayedMatches;
    for (const int result : message.matchResults) {
        series.matchResults.push_back(static_cast<PromotionSeries::MatchResult>(result));
    }
    return series;
}

UnlockableFeature MessagesAdapter::MessageToUnlockedFeature(const UnlockableFeatureMessage& message) {
    UnlockableFeature feature;
    feature.rewardId = message.rewardId;
    feature.pointsToUnlock = message.pointsToUnlock;
    feature.hasCollected = message.hasCollected;
    feature.featureType = static_cast<UnlockableFeature::FeatureType>(message.featureType);
    return feature;
}

ArenaStatsHandler::ArenaStatsHandler(metagame::IMetagameCommunication& communication) : _sender(communication, Routes) {
    _sender.AddCriticalActions({getProgressRoute});
}

void ArenaStatsHandler::GetProgress(std::function<void(const LeagueProgress&)> onSuccess,
                                    std::function<void()> onFail) {
    _sender.SendParallel<GetProgressResponse>(
        GetProgressRequest{}, getProgressRoute,
        [onSuccess = std::move(onSuccess)](const GetProgressResponse& answer) {
            if (onSuccess) onSuccess(MessagesAdapter::MessageToLeagueProgress(answer));
        },
        [onFail = std::move(onFail)](const GetProgressResponse&) {
            if (onFail) onFail();
        });
}

void ArenaStatsHandler::CollectLeagueReward(const LeagueReward& reward,
                                            std::function<void(const LeagueReward&)> onSuccess,
                                            std::function<void()> onFail) {
    const CollectLeagueRewardRequest request{reward.rewardId.Value, App::IapSoftCurrencyMultiplier().GetMultiplier()};
    _sender.Send<CollectLeagueRewardResponse>(
        request, collectLeagueRewardRoute,
        [onSuccess = std::move(onSuccess)](const CollectLeagueRewardResponse& answer) {
            if (onSuccess) onSuccess(MessagesAdapter::MessageToLeagueReward(answer.leagueReward));
        },
        [onFail = std::move(onFail)](const CollectLeagueRewardResponse&) {
            if (onFail) onFail();
        });
}

void ArenaStatsHandler::CollectFeatureUnlockReward(const UnlockableFeature& feature,
                                                   std::function<void(const UnlockableFeature&)> onSuccess,
                                                   std::function<void()> onFail) {
    _sender.Send<CollectFeatureUnlockResponse>(
        CollectFeatureUnlockRequest{feature.rewardId.Value}, collectFeatureUnlockRoute,
        [onSuccess = std::move(onSuccess)](const CollectFeatureUnlockResponse& answer) {
            if (onSuccess) onSuccess(MessagesAdapter::MessageToUnlockedFeature(answer.unlockedFeature));
        },
        [onFail = std::move(onFail)](const CollectFeatureUnlockResponse&) {
            if (onFail) onFail();
        });
}

}  // namespace karvex::pvp
