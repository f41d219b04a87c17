#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "game/metagame/core/handler.h"
#include "game/metagame/records/arena_challenge.h"

namespace karvex::metagame {

/// The game server's "arenaChallengeHandler": the ladder, the player's run and what the player does with it. It keeps
/// no state; every callback is given the verdict and the answer's data, default values on a failure.
class ArenaChallengeHandler : private Handler {
public:
    static constexpr std::string_view HandlerName = "arenaChallengeHandler";
    static constexpr std::string_view GetMetadataRoute = "getMetadata";
    static constexpr std::string_view GetProgressRoute = "getPlayerProgress";
    static constexpr std::string_view StartChallengeRoute = "startChallenge";
    static constexpr std::string_view CollectPrizesRoute = "collectPrizes";
    static constexpr std::string_view BuyAndUseContinueRoute = "buyAndUseContinue";
    static constexpr std::string_view GetPlayerMatchAmountRoute = "getPlayerMatchAmount";
    static constexpr std::string_view LosePrizesRoute = "losePrizes";

    using MetadataCallback =
        std::function<void(bool success, const std::vector<ArenaChallengeRoundData>& rounds,
                           const ArenaChallengeConfigData& config, const ArenaChallengeRewardConfigData& rewardConfig)>;
    using ProgressCallback = std::function<void(bool success, const ArenaChallengeProgressData& progress)>;
    using GemsCallback = std::function<void(bool success, int gemsSpent)>;
    using PrizesCallback = std::function<void(bool success, const ArenaChallengeCollectedPrizesData& prizes)>;

    explicit ArenaChallengeHandler(IMetagameCommunication& communication);
    virtual ~ArenaChallengeHandler() = default;

    /// Beside the queue.
    virtual void GetMetadata(MetadataCallback callback);
    /// Beside the queue.
    virtual void GetProgress(ProgressCallback callback);
    virtual void StartChallenge(GemsCallback callback);
    virtual void CollectPrizes(PrizesCallback callback);
    virtual void BuyAndUseContinue(GemsCallback callback);
    virtual void GetPlayerMatchAmount(std::function<void(bool success, int count)> callback);
    virtual void LosePrizes(SuccessCallback callback);
};

}  // namespace karvex::metagame
