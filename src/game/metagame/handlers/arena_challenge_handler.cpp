#include "game/metagame/handlers/arena_challenge_handler.h"

#include <utility>

#include "base/fields.h"

namespace karvex::metagame {

void ArenaChallengePrizeData::Describe(Fields& fields) {
    fields("weaponId", weaponId);
    fields("tokens", tokens);
    fields("gold", gold);
}

void ArenaChallengeRoundData::Describe(Fields& fields) {
    fields("firstTierPrize", firstTierPrize);
    fields("secondTierPrize", secondTierPrize);
    fields("thirdTierPrize", thirdTierPrize);
    fields("isBonusRound", isBonusRound);
    fields("energyRecharges", energyRecharges);
}

void ArenaChallengeConfigData::Describe(Fields& fields) {
    fields("continueCosts", continueCosts);
    fields("entryCost", entryCost);
    fields("freeEntryDelayInSeconds", freeEntryDelayInSeconds);
}

void ArenaChallengeRewardConfigData::Describe(Fields& fields) {
    fields("alwaysRewardsEnergy", alwaysRewardsEnergy);
}

namespace {

struct GetMetadataResponse : BasePayloadResponse {
    std::vector<ArenaChallengeRoundData> rounds;
    ArenaChallengeConfigData config;
    ArenaChallengeRewardConfigData rewardConfig;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("rounds", rounds);
        fields("config", config);
        fields("rewardConfig", rewardConfig);
    }
};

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

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("currentRoundIndex", currentRoundIndex);
        fields("maxRoundIndex", maxRoundIndex);
        fields("alwaysRewardsEnergy", alwaysRewardsEnergy);
        fields("continueCount", continueCount);
        fields("hasFailedLastRound", hasFailedLastRound);
        fields("lastEntryTimeUnix", lastEntryTimeUnix);
        fields("currentlyInChallenge", currentlyInChallenge);
        fields("positions", positions);
        fields("completedChallengeCount", completedChallengeCount);
        fields("usedFreeContinue", usedFreeContinue);
        fields("accumulatedCurrency", accumulatedCurrency);
        fields("accumulatedWeaponIds", accumulatedWeaponIds);
    }
};

struct GemsSpentResponse : BasePayloadResponse {
    int gemsSpent = 0;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("gemsSpent", gemsSpent);
    }
};

struct CollectPrizesResponse : BasePayloadResponse {
    CurrencyReward currencyReward;
    std::vector<std::string> weaponRewards;
    bool isReceivingGemsBack = false;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("currencyReward", currencyReward);
        fields("weaponRewards", weaponRewards);
        fields("isReceivingGemsBack", isReceivingGemsBack);
    }
};

struct MatchAmountResponse : BasePayloadResponse {
    int Count = 0;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("Count", Count);
    }
};

}  // namespace

ArenaChallengeHandler::ArenaChallengeHandler(IMetagameCommunication& communication)
    : Handler(communication, HandlerName) {}

void ArenaChallengeHandler::GetMetadata(MetadataCallback callback) {
    SendRequestParallel<GetMetadataResponse>(
        GetMetadataRoute, EmptyRequest{},
        [callback = std::move(callback)](bool success, const GetMetadataResponse& answer) {
            if (callback) callback(success, answer.rounds, answer.config, answer.rewardConfig);
        });
}

void ArenaChallengeHandler::GetProgress(ProgressCallback callback) {
    SendRequestParallel<GetProgressResponse>(
        GetProgressRoute, EmptyRequest{},
        [callback = std::move(callback)](bool success, const GetProgressResponse& answer) {
            if (!callback) return;
            ArenaChallengeProgressData progress;
            progress.currentRoundIndex = answer.currentRoundIndex;
            progress.maxRoundIndex = answer.maxRoundIndex;
            progress.alwaysRewardsEnergy = answer.alwaysRewardsEnergy;
            progress.continueCount = answer.continueCount;
            progress.hasFailedLastRound = answer.hasFailedLastRound;
            progress.lastEntryTime = DateTime::FromUnixSeconds(answer.lastEntryTimeUnix);
            progress.currentlyInChallenge = answer.currentlyInChallenge;
            progress.positions = answer.positions;
            progress.completedChallengeCount = answer.completedChallengeCount;
            progress.usedFreeContinue = answer.usedFreeContinue;
            progress.accumulatedCurrency = answer.accumulatedCurrency;
            progress.accumulatedWeaponIds = answer.accumulatedWeaponIds;
            callback(success, progress);
        });
}

void ArenaChallengeHandler::StartChallenge(GemsCallback callback) {
    SendRequest<GemsSpentResponse>(StartChallengeRoute, EmptyRequest{},
                                   [callback = std::move(callback)](bool success, const GemsSpentResponse& answer) {
                                       if (callback) callback(success, answer.gemsSpent);
                                   });
}

void ArenaChallengeHandler::CollectPrizes(PrizesCallback callback) {
    SendRequest<CollectPrizesResponse>(
        CollectPrizesRoute, EmptyRequest{},
        [callback = std::move(callback)](bool success, const CollectPrizesResponse& answer) {
            if (callback) callback(success, {answer.currencyReward, answer.weaponRewards, answer.isReceivingGemsBack});
        });
}

void ArenaChallengeHandler::BuyAndUseContinue(GemsCallback callback) {
    SendRequest<GemsSpentResponse>(BuyAndUseContinueRoute, EmptyRequest{},
                                   [callback = std::move(callback)](bool success, const GemsSpentResponse& answer) {
                                       if (callback) callback(success, answer.gemsSpent);
                                   });
}

void ArenaChallengeHandler::GetPlayerMatchAmount(std::function<void(bool success, int count)> callback) {
    SendRequest<MatchAmountResponse>(GetPlayerMatchAmountRoute, JsonValue::Object(),
                                     [callback = std::move(callback)](bool success, const MatchAmountResponse& answer) {
                                         if (callback) callback(success, answer.Count);
                                     });
}

void ArenaChallengeHandler::LosePrizes(SuccessCallback callback) {
    SendCommand(LosePrizesRoute, JsonValue::Object(), std::move(callback));
}

}  // namespace karvex::metagame
