#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/metagame/core/handler.h"
#include "game/metagame/records/arena_challenge.h"

namespace karvex::metagame {

/// The game server's "arenaChallengeHandler": the ladder, the player's run and what the player does with it. It keeps
/// no state; every callback is given the verdict and the answer's data, default values on a failure.
class ArenaChallengeHandler {
public:
    static constexpr std::string_view handlerName = "arenaChallengeHandler";
    static constexpr std::string_view getMetadataRoute = "getMetadata";
    static constexpr std::string_view getProgressRoute = "getPlayerProgress";
    static constexpr std::string_view startChallengeRoute = "startChallenge";
    static constexpr std::string_view collectPrizesRoute = "collectPrizes";
    static constexpr std::string_view buyAndUseContinue = "buyAndUseContinue";
    static constexpr std::string_view getPlayerMatchAmount = "getPlayerMatchAmount";
    static constexpr std::string_view losePrizes = "losePrizes";

    /// Every request of the handler has an empty body; the match count's is an empty object with no record.
    struct GetMetadataRequest : EmptyRequest {};
    struct GetProgressRequest : EmptyRequest {};
    struct StartChallengeRequest : EmptyRequest {};
    struct CollectPrizesRequest : EmptyRequest {};
    struct BuyAndUseContinueRequest : EmptyRequest {};
    struct LosePrizesRequest : EmptyRequest {};

    struct GetMetadataResponse : BasePayloadResponse {
        std::vector<ArenaChallengeRoundData> rounds;
        ArenaChallengeConfigData config;
        ArenaChallengeRewardConfigData rewardConfig;

        void Describe(Fields& fields);
    };

    /// The run as the server keeps it; the entry time in Unix seconds.
    struct GetProgressResponse : BasePayloadResponse {
        int currentRoundIndex = 0;
        int maxRoundIndex = 0;
        bool alwaysRewardsEnergy = false;
        int continueCount = 0;
        bool hasFailedLastRound = false;
        std::int64_t lastEntryTimeUnix = 0;
        bool currentlyInChallenge = false;
        std::vector<int> positions;
        int completedChallengeCount = 0;
        bool usedFreeContinue = false;
        CurrencyReward accumulatedCurrency;
        std::vector<std::string> accumulatedWeaponIds;

        void Describe(Fields& fields);
    };

    struct StartChallengeResponse : BasePayloadResponse {
        int gemsSpent = 0;

        void Describe(Fields& fields);
    };

    struct CollectPrizesResponse : BasePayloadResponse {
        CurrencyReward currencyReward;
        std::vector<std::string> weaponRewards;
        bool isReceivingGemsBack = false;

        void Describe(Fields& fields);
    };

    struct BuyAndUseContinueResponse : BasePayloadResponse {
        int gemsSpent = 0;

        void Describe(Fields& fields);
    };

    /// The key starts with a capital letter.
    struct GetPlayerMatchAmountResponse : BasePayloadResponse {
        int Count = 0;

        void Describe(Fields& fields);
    };

    struct LosePrizesResponse : BasePayloadResponse {};

    using MetadataCallback =
        std::function<void(bool success, const std::vector<ArenaChallengeRoundData>& rounds,
                           const ArenaChallengeConfigData& config, const ArenaChallengeRewardConfigData& rewardConfig)>;
    using ProgressCallback = std::function<void(bool success, const ArenaChallengeProgressData& progress)>;
    using GemsCallback = std::function<void(bool success, int gemsSpent)>;
    using PrizesCallback = std::function<void(bool success, const ArenaChallengeCollectedPrizesData& prizes)>;

    explicit ArenaChallengeHandler(IMetagameCommunication& communication);

    // Every callback may be left out: the answer is then read and dropped.
    /// Beside the queue.
    void GetMetadata(MetadataCallback callback = {});
    /// Beside the queue.
    void GetProgress(ProgressCallback callback = {});
    void StartChallenge(GemsCallback callback = {});
    void CollectPrizes(PrizesCallback callback = {});
    void BuyAndUseContinue(GemsCallback callback = {});
    void GetPlayerMatchAmount(std::function<void(bool success, int count)> callback = {});
    void LosePrizes(SuccessCallback callback = {});

private:
    Ref<IMetagameCommunication> _socketHandler;
    net::RouteBuilder _routesBuilder{ServerNames::Metagame, handlerName};
};

}  // namespace karvex::metagame
