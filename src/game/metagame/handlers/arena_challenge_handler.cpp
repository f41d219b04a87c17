/*
 * Sends the player's arena challenge requests to the game server and turns the typed answers into
 * plain callback arguments. Each method names its route, wraps an empty body and gives TypedAnswer
 * a lambda that owns the callback. The response types' Describe methods tie JSON keys to members,
 * and the lambda then picks out what the caller asked for. Metadata and progress are read with
 * SendRequestParallel, while the calls that act on the run use SendRequest. Starting a challenge
 * or buying a continue reports only the gems spent, so a caller that needs the new state of the
 * run asks for it with GetProgress.
 */
#include "game/metagame/handlers/arena_challenge_handler.h"

#include <utility>

#include "base/fields.h"

namespace karvex::metagame {

// The quoted names are the keys of the JSON and are independent of the C++ members: renaming a
// member is harmless, while changing a string changes what is exchanged with the server.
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

using H = ArenaChallengeHandler;

// This Describe hides the one of the base, so the base has to be called by name. Without that call
// the fields common to all answers would not be described along with the three added here.
void H::GetMetadataResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("rounds", rounds);
    fields("config", config);
    fields("rewardConfig", rewardConfig);
}

// A new progress value needs three edits that the compiler does not tie together: the member, its
// key here and the copy in GetProgress. If the last is left out, the value arrives but the caller
// sees the default.
void H::GetProgressResponse::Describe(Fields& fields) {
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

void H::StartChallengeResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("gemsSpent", gemsSpent);
}

void H::CollectPrizesResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("currencyReward", currencyReward);
    fields("weaponRewards", weaponRewards);
    fields("isReceivingGemsBack", isReceivingGemsBack);
}

void H::BuyAndUseContinueResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("gemsSpent", gemsSpent);
}

void H::GetPlayerMatchAmountResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("Count", Count);
}

ArenaChallengeHandler::ArenaChallengeHandler(IMetagameCommunication& communication) : _socketHandler(&communication) {}

// Goes out through the parallel path, so do not count on its answer coming before or after that of
// a queued request.
void ArenaChallengeHandler::GetMetadata(MetadataCallback callback) {
    _socketHandler->SendRequestParallel(
        _routesBuilder.RouteForAction(getMetadataRoute),
        net::JsonObjectInterfaceAdapter::FromClass(GetMetadataRequest{}),
        TypedAnswer<GetMetadataResponse>(
            [callback = std::move(callback)](bool success, const GetMetadataResponse& answer) {
                // The three arguments are references into the answer, which belongs to the
                // response handling. A callback that needs the rounds or configs later has to copy
                // them.
                if (callback) callback(success, answer.rounds, answer.config, answer.rewardConfig);
            }));
}

// Unlike the other calls, this one copies the answer into a separate record, which keeps the wire
// format, with its raw seconds, away from the callers.
void ArenaChallengeHandler::GetProgress(ProgressCallback callback) {
    _socketHandler->SendRequestParallel(
        _routesBuilder.RouteForAction(getProgressRoute),
        net::JsonObjectInterfaceAdapter::FromClass(GetProgressRequest{}),
        TypedAnswer<GetProgressResponse>(
            [callback = std::move(callback)](bool success, const GetProgressResponse& answer) {
                // Leaves before the record is built, as nobody would receive it; calling an empty
                // std::function would throw.
                if (!callback) return;
                ArenaChallengeProgressData progress;
                progress.currentRoundIndex = answer.currentRoundIndex;
                progress.maxRoundIndex = answer.maxRoundIndex;
                progress.alwaysRewardsEnergy = answer.alwaysRewardsEnergy;
                progress.continueCount = answer.continueCount;
                progress.hasFailedLastRound = answer.hasFailedLastRound;
                // The one value that is converted rather than copied: 86400, for example, becomes
                // midnight UTC on 2 January 1970. The default 0 is converted too, so after a
                // failure this holds the epoch and not a real entry.
                progress.lastEntryTime = DateTime::FromUnixSeconds(answer.lastEntryTimeUnix);
                progress.currentlyInChallenge = answer.currentlyInChallenge;
                progress.positions = answer.positions;
                progress.completedChallengeCount = answer.completedChallengeCount;
                progress.usedFreeContinue = answer.usedFreeContinue;
                progress.accumulatedCurrency = answer.accumulatedCurrency;
                progress.accumulatedWeaponIds = answer.accumulatedWeaponIds;
                // Also called on a failure, so success has to be checked before the record is
                // used. The record is a local that ends with this lambda; a callback that keeps it
                // must take a copy.
                callback(success, progress);
            }));
}

void ArenaChallengeHandler::StartChallenge(GemsCallback callback) {
    _socketHandler->SendRequest(
        _routesBuilder.RouteForAction(startChallengeRoute),
        net::JsonObjectInterfaceAdapter::FromClass(StartChallengeRequest{}),
        TypedAnswer<StartChallengeResponse>(
            [callback = std::move(callback)](bool success, const StartChallengeResponse& answer) {
                // An amount of 0 is also what a failed answer carries, so it says nothing about a
                // free entry unless success is true.
                if (callback) callback(success, answer.gemsSpent);
            }));
}

void ArenaChallengeHandler::CollectPrizes(PrizesCallback callback) {
    _socketHandler->SendRequest(
        _routesBuilder.RouteForAction(collectPrizesRoute),
        net::JsonObjectInterfaceAdapter::FromClass(CollectPrizesRequest{}),
        TypedAnswer<CollectPrizesResponse>(
            [callback = std::move(callback)](bool success, const CollectPrizesResponse& answer) {
                if (callback)
                    callback(success, {answer.currencyReward, answer.weaponRewards, answer.isReceivingGemsBack});
            }));
}

void ArenaChallengeHandler::BuyAndUseContinue(GemsCallback callback) {
    _socketHandler->SendRequest(
        _routesBuilder.RouteForAction(buyAndUseContinue),
        net::JsonObjectInterfaceAdapter::FromClass(BuyAndUseContinueRequest{}),
        TypedAnswer<BuyAndUseContinueResponse>(
            [callback = std::move(callback)](bool success, const BuyAndUseContinueResponse& answer) {
                // The price is the one reported in the answer; nothing is computed here from the
                // configured continue costs.
                if (callback) callback(success, answer.gemsSpent);
            }));
}

void ArenaChallengeHandler::GetPlayerMatchAmount(std::function<void(bool success, int count)> callback) {
    // Uses the queued path although it only reads a count. The body is an empty JSON object built
    // directly.
    _socketHandler->SendRequest(
        _routesBuilder.RouteForAction(getPlayerMatchAmount),
        net::JsonObjectInterfaceAdapter::FromClass(JsonValue::Object()),
        TypedAnswer<GetPlayerMatchAmountResponse>(
            [callback = std::move(callback)](bool success, const GetPlayerMatchAmountResponse& answer) {
                if (callback) callback(success, answer.Count);
            }));
}

void ArenaChallengeHandler::LosePrizes(SuccessCallback callback) {
    _socketHandler->SendRequest(
        _routesBuilder.RouteForAction(losePrizes), net::JsonObjectInterfaceAdapter::FromClass(LosePrizesRequest{}),
        TypedAnswer<LosePrizesResponse>([callback = std::move(callback)](bool success, const LosePrizesResponse&) {
            // The verdict is all there is to pass on, since the response type adds no fields to
            // its base.
            if (callback) callback(success);
        }));
}

}  // namespace karvex::metagame
