#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/net/socket/routes.h"
#include "game/metagame/core/handler.h"
#include "game/metagame/core/payloads.h"
#include "game/metagame/records/rewards.h"
#include "game/pvp/hub/data/league_progress.h"

namespace karvex::pvp {

// The messages of the game server's "arenaProgressRewardsHandler". Their members are the JSON keys; a key that is
// absent or null leaves its member at the default.

struct GetProgressRequest : metagame::EmptyRequest {};

struct CollectLeagueRewardRequest {
    std::string rewardId;
    /// The purchases' soft-currency multiplier when the reward is claimed: the server multiplies the gold with it.
    float softMultiplier = 1;

    void Describe(Fields& fields);
};

struct CollectFeatureUnlockRequest {
    std::string rewardId;

    void Describe(Fields& fields);
};

/// The player's lifetime arena figures.
struct ProgressMetrics {
    std::int64_t wins = 0;
    std::int64_t kills = 0;
    std::int64_t deaths = 0;
    /// A `PvpLeague` ladder number.
    int highestLeague = 0;

    void Describe(Fields& fields);
};

/// What every reward of the trophy track has.
struct PvpProgressRewardMessage {
    std::string rewardId;
    int pointsToUnlock = 0;
    bool hasCollected = false;

    void Describe(Fields& fields);
};

struct PromotionSeriesMessage {
    /// `PromotionSeries::SeriesType`.
    int type = 0;
    bool isActive = false;
    bool hasWon = false;
    int numberOfPlayedMatches = 0;
    /// `PromotionSeries::MatchResult` of each match.
    std::vector<int> matchResults;

    void Describe(Fields& fields);
};

struct ArenaProgressCurrencyReward {
    metagame::CurrencyReward currency;

    void Describe(Fields& fields);
};

struct LeagueRewardMessage : PvpProgressRewardMessage {
    /// A league's name, in any case.
    std::string league;
    /// The division's Roman numeral.
    std::string division;
    PromotionSeriesMessage promotionSeries;
    ArenaProgressCurrencyReward reward;
    std::optional<ArenaProgressCurrencyReward> collectedReward;

    void Describe(Fields& fields);
};

struct UnlockableFeatureMessage : PvpProgressRewardMessage {
    /// `UnlockableFeature::FeatureType`.
    int featureType = 0;

    void Describe(Fields& fields);
};

struct GetProgressResponse : metagame::BasePayloadResponse {
    int currentProgress = 0;
    int allTimeHighestProgress = 0;
    int extraBattleTokensPercent = 0;
    int extraScorePercent = 0;
    std::vector<LeagueRewardMessage> leagueRewards;
    std::vector<UnlockableFeatureMessage> unlockedFeatures;
    int matchesEnded = 0;
    std::optional<ProgressMetrics> metrics;

    void Describe(Fields& fields);
};

struct CollectLeagueRewardResponse : metagame::BasePayloadResponse {
    /// The reward after the collection.
    LeagueRewardMessage leagueReward;

    void Describe(Fields& fields);
};

struct CollectFeatureUnlockResponse : metagame::BasePayloadResponse {
    UnlockableFeatureMessage unlockedFeature;

    void Describe(Fields& fields);
};

/// Turns the arena-progress handler's answers into the league model. A missing list, reward or series reads as empty;
/// an unknown league text is Steel.
struct MessagesAdapter {
    static LeagueProgress MessageToLeagueProgress(const GetProgressResponse& response);
    static LeagueReward MessageToLeagueReward(const LeagueRewardMessage& message);
    static PromotionSeries MessageToPromotionSeries(const PromotionSeriesMessage& message);
    static UnlockableFeature MessageToUnlockedFeature(const UnlockableFeatureMessage& message);
};

/// The game server's league progress: its fetch and the claims of its rewards and unlocks.
class IArenaStatsHandler {
public:
    virtual ~IArenaStatsHandler() = default;
    virtual void GetProgress(std::function<void(const LeagueProgress&)> onSuccess, std::function<void()> onFail) = 0;
    virtual void CollectLeagueReward(const LeagueReward& reward, std::function<void(const LeagueReward&)> onSuccess,
                                     std::function<void()> onFail) = 0;
    virtual void CollectFeatureUnlockReward(const UnlockableFeature& feature,
                                            std::function<void(const UnlockableFeature&)> onSuccess,
                                            std::function<void()> onFail) = 0;
};

/// The game server's "arenaProgressRewardsHandler". It keeps nothing between calls, so several requests may be on
/// their way at once; a failed answer reaches `onFail` without its code or message. A caller may pass no callback
/// for an outcome it does not follow: that outcome is then dropped rather than called empty.
class ArenaStatsHandler final : public IArenaStatsHandler {
public:
    static constexpr std::string_view handlerName = "arenaProgressRewardsHandler";
    static constexpr std::string_view getProgressRoute = "getMetadata";
    static constexpr std::string_view collectLeagueRewardRoute = "collectLeagueReward";
    static constexpr std::string_view collectFeatureUnlockRoute = "collectFeatureUnlock";
    static constexpr net::RouteBuilder Routes{metagame::ServerNames::Metagame, handlerName};

    /// The claims read the game's purchase multiplier at the time of each claim.
    explicit ArenaStatsHandler(metagame::IMetagameCommunication& communication);

    /// Beside the queue; the route is critical, so a failure drops the connection.
    void GetProgress(std::function<void(const LeagueProgress&)> onSuccess, std::function<void()> onFail) override;
    void CollectLeagueReward(const LeagueReward& reward, std::function<void(const LeagueReward&)> onSuccess,
                             std::function<void()> onFail) override;
    void CollectFeatureUnlockReward(const UnlockableFeature& feature,
                                    std::function<void(const UnlockableFeature&)> onSuccess,
                                    std::function<void()> onFail) override;

private:
    metagame::HandlerSender _sender;
};

}  // namespace karvex::pvp
